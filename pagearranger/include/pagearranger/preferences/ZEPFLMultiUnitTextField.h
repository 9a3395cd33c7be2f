// The unit fields: a text field that keeps one length in millimetres,
// inches and points at once (or a whole number, or a percentage) and shows
// it in its unit mode, and the stepper linked to it.
//
// Unit modes: 0 millimetres ("%.1f"), 1 inches ("%.2f"), 2 a plain whole
// number, 3 a percentage (through "SCALING_FORMAT_LNG"). In the user's
// decimal-comma locale the lengths show with ","; typed text may use
// either separator. The field keeps a range and step per unit, which it
// hands to its stepper when the mode is set; the stepper's range is what
// the field clamps to when it checks its text (end of editing and every
// getter). A field without a stepper clamps nothing.
//
// A field or stepper with a tag above 0 announces each change the user
// makes with the notification "FL_Changed_Control", user info {"cntlID":
// tag}, on the default centre with no sender.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/stepper.h"
#include "platform/ui/text_field.h"

namespace pagearranger {

inline constexpr const char* kFLChangedControlNotification = "FL_Changed_Control";

enum UnitMode : std::int32_t {
  kUnitMillimeter = 0,
  kUnitInch = 1,
  kUnitNumber = 2,
  kUnitPercentage = 3,
};

class ZEPFLMultiUnitStepper;

class ZEPFLMultiUnitTextField : public platform::ui::TextField {
 public:
  using TextField::TextField;
  std::string className() const override { return "ZEPFLMultiUnitTextField"; }

  // Its action (Return) is myAction with itself as target; values 0,
  // millimetres 0 to 100 step 0.1, inches 0 to 3.94 step 0.01, numbers 0
  // to 100 step 1, mode 0.
  void awakeFromNib() override;

  // The linked stepper (not owned; the nib connects both ways).
  ZEPFLMultiUnitStepper* linkControl() const { return linkControl_; }
  void setLinkControl(ZEPFLMultiUnitStepper* stepper) { linkControl_ = stepper; }

  // Ranges and steps; nothing shows until the next setMode.
  void setMillimeterValueRange(float maximum, float minimum, float interval);
  void setInchValueRange(float maximum, float minimum, float interval);
  void setNumberValueRange(std::int64_t maximum, std::int64_t minimum, std::int64_t interval);

  // The stepper takes the mode's range, step and value; the field shows
  // the value.
  void setMode(std::int32_t mode);
  std::int32_t getMode() const { return unitMode_; }

  // The values of one length; with a linked stepper the other units are
  // kept within their ranges (setMillimeterValue lowers to the maxima only,
  // the others also raise to the minima; the point value is never clamped).
  void setMillimeterValue(float millimeters);
  void setInchValue(float inches);
  void setPointValue(float points);
  // Lowered to the number maximum when a stepper is linked.
  void setNumberValue(std::int64_t number);

  // The text checked first (fieldCheck), then the stored value.
  float getPointValue();
  float getMillimeterValue();
  float getInchValue();
  std::int64_t getNumberValue();

  // The stored values as they stand, unchecked.
  float millimeterValue() const { return millimeterValue_; }
  float inchValue() const { return inchValue_; }
  float pointValue() const { return pointValue_; }
  std::int64_t numberValue() const { return numberValue_; }

  // The text as a number of the mode: "," read as ".", lengths rounded to
  // the mode's decimals, numbers truncated.
  float customFloatValue() const;
  // The value's text in the mode (lengths with the locale's separator).
  std::string replaceDecimalPoint(float value) const;
  // The text read, clamped to the stepper's range, stored and shown again.
  void fieldCheck();

  // Typing: digits and one separator stay; the value follows unclamped.
  void textDidChange() override;
  // Leaving the field: fieldCheck; always allowed.
  bool textShouldEndEditing() override;
  // Return: the stepper follows the text and the change is announced.
  void myAction(platform::ui::Object* sender);
  // Enables or disables the stepper with the field.
  void setEnabled(bool enabled) override;

 private:
  // value raised to the stepper's minimum and lowered to its maximum.
  float clampedToStepper(float value) const;
  // The millimetre, inch and number values raised to their minima and
  // lowered to their maxima.
  void clampLengthsToRanges();

  ZEPFLMultiUnitStepper* linkControl_ = nullptr;
  std::int32_t unitMode_ = kUnitMillimeter;
  float millimeterValue_ = 0;
  float inchValue_ = 0;
  float pointValue_ = 0;
  std::int64_t numberValue_ = 0;
  float millimeterMax_ = 100;
  float millimeterMin_ = 0;
  float millimeterInterval_ = 0.1f;
  float inchMax_ = 3.94f;
  float inchMin_ = 0;
  float inchInterval_ = 0.01f;
  std::int64_t numberMax_ = 100;
  std::int64_t numberMin_ = 0;
  std::int64_t numberInterval_ = 1;
};

class ZEPFLMultiUnitStepper : public platform::ui::Stepper {
 public:
  using Stepper::Stepper;
  std::string className() const override { return "ZEPFLMultiUnitStepper"; }

  ZEPFLMultiUnitTextField* linkControl() const { return linkControl_; }
  void setLinkControl(ZEPFLMultiUnitTextField* field) { linkControl_ = field; }

  // Its action is myAction with itself as target.
  void awakeFromNib() override;
  // A click: the field shows the stepper's value in its mode (always with
  // "."), lengths and numbers stored; then the change is announced.
  void myAction(platform::ui::Object* sender);
  // The arrow keys (125 down, 126 up) need nothing of their own: the
  // widget model's stepper steps on them and sends its action as a click
  // does, so the field follows and the change is announced.

 private:
  ZEPFLMultiUnitTextField* linkControl_ = nullptr;
};

// Posts "FL_Changed_Control" for a control with a tag above 0.
void postChangedControl(long tag);

}  // namespace pagearranger
