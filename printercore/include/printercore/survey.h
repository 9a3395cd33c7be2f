// Usage-survey records: counts of how the driver is used (connections, media,
// paper sizes and sources, print options, days of use) per printer model,
// handed to the separately installed survey program when its plug-in says the
// survey is active. Nothing here opens a network connection.
//
// A record is a dictionary of survey keys: text keys (the first six of the
// key table: "FirstTime", "DevID", ...), "LogVer" (the record format's
// version) and counters (1 to 65535; 28 of them carry their overflow into
// "<key>_U" in units of 65536).
//
// Saving merges the record with the one kept for the model, hands the merged
// record to the plug-in as text and keeps it in the shared state folder of
// "/Library/Caches/Kelvo/QKPrinter/ALMData" as "<model name>.plist" (a binary
// property list, 0664), under a lock so two savers never lose counts (the
// lock file "<record>.lock" is 0660: only those who may write the record can
// hold it; a saver waits 10 s at most for another, then fails). A
// record is saved only when its "DevID" is a model name of the model table;
// the file name never comes from other text.
//
// Results: 0; kVQALMErrBadArgument (1000) for a missing record or argument or
// a key of the wrong kind; kVQALMErrNotSaved (1001) when the hand-over or the
// save fails; kVQALMErrSaturated (2000) when a counter saturates or a value
// is too large.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"

struct VQALMDataRecord {
  platform::Dictionary entries;
};
using VQALMData = std::unique_ptr<VQALMDataRecord>;

// A new record with "DevID" set to the model name (empty for an unknown
// model); null when the survey plug-in cannot be loaded or the survey is not
// active.
VQALMData VQALMDataCreate(std::int16_t modelID);
// Sets a text key. Text must be UTF-8 without control characters.
int VQALMDataSetString(VQALMDataRecord* record, std::string_view key,
                       std::optional<std::string_view> text);
// Adds count (not 0) to a counter, carrying into its "_U" counter; a counter
// without one stops at 65535 (2000).
int VQALMDataAddCount(VQALMDataRecord* record, std::string_view key, std::uint16_t count);
// Sets "LogVer" (1 to 65535).
int VQALMDataOverwrite(VQALMDataRecord* record, std::string_view key, std::uint32_t value);
void VQALMDataRelease(VQALMData& record);
// Merges with the saved record, hands over and saves. 0 without doing
// anything when the record has no "DevID".
int VQALMDataStoreAndWriteAppInfo(VQALMDataRecord* record);

namespace printercore {
// The survey text of a record: <Application NAME="MacPrinterDriver">, one
// element per text entry (XML-escaped) and per counter (lower-case
// hexadecimal), </Application>.
std::string surveyText(const platform::Dictionary& record);
// The saved record's path for a model name of the model table; none for any
// other name.
std::optional<std::string> surveyRecordPath(std::string_view devID);
// Sets how long saving waits for the record's lock (10 s); returns the
// previous wait. For tests.
std::chrono::milliseconds setSurveyLockWait(std::chrono::milliseconds wait);
}  // namespace printercore
