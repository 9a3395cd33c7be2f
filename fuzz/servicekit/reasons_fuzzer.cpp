// Printer-state reasons, one a line, read as one polling cycle and as the
// queue's setting keywords: any text is read without a crash, and every
// list the cycle makes holds dictionaries only.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "servicekit/commandjob/reason_parsers.h"

namespace {

std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

void requireDictionaries(const platform::Array& list) {
  for (const platform::Value& entry : list)
    if (!entry.isDictionary()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace servicekit::reasons;
  const std::vector<std::string> reasons =
      linesOf(std::string_view(reinterpret_cast<const char*>(data), size));

  ReasonContext context;
  context.markerNames = {"T01C", "T01M", "T01Y", "T01K", "WT-01"};
  // A PPD that has a text for every reason.
  context.localize = [](const std::string& reason) -> std::optional<std::string> {
    return "text of " + reason;
  };
  context.commandJobID = 12;
  CycleLists lists;
  ThreadValues values;
  for (const std::string& reason : reasons) {
    parseStatusReason(reason, context, lists, values);
    zepPrinterEIDColor(reason, "low");
    zepPrinterBatteryStatus(reason);
    zepPrinterConvertPrinterStateHeadRegion(reason);
    headRegionNumber(reason);
    leadingInteger(reason);
  }
  requireDictionaries(lists.inks);
  requireDictionaries(lists.wasteInks);
  requireDictionaries(lists.media);

  platform::Dictionary settings;
  for (const std::string& prefix : queueSettingPrefixes())
    zepParseReasons(reasons, prefix, settings);
  return 0;
}
