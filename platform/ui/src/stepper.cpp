// Steppers and edited number fields.
#include "platform/ui/stepper.h"

#include <algorithm>

#include "platform/ui/view_observer.h"

namespace platform::ui {

void Stepper::setMinValue(double value) {
  min_ = value;
  ViewObserver::notify(*this, "minValue");
}

void Stepper::setMaxValue(double value) {
  max_ = value;
  ViewObserver::notify(*this, "maxValue");
}

void Stepper::setIncrement(double value) {
  increment_ = value;
  ViewObserver::notify(*this, "increment");
}

void Stepper::setValueWraps(bool wraps) {
  wraps_ = wraps;
  ViewObserver::notify(*this, "valueWraps");
}

void Stepper::setIntegerValue(long value) {
  value_ = std::clamp(static_cast<double>(value), min_, max_);
  setStringValue(std::to_string(static_cast<long>(value_)));
}

void Stepper::setDoubleValue(double value) {
  value_ = std::clamp(value, min_, max_);
  setStringValue(std::to_string(value_));
}

bool Stepper::step(double delta) {
  if (!isEnabled() || isHidden()) return false;
  const double next = value_ + delta;
  if (wraps_ && next > max_) value_ = min_;
  else if (wraps_ && next < min_) value_ = max_;
  else value_ = std::clamp(next, min_, max_);
  setStringValue(std::to_string(static_cast<long>(value_)));
  sendAction(this);
  return true;
}

bool EditedTextField::typeReplacing(std::string_view text) {
  if (!isEditable() || !isEnabled()) return false;
  setStringValue("");
  return typeKeystrokes(text);
}

bool EditedTextField::insertText(std::string_view text) {
  if (!TextField::insertText(text)) return false;
  beingEdited_ = true;
  if (delegate_ != nullptr) delegate_->controlTextDidChange(*this, stringValue());
  return true;
}

bool EditedTextField::endEditing() {
  const bool ended = delegate_ == nullptr || delegate_->controlTextShouldEndEditing(*this);
  if (ended) beingEdited_ = false;
  return ended;
}

bool endEditingBelow(View& root) {
  bool ended = true;
  if (auto* field = dynamic_cast<EditedTextField*>(&root); field && field->isBeingEdited())
    ended = field->endEditing();
  for (const auto& subview : root.subviews())
    if (subview != nullptr && !endEditingBelow(*subview)) ended = false;
  return ended;
}

}  // namespace platform::ui
