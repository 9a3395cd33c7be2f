// A walk over everything a person can choose from an application's menus
// and a window's toolbar, for the tests that check no item is a dead end:
// every item shown and enabled reaches a receiver (a function of its own
// or a responder for its action); an item that is disabled or hidden is
// so only where the application says why.
//
//   const auto items = walkMainMenu();                 // validated as shown
//   const auto faults = menuWalkFaults(items, {{"File > Print...", "no job"}});
//   EXPECT_TRUE(faults.empty()) << joined(faults);
#pragma once

#include <map>
#include <string>
#include <vector>

namespace platform::ui {

class Menu;
class Window;

struct WalkedItem {
  // Where a person finds it: the menu titles and the item's title joined by
  // " > " ("View > Zoom In"), or "toolbar <identifier>" and, for a control
  // of an item's view, "toolbar <identifier> > <control identifier>".
  std::string path;
  std::string action;  // empty: the item sends nothing
  bool enabled = false;  // after validation, as the person would see it
  bool hidden = false;
  // A function of its own, or a responder found for its action from the
  // key window's first responder (or the item's target).
  bool reachesReceiver = false;
};

// Every item of the menu and its submenus, depth first, each submenu
// validated as it would be before it shows (Menu::update). Separators are
// left out; an item that holds a submenu counts as reaching it.
std::vector<WalkedItem> walkMenu(Menu& menu, const std::string& prefix = {});
// walkMenu over the application's main menu; empty without one.
std::vector<WalkedItem> walkMainMenu();
// Every item of the window's toolbar (validated as after a user act), and
// every control with an action inside an item's view.
std::vector<WalkedItem> walkToolbar(Window& window);
// Every control with an action in the window's content, "window >
// <identifier>" (a window whose buttons are its commands).
std::vector<WalkedItem> walkWindowControls(Window& window);

// What is wrong with the walked items: an item shown and enabled that
// reaches no receiver or sends nothing; an item disabled or hidden that
// `excused` (path -> the reason the application gives) does not name; an
// excused path that the walk did not meet disabled or hidden (the table
// must not excuse more than it needs). Empty when all is well.
std::vector<std::string> menuWalkFaults(const std::vector<WalkedItem>& items,
                                        const std::map<std::string, std::string>& excused);

}  // namespace platform::ui
