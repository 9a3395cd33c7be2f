// The application's main menu as a window's QMenuBar, validated by the
// responder chain as a menu opens and chosen through the X server; a
// window's toolbar as a QToolBar; a context menu as a QMenu, also from a
// right click on any view's widget through the X server; a
// resizable window's Qt resize as the model's frame; the Qt close asking
// the window's delegate; a window the model closes leaving the screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "platform/ui/application.h"
#include "platform/ui/application_run.h"
#include "platform/ui/button.h"
#include "platform/ui/context_menu.h"
#include "platform/ui/drawing.h"
#include "platform/ui/menu.h"
#include "platform/ui/text_field.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/user_act.h"
#include "platform/ui/window.h"
#include "platform/ui/window_delegate.h"
#include "platform/ui_qt/menu_bar.h"
#include "platform/ui_qt/window_host.h"
#include "show_watch.h"
#include "shown_view.h"
#include "suitetest/xvfb_application.h"

namespace {

using namespace platform::ui;

class QtMenuBar : public uiqttest::QtPlatformTest {
 protected:
  void TearDown() override {
    ApplicationRun::shared().reset();
    uiqttest::QtPlatformTest::TearDown();
  }
};

class Delegate : public WindowDelegate {
 public:
  bool allowClose = false;
  std::vector<Size> resizes;
  bool windowShouldClose(Window&) override { return allowClose; }
  void windowDidResize(Window& window) override { resizes.push_back(window.frame().size); }
};

QAction* actionTitled(QMenu& menu, const QString& title) {
  for (QAction* action : menu.actions())
    if (action->text() == title) return action;
  return nullptr;
}

TEST_F(QtMenuBar, aMenuOpenedThroughTheXServerIsValidatedAndItsItemActs) {
  auto mainMenu = std::make_shared<Menu>("Main");
  auto edit = std::make_shared<Menu>("Edit");
  mainMenu->addItemWithTitle("Edit")->setSubmenu(edit);
  for (auto [title, action] : {std::pair{"Copy", "copy:"}, std::pair{"Cut", "cut:"}})
    edit->addItemWithTitle(title)->setAction(action);
  edit->itemAtIndex(0)->setKeyEquivalent("c");
  Application::shared().setMainMenu(mainMenu);

  auto window = std::make_shared<Window>(Size{300, 200});
  int copies = 0;
  // The window has copy: (a station of the walk); nobody has cut:.
  window->addAction("copy:", [&](Object*) { ++copies; });
  window->makeKeyAndOrderFront();
  platform::uiqt::WindowHost host(window);
  ASSERT_NE(host.menuBar(), nullptr);
  EXPECT_EQ(platform::uiqt::keySequence(*edit->itemAtIndex(0)), QKeySequence("Ctrl+C"));
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  // The content sits below the bar at the model's size.
  const int bar = host.menuBar()->sizeHint().height();
  EXPECT_EQ(host.size(), QSize(300, 200 + bar));

  QMenu* qedit = host.menuBar()->findChild<QMenu*>("Edit");
  ASSERT_NE(qedit, nullptr);
  QAction* copy = actionTitled(*qedit, "Copy");
  QAction* cut = actionTitled(*qedit, "Cut");
  ASSERT_TRUE(copy != nullptr && cut != nullptr);
  EXPECT_TRUE(cut->isEnabled());  // not validated yet

  suitetest::XInput input;
  const QRect title = host.menuBar()->actionGeometry(qedit->menuAction());
  input.click(host.menuBar()->mapToGlobal(title.center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return qedit->isVisible(); }, 5000));
  EXPECT_TRUE(copy->isEnabled());
  EXPECT_FALSE(cut->isEnabled());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(qedit));
  input.click(qedit->mapToGlobal(qedit->actionGeometry(copy).center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return copies == 1; }, 5000));
}

// A menu whose model gains or loses items after the bar was made (the
// utility's Help menu lists the models with a window open) shows the
// model's items when it next opens, and the new items act.
TEST_F(QtMenuBar, itemsAddedOrRemovedInTheModelShowWhenTheMenuNextOpens) {
  auto help = std::make_shared<Menu>("Help");
  help->addItemWithTitle("Utility Help");
  QMenu qhelp;
  platform::uiqt::fillMenu(qhelp, help, true);
  ASSERT_EQ(qhelp.actions().size(), 1);

  int opened = 0;
  auto added = help->addItemWithTitle("Model 611 Help");
  added->setAction("showModelHelp:", [&](Object*) { ++opened; });
  emit qhelp.aboutToShow();
  ASSERT_EQ(qhelp.actions().size(), 2);
  QAction* model = actionTitled(qhelp, "Model 611 Help");
  ASSERT_NE(model, nullptr);
  model->trigger();
  EXPECT_EQ(opened, 1);
  // The kept entries still follow their model items.
  help->itemAtIndex(0)->setTitle("Caretaker Help");
  EXPECT_NE(actionTitled(qhelp, "Caretaker Help"), nullptr);

  // The model menu has no single removal: it is filled again without it.
  auto first = help->items().front();
  help->removeAllItems();
  help->addItem(first);
  emit qhelp.aboutToShow();
  EXPECT_EQ(qhelp.actions().size(), 1);
  EXPECT_EQ(actionTitled(qhelp, "Model 611 Help"), nullptr);
}

TEST_F(QtMenuBar, aResizableWindowsResizeIsTheModelsAndCloseAsksTheDelegate) {
  auto window = std::make_shared<Window>(Size{300, 200});
  Delegate delegate;
  window->setDelegate(&delegate);
  window->setResizable(true);
  window->setFrame(makeRect(100, 500, 300, 200), true);
  window->makeKeyAndOrderFront();
  platform::uiqt::WindowHost host(window);
  EXPECT_EQ(host.menuBar(), nullptr);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  host.resize(420, 260);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !delegate.resizes.empty(); }, 5000));
  EXPECT_EQ(delegate.resizes.back(), (Size{420, 260}));
  // The top stayed: 500 + 200 = 700 = y + 260.
  EXPECT_EQ(window->frame(), makeRect(100, 440, 420, 260));
  EXPECT_EQ(window->contentView()->frame().size, (Size{420, 260}));

  host.close();
  EXPECT_TRUE(window->isVisible());
  delegate.allowClose = true;
  host.close();
  EXPECT_FALSE(window->isVisible());
}

TEST_F(QtMenuBar, aWindowTheModelClosesLeavesTheScreen) {
  auto window = std::make_shared<Window>(Size{300, 200});
  window->makeKeyAndOrderFront();
  platform::uiqt::WindowHost host(window);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  window->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !host.isVisible(); }, 5000));
}

// The model window's toolbar as a QToolBar: validated items, a click
// through the X server, hiding it gives its height back to nobody but the
// window's.
TEST_F(QtMenuBar, aToolbarsItemsAreValidatedAndClickedAndItHides) {
  class Items : public ToolbarDelegate {
   public:
    std::shared_ptr<ToolbarItem> itemForItemIdentifier(Toolbar&, const std::string& identifier,
                                                       bool) override {
      auto item = std::make_shared<ToolbarItem>(identifier);
      item->setLabel(identifier == "zoomIn" ? "Zoom In" : "Zoom Out");
      item->setToolTip("tip " + identifier);
      item->setAction(identifier + ":");
      return item;
    }
    std::vector<std::string> defaultItemIdentifiers(Toolbar&) override { return {"zoomIn", "zoomOut"}; }
    std::vector<std::string> allowedItemIdentifiers(Toolbar&) override { return {"zoomIn", "zoomOut"}; }
  } items;
  auto toolbar = std::make_shared<Toolbar>("Preview");
  toolbar->setDelegate(&items);
  auto window = std::make_shared<Window>(Size{300, 200});
  int zooms = 0;
  window->addAction("zoomIn:", [&](Object*) { ++zooms; });
  window->setToolbar(toolbar);
  window->makeKeyAndOrderFront();
  { UserAct act; }  // validates: nobody zooms out
  platform::uiqt::WindowHost host(window);
  ASSERT_NE(host.toolBar(), nullptr);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  QAction* zoomIn = host.toolBar()->findChild<QAction*>("zoomIn");
  QAction* zoomOut = host.toolBar()->findChild<QAction*>("zoomOut");
  ASSERT_TRUE(zoomIn != nullptr && zoomOut != nullptr);
  EXPECT_EQ(zoomIn->text(), "Zoom In");
  EXPECT_EQ(zoomIn->toolTip(), "tip zoomIn");
  EXPECT_TRUE(zoomIn->isEnabled());
  EXPECT_FALSE(zoomOut->isEnabled());
  const int withBar = host.height();
  EXPECT_GT(withBar, 200);

  suitetest::XInput input;
  QWidget* button = host.toolBar()->widgetForAction(zoomIn);
  ASSERT_NE(button, nullptr);
  input.click(button->mapToGlobal(button->rect().center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return zooms == 1; }, 5000));

  toolbar->setVisible(false);
  EXPECT_FALSE(host.toolBar()->isVisible());
  EXPECT_EQ(host.height(), 200);
}

// A right click's menu shown by the Qt presenter: a QMenu at the pointer,
// validated from the clicked view, an item chosen through the X server.
TEST_F(QtMenuBar, aContextMenuIsAQMenuWhoseChosenItemActs) {
  auto window = std::make_shared<Window>(Size{300, 200});
  auto sheet = View::make(makeRect(0, 0, 300, 200));
  window->contentView()->addSubview(sheet);
  auto menu = std::make_shared<Menu>();
  for (auto [title, action, tag] : {std::tuple{"Paste", "paste:", 1}, std::tuple{"Cut", "cut:", 2}}) {
    auto item = menu->addItemWithTitle(title);
    item->setAction(action);
    item->setTag(tag);
  }
  sheet->setMenu(menu);
  int pastes = 0;
  sheet->addAction("paste:", [&](Object*) { ++pastes; });
  window->makeKeyAndOrderFront();

  std::vector<bool> enabling;
  suitetest::XInput input;
  uiqttest::ShowWatch<QMenu> watch([&](QMenu& shown) {
    for (QAction* action : shown.actions()) enabling.push_back(action->isEnabled());
    input.click(shown.mapToGlobal(shown.actionGeometry(shown.actions().front()).center()));
  });
  EXPECT_TRUE(rightClick(*sheet));
  EXPECT_EQ(pastes, 1);
  EXPECT_EQ(enabling, (std::vector<bool>{true, false}));
}

// A right click through the X server on the widget of any view shows the
// model's menu once, as a QMenu: on a plain control's (a button's own; a
// label's: the menu of the view above it) as on a custom view's (its own,
// the press handed to the model by the view's widget). The window has a
// menu bar: the content's points start below it.
TEST_F(QtMenuBar, aRightClickOnAnyViewsWidgetShowsTheModelsMenuOnce) {
  auto mainMenu = std::make_shared<Menu>("Main");
  mainMenu->addItemWithTitle("Edit")->setSubmenu(std::make_shared<Menu>("Edit"));
  Application::shared().setMainMenu(mainMenu);
  auto window = std::make_shared<Window>(Size{300, 200});
  auto sheet = View::make(makeRect(0, 0, 300, 200));
  window->contentView()->addSubview(sheet);
  auto button = std::make_shared<Button>(makeRect(20, 150, 100, 24));
  button->setTitle("Apply");
  sheet->addSubview(button);
  auto label = TextField::labelWithString("Margins");
  label->setFrame(makeRect(20, 100, 100, 20));
  sheet->addSubview(label);
  auto board = std::make_shared<CustomView>(makeRect(150, 20, 120, 100));
  sheet->addSubview(board);
  std::vector<std::string> acted;
  const auto markMenu = [&](const std::string& owner) {
    auto menu = std::make_shared<Menu>();
    auto mark = menu->addItemWithTitle("Mark");
    mark->setTag(1);
    mark->setAction("mark:", [&acted, owner](Object*) { acted.push_back(owner); });
    return menu;
  };
  sheet->setMenu(markMenu("sheet"));
  button->setMenu(markMenu("button"));
  board->setMenu(markMenu("board"));
  window->makeKeyAndOrderFront();
  platform::uiqt::WindowHost host(window);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  ASSERT_NE(host.menuBar(), nullptr);

  suitetest::XInput input;
  int shown = 0;
  uiqttest::ShowWatch<QMenu> watch([&](QMenu& menu) {
    ++shown;
    input.click(menu.mapToGlobal(menu.actionGeometry(menu.actions().front()).center()));
  });
  const std::vector<std::pair<View*, std::string>> cases = {
      {button.get(), "button"}, {label.get(), "sheet"}, {board.get(), "board"}};
  for (const auto& [view, owner] : cases) {
    SCOPED_TRACE(owner);
    acted.clear();
    shown = 0;
    QWidget* widget = host.renderer().widgetFor(*view);
    ASSERT_NE(widget, nullptr);
    input.rightClick(widget->mapToGlobal(widget->rect().center()));
    // A second menu for the same click would come up inside this wait,
    // straight after the first one's item acted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !acted.empty(); }, 5000));
    EXPECT_EQ(acted, (std::vector<std::string>{owner}));
    EXPECT_EQ(shown, 1);
  }
}

}  // namespace
