// Menus from tables, and the menus both applications have (menu_table.h).
#include "pagekit/menu_table.h"

#include <string>

namespace pagekit {

using platform::ui::Menu;

// Items follow the order of the table. An entry with an empty action string gets no action at all;
// the pointer itself must not be null, since its first character is read.
std::shared_ptr<Menu> menuOf(const char* title, const std::vector<MenuEntry>& entries) {
  auto menu = std::make_shared<Menu>(title);
  for (const MenuEntry& entry : entries) {
    auto item = menu->addItemWithTitle(entry.title);
    item->setTag(entry.tag);
    if (*entry.action != '\0') item->setAction(entry.action);
  }
  return menu;
}

// The title is used twice, for the item in the bar and for the submenu that hangs from it.
void addTopMenus(Menu& bar, const std::vector<TopMenu>& menus) {
  for (const TopMenu& top : menus) {
    auto item = bar.addItemWithTitle(top.title);
    item->setTag(top.tag);
    item->setSubmenu(menuOf(top.title, top.items));
  }
}

// The caller's settings entry goes in second, with its own tag and action. The "%@" in the titles
// is not filled in here.
TopMenu applicationMenu(const char* name, MenuEntry settings) {
  return {100,
          name,
          {{101, "About %@", "orderFrontStandardAboutPanel:"},
           settings,
           {103, "Hide %@", "hide:"},
           {105, "Show All", "unhideAllApplications:"},
           {106, "Quit %@", "terminate:"}}};
}

// The items' tags count up from the menu's: a tag of 600 gives 601, 602 and 603, so these must be
// free in the bar.
TopMenu windowMenu(long tag) {
  return {tag,
          "Window",
          {{tag + 1, "Minimize", "performMiniaturize:"},
           {tag + 2, "Zoom", "performZoom:"},
           {tag + 3, "Bring All to Front", "arrangeInFront:"}}};
}

TopMenu helpMenu(long tag, const char* action) { return {tag, "Help", {{tag + 1, "%@ Help", action}}}; }

// Returns false for an action it doesn't handle and leaves that item untouched, so the caller can
// validate it by other means.
bool checkViewToggle(platform::ui::MenuItem& item, bool rulersShown, bool highResolution) {
  const std::string& action = item.action();
  if (action == "toggleToolbar:") {
    item.setState(0);
  } else if (action == "toggleRulerShown:") {
    item.setState(rulersShown ? 1 : 0);
  } else if (action == "toggleHighResolutionView:") {
    item.setState(highResolution ? 1 : 0);
  } else {
    return false;
  }
  return true;
}

}  // namespace pagekit
