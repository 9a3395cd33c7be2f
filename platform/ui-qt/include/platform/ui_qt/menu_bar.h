// Model menus as Qt menus: the application's main menu as a QMenuBar of a
// window (each item of the main menu with a submenu becomes a menu of the
// bar), validated as each menu is about to show (ui::Menu::update), and
// the model's context menus as a QMenu shown at the pointer.
//
// A QAction per model item: its title, check mark (state 1), enabling and
// visibility follow the model item (validation sets them); its shortcut is
// the key equivalent, with Ctrl standing for Command. Triggering an action
// of the bar is the item's act (ui::MenuItem::performAction), validated
// again first.
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <memory>

#include "platform/ui/menu.h"

namespace platform::uiqt {

// A menu bar of parent for mainMenu, kept in step with its items.
QMenuBar* makeMenuBar(std::shared_ptr<ui::Menu> mainMenu, QWidget* parent);

// Fills qmenu with the items of menu; with performs false, choosing an
// action only closes the menu (the caller asks which was chosen, as a
// context menu's exec does). Each QAction's data is the address of its
// model item.
void fillMenu(QMenu& qmenu, std::shared_ptr<ui::Menu> menu, bool performs);

// The Qt key sequence of a key equivalent with its modifiers.
QKeySequence keySequence(const ui::MenuItem& item);

}  // namespace platform::uiqt
