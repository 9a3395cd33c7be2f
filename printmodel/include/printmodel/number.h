// The model speaks in number objects: a platform::Value holding an integer
// (or a Boolean), null for "nil" (an unset setting, a missing answer).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.h"

namespace printmodel {

using Number = platform::Value;
// An array of number objects; nullopt is the model's null list (an empty list
// is always answered as null).
using NumberList = std::optional<std::vector<Number>>;
using StringList = std::optional<std::vector<std::string>>;

// The number's signed 16-bit value (0 for null), as the model reads its
// settings.
inline std::int16_t shortValue(const Number& number) {
  return static_cast<std::int16_t>(number.intValue());
}

// A value for logs in the form the platform's description gives: numbers in
// decimal, "(null)" for null, dictionaries as "{\n    key = value;\n}",
// strings quoted when they hold more than letters, digits and "._-".
std::string describeValue(const platform::Value& value, int indent = 0);

}  // namespace printmodel
