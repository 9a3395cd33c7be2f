// AlignmentTextField: the text field of a head-alignment value. Leaving it
// (a click elsewhere, Tab) always ends its editing with the end-of-editing
// notification carrying {"resignResponder": 17} instead of a text
// movement, so that the value sheet, its delegate, commits the typed value
// whenever the field loses the focus; Return is the sheet's own matter.
#pragma once

#include <string>

#include "platform/ui/text_field.h"

namespace caretaker::testprint {

class AlignmentTextField : public platform::ui::TextField {
 public:
  static constexpr const char* kResignResponderKey = "resignResponder";
  static constexpr int kResignResponderValue = 17;

  using platform::ui::TextField::TextField;
  std::string className() const override { return "AlignmentTextField"; }
  bool resignFirstResponder() override;
};

}  // namespace caretaker::testprint
