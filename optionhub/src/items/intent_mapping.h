// The two mappings between item values and the colour-matching intent
// KLVQIntent2 that the colour mode (68) and colour matching (30) use. Which
// column applies is chosen by the PPD's KLVQColorAdjustMode default: one
// for a default other than 0, one for 0; without a default neither maps.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "items/item_class.h"

namespace optionhub2 {

struct IntentMapping {
  std::int64_t itemValue;
  std::optional<std::int64_t> intentWhenAdjusted;  // KLVQColorAdjustMode not 0
  std::optional<std::int64_t> intentWhenNot;       // KLVQColorAdjustMode 0
};

// Colour mode (item 68): item values 3 and 4 stand for intents 4 and 3.
std::span<const IntentMapping> colourModeMapping();
// Colour matching (item 30): item value 3 changes nothing and is left out
// here; 5 stands for intent 3.
std::span<const IntentMapping> colourMatchingMapping();

// Maps through the column the adjust mode chooses; none for a missing
// adjust mode or a value the mapping lacks.
std::optional<std::int64_t> intentOfItemValue(std::span<const IntentMapping> mapping,
                                              const printmodel::Number& adjustMode,
                                              std::int64_t itemValue);
std::optional<std::int64_t> itemValueOfIntent(std::span<const IntentMapping> mapping,
                                              const printmodel::Number& adjustMode,
                                              std::int64_t intent);

}  // namespace optionhub2
