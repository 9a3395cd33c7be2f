// The scroller: its value, written by the scroll view, and the user's act.
#include "platform/ui/scroller.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/scroll_view.h"

namespace platform::ui {

// Null without a superview, and also when the direct superview is some other kind of view; trackTo
// then refuses.
ScrollView* Scroller::scrollView() const { return dynamic_cast<ScrollView*>(superview()); }

// False means a value that is not finite, and nothing is changed. An unchanged pair returns true
// without notifying observers.
bool Scroller::setDoubleValue(double value, double knobProportion) {
  if (!std::isfinite(value) || !std::isfinite(knobProportion)) return false;
  value = std::clamp(value, 0.0, 1.0);
  knobProportion = std::clamp(knobProportion, 0.0, 1.0);
  if (value == value_ && knobProportion == knobProportion_) return true;
  value_ = value;
  knobProportion_ = knobProportion;
  ViewObserver::notify(*this, Change::Value);
  return true;
}

// Does not write value_ itself: the scroll view turns the value into a clip origin, and writes its
// scrollers' values in reflectScrolledClipView.
bool Scroller::trackTo(double value) {
  ScrollView* owner = scrollView();
  // A proportion of 1 means the whole document is shown, so there is nowhere to scroll.
  if (!std::isfinite(value) || !isEnabled() || knobProportion_ >= 1 || owner == nullptr)
    return false;
  owner->scrollerTracked(*this, std::clamp(value, 0.0, 1.0));
  sendAction();
  return true;
}

void Scroller::describeInto(platform::Dictionary& out) const {
  Control::describeInto(out);
  out.set("value", Value(value_));
  out.set("knobProportion", Value(knobProportion_));
}

}  // namespace platform::ui
