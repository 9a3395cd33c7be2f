// The free layout application's menus (layout_menus.h).
#include "pagearranger/app/layout_menus.h"

#include "pagekit/menu_table.h"

namespace pagearranger {

namespace {

using pagekit::MenuEntry;
using pagekit::menuOf;
using pagekit::TopMenu;
using platform::ui::Menu;

// Built on the first call and shared by makeMainMenu and menuTitleTags, so the menu and the tag
// list can't drift apart. The action text has to match the name a command is registered under, as
// ZEPFLAPPController does for "performClose:" and "showPreferences:". Tags name items, not
// positions: in View, 404 comes after 407.
const std::vector<TopMenu>& mainMenuEntries() {
  static const std::vector<TopMenu> menus{
      pagekit::applicationMenu("Pagearranger", {102, "Preferences...", "showPreferences:"}),
      {200,
       "File",
       {{201, "Close", "performClose:"}, {202, "Page Setup...", "runPageLayout:"}, {203, "Print...", "print:"}}},
      {300,
       "Edit",
       {{301, "Undo", "undo:"},
        {302, "Redo", "redo:"},
        {303, "Cut", "cut:"},
        {304, "Copy", "copy:"},
        {305, "Paste", "paste:"},
        {306, "Delete", "delete:"},
        {307, "Select All", "selectAll:"}}},
      {400,
       "View",
       {{401, "Zoom In", "zoomIn:"},
        {402, "Zoom Out", "zoomOut:"},
        {403, "Actual Size", "zoomActualSize:"},
        {405, "Zoom...", "showZoom:"},
        {406, "Fit Width", "zoomMatchFormWidth:"},
        {407, "Whole Page", "zoomPageAll:"},
        {404, "Show Grid", "toggleGridShown:"},
        {411, "Show Rulers", "toggleRulerShown:"},
        {412, "High Resolution View", "toggleHighResolutionView:"},
        {kToolbarItemTag, "Hide Toolbar", "toggleToolbar:"},
        {410, "Customize Toolbar...", "showCustomizeToolbar:"}}},
      {500,
       "Layout",
       {{501, "Automatic Layout", "executeAutoLayout:"},
        {502, "Format...", "showFormatting:"},
        {503, "Rotate Left", "rotateLeft:"},
        {504, "Rotate Right", "rotateRight:"},
        {505, "Align Top", "alignTop:"},
        {506, "Align Middle", "alignMiddle:"},
        {507, "Align Bottom", "alignBottom:"},
        {508, "Align Left", "alignLeft:"},
        {509, "Align Center", "alignCenter:"},
        {510, "Align Right", "alignRight:"},
        {511, "Bring Forward", "bringForward:"},
        {512, "Send Backward", "sendBackward:"}}},
      pagekit::windowMenu(600),
      pagekit::helpMenu(700, "showHelp:"),
  };
  return menus;
}

// Repeats commands of the Edit and Layout menus under tags of its own: "cut:" is 303 there and 801
// here. A renamed action has to be changed in both tables.
const std::vector<MenuEntry>& objectMenuEntries() {
  static const std::vector<MenuEntry> items{
      {801, "Cut", "cut:"},
      {802, "Copy", "copy:"},
      {803, "Paste", "paste:"},
      {804, "Delete", "delete:"},
      {805, "Rotate Left", "rotateLeft:"},
      {806, "Rotate Right", "rotateRight:"},
      {807, "Bring Forward", "bringForward:"},
      {808, "Send Backward", "sendBackward:"},
      {809, "Format...", "showFormatting:"},
  };
  return items;
}

const std::vector<MenuEntry>& pageMenuEntries() {
  static const std::vector<MenuEntry> items{
      {901, "Paste", "paste:"},
      {902, "Select All", "selectAll:"},
      {903, "Automatic Layout", "executeAutoLayout:"},
  };
  return items;
}

}  // namespace

// Makes a new menu on each call; the table it is filled from is shared.
std::shared_ptr<Menu> makeMainMenu() {
  auto main = std::make_shared<Menu>("Main Menu");
  pagekit::addTopMenus(*main, mainMenuEntries());
  return main;
}

std::shared_ptr<Menu> makeObjectMenu() { return menuOf("Object", objectMenuEntries()); }

std::shared_ptr<Menu> makePageMenu() { return menuOf("Page", pageMenuEntries()); }

// Lists the tags in table order, each top menu's tag ahead of its items: File gives 200, 201, 202,
// 203. The object and page menus follow with their items alone, as their tables hold no tag for
// the menu itself.
std::vector<long> menuTitleTags() {
  std::vector<long> tags;
  for (const TopMenu& top : mainMenuEntries()) {
    tags.push_back(top.tag);
    for (const MenuEntry& item : top.items) tags.push_back(item.tag);
  }
  // Added by hand because no entry written out in the tables above carries this tag; the toolbar
  // item there has kToolbarItemTag.
  tags.push_back(kHiddenToolbarTitleTag);
  // Loops over pointers, so the two static tables are read in place, not copied.
  for (const auto* entries : {&objectMenuEntries(), &pageMenuEntries()})
    for (const MenuEntry& item : *entries) tags.push_back(item.tag);
  return tags;
}

}  // namespace pagearranger
