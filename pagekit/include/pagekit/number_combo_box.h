// ZEPPVNumberComboBox: a combo box for a number such as a zoom ratio. It
// accepts only digits and one decimal separator ("," or "."), keeps the
// number clamped to its range and shows it through a format with one whole
// number in it (for example "%d%%"). The preview's toolbar and zoom panel
// and the layout application use it.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/combo_box.h"

namespace pagekit {

// A localised format applied to one argument: its first "%d", "%i", "%ld"
// or "%@" stands for the argument, "%%" for a percent sign, and any other
// text (other directives included) is kept as it is, so no format text can
// make it read arguments it has not got.
std::string applyFormat(std::string_view format, std::string_view argument);

// The leading number of a text as a platform string reads it ("12.5abc"
// 12.5, "abc" 0), leading spaces and a "+" skipped.
double leadingNumberOfText(std::string_view text);

class ZEPPVNumberComboBox : public platform::ui::ComboBox {
 public:
  using platform::ui::ComboBox::ComboBox;
  std::string className() const override { return "ZEPPVNumberComboBox"; }

  // As loaded: the value 0, the range 0 to 100, the whole number shown plainly.
  void awakeFromNib() override;

  // The display format: "%d" (also "%ld", "%i") stands for the whole
  // number, "%%" for a percent sign; any other text is shown as it is.
  void setFormatString(std::string format) { formatString_ = std::move(format); }
  const std::string& formatString() const { return formatString_; }
  // Stores the limits, then sets the current value again (clamped, shown).
  void setNumberValueRange(float maximum, float minimum);
  // Clamps to the range, stores and shows.
  void setNumberValue(float value);
  // Stores and shows without clamping.
  void setOutRangeValue(float value);
  // The typed text checked first (fieldCheck), then the stored value.
  float getNumberValue();
  // The stored value as it stands.
  float numberValue() const { return numberValue_; }
  float numberMin() const { return numberMin_; }
  float numberMax() const { return numberMax_; }

  // The typed text as a whole number: "," read as ".", the first "%"
  // removed, the number rounded to the nearest whole (ties to even); 0 when
  // the text is no number.
  float customFloatValue() const;
  // setNumberValue with customFloatValue.
  void fieldCheck();
  // The value raised to the minimum and lowered to the maximum.
  float checkRange(float value) const;
  // Keeps digits and the first "," or "."; true when nothing was dropped.
  static bool checkNumber(std::string_view text, std::string* result);

  // Typing: the filtered text replaces a text with dropped characters and
  // the stored value follows it, clamped (the text is not reformatted).
  void textDidChange() override;
  // Leaving the field: the value clamped and shown formatted; always allowed.
  bool textShouldEndEditing() override;

  // The format applied to the whole number value + 0.5, truncated.
  std::string displayText(float value) const;

 private:
  float numberValue_ = 0;
  float numberMin_ = 0;
  float numberMax_ = 100;
  std::string formatString_ = "%d";
};

}  // namespace pagekit
