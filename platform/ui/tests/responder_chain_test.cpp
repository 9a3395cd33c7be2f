// Actions sent to no target, walked along the responder chain; the
// validation of menu items by the target found; the main menu's tags and
// key equivalents; context menus shown by the presenter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/application_run.h"
#include "platform/ui/button.h"
#include "platform/ui/context_menu.h"
#include "platform/ui/document.h"
#include "platform/ui/menu.h"
#include "platform/ui/presenter.h"
#include "platform/ui/window_delegate.h"

namespace {

using namespace platform::ui;

class ResponderDelegate : public Responder, public WindowDelegate {};
class ResponderAppDelegate : public Responder, public ApplicationDelegate {};

// A responder that answers validation as told and ticks the items it
// enables.
class Validating : public Responder {
 public:
  bool enable = true;
  bool validateUserInterfaceItem(const UserInterfaceItem& item) override {
    asked.emplace_back(item.action);
    return enable;
  }
  bool validateMenuItem(MenuItem& item) override {
    const bool answer = Responder::validateMenuItem(item);
    item.setState(answer ? 1 : 0);
    return answer;
  }
  std::vector<std::string> asked;
};

// A key window with a field inside a box, its delegate, a window controller
// with a document, and the application's delegate: every station of the
// walk.
class ResponderChain : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::shared().reset();
    ApplicationRun::shared().reset();
    DocumentController::shared().reset();
    window_ = std::make_shared<Window>(Size{400, 300});
    window_->setIdentifier("window");
    box_ = View::make(makeRect(0, 0, 200, 100));
    box_->setIdentifier("box");
    field_ = std::make_shared<Button>(makeRect(10, 10, 80, 22));
    field_->setIdentifier("field");
    box_->addSubview(field_);
    window_->contentView()->setIdentifier("content");
    window_->contentView()->addSubview(box_);
    windowDelegate_.setIdentifier("windowDelegate");
    window_->setDelegate(&windowDelegate_);
    document_ = std::make_shared<Document>();
    document_->setIdentifier("document");
    controller_ = std::make_shared<WindowController>(window_);
    controller_->setIdentifier("controller");
    document_->addWindowController(controller_);
    DocumentController::shared().addDocument(document_);
    appDelegate_.setIdentifier("appDelegate");
    ApplicationRun::shared().setDelegate(&appDelegate_);
    window_->makeKeyAndOrderFront();
    ASSERT_TRUE(window_->makeFirstResponder(field_.get()));
  }
  void TearDown() override {
    ApplicationRun::shared().reset();
    DocumentController::shared().reset();
    Application::shared().reset();
  }

  // The stations, in the walk's order.
  std::vector<Responder*> stations() {
    return {field_.get(), box_.get(), window_->contentView(), window_.get(), &windowDelegate_,
            controller_.get(), document_.get(), &Application::shared().responder(), &appDelegate_};
  }

  std::shared_ptr<Window> window_;
  std::shared_ptr<View> box_;
  std::shared_ptr<Button> field_;
  ResponderDelegate windowDelegate_;
  std::shared_ptr<Document> document_;
  std::shared_ptr<WindowController> controller_;
  ResponderAppDelegate appDelegate_;
};

// Each station answers when it and every later one have the action, so
// the earlier stations are asked first and the later ones never hear it.
TEST_F(ResponderChain, anActionToNoTargetReachesTheFirstStationThatHasIt) {
  const std::vector<std::string> names = {"field",      "box",      "content",
                                          "window",     "windowDelegate", "controller",
                                          "document",   "Application", "appDelegate"};
  const auto all = stations();
  ASSERT_EQ(all.size(), names.size());
  for (std::size_t first = 0; first < all.size(); ++first) {
    SCOPED_TRACE(names[first]);
    std::string performer;
    const std::string selector = "reach" + std::to_string(first) + ":";
    for (std::size_t i = first; i < all.size(); ++i)
      all[i]->addAction(selector, [&performer, name = names[i]](Object*) { performer = name; });
    EXPECT_EQ(Application::shared().targetForAction(selector), all[first]);
    EXPECT_TRUE(Application::shared().sendAction(selector, nullptr, nullptr));
    EXPECT_EQ(performer, names[first]);
    // A control whose action goes to no target walks the same chain.
    performer.clear();
    field_->setAction(selector);
    EXPECT_TRUE(field_->sendAction());
    EXPECT_EQ(performer, names[first]);
  }
}

TEST_F(ResponderChain, nobodyHasTheActionOrTheTargetLacksIt) {
  EXPECT_EQ(Application::shared().targetForAction("nobody:"), nullptr);
  EXPECT_FALSE(Application::shared().sendAction("nobody:", nullptr, nullptr));
  // A target that lacks the action is not walked past to the chain.
  document_->addAction("print:", [](Object*) {});
  EXPECT_FALSE(Application::shared().sendAction("print:", box_.get(), nullptr));
  EXPECT_TRUE(Application::shared().sendAction("print:", nullptr, nullptr));
}

TEST_F(ResponderChain, withoutAKeyWindowTheApplicationAndItsDelegateRemain) {
  bool reached = false;
  document_->addAction("save:", [](Object*) {});
  appDelegate_.addAction("openRecent:", [&](Object*) { reached = true; });
  window_->orderOut();
  EXPECT_EQ(Application::shared().keyWindow(), nullptr);
  EXPECT_FALSE(Application::shared().sendAction("save:", nullptr, nullptr));
  EXPECT_TRUE(Application::shared().sendAction("openRecent:", nullptr, nullptr));
  EXPECT_TRUE(reached);
}

// --- validation and the main menu -----------------------------------------------

class MainMenu : public ResponderChain {
 protected:
  void SetUp() override {
    ResponderChain::SetUp();
    auto editItem = mainMenu_->addItemWithTitle("Edit");
    editItem->setSubmenu(edit_);
    for (auto [title, action, tag, key] : {std::tuple{"Undo", "undoObject:", 10, "z"},
                                           std::tuple{"Copy", "copy:", 11, "c"},
                                           std::tuple{"Grid", "toggleGridShown:", 12, "g"}}) {
      auto item = edit_->addItemWithTitle(title);
      item->setAction(action);
      item->setTag(tag);
      item->setKeyEquivalent(key);
    }
    Application::shared().setMainMenu(mainMenu_);
  }

  std::shared_ptr<Menu> mainMenu_ = std::make_shared<Menu>("Main");
  std::shared_ptr<Menu> edit_ = std::make_shared<Menu>("Edit");
};

TEST_F(MainMenu, anItemWhoseActionFindsNoTargetIsDisabled) {
  edit_->update();
  for (long tag : {10, 11, 12}) EXPECT_FALSE(edit_->itemWithTag(tag)->isEnabled()) << tag;
  EXPECT_FALSE(edit_->itemWithTag(11)->performAction());
  EXPECT_EQ(mainMenu_->itemWithTag(11), nullptr);  // not among the bar's own items
  EXPECT_EQ(mainMenu_->itemWithTagInTree(11), edit_->itemWithTag(11));
}

TEST_F(MainMenu, theTargetFoundValidatesAndMayTickTheItem) {
  Validating validating;
  int copies = 0;
  validating.addAction("copy:", [&](Object*) { ++copies; });
  validating.addAction("toggleGridShown:", [](Object*) {});
  document_->addAction("copy:", [](Object*) { FAIL() << "the document comes after the field"; });
  field_->addAction("copy:", [&](Object*) { ++copies; });

  // The field has copy: and validates nothing: enabled. No station has
  // undoObject:. The document has nothing of the grid.
  edit_->update();
  EXPECT_FALSE(edit_->itemWithTag(10)->isEnabled());
  EXPECT_TRUE(edit_->itemWithTag(11)->isEnabled());
  EXPECT_FALSE(edit_->itemWithTag(12)->isEnabled());

  // An item with its own target asks that target.
  auto* grid = edit_->itemWithTag(12);
  grid->setTarget(&validating);
  edit_->update();
  EXPECT_TRUE(grid->isEnabled());
  EXPECT_EQ(grid->state(), 1);
  validating.enable = false;
  edit_->update();
  EXPECT_FALSE(grid->isEnabled());
  EXPECT_EQ(grid->state(), 0);
  EXPECT_EQ(validating.asked, (std::vector<std::string>{"toggleGridShown:", "toggleGridShown:"}));
  EXPECT_FALSE(grid->performAction());

  EXPECT_TRUE(edit_->itemWithTag(11)->performAction());
  EXPECT_EQ(copies, 1);
}

TEST_F(MainMenu, keyEquivalentsNeedTheirExactModifiersAndAnEnabledItem) {
  int copies = 0;
  Validating validating;
  validating.addAction("copy:", [&](Object*) { ++copies; });
  edit_->itemWithTag(11)->setTarget(&validating);
  EXPECT_TRUE(Application::shared().performKeyEquivalent("c", ModifierFlag::Command));
  EXPECT_EQ(copies, 1);
  EXPECT_FALSE(Application::shared().performKeyEquivalent("c", ModifierFlag::Command | ModifierFlag::Shift));
  EXPECT_FALSE(Application::shared().performKeyEquivalent("c", 0));
  EXPECT_FALSE(Application::shared().performKeyEquivalent("x", ModifierFlag::Command));
  validating.enable = false;
  EXPECT_FALSE(Application::shared().performKeyEquivalent("c", ModifierFlag::Command));
  EXPECT_EQ(copies, 1);
  // Shift-Command-Z: its own mask.
  auto redo = edit_->addItemWithTitle("Redo");
  redo->setAction("redoObject:");
  redo->setKeyEquivalent("z");
  redo->setKeyEquivalentModifierMask(ModifierFlag::Command | ModifierFlag::Shift);
  int redos = 0;
  document_->addAction("redoObject:", [&](Object*) { ++redos; });
  EXPECT_TRUE(Application::shared().performKeyEquivalent("z", ModifierFlag::Command | ModifierFlag::Shift));
  EXPECT_EQ(redos, 1);
}

// --- context menus -------------------------------------------------------------------

class SheetView : public View {
 public:
  using View::View;
  std::shared_ptr<Menu> menuForEvent(const Event& event) override {
    seenModifiers = event.modifierFlags;
    return idle ? contextMenu : nullptr;
  }
  bool idle = true;
  std::uint32_t seenModifiers = 0;
  std::shared_ptr<Menu> contextMenu = std::make_shared<Menu>();
};

TEST_F(ResponderChain, aRightClickShowsTheViewsMenuAndTheChosenItemActs) {
  auto script = std::make_shared<ScriptedPresenter>();
  Application::shared().setPresenter(script);
  auto sheet = std::make_shared<SheetView>(makeRect(0, 0, 100, 100));
  sheet->setIdentifier("sheet");
  box_->addSubview(sheet);
  std::vector<std::string> performed;
  sheet->addAction("paste:", [&](Object*) { performed.push_back("sheet paste"); });
  document_->addAction("paste:", [&](Object*) { performed.push_back("document paste"); });
  document_->addAction("selectAll:", [&](Object*) { performed.push_back("document selectAll"); });
  for (auto [title, action, tag] : {std::tuple{"Paste", "paste:", 1}, std::tuple{"Select All", "selectAll:", 2},
                                    std::tuple{"Cut", "cut:", 3}}) {
    auto item = sheet->contextMenu->addItemWithTitle(title);
    item->setAction(action);
    item->setTag(tag);
  }

  // Items sent to no target start at the clicked view, not at the field
  // that is first responder.
  script->expectMenu().choose(1);
  EXPECT_TRUE(rightClick(*sheet));
  script->expectMenu().choose(2);
  Event controlClick;
  controlClick.type = EventType::LeftMouseDown;
  controlClick.modifierFlags = ModifierFlag::Control;
  EXPECT_TRUE(popUpContextMenu(*sheet, controlClick));
  EXPECT_EQ(sheet->seenModifiers, ModifierFlag::Control);
  // Nobody cuts: the item is disabled and cannot be chosen.
  script->expectMenu().choose(3);
  EXPECT_FALSE(rightClick(*sheet));
  EXPECT_FALSE(sheet->contextMenu->itemWithTag(3)->isEnabled());
  script->expectMenu().dismiss();
  EXPECT_FALSE(rightClick(*sheet));
  EXPECT_EQ(performed, (std::vector<std::string>{"sheet paste", "document selectAll"}));
  ASSERT_EQ(script->history().size(), 4u);
  EXPECT_EQ(script->history()[0].kind, Presentation::Kind::Menu);
  EXPECT_EQ(script->history()[0].buttons, (std::vector<std::string>{"Paste", "Select All", "Cut"}));
  EXPECT_EQ(script->history()[2].result, -1);

  // A plain left click opens nothing; a view without a menu shows nothing;
  // a menu nobody expected throws.
  Event leftClick;
  leftClick.type = EventType::LeftMouseDown;
  EXPECT_FALSE(popUpContextMenu(*sheet, leftClick));
  sheet->idle = false;
  EXPECT_FALSE(rightClick(*sheet));
  sheet->idle = true;
  EXPECT_THROW(rightClick(*sheet), UnexpectedModal);
}

}  // namespace
