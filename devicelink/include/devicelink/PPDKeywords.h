// What the printer manager writes back to the print queue when it runs in
// the command filter: PPD keywords of the utility's settings ("PPD:" lines),
// the printer-state reasons that carry stored settings ("STATE:" lines), the
// saved-form list, and the deletion of saved-form files.
//
// Everything reaches the scheduler through standard error, as from any
// filter. Lines go through Printercore's update-line writer (keywords of
// [A-Za-z0-9_-], values quoted or refused, never cut).
#pragma once

#include <devicelink/VQUtilityControlInfo.h>
#include <platform/core/value.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devicelink {

// Reason kinds (after the vendor prefix).
inline constexpr const char* kReasonKindAutoPower = ".vqpd.auto-power";
inline constexpr const char* kReasonKindSilent = ".vqpd.silent";
inline constexpr const char* kReasonKindCustom = ".vqpd.custom";
inline constexpr const char* kReasonKindCartridge = ".vqpd.cartridge";
inline constexpr const char* kReasonKindInkControl = ".vqpd.ink-control";
inline constexpr const char* kReasonKindPaperAlloc = ".vqpd.paper-alloc";

// Keyword builders of the setting requests (their ZEPCommandParam).
platform::Dictionary zepPrinterPPDParamForHeadAlignment(const platform::Dictionary& param);
platform::Dictionary zepPrinterPPDParamForPthPattern(const platform::Dictionary& param);
// Nothing before system 10.6. Start and end times (hhmm, local time) are
// stored in universal time; a time that is no hhmm is left out.
std::optional<platform::Dictionary> zepPrinterPPDParamForSilentMode(
    const platform::Dictionary& param);
platform::Dictionary zepPrinterPPDParamForCustomSettings(const platform::Dictionary& param);
platform::Dictionary zepPrinterPPDParamForPlainPaperFeeder(const platform::Dictionary& param);

// The current values of one kind's keywords (1 auto power, 2 silent mode,
// 3 custom settings) in the PPD named by the PPD variable; nothing for
// another kind or without a readable PPD.
std::optional<platform::Dictionary> zepPrinterPPDParamForUtility(int kind);

// Writes one "PPD:" line per keyword; NO before system 10.6, else whether
// the last line was written (YES for none).
bool zepPrinterSaveParamToPPD(const platform::Dictionary& keywords);

// The utility's own PPD keywords (KLVQUTIL...): a keyword save from a
// command job writes only these, so it cannot set any other keyword.
bool isUtilityPPDKeyword(std::string_view keyword);
platform::Dictionary utilityPPDKeywordsOnly(const platform::Dictionary& keywords);

// Whether value is one the keyword's setting takes (whole decimal numbers,
// no sign unless negative ones exist, no blanks):
//   auto power off times                minutes, 0 (off) to 1440
//   switches (detections, delay modes,  "0" or "1"
//     paper gap, auto power on, ink
//     modes, first alignment, paper source)
//   drying level                        within dryLevel (nothing: no level)
//   silent mode                         "1" off, "2" on, "3" timed
//   silent start and end times          "hhmm", 0000 to 2359
//   cartridge type                      -2 to 6, the cartridge table's numbers
//   paper allocation size / media       a paper size ID (0 to 32767) / a
//                                       media type ID (0 to 2147483647)
// Any keyword outside the utility's own is refused.
bool isSettingValue(std::string_view keyword, std::string_view value,
                    const std::optional<SettingRange>& dryLevel);
// The keywords whose values are not of their setting's kind, in order.
std::vector<std::string> keywordsWithUnfitValues(const platform::Dictionary& keywords,
                                                 const std::optional<SettingRange>& dryLevel);
// What the command filter says of a save refused for those keywords (their
// names only: the values are the submitter's).
std::string unfitSettingsMessage(const std::vector<std::string>& keywords);

// The reason kind a keyword save writes, by its first matching key.
std::optional<std::string> reasonKindForKeywordSave(const platform::Dictionary& keywords);

// The reason keywords for kind and pairs: vendor prefix + kind, then
// "." + keyword + "." + value per pair. A pair whose keyword or value holds
// anything but [A-Za-z0-9_-] is dropped (the scheduler splits reason lists
// at commas). Pairs go over several keywords, each at most 254 bytes and
// beginning with the kind, a pair never split; a pair too long for one
// keyword is dropped. No pairs: the kind alone.
std::vector<std::string> stateReasonKeywords(std::string_view kind,
                                             const platform::Dictionary& pairs);

// Writes "STATE: -" for every queue reason that begins with the kind's
// keyword (read through readReasons), then one "STATE: +" line per new
// keyword.
using QueueReasonReader = std::function<std::vector<std::string>()>;
void writeStateReasons(std::string_view kind, const platform::Dictionary& pairs,
                       const QueueReasonReader& readReasons);

// Deletes the model's saved-form files and list entries named by the
// UUIDs, files relative to the open forms folder without following links.
// Names that are no UUID are skipped. Result: whether the last list entry
// was removed; NO for none, no folder or no names.
bool deleteFormFiles(std::int16_t modelID, const platform::Array& names);

}  // namespace devicelink
