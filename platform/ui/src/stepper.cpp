// Steppers and edited number fields.
#include "platform/ui/stepper.h"

#include <algorithm>

#include "platform/ui/event.h"
#include "platform/ui/view_observer.h"

namespace platform::ui {

// The current value is not clamped to the new bound here; the next value set or step does that.
// The same holds for setMaxValue.
void Stepper::setMinValue(double value) {
  min_ = value;
  ViewObserver::notify(*this, Change::MinValue);
}

void Stepper::setMaxValue(double value) {
  max_ = value;
  ViewObserver::notify(*this, Change::MaxValue);
}

void Stepper::setIncrement(double value) {
  increment_ = value;
  ViewObserver::notify(*this, Change::Increment);
}

void Stepper::setValueWraps(bool wraps) {
  wraps_ = wraps;
  ViewObserver::notify(*this, Change::ValueWraps);
}

void Stepper::setIntegerValue(long value) {
  const double before = value_;
  value_ = std::clamp(static_cast<double>(value), min_, max_);
  showValue(std::to_string(static_cast<long>(value_)), before);
}

// std::to_string writes six decimals, so 2.5 gives "2.500000".
void Stepper::setDoubleValue(double value) {
  const double before = value_;
  value_ = std::clamp(value, min_, max_);
  showValue(std::to_string(value_), before);
}

// before is the value held ahead of the change. The caller has already stored the new value_, and
// the two are compared only when the text stays the same.
void Stepper::showValue(std::string text, double before) {
  // The arrows follow the exact value, which may move under the same text
  // (2 to 2.5 shows "2" both times): that is a change too.
  if (text == stringValue() && value_ != before) ViewObserver::notify(*this, Change::StringValue);
  setStringValue(std::move(text));
}

// A false result makes keyDown pass the event on to Control.
bool Stepper::stepForKey(unsigned short keyCode) {
  if (keyCode == kUpArrowKeyCode) return clickUp();
  if (keyCode == kDownArrowKeyCode) return clickDown();
  return false;
}

void Stepper::keyDown(const Event& event) {
  if (!stepForKey(event.keyCode)) Control::keyDown(event);
}

// Wrapping jumps to the opposite end and drops the excess: from 9 in 0 to 10, a step of 3 reaches
// 12 and gives 0, not 2. Without wrapping it stops at 10. The action is sent even when the value
// could not move.
bool Stepper::step(double delta) {
  if (!isEnabled() || isHiddenOrHasHiddenAncestor()) return false;
  const double before = value_;
  const double next = value_ + delta;
  if (wraps_ && next > max_) value_ = min_;
  else if (wraps_ && next < min_) value_ = max_;
  else value_ = std::clamp(next, min_, max_);
  showValue(std::to_string(static_cast<long>(value_)), before);
  sendAction(this);
  return true;
}

// An empty text clears the field. A refused keystroke does not stop the rest: if the "a" of "abc"
// is refused, "b" replaces the old text, "c" follows it, and the result is false.
bool EditedTextField::typeReplacing(std::string_view text) {
  if (!isEditable() || !isEnabled()) return false;
  if (text.empty()) return replaceText({0, stringValue().size()}, "");
  // The whole text stays selected until a keystroke is taken; the
  // keystrokes after that are typed at its end.
  bool selected = true;
  bool allAccepted = true;
  forEachKeystroke(text, [&](std::string_view keystroke) {
    const bool taken = selected ? replaceText({0, stringValue().size()}, keystroke)
                                : insertText(keystroke);
    if (taken) selected = false;
    allAccepted = allAccepted && taken;
  });
  return allAccepted;
}

// The delegate is asked here only when no edit is under way, so it is not asked twice for one end
// of editing.
bool EditedTextField::endEditing() {
  // A field being edited asks in TextField::endEditing.
  if (!isBeingEdited() && delegate() != nullptr && !delegate()->controlTextShouldEndEditing(*this))
    return false;
  return TextField::endEditing();
}

// Visits the whole tree even after a refusal, so every field being edited is asked to end. The
// result is false if any of them refused.
bool endEditingBelow(View& root) {
  bool ended = true;
  if (auto* field = dynamic_cast<TextField*>(&root); field && field->isBeingEdited())
    ended = field->endEditing();
  for (const auto& subview : root.subviews())
    if (subview != nullptr && !endEditingBelow(*subview)) ended = false;
  return ended;
}

}  // namespace platform::ui
