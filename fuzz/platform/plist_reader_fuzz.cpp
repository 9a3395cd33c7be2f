// Property-list reading of untrusted bytes (XML or binary). Anything that
// reads must also write back as a binary property list that reads again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/core/plist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto value = platform::parsePropertyList(std::span(data, size), "fuzz");
  if (!value) return 0;
  const auto binary = platform::serializePropertyList(*value, platform::PlistFormat::Binary);
  if (!binary || !platform::parsePropertyList(*binary, "fuzz round trip")) __builtin_trap();
  (void)platform::serializePropertyList(*value, platform::PlistFormat::Xml);
  return 0;
}
