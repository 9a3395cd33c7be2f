// The colour-mode and colour-matching mappings to KLVQIntent2.
#include "items/intent_mapping.h"

#include <array>

namespace optionhub2 {

namespace {
// Translates between item values and intents through small tables whose rows hold an item value,
// the intent for a non-zero adjust mode and the intent for 0. Both directions search the same
// rows, so a set value reads back unchanged as long as no intent repeats within a column.
const std::array<IntentMapping, 9> kColourMode{{
    {1, 1, 0},
    {2, 2, 2},
    {3, 4, 4},
    {4, 3, 3},
    {5, 5, 5},
    {6, 6, std::nullopt},
    {7, 7, std::nullopt},
    {8, 8, std::nullopt},
    {1001, 1001, std::nullopt},
}};
const std::array<IntentMapping, 4> kColourMatching{{
    {1, 1, 0},
    {2, 2, 2},
    {4, 4, 4},
    {5, 3, 3},
}};

// The caller must have ruled out a missing mode already. Item value 6 of the colour mode has no
// intent when the mode is 0.
std::optional<std::int64_t> intentOf(const IntentMapping& row, const printmodel::Number& mode) {
  return mode.intValue() != 0 ? row.intentWhenAdjusted : row.intentWhenNot;
}
}  // namespace

std::span<const IntentMapping> colourModeMapping() { return kColourMode; }
std::span<const IntentMapping> colourMatchingMapping() { return kColourMatching; }

std::optional<std::int64_t> intentOfItemValue(std::span<const IntentMapping> mapping,
                                              const printmodel::Number& adjustMode,
                                              std::int64_t itemValue) {
  if (adjustMode.isNull()) return std::nullopt;
  for (const auto& row : mapping) {
    if (row.itemValue == itemValue) return intentOf(row, adjustMode);
  }
  return std::nullopt;
}

std::optional<std::int64_t> itemValueOfIntent(std::span<const IntentMapping> mapping,
                                              const printmodel::Number& adjustMode,
                                              std::int64_t intent) {
  if (adjustMode.isNull()) return std::nullopt;
  for (const auto& row : mapping) {
    // An empty column entry never equals a number, so such rows are skipped. With a non-zero mode,
    // colour-mode intent 4 gives item value 3.
    if (intentOf(row, adjustMode) == intent) return row.itemValue;
  }
  return std::nullopt;
}

}  // namespace optionhub2
