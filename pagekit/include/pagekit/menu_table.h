// Menus described as tables of tags, titles and actions, and the menus the
// print preview and the free layout application have in common. Items are
// known by tag: each application titles them from its strings table
// ("MB_<tag>") once built, the titles here standing in until then; an
// action goes along the responder chain.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/menu.h"

namespace pagekit {

struct MenuEntry {
  long tag;
  const char* title;
  const char* action;  // empty: none
};

struct TopMenu {
  long tag;
  const char* title;
  std::vector<MenuEntry> items;
};

// A menu of the entries, in order, each item with its tag and action.
std::shared_ptr<platform::ui::Menu> menuOf(const char* title, const std::vector<MenuEntry>& entries);
// Adds one item per top menu to the bar, with its tag and its menu.
void addTopMenus(platform::ui::Menu& bar, const std::vector<TopMenu>& menus);

// The application menu (tag 100): About (101), the application's settings
// entry (its tag 102), Hide (103), Show All (105) and Quit (106).
TopMenu applicationMenu(const char* name, MenuEntry settings);
// The Window menu at the tag: Minimize, Zoom and Bring All to Front at the
// next three tags.
TopMenu windowMenu(long tag);
// The Help menu at the tag: the application's help at the next tag.
TopMenu helpMenu(long tag, const char* action);

// Checks the View menu's toggles both windows have: "toggleToolbar:"
// (never checked), "toggleRulerShown:" while the rulers show and
// "toggleHighResolutionView:" while pages are drawn at the view's
// resolution. False for any other item, which the window validates itself.
bool checkViewToggle(platform::ui::MenuItem& item, bool rulersShown, bool highResolution);

}  // namespace pagekit
