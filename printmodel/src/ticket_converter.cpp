// Choice keywords <-> numbers, and the quality/media panel's two mappings.
#include "printmodel/ticket_converter.h"

#include <array>
#include <cstdint>
#include <utility>

#include "printercore/ppd.h"

using printmodel::Number;

namespace {

// Translates PPD choices to numbers and back, and panel positions to print-quality or halftone
// values and back. For a single choice the key selects the route: the keys listed here take the
// 32-bit conversion, the boolean keys map to two fixed numbers, and the rest take the 16-bit
// conversion. Failure shows as a null Number or nullopt, which callers must test for. The list
// versions drop such entries instead.
constexpr std::array<std::string_view, 2> kLongKeys = {"KLVQMediaType", "KLVQCustomRollWidth"};

constexpr std::array<std::string_view, 14> kBooleanKeys = {
    "KLVQThreeSidedBorderless",       "KLVQPINPrinting",
    "KLVQFluorescenceSpotColor",      "KLVQFluorescentSpotColorFF00FF",
    "KLVQFluorescentSpotColorFF55FF", "KLVQFluorescentSpotColorFFAAFF",
    "KLVQFluorescentSpotColorFF00AA", "KLVQFluorescentSpotColorFF55AA",
    "KLVQFluorescentSpotColorFFAAAA", "KLVQFluorescentSpotColorFF0055",
    "KLVQFluorescentSpotColorFF5555", "KLVQFluorescentSpotColorFFAA55",
    "KLVQFluorescentSpotColorFF5500", "KLVQFluorescentSpotColorFFAA00",
};

// Slider position on the left, quality on the right. No number repeats within a column, so a
// lookup in either direction has at most one match; keep it so when adding pairs.
constexpr std::array<std::pair<int, int>, 5> kSliderToQuality = {
    {{1, 20}, {2, 15}, {3, 10}, {4, 5}, {5, 0}}};
constexpr std::array<std::pair<int, int>, 2> kRadioToHalftone = {{{1, 2560}, {2, 2595}}};

constexpr std::int16_t kBooleanTrue = 2;
constexpr std::int16_t kBooleanFalse = 1;

// Forward matches the left column and returns the right; otherwise the roles swap. Slider 4 gives
// quality 5 and quality 5 gives slider 4, while a null input or a number not in the table, such as
// quality 7, gives a null Number.
template <std::size_t N>
Number lookUp(const std::array<std::pair<int, int>, N>& table, const Number& from, bool forward) {
  if (from.isNull()) return {};
  const std::int64_t value = from.intValue();
  for (const auto& [left, right] : table) {
    if ((forward ? left : right) == value) return Number(forward ? right : left);
  }
  return {};
}

// Printercore's 16-bit conversion takes the PPD it was once read from; it no
// longer reads it, but refuses a null one, so the converter hands it this.
ppd_file_t* placeholderPPD() {
  static ppd_file_t placeholder{};
  return &placeholder;
}

// The initial 0 is never returned on failure: a failed conversion gives a null Number, so callers
// can tell it from a real 0.
Number shortNumber(std::string_view choice) {
  std::int16_t value = 0;
  if (!VQUtilsGetVQShortValueWithPPDCFValue(placeholderPPD(), choice, &value)) return {};
  return Number(value);
}

// Holds the value as unsigned 32-bit, the type choiceStringForKey casts back to when it prints a
// long key.
Number longNumber(std::string_view choice) {
  std::uint32_t value = 0;
  if (!VQUtilsGetVQLongValueWithPPDCFValue(choice, &value)) return {};
  return Number(value);
}

}  // namespace

bool ZEPTicketConverter2::isLongKey(std::string_view key) {
  for (const auto k : kLongKeys) {
    if (k == key) return true;
  }
  return false;
}

bool ZEPTicketConverter2::isBooleanKey(std::string_view key) {
  for (const auto k : kBooleanKeys) {
    if (k == key) return true;
  }
  return false;
}

Number ZEPTicketConverter2::choiceNumberForKey(std::string_view key,
                                               std::optional<std::string_view> choice) const {
  if (!choice) return {};
  if (isLongKey(key)) return longNumber(*choice);
  // The match is exact: "true" or an empty choice counts as false, so a choice that is present
  // never yields null for a boolean key.
  if (isBooleanKey(key)) return Number(*choice == "True" ? kBooleanTrue : kBooleanFalse);
  return shortNumber(*choice);
}

// Long keys print as unsigned, so a Number of -1 comes out as "4294967295". Boolean keys get no
// special case: 2 comes back as "2", not "True".
std::optional<std::string> ZEPTicketConverter2::choiceStringForKey(std::string_view key,
                                                                   const Number& number) const {
  if (number.isNull()) return std::nullopt;
  if (isLongKey(key)) return std::to_string(static_cast<std::uint32_t>(number.intValue()));
  return std::to_string(printmodel::shortValue(number));
}

// Unreadable choices are left out, so the result may be shorter than the input and positions need
// not correspond. Here the media type alone takes the 32-bit route.
printmodel::NumberList ZEPTicketConverter2::choiceNumbersForKey(
    std::string_view key, const std::vector<std::string>& choices) const {
  std::vector<Number> numbers;
  for (const auto& choice : choices) {
    Number n = key == "KLVQMediaType" ? longNumber(choice) : shortNumber(choice);
    if (!n.isNull()) numbers.push_back(std::move(n));
  }
  return numbers;
}

printmodel::StringList ZEPTicketConverter2::choiceStringsForKey(
    std::string_view key, const std::vector<Number>& numbers) const {
  std::vector<std::string> choices;
  for (const auto& number : numbers) {
    // Skipped before any conversion, so a null adds no string: 300, null, 301 gives two strings.
    if (number.isNull()) continue;
    choices.push_back(key == "KLVQMediaType"
                          ? std::to_string(static_cast<std::uint32_t>(number.intValue()))
                          : std::to_string(printmodel::shortValue(number)));
  }
  return choices;
}

// The text is handed out only when printercore reports success; otherwise the caller gets nullopt
// rather than an empty string.
std::optional<std::string> ZEPTicketConverter2::resolutionString(const Number& horizontal,
                                                                 const Number& vertical) const {
  std::string text;
  if (!VQUtilsCreatePPDResolutionCFValue(printmodel::shortValue(horizontal),
                                         printmodel::shortValue(vertical), &text)) {
    return std::nullopt;
  }
  return text;
}

// Position 5 gives quality 0, a real result; position 6 gives a null Number. Test for null, not
// for zero.
Number ZEPTicketConverter2::printQualityFromPQSlider(const Number& slider) const {
  return lookUp(kSliderToQuality, slider, true);
}
Number ZEPTicketConverter2::printQualitySliderFromPQ(const Number& quality) const {
  return lookUp(kSliderToQuality, quality, false);
}
Number ZEPTicketConverter2::halftoneFromHTRadio(const Number& radio) const {
  return lookUp(kRadioToHalftone, radio, true);
}
// Inverse of halftoneFromHTRadio: 2595 gives radio 2, and a halftone outside the table gives null,
// meaning no radio matches.
Number ZEPTicketConverter2::halftoneRadioFromHT(const Number& halftone) const {
  return lookUp(kRadioToHalftone, halftone, false);
}
