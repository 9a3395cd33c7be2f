// The stored settings the layout reads at start: the input is a property
// list as the user-defaults file would hold it. Its "LayoutConfiguration" is
// read as the document reads it, and whatever is read must be what the
// preferences window could have written; its "pageFormat" (or, when the
// list is no dictionary, the input itself) is read as stored page-format
// data.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "pagearranger/document/stored_configuration.h"
#include "platform/core/plist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pagearranger;
  const std::span<const std::uint8_t> bytes(data, size);
  const auto parsed = platform::parsePropertyList(bytes, "fuzz input");
  if (parsed.ok()) {
    const platform::Value& stored = parsed.value();
    const auto* domain = stored.asDictionary();
    const platform::Value& configuration =
        domain != nullptr ? domain->get(kLayoutConfigurationKey) : stored;
    const LayoutConfiguration read = readLayoutConfiguration(configuration);
    if (read.gridInterval && (!std::isfinite(*read.gridInterval) || *read.gridInterval < 28)) {
      std::abort();
    }
    if (read.gridCount && (*read.gridCount < 1 || *read.gridCount > 10)) std::abort();
    if (read.arrangementInterval &&
        (!std::isfinite(*read.arrangementInterval) || *read.arrangementInterval > 284)) {
      std::abort();
    }
    if (domain != nullptr) {
      const auto pageFormat = readStoredPageFormat(domain->get(kPageFormatKey));
      if (pageFormat && !pageFormat->paper) std::abort();
    }
  }
  const auto pageFormat = readStoredPageFormat(platform::Value(platform::Data(bytes.begin(), bytes.end())));
  if (pageFormat && !pageFormat->paper) std::abort();
  return 0;
}
