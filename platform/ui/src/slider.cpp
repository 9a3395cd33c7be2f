// Sliders and their cells.
#include <algorithm>
#include <cmath>

#include "platform/ui/application.h"
#include "platform/ui/slider.h"

namespace platform::ui {

// The bounds are sorted first because minValue_ may be the larger one, as in a slider running from
// 10 down to 0, and std::clamp needs them in order.
void SliderCell::setDoubleValue(double value) {
  value_ = std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
}

// The marks divide the range evenly, both ends included: with 5 marks from 0 to 100, index 1 gives
// 0 + 100 * 1 / 4 = 25. The early return for a single mark also avoids dividing by zero.
double SliderCell::tickMarkValueAtIndex(long index) const {
  if (tickMarks_ <= 1) return minValue_;
  index = std::clamp(index, 0L, tickMarks_ - 1);
  return minValue_ + (maxValue_ - minValue_) * static_cast<double>(index) /
                         static_cast<double>(tickMarks_ - 1);
}

// Without marks the value comes back unchanged. The strict comparison lets the lower index win a
// tie: 12.5 between marks at 0 and 25 gives 0.
double SliderCell::closestTickMarkValueToValue(double value) const {
  if (tickMarks_ <= 0) return value;
  double best = tickMarkValueAtIndex(0);
  for (long i = 1; i < tickMarks_; ++i) {
    const double candidate = tickMarkValueAtIndex(i);
    if (std::abs(candidate - value) < std::abs(best - value)) best = candidate;
  }
  return best;
}

Slider::Slider(Rect frame) : Control(frame) {
  Control::setCell(std::make_unique<SliderCell>());
}

// A null cell, or one of another kind, is ignored and the present cell stays, because the slider's
// code works through sliderCell().
void Slider::setCell(std::unique_ptr<Cell> cell) {
  if (dynamic_cast<SliderCell*>(cell.get()) != nullptr) Control::setCell(std::move(cell));
}

bool Slider::trackTo(double value) {
  assertMainThread();
  if (!isEnabled() || isHiddenOrHasHiddenAncestor()) return false;
  SliderCell& cell = sliderCell();
  double proposed =
      std::clamp(value, std::min(cell.minValue(), cell.maxValue()),
                 std::max(cell.minValue(), cell.maxValue()));
  // Snapping comes before userMovedKnob, so the cell sees the snapped value and has the last word.
  // Its answer is clamped by setDoubleValue but not snapped again.
  if (cell.allowsTickMarkValuesOnly()) proposed = cell.closestTickMarkValueToValue(proposed);
  cell.setDoubleValue(cell.userMovedKnob(proposed));
  drawKnob();
  ViewObserver::notify(*this, Change::DoubleValue);
  sendAction();
  return true;
}

double Slider::knobThickness() const {
  switch (controlSize()) {
    case ControlSize::Small:
      return 15;
    case ControlSize::Mini:
      return 11;
    default:
      return 21;
  }
}

void Slider::drawKnob() {
  SliderCell& cell = sliderCell();
  const double range = cell.maxValue() - cell.minValue();
  // A range of zero puts the knob at the start instead of dividing by zero. A reversed range works
  // too, as both differences change sign.
  const double fraction = range != 0 ? (cell.doubleValue() - cell.minValue()) / range : 0;
  const double knob = knobThickness();
  if (vertical_) {
    const double y = fraction * std::max(0.0, frame().height() - knob);
    cell.drawKnob(makeRect(0, y, frame().width(), knob));
    return;
  }
  // The knob travels the length less its own thickness, so it stays inside the frame: halfway
  // along 200 points, a knob of 21 starts at 89.5.
  const double x = fraction * std::max(0.0, frame().width() - knob);
  cell.drawKnob(makeRect(x, 0, knob, frame().height()));
}

}  // namespace platform::ui
