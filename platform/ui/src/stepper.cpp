// Steppers.
#include "platform/ui/stepper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ui/application.h"

namespace platform::ui {

namespace {

std::string numberText(double value) {
  if (std::nearbyint(value) == value) return std::to_string(static_cast<long long>(value));
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

Stepper::Stepper(Rect frame) : Control(frame) { setValue(0); }

void Stepper::setMinValue(double value) {
  min_ = value;
  setValue(value_);
}

void Stepper::setMaxValue(double value) {
  max_ = value;
  setValue(value_);
}

void Stepper::setValue(double value) {
  value_ = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
  setStringValue(numberText(value_));
}

bool Stepper::step(int direction) {
  assertMainThread();
  if (!isEnabled() || isHiddenOrHasHiddenAncestor()) return false;
  double next = value_ + direction * increment_;
  if (next > max_) next = wraps_ ? min_ : max_;
  if (next < min_) next = wraps_ ? max_ : min_;
  setValue(next);
  sendAction();
  return true;
}

}  // namespace platform::ui
