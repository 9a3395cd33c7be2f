// The value forms of the per-model lists, each with its answer for an absent
// or wrongly typed value: flags false, numbers 0, strings and arrays none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "caretaker/VQUtilityInformation.h"

namespace caretaker {

inline bool flagOf(const platform::Value* value) { return value && value->boolValue(); }
inline std::int32_t int32Of(const platform::Value* value) {
  return value ? value->int32Value() : 0;
}
inline std::int64_t int64Of(const platform::Value* value) { return value ? value->intValue() : 0; }
inline const platform::Array* arrayOf(const platform::Value* value) {
  return value ? value->asArray() : nullptr;
}
inline std::optional<std::string> stringCopyOf(const platform::Value* value) {
  if (auto text = stringOf(value)) return std::string(*text);
  return std::nullopt;
}
// A string split at every "," (an empty text gives one empty name); none
// when the value is not a string.
inline std::optional<std::vector<std::string>> namesSplitAtCommas(const platform::Value* value) {
  const auto text = stringOf(value);
  if (!text) return std::nullopt;
  std::vector<std::string> names;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text->find(',', start);
    names.emplace_back(text->substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                           : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return names;
}

}  // namespace caretaker
