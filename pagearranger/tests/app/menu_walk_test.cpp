// Every item of the free layout application's main menu and every toolbar
// item it allows, walked as a person finds them with a job laid out, its
// window in front, nothing selected and nothing done yet: each reaches a
// receiver along the responder chain, or its validation disables it for
// the reason the table below gives. Nothing else is excused: an item whose
// action nobody receives is disabled too, and fails here.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <map>
#include <set>

#include "pagearranger/app/ZEPFLAPPController.h"
#include "pagearranger/app/layout_menus.h"
#include "pagearranger/print/layout_printing.h"
#include "pagearranger/print/page_setup_sheet.h"
#include "pagearranger/windows/layout_window.h"
#include "pagearranger/windows/window_texts.h"
#include "platform/core/bundle.h"
#include "platform/core/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/document.h"
#include "platform/ui/nib.h"
#include "platform/ui/presenter.h"
#include "platform/ui/screen.h"
#include "platform/ui/testing.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::Application;
using pagearranger::PageList;

// The items disabled in that state, by main-menu tag or toolbar item, and
// why (the edit commands' validation, the Window and application menus').
const std::map<long, std::string>& disabledMenuItems() {
  static const std::map<long, std::string> items = {
      {105, "Show All: Hide has iconified no window"},
      {301, "Undo: the history starts empty after the first job"},
      {302, "Redo: nothing was undone"},
      {303, "Cut: no placed page is selected"},
      {304, "Copy: no placed page is selected"},
      {305, "Paste: the clipboard is empty"},
      {306, "Delete: no placed page is selected"},
      {502, "Format: no placed page is selected"},
      {503, "Rotate Left: not exactly one placed page is selected"},
      {504, "Rotate Right: not exactly one placed page is selected"},
      {505, "Align Top: fewer than two selected pages on one sheet"},
      {506, "Align Middle: fewer than two selected pages on one sheet"},
      {507, "Align Bottom: fewer than two selected pages on one sheet"},
      {508, "Align Left: fewer than two selected pages on one sheet"},
      {509, "Align Center: fewer than two selected pages on one sheet"},
      {510, "Align Right: fewer than two selected pages on one sheet"},
      {511, "Bring Forward: no placed page is selected"},
      {512, "Send Backward: no placed page is selected"},
  };
  return items;
}

const std::map<std::string, std::string>& disabledToolbarItems() {
  static const std::map<std::string, std::string> items = {
      {"TBUndoItem", "the history starts empty after the first job"},
      {"TBRedoItem", "nothing was undone"},
      {"TBCutItem", "no placed page is selected"},
      {"TBCopyItem", "no placed page is selected"},
      {"TBPasteItem", "the clipboard is empty"},
      {"TBDeleteItem", "no placed page is selected"},
      {"TBAlignTopItem", "fewer than two selected pages on one sheet"},
      {"TBAlignMiddleItem", "fewer than two selected pages on one sheet"},
      {"TBAlignBottomItem", "fewer than two selected pages on one sheet"},
      {"TBAlignLeftItem", "fewer than two selected pages on one sheet"},
      {"TBAlignCenterItem", "fewer than two selected pages on one sheet"},
      {"TBAlignRightItem", "fewer than two selected pages on one sheet"},
      {"TBRotateLeftItem", "not exactly one placed page is selected"},
      {"TBRotateRightItem", "not exactly one placed page is selected"},
  };
  return items;
}

class MenuWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    cupsSetServer((root_.path() / "no-scheduler.sock").c_str());
    Application::shared().reset();
    Application::shared().setHeadless(true);
    Application::shared().setPresenter(presenter_);
    platform::ui::ApplicationRun::shared().reset();
    platform::ui::DocumentController::shared().reset();
    auto bundle = platform::Bundle::open(PAGEARRANGER_BUNDLE_DIR);
    ASSERT_TRUE(bundle.ok()) << bundle.message();
    platform::Bundle::setMainBundle(*bundle);
    platform::ui::NibRegistry::shared().setMainTable("test.pagearranger.menuwalk");
    platform::ui::Screen::setMain(platform::ui::makeRect(0, 0, 1920, 1080),
                                  platform::ui::makeRect(0, 0, 1920, 1055));
  }
  void TearDown() override {
    controller_.reset();
    platform::ui::DocumentController::shared().reset();
    window_.reset();
    platform::ui::ApplicationRun::shared().reset();
    platform::ui::Screen::reset();
    platform::Bundle::setMainBundle(nullptr);
    Application::shared().reset();
    cupsSetServer(nullptr);
  }

  // The application as the program wires it, launched with a job of two A4
  // pages from the hand-over folder.
  void launch() {
    const fs::path job = platform::userTemporaryDir().value() / "walk.pdf";
    suitetest::PdfBuilder().page({0, 0, 595, 842}).page({0, 0, 595, 842}).write(job);
    pagearranger::ControllerOptions options;
    options.launchFiles = {job.string()};
    options.makeLayoutDocument = [this] {
      auto made = std::make_shared<pagearranger::ZEPFLLayoutDocument>();
      window_ = pagearranger::windows::makeLayoutWindow(*made, {});
      const auto layoutWindow = [this] { return window_->layoutWindow_.get(); };
      pagearranger::installLayoutPrintCommand(*made, layoutWindow, [](const std::string&) {});
      pagearranger::installLayoutPageSetupCommand(*made, layoutWindow, [](const std::string&) {});
      return made;
    };
    options.endAtOnce = [] { FAIL() << "the job was not taken"; };
    controller_ = std::make_unique<pagearranger::ZEPFLAPPController>(std::move(options));
    ASSERT_EQ(controller_->launch(), pagearranger::ZEPFLAPPController::Launch::Running);
    ASSERT_NE(window_, nullptr);
    ASSERT_EQ(Application::shared().keyWindow(), window_->layoutWindow_.get());
  }

  suitetest::TempRoot root_{"kelvo-layout-menu-walk"};
  std::shared_ptr<platform::ui::ScriptedPresenter> presenter_ =
      std::make_shared<platform::ui::ScriptedPresenter>();
  std::shared_ptr<pagearranger::windows::ZEPFLLayoutWindowController> window_;
  std::unique_ptr<pagearranger::ZEPFLAPPController> controller_;
};

TEST_F(MenuWalk, EveryMainMenuItemReachesAReceiverOrIsDisabledForItsReason) {
  launch();
  const auto& menu = Application::shared().mainMenu();
  ASSERT_NE(menu, nullptr);
  std::set<long> disabled;
  std::size_t walked = 0;
  for (const auto& top : menu->items()) {
    ASSERT_NE(top->submenu(), nullptr) << top->title();
    for (const auto& item : top->submenu()->items()) {
      if (item->isSeparatorItem()) continue;
      ++walked;
      SCOPED_TRACE(item->title() + " (" + std::string(item->action()) + ")");
      if (!item->validate()) {
        disabled.insert(item->tag());
        EXPECT_TRUE(disabledMenuItems().contains(item->tag())) << "disabled, and nothing excuses it";
        continue;
      }
      EXPECT_NE(Application::shared().targetForAction(item->action(), item->target(), item.get()), nullptr)
          << "enabled, yet nobody receives it";
    }
  }
  EXPECT_GT(walked, 40u);
  for (const auto& [tag, reason] : disabledMenuItems())
    EXPECT_TRUE(disabled.contains(tag)) << "expected disabled: " << reason;
}

TEST_F(MenuWalk, EveryToolbarItemReachesAReceiverOrIsDisabledForItsReason) {
  launch();
  platform::ui::Toolbar& toolbar = *window_->window()->toolbar();
  // Every item the customization allows, not only the default ones.
  for (const std::string& identifier : window_->allowedItemIdentifiers(toolbar)) {
    bool present = false;
    for (const auto& item : toolbar.items()) present = present || item->itemIdentifier() == identifier;
    if (!present) toolbar.insertItemWithItemIdentifier(identifier, static_cast<long>(toolbar.items().size()));
  }
  std::set<std::string> disabled;
  std::size_t walked = 0;
  for (const auto& item : toolbar.items()) {
    if (item->action().empty()) continue;  // spaces and the zoom box's view
    ++walked;
    SCOPED_TRACE(item->itemIdentifier() + " (" + item->action() + ")");
    item->validate();
    if (!item->isEnabled()) {
      disabled.insert(item->itemIdentifier());
      EXPECT_TRUE(disabledToolbarItems().contains(item->itemIdentifier()))
          << "disabled, and nothing excuses it";
      continue;
    }
    EXPECT_NE(Application::shared().targetForAction(item->action(), nullptr, item.get()), nullptr)
        << "enabled, yet nobody receives it";
  }
  EXPECT_EQ(walked, 20u);  // the 21 kinds less the zoom box
  for (const auto& [identifier, reason] : disabledToolbarItems())
    EXPECT_TRUE(disabled.contains(identifier)) << "expected disabled: " << identifier << ", " << reason;
}

// At launch, before any event, the toolbar shows the items the Edit menu
// disables as disabled too.
TEST_F(MenuWalk, TheToolbarShowsItsItemsValidatedFromLaunch) {
  launch();
  for (const auto& item : window_->window()->toolbar()->items()) {
    const auto excused = disabledToolbarItems().find(item->itemIdentifier());
    if (excused == disabledToolbarItems().end()) continue;
    EXPECT_FALSE(item->isEnabled()) << item->itemIdentifier() << ": " << excused->second;
  }
}

// The context menus of the editing view, walked with one placed page
// selected and the view holding the focus: every item reaches the layout
// document except Paste, whose clipboard is empty.
TEST_F(MenuWalk, TheContextMenusItemsReachTheDocumentFromTheEditingView) {
  launch();
  auto* document = dynamic_cast<pagearranger::ZEPFLLayoutDocument*>(controller_->searchLayoutDocument());
  ASSERT_NE(document, nullptr);
  const PageList& placed = *document->pageData().getPageArrayAtIndex(0);
  ASSERT_FALSE(placed.empty());
  document->handleManager().selectObject(placed.front(), 1);
  platform::ui::Window& layout = *window_->layoutWindow_;
  auto* view = platform::ui::find<platform::ui::View>(*layout.contentView(),
                                                      pagearranger::windows::kLayoutViewIdentifier);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(layout.makeFirstResponder(view));
  for (const auto& menu : {controller_->objectMenu(), controller_->pageMenu()}) {
    for (const auto& item : menu->items()) {
      SCOPED_TRACE(item->title() + " (" + std::string(item->action()) + ")");
      const bool paste = item->action() == "paste:";
      EXPECT_EQ(item->validate(), !paste) << (paste ? "the clipboard is empty" : "enabled expected");
      if (!paste) {
        EXPECT_EQ(Application::shared().targetForAction(item->action(), nullptr, item.get()),
                  static_cast<platform::ui::Responder*>(document));
      }
    }
  }
}

// View > Show Grid carries its check mark while the grid shows, and
// choosing it hides the grid and takes the mark away.
TEST_F(MenuWalk, ShowGridIsTickedWhileTheGridShows) {
  launch();
  auto* document = dynamic_cast<pagearranger::ZEPFLLayoutDocument*>(controller_->searchLayoutDocument());
  ASSERT_NE(document, nullptr);
  platform::ui::MenuItem* showGrid = Application::shared().mainMenu()->itemWithTagInTree(404);
  ASSERT_NE(showGrid, nullptr);
  ASSERT_TRUE(document->gridManager().visible());
  ASSERT_TRUE(showGrid->validate());
  EXPECT_EQ(showGrid->state(), 1);
  ASSERT_TRUE(showGrid->performAction());
  EXPECT_FALSE(document->gridManager().visible());
  ASSERT_TRUE(showGrid->validate());
  EXPECT_EQ(showGrid->state(), 0);
}

// The commands that had no receiver do their part: Preferences opens the
// preferences window, About its panel, Close asks "AL_MSG_QUIT" (Cancel
// keeps the layout), Hide iconifies the window and Show All brings it back,
// the toolbar item hides the toolbar and retitles itself.
TEST_F(MenuWalk, TheApplicationAndWindowCommandsActWhenChosen) {
  launch();
  const auto& menu = Application::shared().mainMenu();
  const auto choose = [&](long tag) { return menu->itemWithTagInTree(tag)->performAction(); };
  platform::ui::Window& layout = *window_->layoutWindow_;

  ASSERT_TRUE(choose(102));
  auto* document = dynamic_cast<pagearranger::ZEPFLLayoutDocument*>(controller_->searchLayoutDocument());
  ASSERT_NE(document, nullptr);
  EXPECT_TRUE(document->preferences().window()->isVisible());
  document->preferences().window()->close();

  ASSERT_TRUE(choose(101));
  ASSERT_NE(controller_->aboutPanel(), nullptr);
  EXPECT_TRUE(controller_->aboutPanel()->isVisible());
  controller_->aboutPanel()->close();
  layout.makeKeyAndOrderFront();

  presenter_->expectAlert().answer(1001);  // Cancel
  choose(201);
  EXPECT_TRUE(layout.isVisible());
  ASSERT_FALSE(presenter_->history().empty());
  EXPECT_EQ(presenter_->history().back().informative, pagearranger::windows::windowText("AL_MSG_QUIT"));

  ASSERT_TRUE(choose(103));
  EXPECT_TRUE(layout.isMiniaturized());
  ASSERT_TRUE(choose(105));
  EXPECT_FALSE(layout.isMiniaturized());
  EXPECT_TRUE(layout.isVisible());

  ASSERT_TRUE(choose(pagearranger::kToolbarItemTag));
  EXPECT_FALSE(layout.toolbar()->isVisible());
  EXPECT_EQ(menu->itemWithTagInTree(pagearranger::kToolbarItemTag)->title(), "Show Toolbar");
}

}  // namespace
