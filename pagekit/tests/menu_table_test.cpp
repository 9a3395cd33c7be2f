// Menus built from tables: the bar's items carry their tags and menus, each
// item its tag, title and action (none for an empty one), and the menus the
// applications share keep their tags.
#include "pagekit/menu_table.h"

#include <gtest/gtest.h>

namespace pagekit {
namespace {

using platform::ui::Menu;

// The tree is checked from both ends: the submenu hangs on its bar item, and its supermenu points
// back to the very same bar object.
TEST(MenuTable, TopMenusHoldTheirEntriesWithTagsTitlesAndActions) {
  Menu bar("Bar");
  addTopMenus(bar, {{200, "File", {{201, "Close", "performClose:"}, {202, "Note", ""}}},
                    {300, "Edit", {{303, "Cut", "cut:"}}}});
  ASSERT_EQ(2, bar.numberOfItems());
  const auto& file = bar.items()[0];
  EXPECT_EQ("File", file->title());
  EXPECT_EQ(200, file->tag());
  ASSERT_NE(nullptr, file->submenu());
  EXPECT_EQ("File", file->submenu()->title());
  EXPECT_EQ(&bar, file->submenu()->supermenu());
  ASSERT_EQ(2, file->submenu()->numberOfItems());
  const auto& close = file->submenu()->items()[0];
  EXPECT_EQ("Close", close->title());
  EXPECT_EQ(201, close->tag());
  EXPECT_EQ("performClose:", close->action());
  EXPECT_EQ("", file->submenu()->items()[1]->action());
  // The search goes below the bar's own items, since tag 303 belongs to an entry inside "Edit".
  EXPECT_EQ("cut:", bar.itemWithTagInTree(303)->action());
}

// Entries are numbered upwards from the menu's tag, so tag 700 gives 701. The application menu has
// the fixed tag 100 and takes its settings entry, tag included, from the caller.
TEST(MenuTable, SharedMenusNumberTheirItemsFromTheirTag) {
  struct Case {
    TopMenu menu;
    long tag;
    std::vector<std::pair<long, std::string>> items;  // tag, action
  };
  // The application menu's tags jump from 103 to 105. Code that finds entries by tag relies on
  // these exact numbers, so they must not be closed up.
  const std::vector<Case> cases{
      {applicationMenu("App", {102, "Settings...", "showSettings:"}),
       100,
       {{101, "orderFrontStandardAboutPanel:"},
        {102, "showSettings:"},
        {103, "hide:"},
        {105, "unhideAllApplications:"},
        {106, "terminate:"}}},
      {windowMenu(500),
       500,
       {{501, "performMiniaturize:"}, {502, "performZoom:"}, {503, "arrangeInFront:"}}},
      {helpMenu(700, "showHelp:"), 700, {{701, "showHelp:"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.tag, c.menu.tag);
    // Sizes are asserted first because the loop indexes both lists with one counter.
    ASSERT_EQ(c.items.size(), c.menu.items.size()) << c.menu.title;
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      EXPECT_EQ(c.items[i].first, c.menu.items[i].tag) << c.menu.title << " " << i;
      EXPECT_EQ(c.items[i].second, c.menu.items[i].action) << c.menu.title << " " << i;
    }
  }
}

}  // namespace
}  // namespace pagekit
