// The one-line text command of a command job: a keyword, then for each field
// a blank, its key, "=" and its value. The command filter splits the line at
// blanks and each field at its first "=", and runs what it reads, so a field
// that could start a second field or a second line must never reach it:
// a line is refused whole (valid() false, nothing is submitted) when a key is
// empty or holds anything but [A-Za-z0-9_-], a value holds anything but
// [A-Za-z0-9_.,:@+-] (empty values are fine), or the line is longer than the
// filter's 4,096 bytes. Blanks and "=" in values are therefore refused, not
// escaped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace servicekit {

// The longest command line the command filter takes, without its line end.
inline constexpr std::size_t kMaxCommandLineBytes = 4096;

class CommandLine {
 public:
  explicit CommandLine(std::string keyword);

  // Adds a field. A value is written as its string form: numbers in
  // decimal, strings as they are; anything else refuses the line.
  CommandLine& add(std::string_view key, const platform::Value& value);
  CommandLine& add(std::string_view key, std::string_view value);
  // Adds one field per entry of a dictionary, in its order; a value that is
  // not a dictionary refuses the line.
  CommandLine& addEach(const platform::Value& dictionary);
  // Refuses the line (a required argument is missing).
  CommandLine& refuse();

  // Nothing refused it and it fits the filter's line, as submitted with or
  // without the debug field.
  bool valid(bool debugField = false) const;
  // The line without the debug field; empty when refused.
  std::string text() const;
  // The line as submitted: in debug mode 1 with the debug field appended.
  std::string submittedText(bool debugField) const;

  static bool isKey(std::string_view key);
  static bool isValue(std::string_view value);

 private:
  std::string line_;
  bool refused_ = false;
};

// The field text of a value: numbers in decimal, strings as they are, none
// for anything else.
std::optional<std::string> commandFieldText(const platform::Value& value);

}  // namespace servicekit
