// Context menus: a right click, or a left click with Control held, asks the
// view under the pointer for its menu (View::menuForEvent); the application's
// presenter shows it, and the chosen item performs its action. Items sent to
// no target walk the responder chain from the clicked view.
//
//   script->expectMenu().choose(12);
//   rightClick(*sheetView);          // the item tagged 12 performs
#pragma once

#include <cstdint>

#include "platform/ui/application.h"
#include "platform/ui/view.h"

namespace platform::ui {

// The platform's right-mouse-down event type (a stand-in until the event
// types list it).
inline constexpr int kRightMouseDownEvent = 3;

// Shows view's menu for the event (a right-mouse-down, or a left-mouse-down
// with Control); true when an item was chosen and performed its action.
bool popUpContextMenu(View& view, const Event& event);
// A right click on the view, with the modifiers held.
bool rightClick(View& view, std::uint32_t modifierFlags = 0);

}  // namespace platform::ui
