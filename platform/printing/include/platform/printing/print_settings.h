// The print settings of one print job: values under keys, as the print
// dialog hands them to its extension ("com.apple.print.PageToPaperMappingType",
// "PaperInfoIsSuggested", the PPD option keywords the panels mark, ...).
//
// A read tells three answers apart, as the printing manager does: a value,
// no value under that key (unset), and a read that failed (the key cannot
// name a setting). Callers that read a setting with a default use the
// default for an unset value only, never for a failed read.
//
// Every change of the values takes a new change number (generation): a
// reader that worked something out of the settings keeps the generation it
// read and need not read again while it is the same. Numbers come from one
// counter for all settings objects and copies take a number of their own,
// so two reads under one generation always saw the same values, even when
// the holder was handed another object in between. The dialog host also
// takes a new number when it changes a PPD mark kept beside the settings
// (ppd_marking.h): one number then stands for the marks and the values, and
// a second one for the marks alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/result.h"
#include "platform/core/value.h"

namespace platform {

class PrintSettings {
 public:
  PrintSettings();
  PrintSettings(const PrintSettings& other);
  PrintSettings(PrintSettings&& other) noexcept;
  PrintSettings& operator=(const PrintSettings& other);
  PrintSettings& operator=(PrintSettings&& other) noexcept;
  ~PrintSettings() = default;

  // The value under key; nullopt when unset; a failure for a key that cannot
  // name a setting (empty, or holding a control character).
  Result<std::optional<Value>> getValue(std::string_view key) const;
  // Stores value under key (a null value removes the key); a failure, with
  // nothing changed, for a key that cannot name a setting. A write that
  // leaves the values as they were keeps the generation.
  Status setValue(std::string_view key, Value value);

  const Dictionary& values() const { return values_; }

  // The change number of the values as they are now; never 0.
  std::uint64_t generation() const { return generation_; }
  // Takes a new change number with the values unchanged: for a holder that
  // keeps more of the job beside them (the dialog host's PPD marks), so that
  // a change there is seen by readers of both. The related change number
  // takes a new number too.
  void noteRelatedChange();
  // Takes a new related change number only: for a holder that touched what
  // it keeps beside the values, which may have changed there without the
  // holder knowing (the dialog host re-marking a marked choice of an option
  // whose marking clears another option's mark).
  void noteRelatedTouch();
  // The change number of what the holder keeps beside the values, as far as
  // these settings know: new with every noteRelatedChange or
  // noteRelatedTouch and with every copy or assignment (a copy does not know
  // what its holder keeps), never 0, from the same counter as generation. A
  // reader that worked something out of the marks and one value need not
  // look at the marks again while it stands, whatever other values changed.
  std::uint64_t relatedGeneration() const { return relatedGeneration_; }

 private:
  Dictionary values_;
  std::uint64_t generation_;
  std::uint64_t relatedGeneration_;
};

// True when key can name a print setting.
bool isValidPrintSettingsKey(std::string_view key);

}  // namespace platform
