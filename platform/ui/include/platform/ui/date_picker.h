// A time picker: a text field with a stepper showing hours and minutes only
// (the quiet-mode panel's start and end times). The user types a time or
// steps it; each change the user makes sends the action.
#pragma once

#include <string>

#include "platform/ui/control.h"

namespace platform::ui {

class DatePicker : public Control {
 public:
  explicit DatePicker(Rect frame = {});
  std::string className() const override { return "DatePicker"; }

  int hour() const { return hour_; }
  int minute() const { return minute_; }
  // Sets the time without sending the action; false (nothing changes)
  // outside 0:00 .. 23:59.
  bool setTime(int hour, int minute);
  // "HH:MM", as the picker shows it.
  std::string timeText() const;

  bool drawsBackground() const { return drawsBackground_; }
  void setDrawsBackground(bool draws);
  const Color& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(Color color);

  // The user types a time into the picker: set and the action sent; false
  // for a time outside the day, or when the picker is disabled or hidden.
  bool typeTime(int hour, int minute);
  // The user steps the minutes up or down by one (the stepper, or the up
  // and down arrow keys), going round within the hour's sixty minutes.
  bool stepMinute(int delta);

  void describeInto(platform::Dictionary& out) const override;

 private:
  bool userCanAct() const;
  int hour_ = 0;
  int minute_ = 0;
  bool drawsBackground_ = false;
  Color backgroundColor_{"textBackgroundColor"};
};

}  // namespace platform::ui
