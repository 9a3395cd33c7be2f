// A scroll view's scroller: where the shown part lies in the document, as a
// value from exactly 0 (the start: the top, or the left) to exactly 1 (the
// end), and how much of the document shows (the knob's proportion). The
// scroll view writes both after each scroll (ScrollView::
// reflectScrolledClipView); the user's act is trackTo, which scrolls and
// then sends the scroller's action, so a target can page on reaching 0 or 1.
#pragma once

#include <string>

#include "platform/ui/control.h"

namespace platform::ui {

class ScrollView;

enum class ScrollerOrientation : int { Vertical = 0, Horizontal = 1 };

class Scroller : public Control {
 public:
  // The width of a vertical scroller (the height of a horizontal one).
  static constexpr double kWidth = 15;

  explicit Scroller(ScrollerOrientation orientation, Rect frame = {})
      : Control(frame), orientation_(orientation) {}
  std::string className() const override { return "Scroller"; }

  ScrollerOrientation orientation() const { return orientation_; }
  // The scroll view it is part of (its superview), or null.
  ScrollView* scrollView() const;
  // 0 at the start, 1 at the end (this class's own value, not the text
  // value of Control::doubleValue).
  double doubleValue() const { return value_; }
  // The shown part's share of the document, 1 when all of it shows.
  double knobProportion() const { return knobProportion_; }
  // Writes both (the scroll view does); values are clamped to 0 … 1,
  // non-finite ones refused (false).
  bool setDoubleValue(double value, double knobProportion);

  // The user's act: moves the knob to value (clamped to 0 … 1; non-finite
  // refused), scrolls the document there and sends the action. False when
  // refused or the scroller is disabled or the whole document shows.
  bool trackTo(double value);

  void describeInto(platform::Dictionary& out) const override;

 private:
  ScrollerOrientation orientation_;
  double value_ = 0;
  double knobProportion_ = 1;
};

}  // namespace platform::ui
