// The platform's standard menu commands chosen as a person chooses them
// (a main menu item's performAction): hide and show all, the key window's
// minimise, zoom and close, bring all to front; and a text field's Edit
// commands through the pasteboard, which a secure field never fills.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/application_run.h"
#include "platform/ui/menu.h"
#include "platform/ui/screen.h"
#include "platform/ui/secure_text_field.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"

namespace {

using namespace platform::ui;

class StandardCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::shared().reset();
    ApplicationRun::shared().reset();
    Screen::reset();
    // A menu bar of items sending the standard actions to no target.
    auto bar = std::make_shared<Menu>("MainMenu");
    auto holder = bar->addItemWithTitle("Commands");
    auto menu = std::make_shared<Menu>("Commands");
    for (const char* action : {"hide:", "unhideAllApplications:", "hideOtherApplications:",
                               "performMiniaturize:", "performZoom:", "performClose:",
                               "arrangeInFront:", "cut:", "copy:", "paste:", "delete:", "selectAll:"}) {
      auto item = menu->addItemWithTitle(action);
      item->setAction(action);
    }
    holder->setSubmenu(menu);
    Application::shared().setMainMenu(bar);
    setPasteboardString("");
  }
  void TearDown() override {
    ApplicationRun::shared().reset();
    Application::shared().reset();
  }

  static MenuItem& item(const std::string& action) {
    Menu& menu = *Application::shared().mainMenu()->itemAtIndex(0)->submenu();
    return *menu.itemAtIndex(menu.indexOfItemWithTitle(action));
  }
  // Chooses the item; false when it was disabled (or nobody took it).
  static bool choose(const std::string& action) { return item(action).performAction(); }

  std::shared_ptr<Window> shown(const char* title) {
    auto window = std::make_shared<Window>(Size{200, 100});
    window->setTitle(title);
    ApplicationRun::shared().addWindow(window);
    window->makeKeyAndOrderFront();
    return window;
  }
  static std::vector<std::string> order() {
    std::vector<std::string> titles;
    for (Window* w : Application::shared().orderedWindows()) titles.push_back(w->title());
    return titles;
  }
};

TEST_F(StandardCommands, TheWindowCommandsActOnTheKeyWindowAndHideOnAll) {
  // Without a window only what needs none is offered.
  EXPECT_FALSE(choose("performMiniaturize:"));
  EXPECT_FALSE(choose("performClose:"));
  EXPECT_FALSE(choose("unhideAllApplications:"));
  EXPECT_FALSE(choose("hideOtherApplications:"));

  auto a = shown("a");
  auto b = shown("b");
  EXPECT_EQ(order(), (std::vector<std::string>{"b", "a"}));
  // Zoom fills the screen's visible frame; again, the frame of before.
  const Rect before = b->frame();
  ASSERT_TRUE(choose("performZoom:"));
  EXPECT_EQ(b->frame(), Screen::main().visibleFrame());
  ASSERT_TRUE(choose("performZoom:"));
  EXPECT_EQ(b->frame(), before);

  ASSERT_TRUE(choose("performMiniaturize:"));
  EXPECT_TRUE(b->isMiniaturized());
  EXPECT_TRUE(a->isKeyWindow());
  b->deminiaturize();

  // Hide takes every shown window away; Show All brings them back.
  ASSERT_TRUE(choose("hide:"));
  EXPECT_TRUE(order().empty());
  ASSERT_TRUE(choose("unhideAllApplications:"));
  EXPECT_EQ(order().size(), 2u);
  EXPECT_FALSE(choose("unhideAllApplications:"));  // nothing is hidden now

  a->makeKeyAndOrderFront();
  ASSERT_TRUE(choose("arrangeInFront:"));
  EXPECT_EQ(order().front(), "a");
  ASSERT_TRUE(choose("performClose:"));
  EXPECT_EQ(order(), std::vector<std::string>{"b"});
}

TEST_F(StandardCommands, TheEditCommandsWorkOnTheFocusedFieldsSelection) {
  auto window = shown("fields");
  auto from = std::make_shared<TextField>(makeRect(10, 10, 150, 22));
  auto to = std::make_shared<TextField>(makeRect(10, 40, 150, 22));
  from->setStringValue("A3 sheet");
  window->contentView()->addSubview(from);
  window->contentView()->addSubview(to);

  // No field has the focus: nothing to edit.
  for (const char* action : {"cut:", "copy:", "paste:", "delete:", "selectAll:"})
    EXPECT_FALSE(choose(action)) << action;
  ASSERT_TRUE(window->makeFirstResponder(from.get()));
  EXPECT_FALSE(choose("copy:"));  // nothing selected yet
  ASSERT_TRUE(choose("selectAll:"));
  ASSERT_TRUE(choose("copy:"));
  EXPECT_EQ(pasteboardString(), "A3 sheet");
  ASSERT_TRUE(choose("cut:"));
  EXPECT_EQ(from->stringValue(), "");

  ASSERT_TRUE(window->makeFirstResponder(to.get()));
  ASSERT_TRUE(choose("paste:"));
  EXPECT_EQ(to->stringValue(), "A3 sheet");
  ASSERT_TRUE(choose("selectAll:"));
  ASSERT_TRUE(choose("delete:"));
  EXPECT_EQ(to->stringValue(), "");

  // A field the person cannot edit may be copied from, not cut or pasted into.
  to->setStringValue("read only");
  to->setEditable(false);
  to->selectAllText();
  EXPECT_FALSE(choose("cut:"));
  EXPECT_FALSE(choose("paste:"));
  EXPECT_TRUE(choose("copy:"));
  EXPECT_EQ(pasteboardString(), "read only");
}

TEST_F(StandardCommands, ASecureFieldsTextNeverReachesThePasteboard) {
  auto window = shown("pin");
  auto pin = std::make_shared<SecureTextField>(makeRect(10, 10, 150, 22));
  pin->setStringValue("4711");
  window->contentView()->addSubview(pin);
  ASSERT_TRUE(window->makeFirstResponder(pin.get()));
  setPasteboardString("before");
  ASSERT_TRUE(choose("selectAll:"));
  EXPECT_FALSE(choose("copy:"));
  EXPECT_FALSE(choose("cut:"));
  // Nor when the action is sent without asking the menu first.
  EXPECT_TRUE(Application::shared().sendAction("copy:", nullptr, nullptr));
  EXPECT_TRUE(Application::shared().sendAction("cut:", nullptr, nullptr));
  EXPECT_EQ(pasteboardString(), "before");
  EXPECT_EQ(pin->stringValue(), "4711");
  // Pasting into it stays possible.
  ASSERT_TRUE(choose("paste:"));
  EXPECT_EQ(pin->stringValue(), "before");
}

}  // namespace
