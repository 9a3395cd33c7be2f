// Time pickers.
#include "platform/ui/date_picker.h"

#include <cstdio>

#include "platform/ui/view_observer.h"

namespace platform::ui {

DatePicker::DatePicker(Rect frame) : Control(frame) { setStringValue(timeText()); }

// Both parts are checked before either is stored, so a refused time changes nothing. No action is
// sent; typeTime and stepMinute do that for the user's changes.
bool DatePicker::setTime(int hour, int minute) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
  hour_ = hour;
  minute_ = minute;
  setStringValue(timeText());  // tells the observers
  return true;
}

std::string DatePicker::timeText() const {
  char text[8];
  // Five characters and the closing zero fit, as setTime keeps both numbers to two digits: 9 and 5
  // give "09:05".
  std::snprintf(text, sizeof text, "%02d:%02d", hour_, minute_);
  return text;
}

void DatePicker::setDrawsBackground(bool draws) {
  drawsBackground_ = draws;
  ViewObserver::notify(*this, Change::DrawsBackground);
}

void DatePicker::setBackgroundColor(Color color) {
  backgroundColor_ = std::move(color);
  ViewObserver::notify(*this, Change::BackgroundColor);
}

bool DatePicker::userCanAct() const { return isEnabled() && !isHiddenOrHasHiddenAncestor(); }

bool DatePicker::typeTime(int hour, int minute) {
  if (!userCanAct() || !setTime(hour, minute)) return false;
  sendAction();
  return true;
}

bool DatePicker::stepMinute(int delta) {
  if (!userCanAct()) return false;
  // Minutes wrap within the hour, which stays as it is: 10:59 plus 1 gives 10:00. Adding 60 before
  // the second remainder handles negative results: 0 minus 1 gives 59.
  setTime(hour_, ((minute_ + delta) % 60 + 60) % 60);
  sendAction();
  return true;
}

void DatePicker::describeInto(platform::Dictionary& out) const {
  Control::describeInto(out);
  out.set("time", Value(timeText()));
  if (drawsBackground_) out.set("backgroundColor", Value(backgroundColor_.name));
}

}  // namespace platform::ui
