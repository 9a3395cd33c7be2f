// Sliders with tick marks and a replaceable cell.
//
// A value the program sets is shown as it is. A move by the user (trackTo,
// or drag in testing.h) is offered to the cell first (userMovedKnob): a cell
// may refuse it, and the knob then returns to the value shown before the
// move; the action is sent after the move either way, as the platform sends
// it at the end of tracking.
#pragma once

#include "platform/ui/control.h"

namespace platform::ui {

enum class TickMarkPosition : int { Below = 0, Above = 1, Leading = 1, Trailing = 0 };
enum class SliderType : int { Linear = 0, Circular = 1 };

class SliderCell : public Cell {
 public:
  std::string className() const override { return "SliderCell"; }

  double minValue() const { return minValue_; }
  void setMinValue(double v) { minValue_ = v; }
  double maxValue() const { return maxValue_; }
  void setMaxValue(double v) { maxValue_ = v; }
  double doubleValue() const { return value_; }
  // The program's value, clamped to the range.
  void setDoubleValue(double value);
  long numberOfTickMarks() const { return tickMarks_; }
  void setNumberOfTickMarks(long count) { tickMarks_ = count < 0 ? 0 : count; }
  bool allowsTickMarkValuesOnly() const { return ticksOnly_; }
  void setAllowsTickMarkValuesOnly(bool only) { ticksOnly_ = only; }
  TickMarkPosition tickMarkPosition() const { return tickPosition_; }
  void setTickMarkPosition(TickMarkPosition position) { tickPosition_ = position; }
  SliderType sliderType() const { return sliderType_; }
  void setSliderType(SliderType type) { sliderType_ = type; }
  // The value of tick mark index (evenly spread over the range).
  double tickMarkValueAtIndex(long index) const;
  // The nearest tick mark's value.
  double closestTickMarkValueToValue(double value) const;

  // A user's move to value (already snapped): answers the value the slider
  // takes. The base class takes the move.
  virtual double userMovedKnob(double value) { return value; }
  // Drawing of the knob at the current value; a custom cell may record
  // what it drew.
  virtual void drawKnob(Rect /*knobRect*/) {}

 private:
  double minValue_ = 0;
  double maxValue_ = 1;
  double value_ = 0;
  long tickMarks_ = 0;
  bool ticksOnly_ = false;
  TickMarkPosition tickPosition_ = TickMarkPosition::Below;
  SliderType sliderType_ = SliderType::Linear;
};

class Slider : public Control {
 public:
  explicit Slider(Rect frame = {});
  std::string className() const override { return "Slider"; }

  SliderCell& sliderCell() const { return static_cast<SliderCell&>(cell()); }
  // Only slider cells are taken; another cell leaves the slider as it was.
  void setCell(std::unique_ptr<Cell> cell) override;
  double value() const { return sliderCell().doubleValue(); }
  // A value that leaves the knob where it is is no change and is not
  // reported.
  void setDoubleValue(double value) {
    const double before = sliderCell().doubleValue();
    sliderCell().setDoubleValue(value);
    if (sliderCell().doubleValue() != before) ViewObserver::notify(*this, Change::DoubleValue);
  }
  void setIntegerValue(long value) { setDoubleValue(static_cast<double>(value)); }
  long numberOfTickMarks() const { return sliderCell().numberOfTickMarks(); }
  // A vertical slider's track runs from its bottom (the minimum) to its
  // top, its tick marks at the left (TickMarkPosition::Leading) or right.
  bool isVertical() const { return vertical_; }
  void setVertical(bool vertical) {
    if (vertical == vertical_) return;
    vertical_ = vertical;
    ViewObserver::notify(*this, Change::Vertical);
  }
  // The knob's extent along the track, by control size: 21 points
  // regular, 15 small, 11 mini. The knob's centre travels from half of it
  // from one end of the track to half of it from the other.
  double knobThickness() const;
  // A continuous slider sends its action while the knob is dragged, not
  // only when it is let go (off unless set).
  bool isContinuous() const { return continuous_; }
  void setContinuous(bool continuous) { continuous_ = continuous; }

  // The user drags the knob to value and lets go; false when the slider is
  // disabled or hidden.
  bool trackTo(double value);
  // Draws the knob (what display would do): the cell's drawKnob.
  void drawKnob();

 private:
  bool continuous_ = false;
  bool vertical_ = false;
};

}  // namespace platform::ui
