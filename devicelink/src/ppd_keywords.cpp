// The PPD keywords of the utility's settings.
#include <devicelink/PPDKeywords.h>
#include <platform/printing/cups_ppd.h>
#include <printercore/ppd.h>
#include <printercore/utils.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace devicelink {
namespace {

constexpr std::array<const char*, 3> kAutoPowerKeywords{
    "KLVQUTILAutoPowerOff", "KLVQUTILAutoPowerOffBattery", "KLVQUTILAutoPowerOn"};
constexpr std::array<const char*, 3> kSilentKeywords{
    "KLVQUTILSilentMode", "KLVQUTILSilentStartTime", "KLVQUTILSilentEndTime"};
// Pairs of request key and PPD keyword. The order matters: the first three rows are the auto power
// settings, which zepPrinterPPDParamForUtility skips by index for kind 3 because kind 1 reads
// them. A new row goes after them, and the array's size grows with it.
constexpr std::array<std::pair<const char*, const char*>, 22> kCustomSettings{{
    {"ZEPUtilitySetAutoPowerOff", "KLVQUTILAutoPowerOff"},
    {"ZEPUtilitySetAutoPowerOffBattery", "KLVQUTILAutoPowerOffBattery"},
    {"ZEPUtilitySetAutoPowerOn", "KLVQUTILAutoPowerOn"},
    {"ZEPUtilitySetScanDelayMode", "KLVQUTILScanDelayMode"},
    {"ZEPUtilitySetPageDelayMode", "KLVQUTILPageDelayMode"},
    {"ZEPUtilitySetSmearDelayMode", "KLVQUTILSmearDelayMode"},
    {"ZEPUtilitySetPaperLevel", "KLVQUTILPlainPaperLevel"},
    {"ZEPUtilitySetPaperGap", "KLVQUTILPaperGap"},
    {"ZEPUtilitySetDryLevel", "KLVQUTILDryLevel"},
    {"ZEPUtilitySetMediaDetection", "KLVQUTILMediaDetection"},
    {"ZEPUtilitySetEdgeDetection", "KLVQUTILPEdgeDetection"},
    {"ZEPUtilitySetAutoAgitation", "KLVQUTILAutoAgitation"},
    {"ZEPUtilitySetPaperSizeDetection", "KLVQUTILPaperSizeDetection"},
    {"ZEPUtilitySetPreventPaperJam", "KLVQUTILPreventPaperJam"},
    {"ZEPUtilitySetMediaSense", "KLVQUTILMediaSense"},
    {"ZEPUtilitySetPreventDoubleFeed", "KLVQUTILPreventDoubleFeed"},
    {"ZEPUtilitySetHeadAlignmentManual", "KLVQUTILAlignHeadsManually"},
    {"ZEPUtilitySetDataSizePort", "KLVQUTILCTDependencies"},
    {"ZEPUtilitySetPaperWidthDetectionPC", "KLVQUTILForcePWDetection"},
    {"ZEPUtilitySetMismatchDetectionOffPC", "KLVQUTILForcePMDetection"},
    {"ZEPUtilitySetCheckA3PlusArtSize", "KLVQUTILCheckA3PlusArtSize"},
    {"ZEPUtilitySetPaperWidthDetectionOffPC", "KLVQUTILPaperWidthDetection"},
}};
// The comparison counts as met on 0 or 1; a different result is taken as an older system.
bool systemAtLeast10_6() {
  const int compared = ZEPUtilsCompareVersionWithGestaltVersion(10, 6, 0);
  return compared == 0 || compared == 1;
}

// "hhmm" of local time today as "hhmm" of universal time; nothing for a
// value that is no time of day.
std::optional<std::string> universalTimeOfDay(const platform::Value& localHHMM) {
  const std::string text = localHHMM.stringValue();
  // At most four digits and nothing else, so a sign or a colon is refused and the number cannot
  // overflow.
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  // The last two digits are the minutes: "930" splits into 9 and 30, while "2400" and "1275" are
  // refused.
  if (value / 100 > 23 || value % 100 > 59) return std::nullopt;
  // Today's date is filled in first, because the offset to universal time depends on the day.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  local.tm_hour = static_cast<int>(value / 100);
  local.tm_min = static_cast<int>(value % 100);
  local.tm_sec = 0;
  // A negative value makes mktime work out whether daylight saving time holds at that hour,
  // instead of reusing the flag of the present moment.
  local.tm_isdst = -1;
  const std::time_t at = std::mktime(&local);
  std::tm universal{};
  gmtime_r(&at, &universal);
  char buffer[8];
  // Only the time of day is kept, not the day it falls on: in a zone one hour ahead of universal
  // time, "0030" becomes "2330" of the day before.
  std::snprintf(buffer, sizeof buffer, "%02d%02d", universal.tm_hour, universal.tm_min);
  return std::string(buffer);
}

}  // namespace

// The request's parameters are not read; the result is the same single keyword for each call.
platform::Dictionary zepPrinterPPDParamForHeadAlignment(const platform::Dictionary&) {
  return platform::Dictionary{{"KLVQUTILFirstRegi", "1"}};
}

platform::Dictionary zepPrinterPPDParamForPthPattern(const platform::Dictionary&) {
  return platform::Dictionary{{"KLVQUTILFirstRegi", "1"}};
}

// Returns nothing on a system older than 10.6; otherwise a dictionary, which may be empty when the
// request holds no usable setting.
std::optional<platform::Dictionary> zepPrinterPPDParamForSilentMode(
    const platform::Dictionary& param) {
  if (!systemAtLeast10_6()) return std::nullopt;
  platform::Dictionary keywords;
  const std::string setting = param.get("ZEPUtilitySetSilentSetting").stringValue();
  // The three settings exclude one another; with a missing or different one the mode keyword is
  // left out.
  if (setting == "ZEPUtilitySettingOff") keywords.set("KLVQUTILSilentMode", "1");
  if (setting == "ZEPUtilitySettingOn") keywords.set("KLVQUTILSilentMode", "2");
  if (setting == "ZEPUtilitySettingTime") keywords.set("KLVQUTILSilentMode", "3");
  for (const auto& [key, keyword] :
       {std::pair{"ZEPUtilitySilentStartTime", "KLVQUTILSilentStartTime"},
        std::pair{"ZEPUtilitySilentEndTime", "KLVQUTILSilentEndTime"}}) {
    const platform::Value* time = param.find(key);
    if (!time) continue;
    // Each time is handled by itself: an unusable start time is left out and the end time is still
    // set.
    if (auto universal = universalTimeOfDay(*time)) keywords.set(keyword, *universal);
  }
  return keywords;
}

// Translates request keys through kCustomSettings. Each request key occurs once in the table, so
// it yields one keyword at most, and keys not in the table are dropped.
platform::Dictionary zepPrinterPPDParamForCustomSettings(const platform::Dictionary& param) {
  platform::Dictionary keywords;
  for (const auto& [key, value] : param) {
    for (const auto& [requestKey, keyword] : kCustomSettings) {
      if (key == requestKey) keywords.set(keyword, value.stringValue());
    }
  }
  return keywords;
}

// A feeder other than the two below gives an empty dictionary.
platform::Dictionary zepPrinterPPDParamForPlainPaperFeeder(const platform::Dictionary& param) {
  platform::Dictionary keywords;
  const std::string feeder = param.get("ZEPUtilitySetPlainPaperFeeder").stringValue();
  if (feeder == "ZEPUtilityFeeder_Bin1") keywords.set("KLVQUTILPaperSourceSetting", "0");
  if (feeder == "ZEPUtilityFeeder_Bin2") keywords.set("KLVQUTILPaperSourceSetting", "1");
  return keywords;
}

// Reads the present values of one group of keywords from the PPD: kind 1 is auto power, 2 silent
// mode, 3 the remaining custom settings. An unknown kind, or a PPD that does not open, gives
// nothing.
std::optional<platform::Dictionary> zepPrinterPPDParamForUtility(int kind) {
  std::vector<const char*> keywords;
  if (kind == 1) keywords.assign(kAutoPowerKeywords.begin(), kAutoPowerKeywords.end());
  if (kind == 2) keywords.assign(kSilentKeywords.begin(), kSilentKeywords.end());
  if (kind == 3) {
    // Starts at 3 to pass over the auto power rows at the head of the table.
    for (std::size_t i = 3; i < kCustomSettings.size(); ++i)
      keywords.push_back(kCustomSettings[i].second);
  }
  if (keywords.empty()) return std::nullopt;
  // CUPS names the queue's PPD to its filters in this environment variable.
  platform::ppd::File ppd = platform::ppd::open(std::getenv("PPD"));
  if (!ppd) return std::nullopt;
  platform::Dictionary values;
  for (const char* keyword : keywords) {
    const char* value = nullptr;
    // A keyword without a value in the PPD is left out, so the result can hold fewer keywords than
    // the group, or none.
    if (VQUtilsGetCharPtrValueSettingsWithPPD(ppd.get(), keyword, &value) && value)
      values.set(keyword, value);
  }
  return values;
}

bool zepPrinterSaveParamToPPD(const platform::Dictionary& keywords) {
  // On an older system no keyword is stored and the save counts as failed.
  if (!systemAtLeast10_6()) return false;
  int last = 0;
  for (const auto& [keyword, value] : keywords) {
    last = VQUtilsStoreCharValueSettingsInPPD(keyword.c_str(), value.stringValue().c_str());
  }
  return last == 0;
}

// Copies across the entries isUtilityPPDKeyword accepts; the dictionary passed in stays unchanged.
platform::Dictionary utilityPPDKeywordsOnly(const platform::Dictionary& keywords) {
  platform::Dictionary kept;
  for (const auto& [keyword, value] : keywords) {
    if (isUtilityPPDKeyword(keyword)) kept.set(keyword, value);
  }
  return kept;
}

// The first match decides, so the order of the tests is a precedence: a save with both a cartridge
// and a paper size keyword is reported as cartridge. Nothing is returned when no listed keyword is
// present.
std::optional<std::string> reasonKindForKeywordSave(const platform::Dictionary& keywords) {
  if (keywords.contains("KLVQUTILCartridgeSetting")) return kReasonKindCartridge;
  if (keywords.contains("KLVQUTILLLMode") || keywords.contains("KLVQUTILEMGMode"))
    return kReasonKindInkControl;
  if (keywords.contains("KLVQUTILMEDIA") || keywords.contains("KLVQUTILSIZE"))
    return kReasonKindPaperAlloc;
  return std::nullopt;
}

}  // namespace devicelink
