// Model tables: rows of (model ID, type) that single out models for a rule
// of their own, and the search both device-mode libraries share.
#pragma once

#include <cstdint>

#include "printmodel/number.h"

namespace optionhub {

struct QDMDeviceInfo {
  std::int16_t modelID;
  std::int16_t type;
};
struct QDMDeviceTbl {
  const QDMDeviceInfo* rows;
  std::uint16_t count;
};

// The type of the first row whose model ID is the given one's 16-bit value;
// none for a missing model ID or when no row matches.
inline printmodel::Number exceptionalTypeWithModelID(const printmodel::Number& modelID,
                                                     const QDMDeviceTbl& table) {
  if (modelID.isNull() || table.rows == nullptr) return {};
  const auto model = static_cast<std::int16_t>(modelID.intValue());
  for (std::uint16_t i = 0; i < table.count; ++i) {
    if (table.rows[i].modelID == model) return printmodel::Number(table.rows[i].type);
  }
  return {};
}

}  // namespace optionhub
