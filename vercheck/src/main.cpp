// Vercheck first second: prints -1, 0 or 1 for scripts, which read that one
// line. Anything else (no, one or three arguments, an argument that is not
// Mac OS Roman text) prints nothing. The exit status is always 0. A lone
// "--help" prints the usage, as every program of the suite does; no script
// passes it, as it is not a version.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "platform/core/text_encoding.h"
#include "vercheck/vercheck.h"

namespace {

platform::Result<std::string> fromMacRoman(const char* argument) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(argument);
  return platform::decodeText(std::span(bytes, std::strlen(argument)),
                              platform::TextEncoding::MacRoman);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(
        "usage: Vercheck FIRST SECOND\n"
        "Compares two dotted version strings and prints -1 when FIRST is older, 0 when\n"
        "they are equal and 1 when FIRST is newer. Other arguments print nothing.\n",
        stdout);
    return 0;
  }
  if (vercheck::InputCheck(argc, argv) != 0) return 0;
  auto first = fromMacRoman(argv[1]);
  auto second = fromMacRoman(argv[2]);
  if (!first || !second) return 0;
  std::printf("%d\n", vercheck::Vercheck(*first, *second));
  return 0;
}
