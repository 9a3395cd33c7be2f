// What a responder is asked when it validates an item that sends it an
// action (a main menu item, a toolbar item): the item's action and tag, and
// the item itself for responders that look closer. Responder::
// validateUserInterfaceItem answers whether the item is enabled;
// Responder::validateMenuItem (for menu items, which it may also tick)
// answers through it unless a responder overrides it.
#pragma once

#include <string_view>

namespace platform::ui {

class Object;

struct UserInterfaceItem {
  std::string_view action;
  long tag = 0;
  Object* item = nullptr;  // the menu or toolbar item, not owned
};

}  // namespace platform::ui
