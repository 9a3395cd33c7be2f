// The vendor printer-state reasons the command filter sets while a command
// job runs, as the command-job receiver reads them.
//
// Two families:
//   status keywords         <vendor>.vqprinter.<category>.<tokens>
//   queue-setting keywords  <vendor>.vqpd.<setting>.<name>.<value>...
// (<vendor> is the suite's prefix, SUITE_VENDOR_PREFIX). A token is the text
// between two dots. Reasons <vendor>-<name> are ordinary reasons whose texts
// the queue's PPD carries.
//
// Navigation (S the whole keyword, a "found text" a range of S):
//  - the next token after a found text starts right after it, or one
//    character later when that character is "."; it ends before the first
//    "." after its first character, or at the end of S;
//  - the remaining data after a found text runs from the same start to the
//    end of S, dots included;
//  - a field token begins with a field name; its value is the rest of the
//    token, and only the first field name that matches counts;
//  - integers are leading decimal digits with an optional sign (0 when none).
//
// Everything here is a pure function of its input (the PPD texts and the
// printer's marker names come in through ReasonContext), so the parsers are
// tested against the reasons the suite's own writer produces and fuzzed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/value.h"

namespace servicekit::reasons {

// "<vendor>.vqprinter" and "<vendor>.vqpd".
const std::string& statusFamily();
const std::string& queueSettingFamily();
// "<vendor>-": reasons whose texts the PPD carries.
const std::string& reportReasonPrefix();

// A range of a keyword; a missing range has location npos.
struct Range {
  static constexpr std::size_t npos = std::string_view::npos;
  std::size_t location = npos;
  std::size_t length = 0;
  bool found() const { return location != npos; }
  std::size_t end() const { return location + length; }
};

// The first occurrence of text in S.
Range find(std::string_view s, std::string_view text);
Range zepPrinterNextDataRange(std::string_view s, Range current);
std::string zepPrinterRemainingData(std::string_view s, Range current);
// The value of a field token whose field name lies at keyRange; none for a
// missing token or range.
std::optional<std::string> zepPSReasonValueParameterWithString(
    const std::optional<std::string>& token, Range keyRange);
// Leading decimal digits with an optional sign; 0 when there are none.
std::int64_t leadingInteger(std::string_view text);

// What the parsers need besides the keyword: the printer's marker names (the
// names of the ink entries) and the PPD's display texts of reasons.
struct ReasonContext {
  std::vector<std::string> markerNames;
  std::function<std::optional<std::string>(const std::string& reason)> localize;
  int commandJobID = 0;  // the job whose cancellation the printer may report
};

// The lists made afresh in every polling cycle.
struct CycleLists {
  platform::Array inks;
  platform::Array wasteInks;
  platform::Array media;
  platform::Dictionary settings;
  platform::Dictionary battery;
};

// The values kept for the whole life of one status thread.
struct ThreadValues {
  int inkJobID = 0, mediaJobID = 0, settingsJobID = 0, alignmentJobID = 0, batteryJobID = 0;
  int inkCount = 0, mediaCount = 0, settingsCount = 0;
  int alignmentType = -1;  // -1 until reported
  bool jobCanceledByPrinter = false;
  std::optional<std::string> headRegion;
  bool eidReported = false;
  std::uint32_t eidLowColor = 0, eidOutColor = 0, eidUnknownColor = 0;
  bool printNumberAvailable = false;
  std::uint64_t printNumber = 0;
};

// One status keyword of a polling cycle: dispatched by its category.
void parseStatusReason(const std::string& reason, const ReasonContext& context, CycleLists& lists,
                       ThreadValues& values);

// --- category parsers --------------------------------------------------------------
// An ink keyword: the job ID, the count, or one ink entry ("pos", "color",
// "level", "icon", "msg", "name"). The availability output is never set.
void zepPrinterUpdateStatus_ParseInkLevelWithReasonString(const std::string& reason,
                                                          const ReasonContext& context,
                                                          platform::Array& inks, int& inkJobID,
                                                          int& inkCount,
                                                          bool& inkLevelAvailableIsUpdated);
void zepPrinterUpdateStatus_ParseWasteInkLevelWithReasonString(const std::string& reason,
                                                               const ReasonContext& context,
                                                               platform::Array& wasteInks);
void zepPrinterUpdateStatus_ParseMediaWithReasonString(const std::string& reason,
                                                       platform::Array& media, int& jobID,
                                                       int& count);
void zepPrinterUpdateStatus_ParseMaintenanceSettingsWithReasonString(const std::string& reason,
                                                                     platform::Dictionary& settings,
                                                                     int& jobID,
                                                                     int& settingNumber);
void zepPrinterUpdateStatus_ParseHeadAlignmentWithReasonString(const std::string& reason,
                                                               int& jobID, int& alignmentType);

// Entry makers over the field tokens R (the keyword after its category).
platform::Dictionary zepPrinterInkStatusWithReasonParameter(std::string_view fields,
                                                            const ReasonContext& context);
platform::Dictionary zepPrinterWasteInkStatusWithReasonParameter(std::string_view fields,
                                                                 const ReasonContext& context);
platform::Dictionary zepPrinterMediaStatusWithReasonParameter(std::string_view fields);
// One printer setting: its settings key and value; none for an unknown name.
std::optional<std::pair<std::string, platform::Value>>
zepPrinterMaintenanceSettingWithReasonParameter(std::string_view fields);

// The ink colour mask after "low", "out" or "unknown"; 0 when absent.
std::uint32_t zepPrinterEIDColor(std::string_view reason, std::string_view status);
// {ZEPPrinterBatteryStatus, ZEPPrinterBatteryLevel (when read)}.
platform::Dictionary zepPrinterBatteryStatus(std::string_view reason);

// --- vocabulary --------------------------------------------------------------------
// A head region code (upper-case hexadecimal) to its region name.
std::string zepPrinterConvertPrinterStateHeadRegion(std::string_view code);
// A battery state word to "LOW", "OUT", "UK", "FLL", "AC" or "unknown".
std::string zepPrinterConvertPrinterStateBatteryStatus(std::string_view state);
// A setting name to its settings key; "setting" for an unknown name.
std::string zepPrinterConvertPrinterStateSettingKey(std::string_view name);
// The region name as a number (eidHeadRegion); 0 when unknown.
std::uint32_t headRegionNumber(std::string_view regionName);

// --- queue-setting keywords ------------------------------------------------------------
// The nine settings read, in order: auto-power, custom, silent, plain-feeder,
// cartridge, ink-control, head-align, pth, paper-alloc (as full prefixes).
const std::vector<std::string>& queueSettingPrefixes();
// Adds the name/value pairs of every reason that holds the prefix.
void zepParseReasons(const std::vector<std::string>& reasons, const std::string& prefix,
                     platform::Dictionary& dictionary);

}  // namespace servicekit::reasons
