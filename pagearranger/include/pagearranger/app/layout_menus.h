// The free layout application's menus, the main nib's as code. Items are
// known by tag; ZEPFLAPPController::localizedMenu titles them from the
// strings table ("MB_<tag>"), the titles below standing in until then.
//
// Main menu (top-level tag: its items' tags)
//   100 the application  101 About, 102 Preferences, 103 Hide, 105 Show All
//                        (what Hide iconified), 106 Quit (terminate:)
//   200 File             201 Close, 202 Page Setup, 203 Print
//   300 Edit             301 Undo, 302 Redo, 303 Cut, 304 Copy, 305 Paste,
//                        306 Delete, 307 Select All
//   400 View             401 Zoom In, 402 Zoom Out, 403 Actual Size, 405
//                        Zoom (the zoom dialog), 406 Fit Width, 407 Whole
//                        Page, 404 Show Grid (snapping follows the grid),
//                        411 Show Rulers, 412 High Resolution View, 408 Show
//                        or Hide Toolbar (titled "MB_409" while the toolbar
//                        is hidden), 410 Customize Toolbar
//   500 Layout           501 Automatic Layout, 502 Format, 503 Rotate Left,
//                        504 Rotate Right, 505-510 Align Top, Middle,
//                        Bottom, Left, Center, Right, 511 Bring Forward,
//                        512 Send Backward
//   600 Window           601 Minimize, 602 Zoom, 603 Bring All to Front
//   700 Help             701 the application's help
// Every item sends its action to no target: the window controller, the
// layout document or, at the chain's end, the application object receives
// it (application_actions.cpp).
// Object menu (placed pages): 801 Cut, 802 Copy, 803 Paste, 804 Delete,
//   805 Rotate Left, 806 Rotate Right, 807 Bring Forward, 808 Send
//   Backward, 809 Format
// Page menu (layout pages): 901 Paste, 902 Select All, 903 Automatic Layout
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/menu.h"

namespace pagearranger {

// The show-or-hide-toolbar item and the tag whose key titles it while the
// toolbar is hidden.
inline constexpr long kToolbarItemTag = 408;
inline constexpr long kHiddenToolbarTitleTag = 409;

std::shared_ptr<platform::ui::Menu> makeMainMenu();
std::shared_ptr<platform::ui::Menu> makeObjectMenu();
std::shared_ptr<platform::ui::Menu> makePageMenu();

// Every tag whose key a menu's title is read from, the hidden toolbar's
// title included.
std::vector<long> menuTitleTags();

}  // namespace pagearranger
