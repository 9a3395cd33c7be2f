// Small readers of settings values that the model's files share.
#pragma once

#include <cstdint>
#include <memory>

#include "v1/model/print_settings_ddi.h"

namespace optionhub::v1 {

// The model's settings, or an empty set before the first setPrintSettings.
inline const ZEPPrintSettings_ddi& settingsOrEmpty(
    const std::shared_ptr<ZEPPrintSettings_ddi>& settings) {
  static const ZEPPrintSettings_ddi empty;
  return settings ? *settings : empty;
}

// The value's signed 16-bit value, or the fallback when it is null.
inline std::int16_t shortOr(const printmodel::Number& value, std::int16_t fallback) {
  return value.isNull() ? fallback : printmodel::shortValue(value);
}

// The roll supplies 3300 and 3301 stand for the roll, 7, in the tables.
inline std::int16_t rollSupplyAsSeven(std::int16_t supply) {
  return supply == 3300 || supply == 3301 ? 7 : supply;
}

}  // namespace optionhub::v1
