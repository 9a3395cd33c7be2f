// Steppers: the two small arrows beside a numeric field. The value stays
// between the minimum and the maximum; an arrow moves it by the increment
// and, when the value wraps, past one end to the other (the platform's
// default), else it stops at the end. The value is also the control's
// string value, so integerValue and doubleValue read it.
#pragma once

#include "platform/ui/control.h"

namespace platform::ui {

class Stepper : public Control {
 public:
  explicit Stepper(Rect frame = {});
  std::string className() const override { return "Stepper"; }

  double minValue() const { return min_; }
  void setMinValue(double value);
  double maxValue() const { return max_; }
  void setMaxValue(double value);
  double increment() const { return increment_; }
  void setIncrement(double increment) { increment_ = increment; }
  bool valueWraps() const { return wraps_; }
  void setValueWraps(bool wraps) { wraps_ = wraps; }

  double value() const { return value_; }
  // Sets the value, kept between the minimum and the maximum.
  void setValue(double value);

  // The user's click on the upper or lower arrow: moves the value and sends
  // the action; false when the stepper is disabled or hidden.
  bool clickUpArrow() { return step(+1); }
  bool clickDownArrow() { return step(-1); }

 private:
  bool step(int direction);
  double min_ = 0;
  double max_ = 59;
  double increment_ = 1;
  bool wraps_ = true;
  double value_ = 0;
};

}  // namespace platform::ui
