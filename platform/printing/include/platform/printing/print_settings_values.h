// The printing manager's calls on a job's print settings: typed values under
// keys, the job name and the duplex mode.
//
// Print settings hold strings, numbers, Booleans and dictionaries (the
// paper-information sub-ticket); other kinds are refused. The job name and
// the duplex mode live under the printing system's own keys, which job
// submission maps to the job title and the CUPS option "sides".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/printing/pm_status.h"
#include "platform/printing/print_settings.h"

namespace platform {

inline constexpr const char* kPMJobNameKey = "com.apple.print.JobInfo.PMJobName";
inline constexpr const char* kPMDuplexingKey = "com.apple.print.PrintSettings.PMDuplexing";

enum PMDuplexMode : std::uint32_t {
  kPMDuplexNone = 1,
  kPMDuplexNoTumble = 2,  // long-edge binding
  kPMDuplexTumble = 3,    // short-edge binding
};

// The value under key; kPMKeyNotFound when there is none, kPMInvalidParameter
// for a key that cannot name a setting.
PMStatus PMPrintSettingsGetValue(const PrintSettings& settings, std::string_view key, Value* value);
// Stores a string, number, Boolean or dictionary under key; a null value
// removes the key. Any other kind, or an invalid key, changes nothing and
// answers kPMInvalidParameter.
PMStatus PMPrintSettingsSetValue(PrintSettings& settings, std::string_view key, const Value& value);
// Removes the value under key (kPMNoError also when there was none).
PMStatus PMPrintSettingsRemoveValue(PrintSettings& settings, std::string_view key);

// The job name; kPMKeyNotFound while none is set.
PMStatus PMPrintSettingsGetJobName(const PrintSettings& settings, std::string* name);
PMStatus PMPrintSettingsSetJobName(PrintSettings& settings, std::string_view name);

// The duplex mode; kPMKeyNotFound while none is set (the job is then
// one-sided), kPMInvalidParameter when the stored value is no mode.
PMStatus PMGetDuplex(const PrintSettings& settings, PMDuplexMode* mode);
// kPMInvalidParameter, with nothing changed, for a value that is no mode.
PMStatus PMSetDuplex(PrintSettings& settings, std::uint32_t mode);

}  // namespace platform
