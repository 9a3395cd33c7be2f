// ZEPPVNumberComboBox (number_combo_box.h).
#include "pagekit/number_combo_box.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace pagekit {

// Skips blanks and one plus sign, which from_chars would not accept, then reads as much as forms a
// number: " +75 dpi" gives 75. Text without a number, a value too large for a float and an
// infinity all give 0.
double leadingNumberOfText(std::string_view text) {
  std::size_t start = text.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) return 0;
  if (text[start] == '+') ++start;
  float value = 0;
  const auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
  if (result.ec != std::errc() || !std::isfinite(value)) return 0;
  return value;
}

// Puts the argument in place of the first placeholder and turns "%%" into a percent sign, so
// "%d%%" with "150" gives "150%". Further placeholders are copied as plain text. The extra steps
// of i skip the rest of a matched sequence.
std::string applyFormat(std::string_view format, std::string_view argument) {
  std::string text;
  bool placed = false;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const std::string_view rest = format.substr(i);
    if (rest.starts_with("%%")) {
      text += '%';
      ++i;
    } else if (!placed && (rest.starts_with("%d") || rest.starts_with("%i") ||
                           rest.starts_with("%@"))) {
      text += argument;
      placed = true;
      ++i;
    } else if (!placed && rest.starts_with("%ld")) {
      text += argument;
      placed = true;
      i += 2;
    } else {
      text += format[i];
    }
  }
  return text;
}

void ZEPPVNumberComboBox::awakeFromNib() {
  ComboBox::awakeFromNib();
  formatString_ = "%d";
  // The range is set before the value, because setNumberValue clamps to it and then writes the
  // text with the format.
  numberMin_ = 0;
  numberMax_ = 100;
  setNumberValue(0);
}

std::string ZEPPVNumberComboBox::displayText(float value) const {
  const double rounded = std::trunc(static_cast<double>(value) + 0.5);
  // Casting a float outside the 32-bit range, or one that is not finite, would be undefined, so
  // such a value shows as "0".
  const bool representable = std::isfinite(rounded) && std::fabs(rounded) < 2147483648.0;
  return applyFormat(formatString_,
                     representable ? std::to_string(static_cast<std::int32_t>(rounded)) : "0");
}

void ZEPPVNumberComboBox::setNumberValueRange(float maximum, float minimum) {
  numberMax_ = maximum;
  numberMin_ = minimum;
  // Setting the stored value again brings it into the new range: 400 becomes 200 when the maximum
  // drops to 200. Note that the maximum is the first argument.
  setNumberValue(numberValue_);
}

void ZEPPVNumberComboBox::setNumberValue(float value) {
  numberValue_ = checkRange(value);
  setStringValue(displayText(numberValue_));
}

// Skips the clamp, so a value outside the range can be shown. It lasts until the text is next
// checked, which clamps it.
void ZEPPVNumberComboBox::setOutRangeValue(float value) {
  numberValue_ = value;
  setStringValue(displayText(numberValue_));
}

float ZEPPVNumberComboBox::getNumberValue() {
  // The text is read again first, so this getter can change both the stored value and the text
  // shown.
  fieldCheck();
  return numberValue_;
}

// Accepts a decimal comma and one percent sign: "66,5%" is read as 66.5 and gives 66, the even
// neighbour.
float ZEPPVNumberComboBox::customFloatValue() const {
  std::string text = stringValue();
  for (char& c : text)
    if (c == ',') c = '.';
  if (const auto percent = text.find('%'); percent != std::string::npos) text.erase(percent, 1);
  // As "%.0f" writes it: the nearest whole number, ties to even.
  return static_cast<float>(std::nearbyint(leadingNumberOfText(text)));
}

void ZEPPVNumberComboBox::fieldCheck() { setNumberValue(customFloatValue()); }

// The maximum is tested last and wins if the two limits are ever the wrong way round.
float ZEPPVNumberComboBox::checkRange(float value) const {
  if (value < numberMin_) value = numberMin_;
  if (value > numberMax_) value = numberMax_;
  return value;
}

// Keeps the digits and the first comma or point: "1.2.5x" becomes "1.25". Returns true when
// nothing was dropped; result may be null if only that answer is wanted.
bool ZEPPVNumberComboBox::checkNumber(std::string_view text, std::string* result) {
  std::string kept;
  bool separatorSeen = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      kept += c;
    } else if ((c == ',' || c == '.') && !separatorSeen) {
      kept += c;
      separatorSeen = true;
    }
  }
  const bool unchanged = kept.size() == text.size();
  if (result != nullptr) *result = std::move(kept);
  return unchanged;
}

void ZEPPVNumberComboBox::textDidChange() {
  std::string filtered;
  if (!checkNumber(stringValue(), &filtered)) setStringValue(filtered);
  // Only the stored value is clamped here, not the text. With a minimum of 10, typing the 5 of
  // "50" stores 10 but leaves "5" in the field; clamping the text as well would make "50"
  // impossible to type.
  numberValue_ = checkRange(customFloatValue());
  ComboBox::textDidChange();
}

bool ZEPPVNumberComboBox::textShouldEndEditing() {
  // Leaving the field is when the text is replaced by the clamped and formatted value. Editing may
  // end whatever was typed.
  fieldCheck();
  return true;
}

}  // namespace pagekit
