// Steppers and edited number fields: the two controls that go beside the
// colour panels' sliders.
//
// A Stepper holds an integer between its minimum and maximum; the user's
// arrow clicks (increment, decrement) move it by the increment and send the
// action. At an end the value stops there, or, for a stepper whose value
// wraps, goes round to the other end. An EditedTextField is a text field
// whose text the user can select and type over; its delegate
// (TextFieldDelegate, text_field_delegate.h) hears every accepted
// keystroke and is asked before the editing ends.
#pragma once

#include <string>

#include "platform/ui/text_field.h"

namespace platform::ui {

class Stepper : public Control {
 public:
  using Control::Control;
  std::string className() const override { return "Stepper"; }
  double minValue() const { return min_; }
  void setMinValue(double value);
  double maxValue() const { return max_; }
  void setMaxValue(double value);
  double increment() const { return increment_; }
  void setIncrement(double value);
  bool valueWraps() const { return wraps_; }
  void setValueWraps(bool wraps);
  long stepperValue() const { return static_cast<long>(value_); }
  // Limited to minimum .. maximum.
  void setIntegerValue(long value);
  // A stepper with a fractional increment (a width in tenths of a
  // millimetre): its exact value, limited to minimum .. maximum.
  double stepperDoubleValue() const { return value_; }
  void setDoubleValue(double value);

  // Whether a click on the up or down arrow would move the value: a value
  // that wraps always moves, another only while it is short of that end.
  bool canStepUp() const { return wraps_ || value_ < max_; }
  bool canStepDown() const { return wraps_ || value_ > min_; }
  // The user clicks the up or down arrow: the value moves (within the
  // range) and the action is sent; false when disabled or hidden (the
  // stepper or a view it is in).
  bool clickUp() { return step(increment_); }
  bool clickDown() { return step(-increment_); }

  // --- keys ------------------------------------------------------------------
  // The up and down arrow keys (key codes 126 and 125) step the value as
  // the arrows do; false for other keys, which the stepper leaves to
  // others, and when it is disabled or hidden.
  static constexpr unsigned short kUpArrowKeyCode = 126;
  static constexpr unsigned short kDownArrowKeyCode = 125;
  bool stepForKey(unsigned short keyCode);
  // A key event: the arrows step, other keys go on up the responder chain.
  void keyDown(const Event& event) override;

 private:
  bool step(double delta);
  // Shows the new value's text; before: the value it replaced.
  void showValue(std::string text, double before);
  double min_ = 0;
  double max_ = 59;
  double increment_ = 1;
  bool wraps_ = false;
  double value_ = 0;
};

class EditedTextField;

class EditedTextField : public TextField {
 public:
  using TextField::TextField;
  std::string className() const override { return "EditedTextField"; }
  // The user selects the field's text and types `text` over it keystroke by
  // keystroke (the formatter may refuse each): keystrokes replace the
  // selected whole text (replaceText) until one is taken, the others are
  // typed at the end. False when some keystroke was refused.
  bool typeReplacing(std::string_view text);
  // The user leaves the field. Its delegate is asked
  // (controlTextShouldEndEditing) even when nothing was typed, so a value a
  // program put in is checked as a typed one is; false (refused) keeps it
  // editing.
  bool endEditing() override;
};

// Ends the edit in progress of every field below root (root included) that
// has one, as a window does before it acts on its controls' values; false
// when a delegate kept a field editing.
bool endEditingBelow(View& root);

}  // namespace platform::ui
