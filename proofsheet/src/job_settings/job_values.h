// How the job settings read their texts as numbers and write numbers as
// texts: leading numbers as the original platform's string objects read
// them, numbers written in the C locale whatever the process's locale, and
// never a value that is not finite.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "proofsheet/job_settings/cups_option.h"

namespace proofsheet::job_values {

// The leading integer of the text ("12abc" 12, "abc" 0); 0 for none.
inline std::int64_t integerOf(const Text& text) {
  return text ? platform::Value(*text).intValue() : 0;
}
inline std::int32_t int32Of(const Text& text) {
  return text ? platform::Value(*text).int32Value() : 0;
}

// The leading number of the text; 0 for none and for one that is not finite.
inline double doubleOf(const Text& text) {
  if (!text) return 0;
  const double value = platform::Value(*text).doubleValue();
  return std::isfinite(value) ? value : 0;
}

// "%.<precision>f" in the C locale; nullopt for a value that is not finite.
inline Text fixed(double value, int precision) {
  if (!std::isfinite(value)) return std::nullopt;
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
  if (result.ec != std::errc()) return std::nullopt;
  return std::string(buffer, result.ptr);
}

// "%d" of a value truncated toward zero; nullopt when it is not finite or
// beyond a 32-bit integer.
inline Text truncatedInteger(double value) {
  if (!std::isfinite(value) || value >= 2147483648.0 || value <= -2147483649.0) return std::nullopt;
  return std::to_string(static_cast<std::int32_t>(value));
}

inline bool equalsIgnoringCase(const Text& text, std::string_view other) {
  if (!text || text->size() != other.size()) return false;
  for (std::size_t i = 0; i < other.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower((*text)[i]) != lower(other[i])) return false;
  }
  return true;
}
inline bool contains(const Text& text, std::string_view part) {
  return text && text->find(part) != std::string::npos;
}
inline bool endsWith(const Text& text, std::string_view end) {
  return text && text->size() >= end.size() &&
         text->compare(text->size() - end.size(), end.size(), end) == 0;
}
inline bool startsWith(const Text& text, std::string_view start) {
  return text && text->compare(0, start.size(), start) == 0;
}

// The number's decimal text, nullopt for none.
inline Text textOf(const std::optional<std::int64_t>& number) {
  return number ? Text(std::to_string(*number)) : std::nullopt;
}

// Hundredths of a millimetre to points and back.
inline double toPoints(double hundredthsOfMillimetre) { return hundredthsOfMillimetre * 72 / 2540; }
inline double toHundredths(double points) { return points * 2540 / 72; }

}  // namespace proofsheet::job_values
