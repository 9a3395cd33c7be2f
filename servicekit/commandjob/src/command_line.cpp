// The command line of a command job (see command_line.h).
#include "servicekit/commandjob/command_line.h"

#include <algorithm>

#include "servicekit/servicekit_keys.h"

namespace servicekit {
namespace {

// Builds one line of text from a keyword followed by " key=value" fields. Each field passes
// through the character rules of isKey and isValue, and the first one rejected sets refused_,
// which nothing here clears. After that the whole line counts as refused: valid is false and both
// text getters return an empty string, so a partly built command is not handed out.
bool isAlphanumeric(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

// A bool becomes "1" or "0"; a type with no text form, such as a dictionary, gives nullopt, which
// makes add refuse the line.
std::optional<std::string> commandFieldText(const platform::Value& value) {
  if (value.isString() || value.isInteger() || value.isReal()) return value.stringValue();
  if (value.isBool()) return std::string(value.boolValue() ? "1" : "0");
  return std::nullopt;
}

CommandLine::CommandLine(std::string keyword) : line_(std::move(keyword)) {
  if (!isKey(line_)) refused_ = true;
}

bool CommandLine::isKey(std::string_view key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return isAlphanumeric(c) || c == '_' || c == '-';
  });
}

// An empty value passes, so "key=" can be added, while an empty key cannot.
bool CommandLine::isValue(std::string_view value) {
  // What the command filter takes: the characters of IDs, numbers, times and
  // lists; never a blank, "=", a quotation mark or a control character.
  return std::all_of(value.begin(), value.end(), [](char c) {
    return isAlphanumeric(c) || c == '_' || c == '.' || c == ',' || c == ':' || c == '@' ||
           c == '+' || c == '-';
  });
}

CommandLine& CommandLine::add(std::string_view key, std::string_view value) {
  if (!isKey(key) || !isValue(value)) {
    refused_ = true;
    return *this;
  }
  line_ += ' ';
  line_ += key;
  line_ += '=';
  line_ += value;
  return *this;
}

CommandLine& CommandLine::add(std::string_view key, const platform::Value& value) {
  const auto text = commandFieldText(value);
  if (!text) return refuse();
  return add(key, std::string_view(*text));
}

// A rejected entry does not stop the loop, but the line stays refused.
CommandLine& CommandLine::addEach(const platform::Value& dictionary) {
  const platform::Dictionary* entries = dictionary.asDictionary();
  if (entries == nullptr) return refuse();
  for (const auto& [key, value] : *entries) add(key, value);
  return *this;
}

CommandLine& CommandLine::refuse() {
  refused_ = true;
  return *this;
}

// The size limit applies to the text with the debug field included, so pass the same debugField
// here as to submittedText.
bool CommandLine::valid(bool debugField) const {
  return !refused_ && submittedText(debugField).size() <= kMaxCommandLineBytes;
}

std::string CommandLine::text() const { return refused_ ? std::string() : line_; }

std::string CommandLine::submittedText(bool debugField) const {
  if (refused_) return {};
  if (!debugField) return line_;
  return line_ + " " + ZEPUtilityDebugMode + "=" + ZEPUtilityDebugModeOn;
}

}  // namespace servicekit
