// Helpers for the model's number lists.
#pragma once

#include <cstdint>
#include <vector>

#include "printmodel/number.h"

namespace optionhub::v1 {

// Whether the list holds a value whose signed 16-bit value is v (NO for none).
inline bool listContains(const printmodel::NumberList& list, std::int16_t v) {
  if (!list) return false;
  for (const printmodel::Number& n : *list) {
    if (!n.isNull() && printmodel::shortValue(n) == v) return true;
  }
  return false;
}

// The list, or none when it is empty.
inline printmodel::NumberList nonEmpty(std::vector<printmodel::Number> values) {
  if (values.empty()) return std::nullopt;
  return values;
}

// A value that is there and is not 0.
inline bool nonZero(const printmodel::Number& value) {
  return !value.isNull() && value.intValue() != 0;
}

}  // namespace optionhub::v1
