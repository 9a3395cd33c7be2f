// Toolbars: the delegate's items, the configuration kept in the user
// defaults (a hidden toolbar comes back hidden, a damaged configuration
// gives the default items), customisation, and validation after each act.
#include "platform/ui/toolbar.h"

#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/user_act.h"
#include "platform/ui/window.h"
#include "platform/ui/window_delegate.h"
#include "suitetest/temp_root.h"

namespace {

using namespace platform::ui;
using platform::Value;

class PreviewToolbarDelegate : public ToolbarDelegate {
 public:
  // The action is the identifier and a colon, so "zoomIn" sends "zoomIn:", the name under which
  // the validation test registers its handler. No target is set, which leaves the receiver to be
  // looked up.
  std::shared_ptr<ToolbarItem> itemForItemIdentifier(Toolbar&, const std::string& identifier,
                                                     bool) override {
    auto item = std::make_shared<ToolbarItem>(identifier);
    item->setLabel(identifier);
    item->setAction(identifier + ":");
    return item;
  }
  std::vector<std::string> defaultItemIdentifiers(Toolbar&) override { return {"zoomIn", "zoomOut", "help"}; }
  std::vector<std::string> allowedItemIdentifiers(Toolbar&) override {
    return {"zoomIn", "zoomOut", "help", "zoomAll", kToolbarSpaceItemIdentifier};
  }
};

class Toolbars : public ::testing::Test {
 protected:
  void SetUp() override { Application::shared().reset(); }

  // Each call gives a separate toolbar that shares the identifier and the defaults, so a later one
  // shows what an earlier one kept. The tests change the stored value first and call this
  // afterwards.
  std::shared_ptr<Toolbar> autosaved() {
    auto toolbar = std::make_shared<Toolbar>("PreviewToolbar");
    toolbar->setUserDefaults(&defaults_);
    toolbar->setAllowsUserCustomization(true);
    toolbar->setAutosavesConfiguration(true);
    toolbar->setDelegate(&delegate_);
    return toolbar;
  }
  // Writes under the toolbar's key directly, past any toolbar, so that a test can plant a value no
  // toolbar would write.
  void save(Value configuration) { ASSERT_TRUE(defaults_.set(kKey, configuration).ok()); }

  // Has to match the key the toolbar derives from the identifier in autosaved(); the first test
  // compares the two.
  static constexpr const char* kKey = "NSToolbar Configuration PreviewToolbar";
  suitetest::TempRoot root_;
  platform::UserDefaults defaults_{"org.kelvo.test.toolbar"};
  PreviewToolbarDelegate delegate_;
  const std::vector<std::string> defaultItems_{"zoomIn", "zoomOut", "help"};
};

TEST_F(Toolbars, aHiddenToolbarAndItsCustomisedItemsComeBack) {
  auto toolbar = autosaved();
  EXPECT_EQ(toolbar->configurationKey(), kKey);
  EXPECT_EQ(toolbar->itemIdentifiers(), defaultItems_);
  EXPECT_TRUE(toolbar->isVisible());
  // Hiding is kept at once, with no sheet involved: the defaults are read straight afterwards.
  toolbar->setVisible(false);
  const Value saved = defaults_.object(kKey);
  ASSERT_TRUE(saved.isDictionary());
  EXPECT_EQ(saved.asDictionary()->get("TB Is Shown").intValue(), 0);

  // No window holds this toolbar, yet customising still begins and ends, and ending it keeps the
  // items.
  toolbar->runCustomizationPalette();
  EXPECT_TRUE(toolbar->customizationPaletteIsRunning());
  // From zoomIn, zoomOut, help: removing index 1 leaves zoomIn, help; the space goes in front;
  // "notAllowed" is ignored because the delegate does not allow it; index 99 is past the end, so
  // zoomAll is appended.
  toolbar->removeItemAtIndex(1);
  toolbar->insertItemWithItemIdentifier(kToolbarSpaceItemIdentifier, 0);
  toolbar->insertItemWithItemIdentifier("notAllowed", 0);
  toolbar->insertItemWithItemIdentifier("zoomAll", 99);
  toolbar->endCustomizationPalette();

  auto restored = autosaved();
  EXPECT_FALSE(restored->isVisible());
  const std::vector<std::string> customised{kToolbarSpaceItemIdentifier, "zoomIn", "help", "zoomAll"};
  EXPECT_EQ(restored->itemIdentifiers(), customised);
  EXPECT_EQ(restored->items()[1]->toolbar(), restored.get());
  Window window;
  window.setToolbar(restored);
  // The restored toolbar was hidden, so the toggle shows it, and that too is kept for the next
  // toolbar made.
  window.toggleToolbarShown();
  EXPECT_TRUE(autosaved()->isVisible());
}

TEST_F(Toolbars, aDamagedConfigurationGivesTheDefaultItems) {
  // A string in place of the list, a number within the list, and an identifier the delegate does
  // not allow. The last two also hold a good "help", which is not rescued: one bad entry drops the
  // whole list.
  platform::Dictionary notAList, aNumberAmongThem, unknownIdentifier;
  notAList.set("TB Item Identifiers", Value("zoomIn"));
  aNumberAmongThem.set("TB Item Identifiers", Value(platform::Array{Value("help"), Value(3)}));
  unknownIdentifier.set("TB Item Identifiers", Value(platform::Array{Value("help"), Value("format")}));
  for (const Value& damaged : {Value("garbage"), Value(notAList), Value(aNumberAmongThem), Value(unknownIdentifier)}) {
    save(damaged);
    auto toolbar = autosaved();
    EXPECT_EQ(toolbar->itemIdentifiers(), defaultItems_);
    EXPECT_TRUE(toolbar->isVisible());
  }
}

TEST_F(Toolbars, itemsToNoTargetAreValidatedAfterEachAct) {
  // The window's delegate zooms in up to a maximum; the window has help;
  // nobody zooms out.
  class Zoomer : public Responder, public WindowDelegate {
   public:
    bool atMaximum = false;
    // Refuses zoomIn at the maximum and agrees to everything else. Agreeing is not enough to
    // enable zoomOut, since no responder here has an action for it.
    bool validateUserInterfaceItem(const UserInterfaceItem& item) override {
      return !(item.action == "zoomIn:" && atMaximum);
    }
  } zoomer;
  int zooms = 0;
  zoomer.addAction("zoomIn:", [&](Object*) { ++zooms; });
  auto window = std::make_shared<Window>(Size{200, 100});
  window->setDelegate(&zoomer);
  window->addAction("help:", [](Object*) {});
  auto toolbar = std::make_shared<Toolbar>("Preview");
  toolbar->setDelegate(&delegate_);
  window->setToolbar(toolbar);
  window->makeKeyAndOrderFront();
  // The flags as last validated, in the order zoomIn, zoomOut, help; reading them validates
  // nothing.
  auto enabling = [&] {
    std::vector<bool> enabled;
    for (const auto& item : toolbar->items()) enabled.push_back(item->isEnabled());
    return enabled;
  };

  { UserAct act; }
  EXPECT_EQ(enabling(), (std::vector<bool>{true, false, true}));
  // Changing the flag does not reach the item by itself; the empty act that follows is what has it
  // validated again.
  zoomer.atMaximum = true;
  { UserAct act; }
  EXPECT_EQ(enabling(), (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(toolbar->items()[0]->performAction());
  EXPECT_EQ(zooms, 0);
  // No act is run between this and the next line, so the item still carries its disabled state.
  // Performing the action has to ask the delegate anew to succeed.
  zoomer.atMaximum = false;
  EXPECT_TRUE(toolbar->items()[0]->performAction());
  EXPECT_EQ(zooms, 1);
  EXPECT_FALSE(toolbar->items()[1]->performAction());
}

TEST_F(Toolbars, anItemsViewIsHeldWithinTheItemsMinimumAndMaximumSize) {
  struct Case {
    const char* what;
    Size frame, min, max, held;
  };
  // A zero in the maximum means no limit in that direction. In the last case the width 100 lies
  // within 80 to 150 and stays, while the height 10 is raised to 22 and not cut to 0.
  const Case cases[] = {
      {"too wide: the maximum", {300, 22}, {80, 22}, {150, 22}, {150, 22}},
      {"too narrow: the minimum", {40, 22}, {80, 22}, {0, 0}, {80, 22}},
      {"within: as it is", {100, 22}, {80, 22}, {150, 22}, {100, 22}},
      {"too low, no maximum height", {100, 10}, {80, 22}, {150, 0}, {100, 22}},
  };
  for (const Case& c : cases) {
    // Limits set after the view and before it alike.
    ToolbarItem viewFirst("zoom");
    // The origin is away from zero to show that holding the size leaves the position alone.
    viewFirst.setView(View::make(Rect{{5, 5}, c.frame}));
    viewFirst.setMinSize(c.min);
    viewFirst.setMaxSize(c.max);
    EXPECT_EQ(viewFirst.view()->frame().size, c.held) << c.what;
    EXPECT_EQ(viewFirst.view()->frame().origin, (Point{5, 5})) << c.what;
    // Here the limits are known before there is a view to apply them to, so setView itself has to
    // bring the frame within them.
    ToolbarItem limitsFirst("zoom");
    limitsFirst.setMinSize(c.min);
    limitsFirst.setMaxSize(c.max);
    limitsFirst.setView(View::make(Rect{{0, 0}, c.frame}));
    EXPECT_EQ(limitsFirst.view()->frame().size, c.held) << c.what;
  }
}

}  // namespace
