// Finding and driving views as a user would.
#include "platform/ui/testing.h"

#include <utility>

#include "platform/ui/application.h"

namespace platform::ui {

namespace {

// What withModifiers and withTouch hold for the acts inside them.
std::uint32_t heldModifiers = 0;
// Read by makeEvent each time it builds an event, so changing it affects later acts but not an
// event already made.
short heldSubtype = EventSubtype::MouseEvent;

// Flags and subtype are taken at the moment of the call, which is why the acts must run inside
// withModifiers or withTouch to carry them.
Event makeEvent(int type) { return Event{type, heldModifiers, heldSubtype}; }

bool usable(const Control& control) {
  return control.isEnabled() && !control.isHiddenOrHasHiddenAncestor();
}

// Searches depth first and returns the first match in menu order. An item that has a submenu is
// never a match itself, only the items below it are, and a null value finds nothing because items
// without a represented object are skipped.
MenuItem* itemCarrying(const Menu& menu, const Value& value) {
  for (const auto& item : menu.items()) {
    if (item->submenu() != nullptr) {
      if (MenuItem* found = itemCarrying(*item->submenu(), value)) return found;
    } else if (!item->representedObject().isNull() && item->representedObject() == value) {
      return item.get();
    }
  }
  return nullptr;
}

}  // namespace

View* findByTag(View& root, long tag) { return root.viewWithTag(tag); }

// Tests the root before its subviews, so an outer or earlier view wins when titles repeat. A text
// field matches by its present content, so typing into it changes what finds it.
View* findByTitle(View& root, std::string_view title) {
  if (auto* button = dynamic_cast<Button*>(&root); button != nullptr && button->title() == title)
    return button;
  if (auto* popup = dynamic_cast<PopUpButton*>(&root); popup != nullptr && popup->title() == title)
    return popup;
  if (auto* field = dynamic_cast<TextField*>(&root);
      field != nullptr && field->stringValue() == title)
    return field;
  for (const auto& subview : root.subviews())
    if (View* found = findByTitle(*subview, title)) return found;
  return nullptr;
}

bool click(Control& control) {
  // False means that nothing was sent to the control.
  if (!usable(control)) return false;
  ScopedCurrentEvent event(makeEvent(EventType::LeftMouseUp));
  control.performClick();
  return true;
}

bool clickRow(TableView& table, long row) {
  ScopedCurrentEvent event(makeEvent(EventType::LeftMouseUp));
  return table.clickRow(row);
}

bool clickHeader(TableView& table, long column) {
  ScopedCurrentEvent event(makeEvent(EventType::LeftMouseUp));
  return table.clickColumnHeader(column);
}

bool click(Matrix& matrix, int row, int column) {
  ScopedCurrentEvent event(makeEvent(EventType::LeftMouseUp));
  return matrix.clickCell(row, column);
}

// False both when no item carries the value and when choose refuses the popup; the popup must have
// a menu, since it is dereferenced unchecked.
bool select(PopUpButton& popup, const Value& value) {
  MenuItem* item = itemCarrying(*popup.menu(), value);
  return item != nullptr && choose(popup, *item);
}

bool choose(PopUpButton& popup, MenuItem& item) {
  if (!usable(popup)) return false;
  ScopedCurrentEvent event(makeEvent(EventType::LeftMouseUp));
  return popup.choose(item);
}

bool dragWithoutRelease(Slider& slider, double value) {
  ScopedCurrentEvent event(makeEvent(EventType::LeftMouseDragged));
  // A slider that is not continuous stays where it is until the release; the answer only says
  // whether it would take the drag, so that drag can go on.
  if (!slider.isContinuous()) return slider.isEnabled() && !slider.isHiddenOrHasHiddenAncestor();
  return slider.trackTo(value);
}

// A continuous slider is tracked to the value twice, under the drag event and again under the
// mouse-up; any other slider is tracked once, on the mouse-up.
bool drag(Slider& slider, double value) {
  if (!dragWithoutRelease(slider, value)) return false;
  ScopedCurrentEvent event(makeEvent(EventType::LeftMouseUp));
  return slider.trackTo(value);
}

void withModifiers(std::uint32_t modifierFlags, const std::function<void()>& acts) {
  // Flags replace those already held rather than add to them: Command inside Shift holds Command
  // alone, and Shift returns afterwards.
  const std::uint32_t previous = std::exchange(heldModifiers, modifierFlags);
  struct Restore {
    std::uint32_t value;
    // Restoring in a destructor puts the old flags back even when acts throws.
    ~Restore() { heldModifiers = value; }
  } restore{previous};
  acts();
}

void withTouch(const std::function<void()>& acts) {
  const short previous = std::exchange(heldSubtype, EventSubtype::Touch);
  struct Restore {
    short value;
    ~Restore() { heldSubtype = value; }
  } restore{previous};
  acts();
}

bool type(TextField& field, std::string_view text) {
  if (!usable(field) || !field.isEditable()) return false;
  ScopedCurrentEvent event(makeEvent(EventType::KeyDown));
  return field.typeKeystrokes(text);
}

bool typeOver(EditedTextField& field, std::string_view text) {
  if (!usable(field) || !field.isEditable()) return false;
  ScopedCurrentEvent event(makeEvent(EventType::KeyDown));
  return field.typeReplacing(text);
}

}  // namespace platform::ui
