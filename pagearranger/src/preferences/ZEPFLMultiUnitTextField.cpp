// The unit fields (ZEPFLMultiUnitTextField.h).
#include "pagearranger/preferences/ZEPFLMultiUnitTextField.h"

#include <algorithm>
#include <cmath>

#include "pagearranger/preferences/ZEPFLUnitUtility.h"
#include "pagekit/number_combo_box.h"
#include "platform/core/notification_center.h"

namespace pagearranger {

using pagekit::applyFormat;
using pagekit::leadingNumberOfText;

namespace {

// Drops the fraction towards zero, so -3.7 gives -3. Converting a double outside the integer's
// range is undefined, hence the clamp just inside the 64-bit limits and the 0 for infinities and
// NaN.
std::int64_t truncated(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<std::int64_t>(std::clamp(std::trunc(value), -9.0e18, 9.0e18));
}

// The text read as a float, "," taken for ".".
float readNumber(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  return static_cast<float>(leadingNumberOfText(text));
}

}  // namespace

void postChangedControl(long tag) {
  // A control without a positive tag changes silently.
  if (tag <= 0) return;
  platform::NotificationCenter::defaultCenter().post(kFLChangedControlNotification, nullptr,
                                                     {{"cntlID", platform::Value(tag)}});
}

// --- ZEPFLMultiUnitTextField ---------------------------------------------------------------

void ZEPFLMultiUnitTextField::awakeFromNib() {
  TextField::awakeFromNib();
  setTarget(this);
  setAction("myAction:", [this](platform::ui::Object* sender) { myAction(sender); });
  millimeterValue_ = inchValue_ = pointValue_ = 0;
  numberValue_ = 0;
  millimeterMax_ = 100;
  millimeterMin_ = 0;
  millimeterInterval_ = 0.1f;
  inchMax_ = 3.94f;
  inchMin_ = 0;
  inchInterval_ = 0.01f;
  numberMax_ = 100;
  numberMin_ = 0;
  numberInterval_ = 1;
  unitMode_ = kUnitMillimeter;
}

// Takes the maximum first. The range is just stored: a linked stepper keeps its old limits until
// the next setMode(), while the value setters use the new ones at once.
void ZEPFLMultiUnitTextField::setMillimeterValueRange(float maximum, float minimum,
                                                      float interval) {
  millimeterMax_ = maximum;
  millimeterMin_ = minimum;
  millimeterInterval_ = interval;
}

void ZEPFLMultiUnitTextField::setInchValueRange(float maximum, float minimum, float interval) {
  inchMax_ = maximum;
  inchMin_ = minimum;
  inchInterval_ = interval;
}

void ZEPFLMultiUnitTextField::setNumberValueRange(std::int64_t maximum, std::int64_t minimum,
                                                  std::int64_t interval) {
  numberMax_ = maximum;
  numberMin_ = minimum;
  numberInterval_ = interval;
}

void ZEPFLMultiUnitTextField::setMode(std::int32_t mode) {
  // Stored before the text is made, because replaceDecimalPoint() chooses its decimals by
  // unitMode_.
  unitMode_ = mode;
  // Hands the stepper the limits of the unit before the value, so that the value is set against
  // the new range and not that of the previous unit.
  const auto configure = [this](double minimum, double maximum, double interval, double value) {
    if (linkControl_ == nullptr) return;
    linkControl_->setMinValue(minimum);
    linkControl_->setMaxValue(maximum);
    linkControl_->setIncrement(interval);
    linkControl_->setDoubleValue(value);
  };
  switch (mode) {
    case kUnitMillimeter:
      configure(millimeterMin_, millimeterMax_, millimeterInterval_, millimeterValue_);
      setStringValue(replaceDecimalPoint(millimeterValue_));
      break;
    case kUnitInch:
      configure(inchMin_, inchMax_, inchInterval_, inchValue_);
      setStringValue(replaceDecimalPoint(inchValue_));
      break;
    // Plain numbers and percentages share the whole-number range and value; they differ only in
    // the text, where a percentage is put into a localized format.
    default:
      configure(static_cast<double>(numberMin_), static_cast<double>(numberMax_),
                static_cast<double>(numberInterval_), static_cast<double>(numberValue_));
      setStringValue(mode == kUnitPercentage
                         ? applyFormat(preferenceText("SCALING_FORMAT_LNG"),
                                       std::to_string(numberValue_))
                         : std::to_string(numberValue_));
      break;
  }
}

// Keeps one length in all units at once, so that setMode() can show another unit without
// converting. The whole number is the truncated millimetre figure. Without a linked stepper no
// limit applies.
void ZEPFLMultiUnitTextField::setMillimeterValue(float millimeters) {
  millimeterValue_ = millimeters;
  pointValue_ = ZEPFLUnitUtility::millimeterToPoint(millimeters);
  inchValue_ = ZEPFLUnitUtility::millimeterToInch(millimeters);
  numberValue_ = truncated(millimeters);
  if (linkControl_ == nullptr) return;
  // Only the maxima: a value below a minimum stays until the field is checked.
  millimeterValue_ = std::min(millimeterValue_, millimeterMax_);
  inchValue_ = std::min(inchValue_, inchMax_);
  numberValue_ = std::min(numberValue_, numberMax_);
}

// Each value is held to the range of its own unit, independently of the others. std::clamp
// requires the minimum not to exceed the maximum, so the range setters must be given ordered
// limits.
void ZEPFLMultiUnitTextField::clampLengthsToRanges() {
  millimeterValue_ = std::clamp(millimeterValue_, millimeterMin_, millimeterMax_);
  inchValue_ = std::clamp(inchValue_, inchMin_, inchMax_);
  numberValue_ = std::clamp(numberValue_, numberMin_, numberMax_);
}

// The whole number comes from the inches as given: 2.7 inches store 68.58 millimetres but the
// number 2.
void ZEPFLMultiUnitTextField::setInchValue(float inches) {
  inchValue_ = inches;
  pointValue_ = ZEPFLUnitUtility::inchToPoint(inches);
  millimeterValue_ = ZEPFLUnitUtility::inchToMillimeter(inches);
  numberValue_ = truncated(inches);
  if (linkControl_ != nullptr) clampLengthsToRanges();
}

void ZEPFLMultiUnitTextField::setPointValue(float points) {
  pointValue_ = points;
  millimeterValue_ = ZEPFLUnitUtility::pointToMillimeter(points);
  inchValue_ = ZEPFLUnitUtility::pointToInch(points);
  numberValue_ = truncated(points);
  if (linkControl_ != nullptr) clampLengthsToRanges();
}

// Leaves the lengths alone, and applies just the maximum, as for millimetres.
void ZEPFLMultiUnitTextField::setNumberValue(std::int64_t number) {
  numberValue_ = linkControl_ != nullptr ? std::min(number, numberMax_) : number;
}

// The getters are not const: each checks the field first, which rereads, limits and rewrites the
// text. In number and percentage mode that check updates numberValue_ alone, so the lengths
// returned are those last set.
float ZEPFLMultiUnitTextField::getPointValue() {
  fieldCheck();
  return pointValue_;
}
float ZEPFLMultiUnitTextField::getMillimeterValue() {
  fieldCheck();
  return millimeterValue_;
}
float ZEPFLMultiUnitTextField::getInchValue() {
  fieldCheck();
  return inchValue_;
}
std::int64_t ZEPFLMultiUnitTextField::getNumberValue() {
  fieldCheck();
  return numberValue_;
}

// Reads the text at the precision the unit shows, one decimal for millimetres and two for inches,
// by formatting the number and reading it back: 12.34 millimetres become 12.3. Other modes drop
// the fraction.
float ZEPFLMultiUnitTextField::customFloatValue() const {
  const float value = readNumber(stringValue());
  switch (unitMode_) {
    case kUnitMillimeter: return readNumber(ZEPFLUnitUtility::fixed(value, 1));
    case kUnitInch: return readNumber(ZEPFLUnitUtility::fixed(value, 2));
    default: return static_cast<float>(truncated(value));
  }
}

std::string ZEPFLMultiUnitTextField::replaceDecimalPoint(float value) const {
  switch (unitMode_) {
    case kUnitMillimeter:
      return ZEPFLUnitUtility::withLocaleDecimalSeparator(ZEPFLUnitUtility::fixed(value, 1));
    case kUnitInch:
      return ZEPFLUnitUtility::withLocaleDecimalSeparator(ZEPFLUnitUtility::fixed(value, 2));
    default: return std::to_string(truncated(value));
  }
}

// The limits come from the stepper, not from the field's own ranges, so they are those of the last
// setMode(). The maximum is applied last and wins if the two conflict.
float ZEPFLMultiUnitTextField::clampedToStepper(float value) const {
  if (linkControl_ == nullptr) return value;
  value = std::max(value, static_cast<float>(linkControl_->minValue()));
  return std::min(value, static_cast<float>(linkControl_->maxValue()));
}

// Makes the text and the stored value agree: read, limit, store, write back. With a stepper from 0
// to 100 millimetres, a typed 150 is stored as 100 and shown as 100 with one decimal.
void ZEPFLMultiUnitTextField::fieldCheck() {
  const float value = clampedToStepper(customFloatValue());
  std::string text = replaceDecimalPoint(value);
  switch (unitMode_) {
    case kUnitMillimeter: setMillimeterValue(value); break;
    case kUnitInch: setInchValue(value); break;
    case kUnitNumber: setNumberValue(truncated(value)); break;
    // A percentage is stored as a plain number; its text is wrapped in the localized format only
    // after the number has been taken from it.
    default:
      setNumberValue(truncated(value));
      text = applyFormat(preferenceText("SCALING_FORMAT_STR"), text);
      break;
  }
  setStringValue(std::move(text));
}

// Follows the typing without forcing the text into range, since a half-typed number may still be
// too small. The text is limited and reformatted later, by fieldCheck().
void ZEPFLMultiUnitTextField::textDidChange() {
  std::string filtered;
  if (!pagekit::ZEPPVNumberComboBox::checkNumber(stringValue(), &filtered))
    setStringValue(filtered);
  const float value = customFloatValue();
  if (linkControl_ != nullptr) linkControl_->setDoubleValue(value);
  switch (unitMode_) {
    case kUnitMillimeter: setMillimeterValue(value); break;
    case kUnitInch: setInchValue(value); break;
    default: setNumberValue(truncated(readNumber(stringValue()))); break;
  }
  // Called last, when the text, the stepper and the stored value are already up to date.
  TextField::textDidChange();
}

// Input out of range is corrected rather than refused, so editing can end whatever was typed.
bool ZEPFLMultiUnitTextField::textShouldEndEditing() {
  fieldCheck();
  return true;
}

// Brings the stepper to the typed number before the change is announced, so that its next click
// continues from there.
void ZEPFLMultiUnitTextField::myAction(platform::ui::Object*) {
  if (linkControl_ != nullptr) linkControl_->setDoubleValue(customFloatValue());
  postChangedControl(tag());
}

void ZEPFLMultiUnitTextField::setEnabled(bool enabled) {
  TextField::setEnabled(enabled);
  if (linkControl_ != nullptr) linkControl_->setEnabled(enabled);
}

// --- ZEPFLMultiUnitStepper ---------------------------------------------------------------

void ZEPFLMultiUnitStepper::awakeFromNib() {
  Stepper::awakeFromNib();
  setTarget(this);
  setAction("myAction:", [this](platform::ui::Object* sender) { myAction(sender); });
}

// The opposite direction to the field's action: the stepper's value is written to the field. It is
// read in the field's current mode, which works because setMode() gave the stepper that unit's
// limits and increment.
void ZEPFLMultiUnitStepper::myAction(platform::ui::Object*) {
  if (linkControl_ != nullptr) {
    const double value = stepperDoubleValue();
    switch (linkControl_->getMode()) {
      case kUnitMillimeter:
        linkControl_->setStringValue(ZEPFLUnitUtility::fixed(value, 1));
        linkControl_->setMillimeterValue(static_cast<float>(value));
        break;
      case kUnitInch:
        linkControl_->setStringValue(ZEPFLUnitUtility::fixed(value, 2));
        linkControl_->setInchValue(static_cast<float>(value));
        break;
      case kUnitNumber:
        linkControl_->setStringValue(std::to_string(stepperValue()));
        linkControl_->setNumberValue(stepperValue());
        break;
      default:
        // The number itself follows at the next check of the text.
        linkControl_->setStringValue(
            applyFormat(preferenceText("SCALING_FORMAT_INT"), std::to_string(stepperValue())));
        break;
    }
  }
  // Posted after the field is updated, and also without one; the tag is the stepper's own, not the
  // field's.
  postChangedControl(tag());
}

}  // namespace pagearranger
