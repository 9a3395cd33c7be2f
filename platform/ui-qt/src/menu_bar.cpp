// Model menus as QMenuBar and QMenu.
#include "platform/ui_qt/menu_bar.h"

#include <QAction>

#include "platform/ui/application.h"
#include "platform/ui/view_observer.h"

namespace platform::uiqt {

namespace {

// Brings a QAction to its model item's state.
void syncAction(QAction& action, const ui::MenuItem& item) {
  action.setText(QString::fromStdString(item.title()));
  action.setEnabled(item.isEnabled());
  action.setVisible(!item.isHidden());
  action.setCheckable(item.state() != 0);
  action.setChecked(item.state() == 1);
}

// Follows the model items of one QMenu while both live.
class MenuFollower : public QObject, private ui::ViewObserver {
 public:
  MenuFollower(QMenu& qmenu, std::shared_ptr<ui::Menu> menu) : QObject(&qmenu), menu_(std::move(menu)) {
    ui::ViewObserver::add(this);
  }
  ~MenuFollower() override { ui::ViewObserver::remove(this); }

  void follow(QAction* action, const ui::MenuItem* item) { actions_.push_back({action, item}); }
  // Whether the model menu still holds the items this QMenu was filled with.
  bool holdsFilledItems() const { return filled_ == menu_->items(); }

 private:
  void changed(const ui::Object& object, ui::Change) override {
    for (auto& [action, item] : actions_)
      if (item == &object) syncAction(*action, *item);
  }
  std::shared_ptr<ui::Menu> menu_;  // keeps the items alive
  std::vector<std::shared_ptr<ui::MenuItem>> filled_ = menu_->items();
  std::vector<std::pair<QAction*, const ui::MenuItem*>> actions_;
};

}  // namespace

QKeySequence keySequence(const ui::MenuItem& item) {
  if (item.keyEquivalent().empty()) return {};
  const std::uint32_t mask = item.keyEquivalentModifierMask();
  QString text;
  if (mask & ui::ModifierFlag::Command) text += "Ctrl+";
  if (mask & ui::ModifierFlag::Control) text += "Meta+";
  if (mask & ui::ModifierFlag::Option) text += "Alt+";
  if (mask & ui::ModifierFlag::Shift) text += "Shift+";
  return QKeySequence(text + QString::fromStdString(item.keyEquivalent()).toUpper());
}

namespace {

// One QAction (or submenu) per model item, followed while both live.
void fillItems(QMenu& qmenu, const std::shared_ptr<ui::Menu>& menu, bool performs) {
  auto* follower = new MenuFollower(qmenu, menu);
  follower->setObjectName("menuFollower");
  for (const auto& item : menu->items()) {
    if (item->isSeparatorItem()) {
      qmenu.addSeparator();
      continue;
    }
    if (item->submenu() != nullptr) {
      QMenu* sub = qmenu.addMenu(QString::fromStdString(item->title()));
      fillMenu(*sub, item->submenu(), performs);
      continue;
    }
    QAction* action = qmenu.addAction(QString::fromStdString(item->title()));
    action->setData(QVariant::fromValue(reinterpret_cast<quintptr>(item.get())));
    action->setShortcut(keySequence(*item));
    syncAction(*action, *item);
    follower->follow(action, item.get());
    if (performs)
      QObject::connect(action, &QAction::triggered, action,
                       [weak = std::weak_ptr<ui::MenuItem>(item)] {
                         if (auto chosen = weak.lock()) chosen->performAction();
                       });
  }
}

}  // namespace

void fillMenu(QMenu& qmenu, std::shared_ptr<ui::Menu> menu, bool performs) {
  fillItems(qmenu, menu, performs);
  // Validated each time it is about to show; items added to or removed
  // from the model since (a menu listing what is open) are filled anew.
  QObject::connect(&qmenu, &QMenu::aboutToShow, &qmenu, [&qmenu, menu, performs] {
    menu->update();
    auto* follower = qmenu.findChild<MenuFollower*>("menuFollower", Qt::FindDirectChildrenOnly);
    if (follower != nullptr && follower->holdsFilledItems()) return;
    delete follower;
    for (QMenu* sub : qmenu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) sub->deleteLater();
    qmenu.clear();
    fillItems(qmenu, menu, performs);
  });
}

QMenuBar* makeMenuBar(std::shared_ptr<ui::Menu> mainMenu, QWidget* parent) {
  auto* bar = new QMenuBar(parent);
  bar->setObjectName("mainMenu");
  for (const auto& item : mainMenu->items()) {
    if (item->submenu() == nullptr || item->isHidden()) continue;
    QMenu* qmenu = bar->addMenu(QString::fromStdString(item->title()));
    qmenu->setObjectName(QString::fromStdString(item->title()));
    fillMenu(*qmenu, item->submenu(), true);
  }
  return bar;
}

}  // namespace platform::uiqt
