/*
 * Reads hand-written override values from a check file in the developer folder. The debug readers
 * locate and decode the file for a model number, take the text of the first entry with the type's
 * name, and return it whole or split into lists or pairs. A missing file, undecodable text or an
 * absent entry gives nullopt, which callers can tell from a value. Nothing is cached: each call
 * reads the file again.
 */
#include "caretaker/windows/ui_check_overrides.h"

#include <filesystem>

#include "caretaker/VQUtilityPrinterModel.h"
#include "platform/core/file_io.h"
#include "platform/core/text_encoding.h"

namespace caretaker {
namespace {

// A check file is a few lines written by hand; anything larger is not one.
constexpr std::size_t kMaxCheckFileBytes = 1 << 20;

bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isLeadingBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Empty parts are kept: "a;;b" gives three parts and empty text gives one empty part. The parts
// are views, so the caller's text must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::optional<std::string> readCheckText(std::int64_t modelNumber) {
  const auto path = uiCheckFilePath(modelNumber);
  if (!path) return std::nullopt;
  auto bytes = platform::readFile(*path, kMaxCheckFileBytes);
  if (!bytes) return std::nullopt;
  auto text = platform::decodeText(*bytes, platform::TextEncoding::Utf8);
  if (!text) return std::nullopt;  // damaged: no override
  return std::string(*text);
}

}  // namespace

// The file for the model number wins over the general one. Passing an error code makes a failed
// existence check count as absent instead of throwing.
std::optional<std::string> uiCheckFilePath(std::int64_t modelNumber) {
  const std::filesystem::path folder = developerFolderPath();
  std::error_code error;
  for (const std::string& name :
       {"ZEPUICheck_" + std::to_string(modelNumber) + ".txt", std::string("ZEPUICheck.txt")}) {
    const auto path = folder / name;
    if (std::filesystem::exists(path, error)) return path.string();
  }
  return std::nullopt;
}

std::optional<std::string> uiCheckValueInText(std::string_view text, std::string_view typeName) {
  if (typeName.empty()) return std::nullopt;
  for (std::string_view entry : split(text, ';')) {
    while (!entry.empty() && isLeadingBlank(entry.front())) entry.remove_prefix(1);
    if (!entry.starts_with(typeName)) continue;
    const std::string_view rest = entry.substr(typeName.size());
    // "InkLevelWarning=1" is another type's entry, not "InkLevel"'s.
    if (!rest.empty() && isNameCharacter(rest.front())) continue;
    // This ends the search too: in "InkLevel;InkLevel=2" the first entry matches without a value,
    // so the second is not read.
    if (rest.size() < 2) return std::nullopt;  // no separator or no value
    // One character after the name is skipped whatever it is, so "InkLevel=1" and "InkLevel:1"
    // both give "1".
    return std::string(rest.substr(1));
  }
  return std::nullopt;
}

// "a=1,b" becomes {{"a", "1"}, {"b"}}; an empty value becomes one item holding one empty string,
// not an empty list.
std::vector<std::vector<std::string>> uiCheckArrayOfValue(std::string_view value) {
  std::vector<std::vector<std::string>> items;
  for (std::string_view item : split(value, ',')) {
    std::vector<std::string> parts;
    for (std::string_view part : split(item, '=')) parts.emplace_back(part);
    items.push_back(std::move(parts));
  }
  return items;
}

std::map<std::string, std::string> uiCheckDictionaryOfValue(std::string_view value) {
  std::map<std::string, std::string> pairs;
  // Items without "=" are dropped, and emplace keeps the first of repeated keys: "a=1,b,a=2" gives
  // just a=1.
  for (const auto& parts : uiCheckArrayOfValue(value))
    if (parts.size() >= 2) pairs.emplace(parts[0], parts[1]);
  return pairs;
}

// Text after the digits is ignored: " -12px" gives -12, and text without a leading number gives 0.
std::int64_t uiCheckIntegerOfValue(std::string_view value) {
  while (!value.empty() && isLeadingBlank(value.front())) value.remove_prefix(1);
  bool negative = false;
  if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
    negative = value.front() == '-';
    value.remove_prefix(1);
  }
  std::int64_t number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') break;
    if (number > (INT64_MAX - 9) / 10) break;  // saturate rather than overflow
    number = number * 10 + (c - '0');
  }
  return negative ? -number : number;
}

std::optional<std::string> debugStringWithType(std::int64_t modelNumber, std::string_view typeName) {
  const auto text = readCheckText(modelNumber);
  if (!text) return std::nullopt;
  return uiCheckValueInText(*text, typeName);
}

std::optional<std::vector<std::vector<std::string>>> debugArrayWithType(std::int64_t modelNumber,
                                                                        std::string_view typeName) {
  const auto value = debugStringWithType(modelNumber, typeName);
  if (!value) return std::nullopt;
  return uiCheckArrayOfValue(*value);
}

std::optional<std::map<std::string, std::string>> debugDicWithType(std::int64_t modelNumber,
                                                                   std::string_view typeName) {
  const auto value = debugStringWithType(modelNumber, typeName);
  if (!value) return std::nullopt;
  return uiCheckDictionaryOfValue(*value);
}

}  // namespace caretaker
