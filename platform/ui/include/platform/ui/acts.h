// Acts on a window as a user would, named by text, for programs that take
// them on their command line ("--do") and for tests:
//
//   click ID [MODS]      a click on the control with the keys held; on another
//                        view a press and release at its centre (Window::sendEvent)
//   rightclick ID [X,Y] [MODS]  the view's context menu, answered by the
//                        presenter; with X,Y that of a press at that point of
//                        the view (its own coordinates)
//   drag ID X,Y X,Y... [MODS]  a press at the first point (the view's own
//                        coordinates), drags through the others, the release
//                        at the last, through the window
//   key ID NAME [MODS]   the view takes the focus, then the window the key:
//                        Return, Enter, Tab, Escape, Backspace, Delete, Up,
//                        Down, Left, Right, or one character
//   choose ID ITEM       a combo box's item (index or text), a pop-up's (title)
//   select ID VALUE      the pop-up item or matrix cell carrying the value (a
//                        matrix cell also by its title)
//   row ID N [MODS]      a click on a table's row (0 the first)
//   doubleclick ID N     a double click on a table's row (its double action)
//   type ID TEXT         TEXT typed at the end of the field
//   enter ID TEXT        the field's text replaced by TEXT, then Return
//   return ID            Return in the field (editing ends, the action is sent)
//   up ID, down ID       a click on the stepper's upper or lower arrow
//   menu TAG             the main menu's item with the tag (submenus too)
//   toolbar ID           a click on the window's toolbar item
//   wait ID [SECONDS [TEXT]]  the main loop runs until the view is there and
//                        shown (10 seconds at most unless told), with TEXT
//                        until it shows TEXT too (a button's title, another
//                        control's value)
//
// MODS are keys joined by "+": shift, control, option, command. The view
// is looked for in the window's attached sheet first, then in the window.
// Every act goes through the model's own methods (testing.h, Window,
// MenuItem::performAction, ToolbarItem::performAction), so a disabled or
// hidden control, an item nobody performs and a refused focus refuse it.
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
// verb, a malformed act, a missing view or item and an act the model refused.
Status performAct(Window& window, std::string_view act);

}  // namespace platform::ui
