// A custom roll width within the driver's custom-width limits, for the
// ticket's roll checks and the restoring of the roll width.
#pragma once

#include <algorithm>
#include <cstdint>

#include "printmodel/print_capabilities.h"

namespace printmodel {

// A custom roll width within the custom-width limits of the PPD's default
// supply (unchanged when the accessor gives no limits).
inline std::int64_t customRollWidthWithinLimits(const ZEPPrintCapabilities2& model,
                                                const Number& width) {
  const std::int64_t value = width.intValue();
  CommonAccessor* accessor = model.base();
  tagQKPaperSize* record = model.lpqkPAPERSIZE();
  if (accessor == nullptr || record == nullptr) return value;
  accessors::ValueList media{};
  accessors::ValueList papers{};
  const Number supply = model.defValueForKey("KLVQMediaSupply");
  if (accessor->GetMediaSupplyInfo(printmodel::shortValue(supply), media, papers, record) != 0) {
    return value;
  }
  return std::clamp<std::int64_t>(value, record->customMinWidth,
                                  std::max(record->customMinWidth, record->customMaxWidth));
}

}  // namespace printmodel
