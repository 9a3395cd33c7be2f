// ZEPTicketConverter2: PPD choice keywords <-> the model's numbers, one PPD
// keyword at a time, and the quality slider and halftone radio mappings of
// the quality/media panel.
//
// "KLVQMediaType" and "KLVQCustomRollWidth" have unsigned 32-bit values; the
// Boolean keys (choices "True"/"False") are the numbers 2 and 1; every other
// key has signed 16-bit values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "printmodel/number.h"

class ZEPTicketConverter2 {
 public:
  // The choice keyword as a number; null only without a keyword.
  printmodel::Number choiceNumberForKey(std::string_view key,
                                        std::optional<std::string_view> choice) const;
  // The number as a choice keyword ("%u" for 32-bit keys, "%d" of the signed
  // 16-bit value otherwise, Boolean keys included); nullopt for null.
  std::optional<std::string> choiceStringForKey(std::string_view key,
                                                const printmodel::Number& number) const;
  // List forms: only "KLVQMediaType" is 32-bit, and there is no Boolean rule.
  printmodel::NumberList choiceNumbersForKey(std::string_view key,
                                             const std::vector<std::string>& choices) const;
  printmodel::StringList choiceStringsForKey(std::string_view key,
                                             const std::vector<printmodel::Number>& numbers) const;
  // "<h>x<v>dpi" of the two signed 16-bit values.
  std::optional<std::string> resolutionString(const printmodel::Number& horizontal,
                                              const printmodel::Number& vertical) const;

  // Quality slider 1..5 <-> print quality 20, 15, 10, 5, 0; halftone radio
  // 1, 2 <-> 2560, 2595. Null for a value not in the table.
  printmodel::Number printQualityFromPQSlider(const printmodel::Number& slider) const;
  printmodel::Number printQualitySliderFromPQ(const printmodel::Number& quality) const;
  printmodel::Number halftoneFromHTRadio(const printmodel::Number& radio) const;
  printmodel::Number halftoneRadioFromHT(const printmodel::Number& halftone) const;

  static bool isLongKey(std::string_view key);
  static bool isBooleanKey(std::string_view key);
};
