// Toolbars in Qt under the process's Xvfb: an item's view shows its widgets
// in the tool bar at its size held within the item's minimum and maximum,
// its menu form when only labels show and in the overflow menu; the customisation sheet is a
// window-modal dialog whose buttons, clicked through the X server, change
// the toolbar.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "platform/ui/button.h"
#include "platform/ui/menu.h"
#include "platform/ui/table_view.h"
#include "platform/ui/testing.h"
#include "platform/ui/text_field.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/window.h"
#include "platform/ui_qt/tool_bar.h"
#include "platform/ui_qt/window_host.h"
#include "shown_view.h"
#include "suitetest/temp_root.h"
#include "suitetest/xvfb_application.h"

namespace {

using namespace platform::ui;

// "zoom": a field 300 wide held to 80 ... 150, with a menu form choosing a
// zoom; "narrow": a field 40 wide, at least 80; "help": a button.
class ViewItems : public ToolbarDelegate {
 public:
  std::shared_ptr<ToolbarItem> itemForItemIdentifier(Toolbar&, const std::string& identifier,
                                                     bool) override {
    auto item = std::make_shared<ToolbarItem>(identifier);
    item->setLabel(identifier == "zoom" ? "Zoom" : identifier);
    if (identifier == "zoom") {
      item->setView(make<TextField>(makeRect(0, 0, 300, 22)));
      item->setMinSize(Size{80, 22});
      item->setMaxSize(Size{150, 22});
      auto form = std::make_shared<MenuItem>("Zoom");
      auto zooms = std::make_shared<Menu>("Zoom");
      for (const int percent : {50, 100, 200}) {
        auto choice = zooms->addItemWithTitle(std::to_string(percent) + "%");
        choice->setAction("zoomTo:", [this, percent](Object*) { zoom = percent; });
      }
      form->setSubmenu(zooms);
      item->setMenuFormRepresentation(form);
    } else if (identifier == "narrow") {
      item->setView(make<TextField>(makeRect(0, 0, 40, 22)));
      item->setMinSize(Size{80, 22});
    } else {
      item->setAction("help:");
    }
    return item;
  }
  std::vector<std::string> defaultItemIdentifiers(Toolbar&) override { return {"zoom", "narrow", "help"}; }
  std::vector<std::string> allowedItemIdentifiers(Toolbar&) override { return {"zoom", "narrow", "help"}; }
  int zoom = 0;
};

class QtToolbars : public uiqttest::QtPlatformTest {};

QAction* actionNamed(QToolBar& bar, const char* identifier) {
  for (QAction* action : bar.actions())
    if (action->objectName() == identifier) return action;
  return nullptr;
}

TEST_F(QtToolbars, ViewItemsShowTheirViewsWithinTheirLimitsAndTheirMenuFormsAsLabels) {
  ViewItems delegate;
  auto toolbar = std::make_shared<Toolbar>("ViewItems");
  toolbar->setDelegate(&delegate);
  QWidget window;
  window.resize(600, 60);
  QToolBar* bar = platform::uiqt::makeToolBar(toolbar, &window, {});
  bar->setGeometry(0, 0, 600, 50);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));

  const struct {
    const char* identifier;
    int width;  // by the limits: 300 held to 150, 40 raised to 80
  } views[] = {{"zoom", 150}, {"narrow", 80}};
  for (const auto& view : views) {
    QAction* action = actionNamed(*bar, view.identifier);
    ASSERT_NE(action, nullptr) << view.identifier;
    QWidget* holder = bar->widgetForAction(action);
    ASSERT_NE(holder, nullptr) << view.identifier;
    EXPECT_EQ(holder->width(), view.width) << view.identifier;
    auto* field = holder->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr) << view.identifier;
    EXPECT_EQ(field->width(), view.width) << view.identifier;
    EXPECT_TRUE(field->isVisible()) << view.identifier;
  }
  EXPECT_EQ(toolbar->items()[0]->view()->frame().width(), 150);

  // A bar too narrow for the zoom field: it and the items after it go to
  // the overflow menu, the zoom item as its menu form's submenu.
  bar->setGeometry(0, 0, 120, 50);
  QAction* overflow = actionNamed(*bar, "toolbarOverflow");
  ASSERT_NE(overflow, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return overflow->isVisible(); }, 5000));
  EXPECT_FALSE(actionNamed(*bar, "zoom")->isVisible());
  EXPECT_FALSE(actionNamed(*bar, "help")->isVisible());
  QMenu* more = qobject_cast<QToolButton*>(bar->widgetForAction(overflow))->menu();
  emit more->aboutToShow();
  QStringList entries;
  for (QAction* entry : more->actions()) entries << entry->text();
  EXPECT_EQ(entries, (QStringList{"Zoom", "narrow", "help"}));
  ASSERT_NE(more->actions()[0]->menu(), nullptr);
  more->actions()[0]->menu()->actions()[1]->trigger();
  EXPECT_EQ(delegate.zoom, 100);
  EXPECT_FALSE(more->actions()[1]->isEnabled()) << "a view without a menu form";
  // Wide again: every item shows, the overflow button does not.
  bar->setGeometry(0, 0, 600, 50);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !overflow->isVisible(); }, 5000));
  EXPECT_TRUE(actionNamed(*bar, "zoom")->isVisible());

  // Labels only: the zoom item is a button with its label opening the menu
  // form's submenu; choosing there is the form's item's act.
  toolbar->setDisplayMode(ToolbarDisplayMode::LabelOnly);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return actionNamed(*bar, "zoom") != nullptr && actionNamed(*bar, "zoom")->menu() != nullptr; },
      5000));
  QAction* zoom = actionNamed(*bar, "zoom");
  EXPECT_EQ(bar->widgetForAction(zoom)->findChild<QLineEdit*>(), nullptr);
  EXPECT_EQ(zoom->text(), "Zoom");
  ASSERT_NE(zoom->menu(), nullptr);
  QStringList titles;
  for (QAction* choice : zoom->menu()->actions()) titles << choice->text();
  EXPECT_EQ(titles, (QStringList{"50%", "100%", "200%"}));
  zoom->menu()->actions()[2]->trigger();
  EXPECT_EQ(delegate.zoom, 200);
  // Without a menu form the view item keeps its label as a button.
  QAction* narrow = actionNamed(*bar, "narrow");
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(narrow->text(), "narrow");
  EXPECT_EQ(bar->widgetForAction(narrow)->findChild<QLineEdit*>(), nullptr);
}

TEST_F(QtToolbars, TheCustomisationSheetIsAWindowModalDialogDrivenThroughTheXServer) {
  suitetest::TempRoot root;
  platform::UserDefaults defaults("org.kelvo.test.qt-toolbar");
  ViewItems delegate;
  auto toolbar = std::make_shared<Toolbar>("Customised");
  toolbar->setUserDefaults(&defaults);
  toolbar->setAllowsUserCustomization(true);
  toolbar->setAutosavesConfiguration(true);
  toolbar->setDelegate(&delegate);
  auto window = std::make_shared<Window>(Size{600, 300});
  window->setToolbar(toolbar);
  platform::uiqt::WindowHost host(window);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 10000));

  toolbar->runCustomizationPalette();
  host.syncNow();
  QDialog* dialog = host.sheetDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, 10000));
  View& sheet = *window->attachedSheet()->contentView();
  platform::uiqt::ViewRenderer& shown = *host.sheetRenderer();
  const auto widgetOf = [&](const char* identifier) { return shown.widgetFor(*find(sheet, identifier)); };

  // The first toolbar item clicked in the list, then Remove.
  auto* list = qobject_cast<QTableView*>(widgetOf("toolbarItemsTable"));
  ASSERT_NE(list, nullptr);
  suitetest::XInput input;
  const QRect firstRow = list->visualRect(list->model()->index(0, 0));
  input.click(list->viewport()->mapToGlobal(firstRow.center()));
  auto& items = *find<TableView>(sheet, "toolbarItemsTable");
  ASSERT_TRUE(QTest::qWaitFor([&] { return items.selectedRow() == 0; }, 5000));
  QWidget* remove = widgetOf("removeItemButton");
  input.click(remove->mapToGlobal(remove->rect().center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return toolbar->items().size() == 2; }, 5000));
  EXPECT_EQ(toolbar->itemIdentifiers(), (std::vector<std::string>{"narrow", "help"}));
  // The window's tool bar follows.
  EXPECT_TRUE(QTest::qWaitFor([&] { return actionNamed(*host.toolBar(), "zoom") == nullptr; }, 5000));

  // Done: the dialog goes and the configuration is kept.
  QWidget* done = widgetOf("doneButton");
  input.click(done->mapToGlobal(done->rect().center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->attachedSheet() == nullptr; }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.sheetDialog() == nullptr; }, 5000));
  const platform::Value configuration = defaults.object("NSToolbar Configuration Customised");
  const platform::Dictionary* saved = configuration.asDictionary();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->get("TB Item Identifiers").asArray()->size(), 2u);
}

}  // namespace
