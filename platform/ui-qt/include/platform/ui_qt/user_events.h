// Qt's input as the model's events. A user's act a widget reports (a click,
// a chosen item, typed text) runs on the model inside a current event of the
// platform's type with the modifiers held: Shift stays Shift, Alt becomes
// Option, Ctrl Command and Meta Control (on this platform the Ctrl key plays
// the part of Command).
#pragma once

#include <Qt>
#include <cstdint>
#include <functional>

#include "platform/ui/application.h"

namespace platform::uiqt {

// The platform's event types the renderer produces.
inline constexpr int kLeftMouseDownEvent = ui::EventType::LeftMouseDown;
inline constexpr int kLeftMouseDraggedEvent = ui::EventType::LeftMouseDragged;
inline constexpr int kLeftMouseUpEvent = ui::EventType::LeftMouseUp;
inline constexpr int kKeyDownEvent = ui::EventType::KeyDown;

std::uint32_t modifierFlags(Qt::KeyboardModifiers modifiers);

// Runs act with the current event set to type and the keyboard modifiers Qt
// reports now; a beep the model gave meanwhile sounds through Qt too.
void runUserAct(int type, const std::function<void()>& act);
// The same with the modifiers an input event carried (held when it was
// made, which the keys held now need not be).
void runUserAct(int type, Qt::KeyboardModifiers modifiers, const std::function<void()>& act);

}  // namespace platform::uiqt
