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
#include "platform/ui/event.h"
#include "platform/ui/view.h"

namespace platform::ui {

// Whether event asks for a context menu: a right-mouse-down, or a
// left-mouse-down with Control held.
bool opensContextMenu(const Event& event);

// How showing a view's context menu ended.
enum class ContextMenuOutcome {
  NoMenu,     // not a menu event, a hidden view, or the view has no menu
  Dismissed,  // shown, nothing chosen (or the chosen item did not act)
  Performed,  // an item was chosen and performed its action
};
ContextMenuOutcome showContextMenu(View& view, const Event& event);
// The menu of the view pressed, or else of the nearest superview that has
// one (the press would pass up to it); NoMenu when none above has one.
ContextMenuOutcome showContextMenuAbove(View& pressed, const Event& event);

// Shows view's menu for the event (a right-mouse-down, or a left-mouse-down
// with Control); true when an item was chosen and performed its action.
bool popUpContextMenu(View& view, const Event& event);
// A right click on the view, with the modifiers held.
bool rightClick(View& view, std::uint32_t modifierFlags = 0);
// A right click at a point of the view's own coordinates: the view's menu
// for that press (a view whose menu depends on what lies under the pointer).
bool rightClick(View& view, Point at, std::uint32_t modifierFlags = 0);

}  // namespace platform::ui
