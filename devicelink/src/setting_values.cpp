// What each of the utility's keywords in the queue's PPD may hold. A print
// user stores them through a command job, and the queue's later jobs, the
// print dialog and the utility read them back, so each keeps to the kind
// its setting has.
#include <devicelink/PPDKeywords.h>

#include <array>
#include <charconv>
#include <limits>

namespace devicelink {
namespace {

enum class Kind {
  Minutes,        // an auto power time
  Switch,         // "0" or "1"
  DryLevel,       // within the model's range
  SilentMode,     // "1" off, "2" on, "3" timed
  TimeOfDay,      // "hhmm"
  CartridgeType,  // a number of the cartridge table
  PaperSizeID,
  MediaTypeID,
};

struct KeywordKind {
  std::string_view keyword;
  Kind kind;
};

// Every keyword a keyword save may write: the auto power, silent mode and
// custom settings ones, and the others the utility keeps in the PPD.
constexpr std::array<KeywordKind, 32> kKeywordKinds{{
    {"KLVQUTILAutoPowerOff", Kind::Minutes},
    {"KLVQUTILAutoPowerOffBattery", Kind::Minutes},
    {"KLVQUTILAutoPowerOn", Kind::Switch},
    {"KLVQUTILSilentMode", Kind::SilentMode},
    {"KLVQUTILSilentStartTime", Kind::TimeOfDay},
    {"KLVQUTILSilentEndTime", Kind::TimeOfDay},
    {"KLVQUTILScanDelayMode", Kind::Switch},
    {"KLVQUTILPageDelayMode", Kind::Switch},
    {"KLVQUTILSmearDelayMode", Kind::Switch},
    {"KLVQUTILPlainPaperLevel", Kind::Switch},
    {"KLVQUTILPaperGap", Kind::Switch},
    {"KLVQUTILDryLevel", Kind::DryLevel},
    {"KLVQUTILMediaDetection", Kind::Switch},
    {"KLVQUTILPEdgeDetection", Kind::Switch},
    {"KLVQUTILAutoAgitation", Kind::Switch},
    {"KLVQUTILPaperSizeDetection", Kind::Switch},
    {"KLVQUTILPreventPaperJam", Kind::Switch},
    {"KLVQUTILMediaSense", Kind::Switch},
    {"KLVQUTILPreventDoubleFeed", Kind::Switch},
    {"KLVQUTILAlignHeadsManually", Kind::Switch},
    {"KLVQUTILCTDependencies", Kind::Switch},
    {"KLVQUTILForcePWDetection", Kind::Switch},
    {"KLVQUTILForcePMDetection", Kind::Switch},
    {"KLVQUTILCheckA3PlusArtSize", Kind::Switch},
    {"KLVQUTILPaperWidthDetection", Kind::Switch},
    {"KLVQUTILFirstRegi", Kind::Switch},
    {"KLVQUTILPaperSourceSetting", Kind::Switch},
    {"KLVQUTILCartridgeSetting", Kind::CartridgeType},
    {"KLVQUTILLLMode", Kind::Switch},
    {"KLVQUTILEMGMode", Kind::Switch},
    {"KLVQUTILMEDIA", Kind::MediaTypeID},
    {"KLVQUTILSIZE", Kind::PaperSizeID},
}};

// A day: no printer offers a longer automatic power-off time.
constexpr std::int64_t kMaxMinutes = 24 * 60;

const KeywordKind* findKeyword(std::string_view keyword) {
  for (const KeywordKind& entry : kKeywordKinds)
    if (entry.keyword == keyword) return &entry;
  return nullptr;
}

// The value as a whole decimal number: digits only, "-" first for a
// negative one, nothing else (no "+", blank or leading zeros beyond "0"
// itself, so one number has one spelling in the PPD).
std::optional<std::int64_t> wholeNumber(std::string_view text) {
  const bool negative = text.starts_with('-');
  const std::string_view digits = negative ? text.substr(1) : text;
  if (digits.empty()) return std::nullopt;
  if (digits.front() == '0' && (digits.size() > 1 || negative)) return std::nullopt;
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

bool numberWithin(std::string_view text, std::int64_t minimum, std::int64_t maximum) {
  const auto number = wholeNumber(text);
  return number && *number >= minimum && *number <= maximum;
}

bool isTimeOfDay(std::string_view text) {
  if (text.size() != 4) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const int hours = (text[0] - '0') * 10 + (text[1] - '0');
  const int minutes = (text[2] - '0') * 10 + (text[3] - '0');
  return hours <= 23 && minutes <= 59;
}

}  // namespace

bool isUtilityPPDKeyword(std::string_view keyword) { return findKeyword(keyword) != nullptr; }

bool isSettingValue(std::string_view keyword, std::string_view value,
                    const std::optional<SettingRange>& dryLevel) {
  const KeywordKind* entry = findKeyword(keyword);
  if (!entry) return false;
  switch (entry->kind) {
    case Kind::Minutes:
      return numberWithin(value, 0, kMaxMinutes);
    case Kind::Switch:
      return value == "0" || value == "1";
    case Kind::DryLevel:
      return dryLevel && numberWithin(value, dryLevel->minimum, dryLevel->maximum);
    case Kind::SilentMode:
      return value == "1" || value == "2" || value == "3";
    case Kind::TimeOfDay:
      return isTimeOfDay(value);
    case Kind::CartridgeType:
      return numberWithin(value, -2, 6);
    case Kind::PaperSizeID:
      return numberWithin(value, 0, std::numeric_limits<std::int16_t>::max());
    case Kind::MediaTypeID:
      return numberWithin(value, 0, std::numeric_limits<std::int32_t>::max());
  }
  return false;
}

std::vector<std::string> keywordsWithUnfitValues(const platform::Dictionary& keywords,
                                                 const std::optional<SettingRange>& dryLevel) {
  std::vector<std::string> unfit;
  for (const auto& [keyword, value] : keywords) {
    // Checked as it would be written.
    if (!isSettingValue(keyword, value.stringValue(), dryLevel)) unfit.push_back(keyword);
  }
  return unfit;
}

std::string unfitSettingsMessage(const std::vector<std::string>& keywords) {
  std::string names;
  for (std::size_t i = 0; i < keywords.size(); ++i) {
    if (i > 0) names += i + 1 == keywords.size() ? " and " : ", ";
    names += keywords[i];
  }
  const bool several = keywords.size() > 1;
  return std::string("Nothing was saved: the value") + (several ? "s of " : " of ") + names +
         (several ? " are not ones their settings take." : " is not one its setting takes.");
}

}  // namespace devicelink
