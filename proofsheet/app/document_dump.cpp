// Dumps of preview documents (document_dump.h).
#include "document_dump.h"

#include <cstdio>

#include "ZEPPVDocument.h"
#include "platform/ui/dump.h"

namespace proofsheet {

namespace {

platform::Value rectValue(const platform::ui::Rect& rect) {
  return platform::Value(platform::Array{
      platform::Value(rect.origin.x), platform::Value(rect.origin.y),
      platform::Value(rect.size.width), platform::Value(rect.size.height)});
}

// %g keeps six significant digits and drops trailing zeros: 612.0 gives "612" and 841.8898 gives
// "841.89". Its longest output is far below 64 characters, so nothing is cut off.
std::string number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Arrays recurse, so a nested array is flattened into the same space-separated text with no
// brackets.
std::string plainText(const platform::Value& value) {
  if (value.isString()) return value.stringValue();
  if (value.isBool()) return value.boolValue() ? "yes" : "no";
  if (value.isInteger()) return std::to_string(value.intValue());
  if (value.isReal()) return number(value.doubleValue());
  if (const platform::Array* items = value.asArray()) {
    std::string text;
    // The separator depends on the text so far, so none leads the line: 0, 0, 612, 792 becomes "0
    // 0 612 792".
    for (const platform::Value& item : *items) text += (text.empty() ? "" : " ") + plainText(item);
    return text;
  }
  // Any other kind of value prints as empty text rather than failing the dump.
  return {};
}

}  // namespace

// Values keep their types here (numbers, booleans, arrays), so the JSON form can show them as
// such; turning them into words is left to plainText.
platform::Dictionary describeDocument(const ZEPPVDocument& document) {
  const HardwareMargins margins = document.hwMarginSize();
  // May hold no data. The -1 below keeps that case apart from data that was read but has 0 bytes.
  const auto& printData = document.printData();
  const JobSettings& settings = document.cupsOption();
  return platform::Dictionary{
      {"name", platform::Value(document.documentName())},
      {"pages", platform::Value(static_cast<std::int64_t>(document.pageNumber()))},
      {"paperRect", rectValue(document.documentPaperSize())},
      {"pageRect", rectValue(document.documentPageSize())},
      {"hwMargins", platform::Value(platform::Array{
                        platform::Value(margins.top), platform::Value(margins.left),
                        platform::Value(margins.bottom), platform::Value(margins.right)})},
      {"maxCustomPaperHeight", platform::Value(document.maxCustomPaperHeight())},
      {"minCustomPaperHeight", platform::Value(document.minCustomPaperHeight())},
      {"orientationRequested", platform::Value(document.orientationRequestedValue())},
      {"printDataBytes",
       platform::Value(printData ? static_cast<std::int64_t>(printData->size()) : std::int64_t{-1})},
      {"applicationColorMatching", platform::Value(settings.isApplicationColorMatchingMode())},
      {"sourceProfile", platform::Value(settings.srcProfDesc().value_or(""))},
      {"spoolDeleted", platform::Value(document.spoolDeleted())},
      {"unitMode", platform::Value(document.unitMode())},
      {"iccProfileMode", platform::Value(document.iccProfileMode())}};
}

// Both forms walk the one dictionary of describeDocument, so a key added there appears in the text
// and the JSON without a change here.
std::string dumpDocument(const ZEPPVDocument& document, long number, bool json) {
  platform::Dictionary described = describeDocument(document);
  if (json) {
    // The number goes in first and the described entries are set over it, so describeDocument must
    // not use the key "document", or it would replace the number.
    platform::Dictionary withNumber{{"document", platform::Value(number)}};
    for (const auto& [key, value] : described) withNumber.set(key, value);
    return platform::ui::toJSON(platform::Value(std::move(withNumber))) + "\n";
  }
  // Document 2 with three pages starts "document 2:" and has a line "  pages: 3". An empty value
  // still gets its line, with nothing after the colon and space.
  std::string text = "document " + std::to_string(number) + ":\n";
  for (const auto& [key, value] : described) text += "  " + key + ": " + plainText(value) + "\n";
  return text;
}

}  // namespace proofsheet
