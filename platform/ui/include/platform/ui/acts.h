// Acts on a window as a user would, named by text, for programs that take
// them on their command line ("--do") and for tests:
//
//   click ID          a click on the control (a button of an attached sheet too)
//   type ID TEXT      TEXT typed at the end of the field
//   enter ID TEXT     the field's text replaced by TEXT, then Return
//   return ID         Return in the field (editing ends, the action is sent)
//   up ID, down ID    a click on the stepper's upper or lower arrow
//
// The control is looked for in the window's attached sheet first, then in
// the window. Every act goes through the model's own methods (testing.h),
// so a disabled or hidden control refuses it.
#pragma once

#include <string_view>

#include "platform/core/result.h"
#include "platform/ui/stepper.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"

namespace platform::ui {

// Return in a text field: the edit in progress ends (TextField::endEditing)
// and the field sends its action; false when the field is not editable,
// disabled or hidden, or its edit was kept going (no action then).
bool pressReturn(TextField& field);
// The focus leaves the field: the edit in progress, if any, ends; false
// when it was kept going.
bool leaveField(TextField& field);
// Replaces the field's text as a user selecting all of it and typing text,
// then presses Return; false when any step was refused.
bool enter(TextField& field, std::string_view text);
// A click on the stepper's upper (up) or lower arrow.
bool clickArrow(Stepper& stepper, bool up);

// Performs one act of the list above; fails, naming the act, for an unknown
// verb, a missing control and an act the control refused.
Status performAct(Window& window, std::string_view act);

}  // namespace platform::ui
