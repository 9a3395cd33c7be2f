// Override values of the user-interface check mode (debug mode 2): a text
// file in the developer folder, "ZEPUICheck_<model number>.txt" or else
// "ZEPUICheck.txt", holds entries separated by ";", each a type name, one
// separator character and a value ("PrinterNumber=611;IsSimplex=1").
//
// An entry belongs to a type when, after leading blanks and line breaks,
// its text up to the separator is exactly the type name: "InkLevel" does
// not pick up "WasteInkLevel=..." or "InkLevelWarning=...". The separator
// is the first character after the name that cannot be part of a name
// (letters, digits, "_"). An entry with no separator or no value gives
// nothing; so does a file that is not UTF-8 text.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace caretaker {

// The check file for the model number (per-model name first); none when
// neither exists.
std::optional<std::string> uiCheckFilePath(std::int64_t modelNumber);

// The value of the first entry of the type in the file's text.
std::optional<std::string> uiCheckValueInText(std::string_view text, std::string_view typeName);

// The value split at "," and each item split at "=".
std::vector<std::vector<std::string>> uiCheckArrayOfValue(std::string_view value);
// The value split at "," and each item split at "=" into key and value;
// items without a value are skipped (the first of equal keys is kept).
std::map<std::string, std::string> uiCheckDictionaryOfValue(std::string_view value);

// The integer a value starts with, after leading blanks (0 when none).
std::int64_t uiCheckIntegerOfValue(std::string_view value);

// The three lookups of a main window, reading the model's check file.
std::optional<std::string> debugStringWithType(std::int64_t modelNumber, std::string_view typeName);
std::optional<std::vector<std::vector<std::string>>> debugArrayWithType(std::int64_t modelNumber,
                                                                        std::string_view typeName);
std::optional<std::map<std::string, std::string>> debugDicWithType(std::int64_t modelNumber,
                                                                   std::string_view typeName);

}  // namespace caretaker
