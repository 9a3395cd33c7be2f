// Acts on a window named by text.
#include "platform/ui/acts.h"

#include <string>

#include "platform/ui/application.h"
#include "platform/ui/event.h"
#include "platform/ui/testing.h"

namespace platform::ui {

namespace {

bool acceptsUserActs(const Control& control) {
  return control.isEnabled() && !control.isHiddenOrHasHiddenAncestor();
}

std::pair<std::string, std::string> splitAtSpace(std::string_view text) {
  const auto space = text.find(' ');
  if (space == std::string_view::npos) return {std::string(text), ""};
  return {std::string(text.substr(0, space)), std::string(text.substr(space + 1))};
}

View* findInWindow(Window& window, const std::string& id) {
  if (Window* sheet = window.attachedSheet())
    if (View* found = sheet->contentView()->viewWithIdentifier(id)) return found;
  return window.contentView()->viewWithIdentifier(id);
}

}  // namespace

bool pressReturn(TextField& field) {
  if (!acceptsUserActs(field) || !field.isEditable()) return false;
  ScopedCurrentEvent event(keyEvent(EventType::KeyDown, FunctionKey::Return, KeyCode::Return));
  if (field.isBeingEdited() && !field.endEditingWithMovement(TextMovement::Return)) return false;
  field.sendAction();
  return true;
}

bool leaveField(TextField& field) { return !field.isBeingEdited() || field.endEditing(); }

bool enter(TextField& field, std::string_view text) {
  if (!acceptsUserActs(field) || !field.isEditable()) return false;
  field.setStringValue("");
  const bool typed = type(field, text);
  return pressReturn(field) && typed;
}

bool clickArrow(Stepper& stepper, bool up) {
  ScopedCurrentEvent event(Event{EventType::LeftMouseUp, 0});
  return up ? stepper.clickUp() : stepper.clickDown();
}

Status performAct(Window& window, std::string_view act) {
  const auto [verb, rest] = splitAtSpace(act);
  const auto [id, argument] = splitAtSpace(rest);
  if (verb != "click" && verb != "type" && verb != "enter" && verb != "return" && verb != "up" &&
      verb != "down")
    return Status::failure("unknown act \"" + std::string(act) + "\"");
  View* view = id.empty() ? nullptr : findInWindow(window, id);
  if (view == nullptr)
    return Status::failure("no control \"" + id + "\" in \"" + std::string(act) + "\"");
  bool done = false;
  if (verb == "click") {
    auto* control = dynamic_cast<Control*>(view);
    done = control != nullptr && click(*control);
  } else if (verb == "up" || verb == "down") {
    auto* stepper = dynamic_cast<Stepper*>(view);
    done = stepper != nullptr && clickArrow(*stepper, verb == "up");
  } else if (auto* field = dynamic_cast<TextField*>(view)) {
    if (verb == "type")
      done = type(*field, argument);
    else if (verb == "enter")
      done = enter(*field, argument);
    else
      done = pressReturn(*field);
  }
  if (!done)
    return Status::failure("\"" + id + "\" refused \"" + std::string(act) +
                           "\" (wrong kind of control, disabled or hidden)");
  return Status::success();
}

}  // namespace platform::ui
