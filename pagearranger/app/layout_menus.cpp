// The free layout application's menus (layout_menus.h).
#include "pagearranger/app/layout_menus.h"

namespace pagearranger {

namespace {

using platform::ui::Menu;
using platform::ui::MenuItem;

struct MenuEntry {
  long tag;
  const char* title;
  const char* action;  // sent along the responder chain
};

struct TopMenu {
  long tag;
  const char* title;
  std::vector<MenuEntry> items;
};

const std::vector<TopMenu>& mainMenuEntries() {
  static const std::vector<TopMenu> menus{
      {100,
       "Pagearranger",
       {{101, "About %@", "orderFrontStandardAboutPanel:"},
        {102, "Preferences...", "showPreferences:"},
        {103, "Hide %@", "hide:"},
        {105, "Show All", "unhideAllApplications:"},
        {106, "Quit %@", "terminate:"}}},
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
        {404, "Show Grid", "toggleGrid:"},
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
      {600,
       "Window",
       {{601, "Minimize", "performMiniaturize:"},
        {602, "Zoom", "performZoom:"},
        {603, "Bring All to Front", "arrangeInFront:"}}},
      {700, "Help", {{701, "%@ Help", "showHelp:"}}},
  };
  return menus;
}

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

std::shared_ptr<Menu> menuOf(const char* title, const std::vector<MenuEntry>& entries) {
  auto menu = std::make_shared<Menu>(title);
  for (const MenuEntry& entry : entries) {
    auto item = std::make_shared<MenuItem>(entry.title);
    item->setTag(entry.tag);
    item->setAction(entry.action);
    menu->addItem(item);
  }
  return menu;
}

}  // namespace

std::shared_ptr<Menu> makeMainMenu() {
  auto main = std::make_shared<Menu>("Main Menu");
  for (const TopMenu& top : mainMenuEntries()) {
    auto holder = std::make_shared<MenuItem>(top.title);
    holder->setTag(top.tag);
    holder->setSubmenu(menuOf(top.title, top.items));
    main->addItem(holder);
  }
  return main;
}

std::shared_ptr<Menu> makeObjectMenu() { return menuOf("Object", objectMenuEntries()); }

std::shared_ptr<Menu> makePageMenu() { return menuOf("Page", pageMenuEntries()); }

std::vector<long> menuTitleTags() {
  std::vector<long> tags;
  for (const TopMenu& top : mainMenuEntries()) {
    tags.push_back(top.tag);
    for (const MenuEntry& item : top.items) tags.push_back(item.tag);
  }
  tags.push_back(kHiddenToolbarTitleTag);
  for (const auto* entries : {&objectMenuEntries(), &pageMenuEntries()})
    for (const MenuEntry& item : *entries) tags.push_back(item.tag);
  return tags;
}

}  // namespace pagearranger
