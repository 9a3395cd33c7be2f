// The print settings of one print job: values under keys, as the print
// dialog hands them to its extension ("com.apple.print.PageToPaperMappingType",
// "PaperInfoIsSuggested", the PPD option keywords the panels mark, ...).
//
// A read tells three answers apart, as the printing manager does: a value,
// no value under that key (unset), and a read that failed (the key cannot
// name a setting). Callers that read a setting with a default use the
// default for an unset value only, never for a failed read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/result.h"
#include "platform/core/value.h"

namespace platform {

class PrintSettings {
 public:
  // The value under key; nullopt when unset; a failure for a key that cannot
  // name a setting (empty, or holding a control character).
  Result<std::optional<Value>> getValue(std::string_view key) const;
  // Stores value under key (a null value removes the key); a failure, with
  // nothing changed, for a key that cannot name a setting.
  Status setValue(std::string_view key, Value value);

  const Dictionary& values() const { return values_; }

 private:
  Dictionary values_;
};

// True when key can name a print setting.
bool isValidPrintSettingsKey(std::string_view key);

}  // namespace platform
