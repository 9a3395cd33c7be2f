// Finding and driving views as a user would, for tests and the dialog
// host's harness. Every act goes through the model's own methods, so a
// disabled or hidden control refuses it as it would refuse a click.
//
//   auto* popup = find<PopUpButton>(*panel, "mediaTypePopup");
//   ASSERT_TRUE(select(*popup, Value(50)));       // the item carrying 50
//   ASSERT_TRUE(click(*find<Button>(*panel, "grayScaleCheckbox")));
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/value.h"
#include "platform/ui/button.h"
#include "platform/ui/matrix.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/slider.h"
#include "platform/ui/stepper.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_field.h"

namespace platform::ui {

// The first view with the identifier in root's tree (root included), as T;
// null when none is, or it is not a T.
template <class T = View>
T* find(View& root, std::string_view identifier) {
  return dynamic_cast<T*>(root.viewWithIdentifier(identifier));
}
View* findByTag(View& root, long tag);
// The first button, pop-up or label showing that title.
View* findByTitle(View& root, std::string_view title);

// A click inside a synthetic left-mouse-up event; false when the control is
// disabled or hidden (itself or an ancestor).
bool click(Control& control);
bool click(Matrix& matrix, int row, int column);
// Chooses the item (of the pop-up or one of its submenus) whose represented
// object equals value; false when none does, or it cannot be chosen.
bool select(PopUpButton& popup, const Value& value);
// Chooses the item through the pop-up's menu tracking.
bool choose(PopUpButton& popup, MenuItem& item);
// Drags the knob to value and lets go (the cell may refuse the move): a
// continuous slider sends its action inside a left-mouse-dragged event,
// then every slider once more inside the left-mouse-up.
bool drag(Slider& slider, double value);
// Only the dragging part: the knob moves to value and a continuous slider
// sends its action inside a left-mouse-dragged event; the mouse stays down.
bool dragWithoutRelease(Slider& slider, double value);
// Types text at the end of the field, one character at a time, through the
// field's formatter (TextField::typeKeystrokes) inside a key-down event;
// false when the field cannot be typed in or some keystroke was refused.
bool type(TextField& field, std::string_view text);
// Selects the field's whole text and types text over it, as the user
// replaces a prefilled value (EditedTextField::typeReplacing); false as for
// type.
bool typeOver(EditedTextField& field, std::string_view text);

// Clicks a table's row (or below the rows, for a row past the last) or a
// column's header, inside a synthetic left-mouse-up with the held
// modifiers; false when the table refuses (disabled, hidden, no column).
bool clickRow(TableView& table, long row);
bool clickHeader(TableView& table, long column);

// Runs acts with modifier keys held (ModifierFlag bits): every event the
// acts make inside carries them. Nests; the keys held before come back.
void withModifiers(std::uint32_t modifierFlags, const std::function<void()>& acts);
// Runs acts as touches: every event made inside has subtype 3 (touch).
void withTouch(const std::function<void()>& acts);

}  // namespace platform::ui
