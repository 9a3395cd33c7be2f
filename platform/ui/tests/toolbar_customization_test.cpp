// The toolbar's customisation sheet, driven headless as a user does: items
// added after the one selected, moved, removed, the display mode picked,
// the default set again; the configuration is saved when the sheet ends,
// not before.
#include "platform/ui/toolbar_customization.h"

#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/testing.h"
#include "platform/ui/toolbar.h"
#include "suitetest/temp_root.h"

namespace {

using namespace platform::ui;
using platform::Value;

// Labels unlike the identifiers: the palette shows the palette labels.
class ZoomToolbarDelegate : public ToolbarDelegate {
 public:
  // Makes an item for whatever identifier is asked, without checking it. The label and the palette
  // label differ on purpose: a row reading "help in palette" shows that the sheet took the palette
  // label and not "help label".
  std::shared_ptr<ToolbarItem> itemForItemIdentifier(Toolbar&, const std::string& identifier,
                                                     bool) override {
    auto item = std::make_shared<ToolbarItem>(identifier);
    item->setLabel(identifier + " label");
    item->setPaletteLabel(identifier + " in palette");
    return item;
  }
  std::vector<std::string> defaultItemIdentifiers(Toolbar&) override { return {"zoomIn", "zoomOut", "help"}; }
  // The order matters: the steps below click the allowed table by row, so row 3 has to be zoomAll
  // and row 4 the space.
  std::vector<std::string> allowedItemIdentifiers(Toolbar&) override {
    return {"zoomIn", "zoomOut", "help", "zoomAll", kToolbarSpaceItemIdentifier};
  }
};

class ToolbarCustomization : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::shared().reset();
    window_ = std::make_shared<Window>(Size{400, 300});
    window_->setToolbar(autosaved());
  }

  // Builds a new toolbar over the same identifier and defaults. Called again after a sheet has
  // ended, it plays the part of the next launch and takes up the configuration that was kept. The
  // delegate is set last, once the store and autosaving are in place.
  std::shared_ptr<Toolbar> autosaved() {
    auto toolbar = std::make_shared<Toolbar>("ZoomToolbar");
    toolbar->setUserDefaults(&defaults_);
    toolbar->setAllowsUserCustomization(true);
    toolbar->setAutosavesConfiguration(true);
    toolbar->setDelegate(&delegate_);
    return toolbar;
  }
  Toolbar& toolbar() { return *window_->toolbar(); }
  // Valid only while a sheet is attached: it dereferences attachedSheet(), which is null before
  // the palette runs and again once it has ended.
  View& sheet() { return *window_->attachedSheet()->contentView(); }
  // The button has to exist in the sheet, as the result of find is dereferenced at once. A failed
  // ASSERT here leaves press but not the calling test, which goes on with its next line.
  void press(const char* button) { ASSERT_TRUE(click(*find<Button>(sheet(), button))) << button; }
  // Reads the first column as displayed, top to bottom, so the comparisons are with what the user
  // sees and not with identifiers.
  std::vector<std::string> rows(const char* table) {
    auto* list = find<TableView>(sheet(), table);
    std::vector<std::string> texts;
    for (long row = 0; row < list->numberOfRows(); ++row) texts.push_back(list->displayText(row, 0));
    return texts;
  }
  // The key is a fixed prefix and the identifier given in autosaved(); change one and the other
  // must follow. The value is null as long as nothing has been kept.
  Value saved() const { return defaults_.object("NSToolbar Configuration ZoomToolbar"); }

  // The order of the members matters. The toolbar in window_ holds plain pointers to defaults_ and
  // delegate_, so window_ is declared last and destroyed first; root_ is set up before the
  // defaults are opened and outlives them.
  suitetest::TempRoot root_;
  platform::UserDefaults defaults_{"org.kelvo.test.toolbar-customization"};
  ZoomToolbarDelegate delegate_;
  std::shared_ptr<Window> window_;
};

using Identifiers = std::vector<std::string>;

TEST_F(ToolbarCustomization, TheSheetAddsMovesAndRemovesItemsAndSavesWhenDone) {
  toolbar().runCustomizationPalette();
  ASSERT_NE(window_->attachedSheet(), nullptr);
  EXPECT_TRUE(toolbar().customizationPaletteIsRunning());
  EXPECT_EQ(rows("allowedItemsTable"),
            (Identifiers{"zoomIn in palette", "zoomOut in palette", "help in palette", "zoomAll in palette",
                         "Space", "Flexible Space"}));
  EXPECT_EQ(rows("toolbarItemsTable"),
            (Identifiers{"zoomIn in palette", "zoomOut in palette", "help in palette"}));
  // Both references are used through all the steps, which relies on the sheet keeping the same two
  // tables while it changes their rows. They must not be used after Done is pressed.
  auto& items = *find<TableView>(sheet(), "toolbarItemsTable");
  auto& allowed = *find<TableView>(sheet(), "allowedItemsTable");

  struct Step {
    const char* what;
    std::function<void()> act;
    Identifiers after;
    long selected;  // the toolbar list's row afterwards
  };
  // The steps build on each other, so their order is fixed. In the first, allowed row 3 goes in
  // after selected row 0, lands at index 1 and becomes the selection. In the third, help goes from
  // row 3 to 2 to 1: the second press moves the same item because the selection follows it.
  // Removing leaves nothing selected, hence -1.
  const Step steps[] = {
      {"zoomAll added after the first item",
       [&] { clickRow(allowed, 3); clickRow(items, 0); press("addItemButton"); },
       {"zoomIn", "zoomAll", "zoomOut", "help"}, 1},
      {"a space added with nothing selected: at the end",
       [&] { items.deselectAll(); clickRow(allowed, 4); press("addItemButton"); },
       {"zoomIn", "zoomAll", "zoomOut", "help", kToolbarSpaceItemIdentifier}, 4},
      {"help moved up twice",
       [&] { clickRow(items, 3); press("moveUpButton"); press("moveUpButton"); },
       {"zoomIn", "help", "zoomAll", "zoomOut", kToolbarSpaceItemIdentifier}, 1},
      {"the first item moved up stays",
       [&] { clickRow(items, 0); press("moveUpButton"); },
       {"zoomIn", "help", "zoomAll", "zoomOut", kToolbarSpaceItemIdentifier}, 0},
      {"the last item moved down stays",
       [&] { clickRow(items, 4); press("moveDownButton"); },
       {"zoomIn", "help", "zoomAll", "zoomOut", kToolbarSpaceItemIdentifier}, 4},
      {"zoomIn moved down", [&] { clickRow(items, 0); press("moveDownButton"); },
       {"help", "zoomIn", "zoomAll", "zoomOut", kToolbarSpaceItemIdentifier}, 1},
      {"the space removed", [&] { clickRow(items, 4); press("removeItemButton"); },
       {"help", "zoomIn", "zoomAll", "zoomOut"}, -1},
  };
  // The toolbar is checked as well as the list, since the sheet changes the toolbar at once and
  // not when it is done.
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(toolbar().itemIdentifiers(), step.after) << step.what;
    EXPECT_EQ(items.selectedRow(), step.selected) << step.what;
    EXPECT_EQ(items.numberOfRows(), static_cast<long>(step.after.size())) << step.what;
  }
  EXPECT_EQ(rows("toolbarItemsTable")[0], "help in palette");

  auto& mode = *find<PopUpButton>(sheet(), "displayModePopUp");
  EXPECT_EQ(mode.titleOfSelectedItem(), "Icon and Text");
  // The third entry is the label-only mode. Its index in the pop-up is 2, but the number kept for
  // it in the configuration is 3, as checked below.
  ASSERT_TRUE(choose(mode, *mode.itemAtIndex(2)));
  EXPECT_EQ(toolbar().displayMode(), ToolbarDisplayMode::LabelOnly);
  // Nothing is kept while the sheet is up.
  EXPECT_TRUE(saved().isNull());

  press("doneButton");
  EXPECT_EQ(window_->attachedSheet(), nullptr);
  EXPECT_FALSE(toolbar().customizationPaletteIsRunning());
  // Held in a local so that the dictionary pointer taken from it does not come from a temporary.
  const Value kept = saved();
  const platform::Dictionary* configuration = kept.asDictionary();
  ASSERT_NE(configuration, nullptr);
  EXPECT_EQ(configuration->get("TB Display Mode").intValue(), 3);
  EXPECT_EQ(configuration->get("TB Is Shown").intValue(), 1);
  auto restored = autosaved();
  EXPECT_EQ(restored->itemIdentifiers(), (Identifiers{"help", "zoomIn", "zoomAll", "zoomOut"}));
  EXPECT_EQ(restored->displayMode(), ToolbarDisplayMode::LabelOnly);
}

TEST_F(ToolbarCustomization, DefaultSetGivesTheDelegatesDefaultsAndOneSheetRunsAtATime) {
  // Index 0 twice: the first call takes zoomIn, the second zoomOut, which has moved up into its
  // place. Only help is left, so the default set has something to bring back.
  toolbar().removeItemAtIndex(0);
  toolbar().removeItemAtIndex(0);
  toolbar().runCustomizationPalette();
  // Kept to compare identity: asking for the palette a second time must leave this very window
  // attached, not put up another.
  const Window* first = window_->attachedSheet();
  ASSERT_NE(first, nullptr);
  toolbar().runCustomizationPalette();
  EXPECT_EQ(window_->attachedSheet(), first);
  EXPECT_EQ(rows("toolbarItemsTable"), (Identifiers{"help in palette"}));
  press("defaultSetButton");
  EXPECT_EQ(toolbar().itemIdentifiers(), (Identifiers{"zoomIn", "zoomOut", "help"}));
  EXPECT_EQ(rows("toolbarItemsTable"),
            (Identifiers{"zoomIn in palette", "zoomOut in palette", "help in palette"}));
  // Ended by the program: the sheet goes, the configuration is kept.
  toolbar().endCustomizationPalette();
  EXPECT_EQ(window_->attachedSheet(), nullptr);
  EXPECT_EQ(autosaved()->itemIdentifiers(), (Identifiers{"zoomIn", "zoomOut", "help"}));
  // A toolbar that does not allow customising shows no sheet.
  toolbar().setAllowsUserCustomization(false);
  toolbar().runCustomizationPalette();
  EXPECT_EQ(window_->attachedSheet(), nullptr);
}

}  // namespace
