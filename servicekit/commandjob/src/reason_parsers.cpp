// The vendor reason parsers (see reason_parsers.h).
#include "servicekit/commandjob/reason_parsers.h"

#include <strings.h>
#include <suite/vendor.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <span>

#include "servicekit/servicekit_keys.h"

namespace servicekit::reasons {
namespace {

// Splits at every "." (empty parts kept).
std::vector<std::string_view> splitAtDots(std::string_view text) {
  // Text without a dot gives one part, and so does empty text, so the result holds at least one
  // element. "a..b" gives "a", "" and "b". The parts are views into the argument, which must
  // outlive them.
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

// The rest of a keyword after the exact text "<family>.<category>."; none
// when the keyword does not hold it.
std::optional<std::string_view> categoryRemainder(std::string_view reason,
                                                  std::string_view category) {
  // The closing dot is part of the search, so "ink" cannot match a longer category that merely
  // begins with those letters. The rest may be empty, when the keyword ends at that dot, and it is
  // a view into the caller's text.
  const std::string head = statusFamily() + "." + std::string(category) + ".";
  const std::size_t at = reason.find(head);
  if (at == std::string_view::npos) return std::nullopt;
  return reason.substr(at + head.size());
}

// The first of the field names a token begins with, and the value after
// it; none when the token begins with none of them.
std::optional<std::pair<std::string_view, std::string_view>> fieldOf(
    std::string_view token, std::span<const std::string_view> names) {
  // A field name and its value share one token with no separator: "pos3" gives "pos" and "3". The
  // first matching name wins, so a new name that begins with another one in the list must stand
  // before it.
  for (std::string_view name : names)
    if (token.starts_with(name)) return std::pair{name, token.substr(name.size())};
  return std::nullopt;
}

constexpr std::array<std::string_view, 5> kInkFields = {"pos", "color", "level", "icon", "msg"};
constexpr std::array<std::string_view, 4> kWasteInkFields = {"pos", "level", "icon", "msg"};
constexpr std::array<std::string_view, 6> kMediaFields = {"input", "type", "size",
                                                          "dtct",  "len",  "wid"};

// An integer-valued setting: "on" and "off" are 1 and 0 (the command
// filter writes some switches that way), anything else its leading integer.
std::int64_t settingInteger(std::string_view value) {
  // Only the whole words count here. Other text that doesn't start with a number falls through to
  // leadingInteger and becomes 0.
  if (value == "on") return 1;
  if (value == "off") return 0;
  return leadingInteger(value);
}

// The plain-paper feeders as the settings views compare them.
std::string feederName(std::string_view value) {
  if (value == "feeder1") return ZEPUtilityFeeder_Bin1;
  if (value == "feeder2") return ZEPUtilityFeeder_Bin2;
  return std::string(value);
}

int toInt(std::int64_t value) {
  // The value is clamped before the cast, so 5000000000 becomes 2147483647 instead of wrapping to
  // an unrelated and possibly negative number.
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// The ink and waste-ink fields, stored under their field names; a message
// becomes the PPD's text of its report reason.
platform::Dictionary supplyEntry(std::string_view fields, const ReasonContext& context,
                                 std::span<const std::string_view> names) {
  platform::Dictionary entry;
  for (std::string_view token : splitAtDots(fields)) {
    // Tokens that begin with no known field name are skipped, so an unfamiliar field does not
    // spoil the rest of the entry.
    const auto field = fieldOf(token, names);
    if (!field) continue;
    const auto [name, value] = *field;
    if (name == "color") {
      entry.set("color", std::string(value));
    } else if (name == "msg") {
      // "msg" is stored only when there is a localizer and it has a text for the reason. Otherwise
      // the key stays absent and the raw code is not stored in its place.
      if (context.localize) {
        if (auto text = context.localize(reportReasonPrefix() + std::string(value) + "-report"))
          entry.set("msg", std::move(*text));
      }
    } else {
      // Every field other than the colour and the message is a number: "level40" stores 40 and a
      // bare "level" stores 0.
      entry.set(std::string(name), toInt(leadingInteger(value)));
    }
  }
  return entry;
}

}  // namespace

const std::string& statusFamily() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // Initialization of a local static is thread-safe in C++.
  static const std::string family = std::string(SUITE_VENDOR_PREFIX) + ".vqprinter";
  return family;
}

const std::string& queueSettingFamily() {
  static const std::string family = std::string(SUITE_VENDOR_PREFIX) + ".vqpd";
  return family;
}

const std::string& reportReasonPrefix() {
  static const std::string prefix = std::string(SUITE_VENDOR_PREFIX) + "-";
  return prefix;
}

// --- navigation -----------------------------------------------------------------------

Range find(std::string_view s, std::string_view text) {
  // Only the first occurrence is reported. The callers test found() before they use the position.
  const std::size_t at = s.find(text);
  if (at == std::string_view::npos) return {};
  return {at, text.size()};
}

Range zepPrinterNextDataRange(std::string_view s, Range current) {
  // A range that ends past the text was not taken from it, and is refused here before it can be
  // used as an index.
  if (!current.found() || current.end() > s.size()) return {};
  std::size_t start = current.end();
  // The dot is optional, so the value may follow its keyword directly: after "id", both "id.FF03"
  // and "id03" lead to the text behind it.
  if (start < s.size() && s[start] == '.') ++start;
  // At the end of the text the result is an empty range at a valid position, so a later substr
  // with it yields empty text and does not throw.
  if (start >= s.size()) return {start, 0};
  // The token ends before the first "." after its first character.
  const std::size_t dot = s.find('.', start + 1);
  // An empty part is not returned as an empty token here, unlike in splitAtDots. In "a..b" after
  // "a", one dot is skipped, the search for the end starts behind the second dot, and the token is
  // ".b".
  const std::size_t end = dot == std::string_view::npos ? s.size() : dot;
  return {start, end - start};
}

// Unlike zepPrinterNextDataRange, this runs to the end of the text, further dots included. Callers
// that want a number pass the result to leadingInteger, which stops at the first character that is
// not a digit, so "job.42" and "job42" both give 42.
std::string zepPrinterRemainingData(std::string_view s, Range current) {
  if (!current.found() || current.end() > s.size()) return {};
  std::size_t start = current.end();
  if (start < s.size() && s[start] == '.') ++start;
  return std::string(s.substr(std::min(start, s.size())));
}

std::optional<std::string> zepPSReasonValueParameterWithString(
    const std::optional<std::string>& token, Range keyRange) {
  // No dot is skipped here: the value is whatever directly follows the key in the token. A key
  // that ends the token gives an empty string, which is distinct from none.
  if (!token || !keyRange.found() || keyRange.end() > token->size()) return std::nullopt;
  return token->substr(keyRange.end());
}

std::int64_t leadingInteger(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  // The sign is compared before the index moves on, so a plus is consumed as well but leaves the
  // number positive.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  // The margin leaves room for one more step: a value at the limit, times ten plus nine, still
  // fits in 64 bits. Beyond it the loop stops and keeps the digits read so far, so nineteen nines
  // give eighteen nines. Such a value is still far above the int range, and toInt clamps it.
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 10 - 10;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value > kLimit) break;  // saturates instead of overflowing
    value = value * 10 + (text[i] - '0');
  }
  // The magnitude stays within the positive range, so the negation cannot overflow. Text without
  // leading digits gives 0.
  return negative ? -value : value;
}

// --- dispatch --------------------------------------------------------------------------

void parseStatusReason(const std::string& reason, const ReasonContext& context, CycleLists& lists,
                       ThreadValues& values) {
  // The polling thread passes new lists in every cycle but the same values throughout, so a job ID
  // or count seen in one cycle still holds in the next, while list entries must be reported again.
  const Range family = find(reason, statusFamily());
  if (!family.found()) return;
  const Range categoryRange = zepPrinterNextDataRange(reason, family);
  if (!categoryRange.found()) return;
  const std::string_view category =
      std::string_view(reason).substr(categoryRange.location, categoryRange.length);
  // This token decides whether the keyword carries a job ID or data. It is empty when nothing
  // follows the category.
  const Range afterCategory = zepPrinterNextDataRange(reason, categoryRange);
  const std::string_view nextToken =
      afterCategory.found()
          ? std::string_view(reason).substr(afterCategory.location, afterCategory.length)
          : std::string_view();
  // The job's keyword of a category: its next token is "job", or begins
  // with it when the ID follows without a dot (as the command filter
  // writes its job keywords).
  const bool jobKeyword = nextToken.starts_with("job");
  // The lengths are compared first because a view has no terminating zero, and because a category
  // that only begins with the name must not match.
  const auto caseless = [&](const char* name) {
    return category.size() == std::strlen(name) &&
           ::strncasecmp(category.data(), name, category.size()) == 0;
  };

  // A cancel reason counts only when its ID is this command's job, so one left on the queue for
  // another job has no effect. The flag is only set here and not cleared, so it lasts as long as
  // the values do.
  if (category == "cancel") {
    const Range job = find(reason, "job");
    if (job.found() && leadingInteger(zepPrinterRemainingData(reason, job)) == context.commandJobID)
      values.jobCanceledByPrinter = true;
  } else if (category == "ink") {
    // The parser takes this argument unnamed and leaves it untouched, so the variable only fills
    // the parameter and its value is not used.
    bool availabilityUpdated = false;
    zepPrinterUpdateStatus_ParseInkLevelWithReasonString(
        reason, context, lists.inks, values.inkJobID, values.inkCount, availabilityUpdated);
  } else if (caseless("wasteink")) {
    zepPrinterUpdateStatus_ParseWasteInkLevelWithReasonString(reason, context, lists.wasteInks);
  } else if (caseless("media")) {
    zepPrinterUpdateStatus_ParseMediaWithReasonString(reason, lists.media, values.mediaJobID,
                                                      values.mediaCount);
  } else if (category == "setting") {
    zepPrinterUpdateStatus_ParseMaintenanceSettingsWithReasonString(
        reason, lists.settings, values.settingsJobID, values.settingsCount);
  } else if (category == "alignment") {
    zepPrinterUpdateStatus_ParseHeadAlignmentWithReasonString(reason, values.alignmentJobID,
                                                              values.alignmentType);
  } else if (category == "head") {
    // A job keyword carries an ID instead of a region, so it must not reach the conversion below,
    // which would turn it into a region name.
    if (jobKeyword) return;
    const Range id = find(reason, "id");
    if (!id.found()) return;
    const Range code = zepPrinterNextDataRange(reason, id);
    // The range is usable without a found() test: it starts from a range found in this same text.
    // If nothing follows "id" the code is empty and the region is the unknown one.
    values.headRegion = zepPrinterConvertPrinterStateHeadRegion(
        std::string_view(reason).substr(code.location, code.length));
  } else if (category == "eid") {
    if (jobKeyword) return;
    // The three colours are taken as one set. The flag tells keepPrinterValues to store them even
    // when they are 0, so a colour that is no longer reported is cleared.
    values.eidReported = true;
    values.eidLowColor = zepPrinterEIDColor(reason, "low");
    values.eidOutColor = zepPrinterEIDColor(reason, "out");
    values.eidUnknownColor = zepPrinterEIDColor(reason, "unknown");
  } else if (category == "battery") {
    if (jobKeyword) {
      // The range covers the three letters "job" at the token's own position, not the first "job"
      // found anywhere in the reason. The ID is then read with or without a dot before it.
      const Range job{afterCategory.location, 3};
      values.batteryJobID = toInt(leadingInteger(zepPrinterRemainingData(reason, job)));
    } else {
      // The whole dictionary is replaced, so with several battery reasons in one cycle the last
      // one stands.
      lists.battery = zepPrinterBatteryStatus(reason);
    }
  } else if (category == "print") {
    if (jobKeyword) return;
    // An unsigned decimal: digits only.
    std::uint64_t count = 0;
    // The count is 64 bits wide and takes no sign. The limit check comes before the
    // multiplication, so the count cannot wrap. Without digits it is 0 and is still marked as
    // available.
    for (char c : nextToken) {
      if (c < '0' || c > '9' || count > std::numeric_limits<std::uint64_t>::max() / 10 - 10) break;
      count = count * 10 + static_cast<std::uint64_t>(c - '0');
    }
    values.printNumber = count;
    values.printNumberAvailable = true;
  }
}

// --- category parsers ----------------------------------------------------------------------

void zepPrinterUpdateStatus_ParseInkLevelWithReasonString(const std::string& reason,
                                                          const ReasonContext& context,
                                                          platform::Array& inks, int& inkJobID,
                                                          int& inkCount,
                                                          bool& /*inkLevelAvailableIsUpdated*/) {
  // The keyword comes in three shapes: "job" with the ID of the job that was answered, "num" with
  // the count of entries to expect, and otherwise one ink's fields. The polling thread takes the
  // levels as complete once the list is at least as long as that count.
  const auto rest = categoryRemainder(reason, "ink");
  if (!rest) return;
  if (rest->starts_with("job")) {
    inkJobID = toInt(leadingInteger(rest->substr(3)));
  } else if (rest->starts_with("num")) {
    inkCount = toInt(leadingInteger(rest->substr(3)));
  } else {
    // An entry is added even when none of its fields were recognised, so the list length still
    // matches the number of reports.
    inks.emplace_back(zepPrinterInkStatusWithReasonParameter(*rest, context));
  }
}

void zepPrinterUpdateStatus_ParseWasteInkLevelWithReasonString(const std::string& reason,
                                                               const ReasonContext& context,
                                                               platform::Array& wasteInks) {
  const auto rest = categoryRemainder(reason, "wasteink");
  // The waste-ink job ID is dropped because the polling thread judges ink and waste ink together
  // by the ink job ID.
  if (!rest || rest->starts_with("job")) return;
  wasteInks.emplace_back(zepPrinterWasteInkStatusWithReasonParameter(*rest, context));
}

void zepPrinterUpdateStatus_ParseMediaWithReasonString(const std::string& reason,
                                                       platform::Array& media, int& jobID,
                                                       int& count) {
  const auto rest = categoryRemainder(reason, "media");
  if (!rest) return;
  if (rest->starts_with("job")) {
    jobID = toInt(leadingInteger(rest->substr(3)));
  } else if (rest->starts_with("num")) {
    count = toInt(leadingInteger(rest->substr(3)));
  } else {
    // As with the inks, each report adds one entry whatever its fields hold, because the list
    // length is compared with the reported count.
    media.emplace_back(zepPrinterMediaStatusWithReasonParameter(*rest));
  }
}

void zepPrinterUpdateStatus_ParseMaintenanceSettingsWithReasonString(const std::string& reason,
                                                                     platform::Dictionary& settings,
                                                                     int& jobID,
                                                                     int& settingNumber) {
  const auto rest = categoryRemainder(reason, "setting");
  if (!rest) return;
  if (rest->starts_with("job")) {
    jobID = toInt(leadingInteger(rest->substr(3)));
  } else if (rest->starts_with("num")) {
    // The count is compared with the size of the settings dictionary. A setting whose name is not
    // in the table adds nothing to it, so such a setting keeps the count from being reached.
    settingNumber = toInt(leadingInteger(rest->substr(3)));
  } else if (auto setting = zepPrinterMaintenanceSettingWithReasonParameter(*rest)) {
    settings.set(std::move(setting->first), std::move(setting->second));
  }
}

void zepPrinterUpdateStatus_ParseHeadAlignmentWithReasonString(const std::string& reason,
                                                               int& jobID, int& alignmentType) {
  const auto rest = categoryRemainder(reason, "alignment");
  if (!rest) return;
  if (rest->starts_with("job")) {
    jobID = toInt(leadingInteger(rest->substr(3)));
  } else if (rest->starts_with("id")) {
    // The number is read as bits by regiRequestOf: bit 1 is the simple request and bit 2 the PTH
    // one, so "id3" asks for both. The polling thread takes -1 as nothing reported.
    alignmentType = toInt(leadingInteger(rest->substr(2)));
  }
}

// --- entry makers ---------------------------------------------------------------------------

platform::Dictionary zepPrinterInkStatusWithReasonParameter(std::string_view fields,
                                                            const ReasonContext& context) {
  platform::Dictionary entry = supplyEntry(fields, context, kInkFields);
  if (const platform::Value* position = entry.find("pos")) {
    const std::int64_t at = position->intValue();
    // Positions count from 1, so "pos1" takes markerNames[0]. The lower bound is tested before the
    // cast, as a negative position would turn into a huge unsigned one. A position outside the
    // list, or an empty name, leaves the entry without "name".
    if (at >= 1 && static_cast<std::size_t>(at) <= context.markerNames.size() &&
        !context.markerNames[at - 1].empty())
      entry.set("name", context.markerNames[at - 1]);
  }
  return entry;
}

platform::Dictionary zepPrinterWasteInkStatusWithReasonParameter(std::string_view fields,
                                                                 const ReasonContext& context) {
  // The colour is not among these names, so a "color" token is skipped.
  return supplyEntry(fields, context, kWasteInkFields);
}

platform::Dictionary zepPrinterMediaStatusWithReasonParameter(std::string_view fields) {
  platform::Dictionary entry;
  // Media values stay text, unlike the ink numbers: "input2" stores "2" as a string.
  for (std::string_view token : splitAtDots(fields)) {
    if (const auto field = fieldOf(token, kMediaFields))
      entry.set(std::string(field->first), std::string(field->second));
  }
  return entry;
}

std::optional<std::pair<std::string, platform::Value>>
zepPrinterMaintenanceSettingWithReasonParameter(std::string_view fields) {
  // How the text after the name is converted. kOnlyOne gives 1 for exactly 1 or "on" and 0 for
  // everything else, so "2" becomes 0, while kInteger would keep the 2. kText keeps the text
  // unchanged.
  enum class Form { kOnlyOne, kInteger, kText, kFeeder, kPaperGap };
  struct Setting {
    std::string_view name;
    const char* key;
    Form form;
  };
  // Tested in this order: a name that begins another ("silent") comes after it.
  static constexpr Setting kSettings[] = {
      {"autopoweron", ZEPUtilityAutoPowerOn, Form::kOnlyOne},
      {"autopoweroff", ZEPUtilityAutoPowerOff, Form::kInteger},
      {"silentstarttime", ZEPUtilitySilentStartTime, Form::kText},
      {"silentendtime", ZEPUtilitySilentEndTime, Form::kText},
      {"silent", ZEPUtilitySilentMode, Form::kInteger},
      {"dry-wait-level", ZEPUtilityDryLevel, Form::kInteger},
      {"plain-paper-feeder", ZEPUtilityPlainPaperFeeder, Form::kFeeder},
      {"detect-paper-width", ZEPUtilityPaperSizeDetection, Form::kInteger},
      {"prevent-paper-abrasion", ZEPUtilityPaperGap, Form::kPaperGap},
      {"inkdetection", ZEPUtilityInkDetection, Form::kOnlyOne},
      // The command filter writes these four too; without them the count it
      // reports is never reached.
      {"auto-power-off-battery", ZEPUtilityAutoPowerOffBattery, Form::kInteger},
      {"auto-ink-maintenance", ZEPUtilityAutoAgitation, Form::kInteger},
      {"prevent-paper-jam", ZEPUtilityPreventPaperJam, Form::kInteger},
      {"prevent-double-feed", ZEPUtilityPreventDoubleFeed, Form::kInteger},
  };
  // The first name that matches decides. For "silentstarttime2200" the value is the text "2200";
  // had "silent" been tested first, the value would be "starttime2200" and a silent mode of 0
  // would be stored.
  for (const Setting& setting : kSettings) {
    if (!fields.starts_with(setting.name)) continue;
    const std::string_view value = fields.substr(setting.name.size());
    platform::Value stored;
    switch (setting.form) {
      case Form::kOnlyOne:
        stored = settingInteger(value) == 1 ? 1 : 0;
        break;
      case Form::kInteger:
        stored = settingInteger(value);
        break;
      case Form::kText:
        stored = std::string(value);
        break;
      case Form::kFeeder:
        stored = feederName(value);
        break;
      case Form::kPaperGap:
        // Exactly this number gives 1 and any other value 0. The words "on" and "off" have no
        // meaning in this form, since leadingInteger reads both as 0.
        stored = leadingInteger(value) == 17239 ? 1 : 0;
        break;
    }
    return std::pair{std::string(setting.key), std::move(stored)};
  }
  return std::nullopt;
}

std::uint32_t zepPrinterEIDColor(std::string_view reason, std::string_view status) {
  const Range word = find(reason, status);
  if (!word.found()) return 0;
  const Range token = zepPrinterNextDataRange(reason, word);
  if (!token.found()) return 0;
  // The number follows the status word: in "low.5.out.2", "low" gives 5 and "out" gives 2. A
  // missing status gives 0, which the caller cannot tell from a reported 0.
  return static_cast<std::uint32_t>(leadingInteger(reason.substr(token.location, token.length)));
}

platform::Dictionary zepPrinterBatteryStatus(std::string_view reason) {
  platform::Dictionary battery;
  const Range word = find(reason, "battery");
  if (!word.found()) return battery;
  const Range state = zepPrinterNextDataRange(reason, word);
  if (!state.found()) return battery;
  // The state is stored before the level is looked for, so a battery without a level still gives
  // an entry that is not empty, which is what the polling thread takes as reported.
  battery.set(ZEPPrinterBatteryStatus, zepPrinterConvertPrinterStateBatteryStatus(
                                           reason.substr(state.location, state.length)));
  const Range level = zepPrinterNextDataRange(reason, state);
  // The word must be a token of its own: "battery.low.level.20" stores "LOW" and 20, while
  // "battery.low.level20" stores only the state.
  if (level.found() && reason.substr(level.location, level.length) == "level") {
    const Range value = zepPrinterNextDataRange(reason, level);
    if (value.found())
      battery.set(ZEPPrinterBatteryLevel,
                  leadingInteger(reason.substr(value.location, value.length)));
  }
  return battery;
}

// --- vocabulary ---------------------------------------------------------------------------------

namespace {

// Region names by code 0 to 0x1B.
constexpr std::array<const char*, 28> kRegionsByCode = {"ZEPUtilityHRIID_Unknown",
                                                        "ZEPUtilityHRIID_SA",
                                                        "ZEPUtilityHRIID_NA",
                                                        "ZEPUtilityHRIID_Japan",
                                                        "ZEPUtilityHRIID_RGEB",
                                                        "ZEPUtilityHRIID_RGWO",
                                                        "ZEPUtilityHRIID_OTHER",
                                                        "ZEPUtilityHRIID_ASIA",
                                                        "ZEPUtilityHRIID_China",
                                                        "ZEPUtilityHRIID_PAM",
                                                        "ZEPUtilityHRIID_ASIACN",
                                                        "ZEPUtilityHRIID_RGXT",
                                                        "ZEPUtilityHRIID_EU",
                                                        "ZEPUtilityHRIID_WEEU",
                                                        "ZEPUtilityHRIID_OCEANIA",
                                                        "ZEPUtilityHRIID_RGXT2",
                                                        "ZEPUtilityHRIID_RGXTNEW",
                                                        "ZEPUtilityHeadRegionID_Korea",
                                                        "ZEPUtilityHeadRegionID_RGLP01",
                                                        "ZEPUtilityHeadRegionID_ASIA_NoCK",
                                                        "ZEPUtilityHRIID_RGXT3",
                                                        "ZEPUtilityHRIID_RGXT4_LATIN",
                                                        "ZEPUtilityHRIID_RGXT_Korea",
                                                        "ZEPUtilityHRIID_RGXT4_ASIA_NoCK",
                                                        "ZEPUtilityHRIID_RGXT5_China",
                                                        "ZEPUtilityHRIID_RGXT6_RGEB",
                                                        "ZEPUtilityHRIID_RGXT7_LATIN",
                                                        "ZEPUtilityHRIID_RGXT4_Korea"};

// One row serves both directions: the code is looked up to get the name, and the name to get the
// number in headRegionNumber.
struct NamedRegion {
  std::string_view code;
  const char* name;
  std::uint32_t number;
};
constexpr NamedRegion kRegionGroups[] = {
    {"FFFF", "ZEPUtilityHRI_DF", 0},     {"FF00", "ZEPUtilityHRI_UK", 0},
    {"FF03", "ZEPUtilityHRI_JP", 3},     {"FF06", "ZEPUtilityHRI_OTH", 6},
    {"FF09", "ZEPUtilityHRI_PAM", 9},    {"FF0C", "ZEPUtilityHRI_EU", 12},
    {"FF07", "ZEPUtilityHRI_ASI", 7},    {"FF08", "ZEPUtilityHRI_CHN", 8},
    {"FF0A", "ZEPUtilityHRI_ASICHN", 10}};

}  // namespace

std::string zepPrinterConvertPrinterStateHeadRegion(std::string_view code) {
  // Upper-case hexadecimal without leading zeros: the text must be exactly
  // the code's own form.
  for (std::size_t number = 0; number < kRegionsByCode.size(); ++number) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string form;
    // The table has 28 rows, so the first digit can only be "1": row 27 gives "1B" and row 11
    // plain "B". The match is exact, so "0B" and "1b" find no row.
    if (number >= 16) form += kDigits[number / 16];
    form += kDigits[number % 16];
    if (code == form) return kRegionsByCode[number];
  }
  for (const NamedRegion& region : kRegionGroups)
    if (code == region.code) return region.name;
  // A code that matches neither table, the empty one included, becomes the unknown region, so
  // callers get a name in every case.
  return kRegionsByCode[0];
}

std::uint32_t headRegionNumber(std::string_view regionName) {
  for (std::size_t number = 0; number < kRegionsByCode.size(); ++number)
    if (regionName == kRegionsByCode[number]) return static_cast<std::uint32_t>(number);
  // This name has no row in the code table. Its number is the one after the table's last index,
  // 27, so a row added to that table would take the same number.
  if (regionName == "ZEPUtilityHRIID_NoASIACN") return 28;
  for (const NamedRegion& region : kRegionGroups)
    if (regionName == region.name) return region.number;
  // 0 is not only the answer for a name that isn't known: the unknown region and the first two
  // group rows have it too.
  return 0;
}

std::string zepPrinterConvertPrinterStateBatteryStatus(std::string_view state) {
  if (state == "low") return "LOW";
  if (state == "out") return "OUT";
  if (state == "unknown") return "UK";
  if (state == "full") return "FLL";
  if (state == "ac") return "AC";
  // An unlisted state gives lower-case "unknown", which differs from "UK", the result for a
  // printer that itself reports "unknown".
  return "unknown";
}

std::string zepPrinterConvertPrinterStateSettingKey(std::string_view name) {
  static constexpr std::pair<std::string_view, const char*> kKeys[] = {
      {"autopoweron", ZEPUtilityAutoPowerOn},
      {"autopoweroff", ZEPUtilityAutoPowerOff},
      {"silentstarttime", ZEPUtilitySilentStartTime},
      {"silentendtime", ZEPUtilitySilentEndTime},
      {"silent", ZEPUtilitySilentMode},
      {"dry-wait-level", ZEPUtilityDryLevel},
      {"plain-paper-feeder", ZEPUtilityPlainPaperFeeder},
      {"detect-paper-width", ZEPUtilityPaperSizeDetection},
      {"prevent-paper-abrasion", ZEPUtilityPaperGap},
      {"inkdetection", ZEPUtilityInkDetection},
      {"auto-power-off-battery", ZEPUtilityAutoPowerOffBattery},
      {"auto-ink-maintenance", ZEPUtilityAutoAgitation},
      {"prevent-paper-jam", ZEPUtilityPreventPaperJam},
      {"prevent-double-feed", ZEPUtilityPreventDoubleFeed},
  };
  // The whole name must match here, so the order of the rows doesn't matter, unlike in
  // zepPrinterMaintenanceSettingWithReasonParameter. Both tables hold the same names and keys, and
  // a new setting belongs in both.
  for (const auto& [known, key] : kKeys)
    if (name == known) return key;
  return "setting";
}

// --- queue-setting keywords
// -------------------------------------------------------------------------

const std::vector<std::string>& queueSettingPrefixes() {
  // The list is built once, on the first call. The prefixes carry no closing dot; in
  // zepParseReasons that dot is what separates the prefix from the first key.
  static const std::vector<std::string> prefixes = [] {
    std::vector<std::string> all;
    for (const char* setting : {"auto-power", "custom", "silent", "plain-feeder", "cartridge",
                                "ink-control", "head-align", "pth", "paper-alloc"})
      all.push_back(queueSettingFamily() + "." + setting);
    return all;
  }();
  return prefixes;
}

void zepParseReasons(const std::vector<std::string>& reasons, const std::string& prefix,
                     platform::Dictionary& dictionary) {
  // An empty prefix would be found at position 0 again and again, and the replacement loop below
  // would not end.
  if (prefix.empty()) return;
  std::string joined = prefix;  // the prefix as one token
  // Without its dots the prefix survives the split as a single part, so the keys and values behind
  // it keep fixed places however many dots the prefix had.
  joined.erase(std::remove(joined.begin(), joined.end(), '.'), joined.end());
  for (const std::string& reason : reasons) {
    if (reason.find(prefix) == std::string::npos) continue;
    std::string text = reason;
    // The search goes on behind the inserted token, so replaced text is not searched again and
    // each round moves forward.
    for (std::size_t at = text.find(prefix); at != std::string::npos;
         at = text.find(prefix, at + joined.size()))
      text.replace(at, prefix.size(), joined);
    const std::vector<std::string_view> parts = splitAtDots(text);
    // Part 0 is the joined prefix, then keys and values alternate: "<prefix>.a.1.b.2" stores a as
    // "1" and b as "2". A last key without a value is dropped. The parts are views into the local
    // text, so both are copied into strings.
    for (std::size_t j = 2; j < parts.size(); j += 2)
      dictionary.set(std::string(parts[j - 1]), std::string(parts[j]));
  }
}

}  // namespace servicekit::reasons
