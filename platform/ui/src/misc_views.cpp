// Small views: a determinate progress indicator's value.
#include "platform/ui/misc_views.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

// --- a determinate progress indicator's value ---------------------------------

void ProgressIndicator::setDoubleValue(double value) {
  // NaN or an infinity leaves the old value in place and sends no notification.
  if (!std::isfinite(value)) return;
  // std::clamp needs its bounds in order, so a maximum below the minimum is raised to it: with 10
  // and 5 the value becomes 10.
  value_ = std::clamp(value, min_, std::max(min_, max_));
  ViewObserver::notify(*this, Change::DoubleValue);
}

void ProgressIndicator::setMinValue(double value) {
  if (!std::isfinite(value)) return;
  min_ = value;
  // Setting the value again pulls it into the new range and notifies observers.
  setDoubleValue(value_);
}

void ProgressIndicator::setMaxValue(double value) {
  if (!std::isfinite(value)) return;
  max_ = value;
  setDoubleValue(value_);
}

double ProgressIndicator::fraction() const {
  // An empty or reversed range gives 0 instead of a division by zero; 30 between 20 and 60 gives
  // 0.25.
  return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
}

void ProgressIndicator::describeInto(platform::Dictionary& out) const {
  View::describeInto(out);
  if (!indeterminate_) {
    out.set("value", Value(value_));
    out.set("minValue", Value(min_));
    out.set("maxValue", Value(max_));
  }
}

}  // namespace platform::ui
