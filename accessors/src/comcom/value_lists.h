// Writing value lists (count first) within the published capacity.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "accessors/accessor_status.h"
#include "accessors/capacities.h"

namespace accessors {

// Writes values into list; a list that would exceed kValueListCapacity is
// written as empty and gives kAccessorCapacityExceeded.
inline int writeValueList(std::int16_t* list, std::span<const std::int16_t> values) {
  if (list == nullptr) return kAccessorMissingRecord;
  if (values.size() > kValueListCapacity) {
    list[0] = 0;
    return kAccessorCapacityExceeded;
  }
  list[0] = static_cast<std::int16_t>(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) list[i + 1] = values[i];
  return kAccessorNoErr;
}

// Removes every occurrence of value.
inline void removeAll(std::vector<std::int16_t>& values, std::int16_t value) {
  std::erase(values, value);
}

inline bool contains(std::span<const std::int16_t> values, std::int16_t value) {
  for (std::int16_t v : values) {
    if (v == value) return true;
  }
  return false;
}

}  // namespace accessors
