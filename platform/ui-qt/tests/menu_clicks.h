// A window's menu bar used as a person uses it: a menu opened by a click on
// its title, an item chosen by a click on it, both through the X server.
// It notes every enabled item each opened menu showed, so that a test
// walking a table of items can tell which shown items its table misses.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <set>
#include <string>
#include <utility>

#include "suitetest/xvfb_application.h"

namespace uiqttest {

class MenuClicks {
 public:
  // A menu's title and an item's title.
  using ItemName = std::pair<std::string, std::string>;

  MenuClicks(QMenuBar& bar, suitetest::XInput& input) : bar_(bar), input_(input) {}

  // The menu titled `menu`, opened by a click on its title; null when the
  // bar has no such menu or it did not show.
  QMenu* open(const QString& menu) {
    QMenu* shown = nullptr;
    for (QAction* title : bar_.actions())
      if (title->text() == menu) shown = title->menu();
    if (shown == nullptr) return nullptr;
    input_.click(bar_.mapToGlobal(bar_.actionGeometry(shown->menuAction()).center()));
    if (!QTest::qWaitFor([&] { return shown->isVisible(); }, 5000) || !QTest::qWaitForWindowExposed(shown))
      return nullptr;
    for (QAction* action : shown->actions())
      if (!action->isSeparator() && action->isVisible() && action->isEnabled())
        offered_.insert({menu.toStdString(), action->text().toStdString()});
    return shown;
  }

  // Opens the menu and clicks its item, which must be enabled.
  ::testing::AssertionResult choose(const QString& menu, const QString& item) {
    QMenu* shown = open(menu);
    if (shown == nullptr) {
      for (QAction* title : bar_.actions())
        if (title->text() == menu)
          return ::testing::AssertionFailure()
                 << "the menu " << menu.toStdString() << " does not open ("
                 << (title->isEnabled() ? "enabled" : "disabled") << ") clicked at "
                 << bar_.mapToGlobal(bar_.actionGeometry(title).center()).x() << ","
                 << bar_.mapToGlobal(bar_.actionGeometry(title).center()).y() << " window at "
                 << bar_.window()->geometry().x() << "," << bar_.window()->geometry().y() << " "
                 << bar_.window()->geometry().width() << "x" << bar_.window()->geometry().height();
      return ::testing::AssertionFailure() << "the menu bar has no menu " << menu.toStdString();
    }
    QAction* chosen = nullptr;
    for (QAction* action : shown->actions())
      if (action->text() == item) chosen = action;
    if (chosen == nullptr || !chosen->isEnabled()) {
      closeOpenMenu();
      return ::testing::AssertionFailure() << menu.toStdString() << " shows no enabled item " << item.toStdString();
    }
    input_.click(shown->mapToGlobal(shown->actionGeometry(chosen).center()));
    // The menu closes before the item acts, and the item has acted when
    // the click has been handled (a modal window it runs has ended).
    if (!QTest::qWaitFor([shown] { return !shown->isVisible(); }, 10000))
      return ::testing::AssertionFailure() << "the menu stays open after the click on " << item.toStdString();
    return ::testing::AssertionSuccess();
  }

  // The action of the item in the menu as the menu shows it when opened
  // (its check mark, its title); null when there is none. The menu is
  // closed again by Escape.
  QAction* look(const QString& menu, const QString& item) {
    QMenu* shown = open(menu);
    if (shown == nullptr) return nullptr;
    QAction* found = nullptr;
    for (QAction* action : shown->actions())
      if (action->text() == item) found = action;
    closeOpenMenu();
    return found;
  }

  // Every enabled item the menus opened so far showed.
  const std::set<ItemName>& offered() const { return offered_; }

 private:
  void closeOpenMenu() {
    input_.tap("Escape");
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
  }

  QMenuBar& bar_;
  suitetest::XInput& input_;
  std::set<ItemName> offered_;
};

}  // namespace uiqttest
