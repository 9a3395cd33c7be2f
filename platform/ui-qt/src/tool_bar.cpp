// Model toolbars as QToolBar.
#include "platform/ui_qt/tool_bar.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "image_conversion.h"
#include "platform/ui/view_observer.h"
#include "platform/ui_qt/menu_bar.h"
#include "platform/ui_qt/view_renderer.h"

namespace platform::uiqt {

namespace {

Qt::ToolButtonStyle buttonStyle(ui::ToolbarDisplayMode mode) {
  switch (mode) {
    case ui::ToolbarDisplayMode::IconOnly: return Qt::ToolButtonIconOnly;
    case ui::ToolbarDisplayMode::LabelOnly: return Qt::ToolButtonTextOnly;
    case ui::ToolbarDisplayMode::Default:
    case ui::ToolbarDisplayMode::IconAndLabel: break;
  }
  return Qt::ToolButtonTextUnderIcon;
}

// Keeps a QToolBar in step with its model toolbar while both live.
class ToolBarFollower : public QObject, private ui::ViewObserver {
 public:
  ToolBarFollower(QToolBar& bar, std::shared_ptr<ui::Toolbar> toolbar, std::function<void()> shownChanged)
      : QObject(&bar), bar_(bar), toolbar_(std::move(toolbar)), shownChanged_(std::move(shownChanged)) {
    ui::ViewObserver::add(this);
    bar_.installEventFilter(this);
    rebuild();
  }
  ~ToolBarFollower() override { ui::ViewObserver::remove(this); }

 private:
  void rebuild() {
    // The views' renderers first: their widgets go with the bar's actions.
    renderers_.clear();
    qDeleteAll(menus_);
    menus_.clear();
    bar_.clear();
    actions_.clear();
    const bool labelsOnly = toolbar_->displayMode() == ui::ToolbarDisplayMode::LabelOnly;
    for (const auto& item : toolbar_->items()) {
      const std::string& identifier = item->itemIdentifier();
      if (identifier == ui::kToolbarSpaceItemIdentifier || identifier == ui::kToolbarFlexibleSpaceItemIdentifier) {
        bar_.addSeparator();
        continue;
      }
      QAction* action = nullptr;
      if (item->view() != nullptr && !labelsOnly)
        action = addView(*item);
      else if (item->view() != nullptr && item->menuFormRepresentation() != nullptr)
        action = addMenuForm(*item);
      else
        action = addButton(item);
      action->setObjectName(QString::fromStdString(identifier));
      action->setToolTip(QString::fromStdString(item->toolTip()));
      action->setEnabled(item->isEnabled());
      actions_.push_back({action, item.get()});
    }
    addOverflowButton();
    bar_.setToolButtonStyle(buttonStyle(toolbar_->displayMode()));
    bar_.setVisible(toolbar_->isVisible());
    fitItems();
  }

  // --- the items that do not fit: an overflow menu at the end -------------
  // Qt's own extension would show an item's view there; the overflow menu
  // shows what the model gives a menu: a view item's menu form.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &bar_ && event->type() == QEvent::Resize) fitItems();
    return false;
  }

  void addOverflowButton() {
    auto* button = new QToolButton(&bar_);
    button->setObjectName("toolbarOverflow");
    button->setText(QStringLiteral("\u00BB"));
    button->setPopupMode(QToolButton::InstantPopup);
    overflowMenu_ = new QMenu(button);
    button->setMenu(overflowMenu_);
    QObject::connect(overflowMenu_, &QMenu::aboutToShow, this, [this] { fillOverflowMenu(); });
    overflowAction_ = bar_.addWidget(button);
    overflowAction_->setObjectName("toolbarOverflow");
  }

  // Shows the items, in order, up to the first that does not fit the
  // bar's width; that one and those after it go to the overflow menu.
  void fitItems() {
    if (overflowAction_ == nullptr) return;
    const int spacing = bar_.layout() != nullptr ? std::max(0, bar_.layout()->spacing()) : 0;
    const QMargins margins = bar_.layout() != nullptr ? bar_.layout()->contentsMargins() : QMargins();
    const int available = bar_.width() - margins.left() - margins.right();
    const auto widthOf = [&](QAction* action) {
      const QWidget* widget = bar_.widgetForAction(action);
      // A view's holder has a fixed size and no size hint.
      return (widget != nullptr ? widget->sizeHint().expandedTo(widget->minimumSize()).width() : 0) + spacing;
    };
    std::vector<QAction*> items;
    int needed = 0;
    for (QAction* action : bar_.actions())
      if (action != overflowAction_) {
        items.push_back(action);
        needed += widthOf(action);
      }
    const bool overflows = needed > available;
    int room = overflows ? available - widthOf(overflowAction_) : available;
    bool fits = true;
    for (QAction* action : items) {
      room -= widthOf(action);
      fits = fits && room >= 0;
      action->setVisible(fits);
    }
    overflowAction_->setVisible(overflows);
  }

  void fillOverflowMenu() {
    qDeleteAll(overflowMenu_->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    overflowMenu_->clear();
    for (const auto& pair : actions_) {
      QAction* action = pair.first;
      const ui::ToolbarItem* shown = pair.second;
      if (action->isVisible()) continue;
      const auto found = std::find_if(toolbar_->items().begin(), toolbar_->items().end(),
                                      [&](const auto& item) { return item.get() == shown; });
      if (found == toolbar_->items().end()) continue;
      const std::shared_ptr<ui::ToolbarItem>& item = *found;
      const QString label = QString::fromStdString(item->label());
      const std::shared_ptr<ui::MenuItem>& form = item->menuFormRepresentation();
      if (item->view() != nullptr && form != nullptr && form->submenu() != nullptr) {
        fillMenu(*overflowMenu_->addMenu(label), form->submenu(), true);
        continue;
      }
      QAction* entry = overflowMenu_->addAction(label);
      entry->setObjectName(action->objectName());
      if (item->view() != nullptr && form != nullptr) {
        QObject::connect(entry, &QAction::triggered, entry, [weak = std::weak_ptr<ui::MenuItem>(form)] {
          if (auto chosen = weak.lock()) chosen->performAction();
        });
        continue;
      }
      // A view item without a menu form has nothing to do in a menu.
      entry->setEnabled(item->view() == nullptr && item->isEnabled());
      QObject::connect(entry, &QAction::triggered, entry, [weak = std::weak_ptr<ui::ToolbarItem>(item)] {
        if (auto clicked = weak.lock()) clicked->performAction();
      });
    }
  }

  // At the next turn of Qt's loop: the model is telling its observers now,
  // the renderers of the items' views among them, which a rebuild replaces.
  void scheduleRebuild() {
    if (rebuildPending_) return;
    rebuildPending_ = true;
    QTimer::singleShot(0, this, [this] {
      rebuildPending_ = false;
      rebuild();
    });
  }

  // A button whose click is the item's act.
  QAction* addButton(const std::shared_ptr<ui::ToolbarItem>& item) {
    QAction* action = bar_.addAction(QString::fromStdString(item->label()));
    if (item->image() != nullptr) action->setIcon(QPixmap::fromImage(qtImage(*item->image())));
    QObject::connect(action, &QAction::triggered, action, [weak = std::weak_ptr<ui::ToolbarItem>(item)] {
      if (auto clicked = weak.lock()) clicked->performAction();
    });
    return action;
  }

  // The item's view, rendered at its frame's size (which the model holds
  // within the item's minimum and maximum).
  QAction* addView(ui::ToolbarItem& item) {
    ui::View& view = *item.view();
    auto* holder = new QWidget(&bar_);
    holder->setFixedSize(ViewRenderer::qtGeometry(view).size());
    renderers_.push_back(std::make_unique<ViewRenderer>(item.view(), holder));
    return bar_.addWidget(holder);
  }

  // Only labels show: a view item shows its menu form, a button with the
  // label that opens the form's submenu or, without one, performs the form.
  QAction* addMenuForm(ui::ToolbarItem& item) {
    const std::shared_ptr<ui::MenuItem>& form = item.menuFormRepresentation();
    QAction* action = bar_.addAction(QString::fromStdString(item.label()));
    if (form->submenu() != nullptr) {
      auto* menu = new QMenu(&bar_);
      menus_.push_back(menu);
      fillMenu(*menu, form->submenu(), true);
      action->setMenu(menu);
    } else {
      QObject::connect(action, &QAction::triggered, action, [weak = std::weak_ptr<ui::MenuItem>(form)] {
        if (auto chosen = weak.lock()) chosen->performAction();
      });
    }
    return action;
  }

  void changed(const ui::Object& object, ui::Change change) override {
    if (&object == toolbar_.get()) {
      // Labels only: view items give way to their menu forms.
      if (change == ui::Change::Items || change == ui::Change::DisplayMode) scheduleRebuild();
      if (change == ui::Change::Visible) {
        bar_.setVisible(toolbar_->isVisible());
        if (shownChanged_) shownChanged_();
      }
      return;
    }
    for (auto& [action, item] : actions_)
      if (item == &object) {
        action->setEnabled(item->isEnabled());
        action->setText(QString::fromStdString(item->label()));
      }
  }

  QToolBar& bar_;
  std::shared_ptr<ui::Toolbar> toolbar_;
  std::function<void()> shownChanged_;
  std::vector<std::pair<QAction*, const ui::ToolbarItem*>> actions_;
  std::vector<std::unique_ptr<ViewRenderer>> renderers_;  // of the items' views
  std::vector<QMenu*> menus_;  // of the menu forms (children of the bar)
  bool rebuildPending_ = false;
  QAction* overflowAction_ = nullptr;  // the overflow button's, of the bar
  QMenu* overflowMenu_ = nullptr;      // a child of the overflow button
};

}  // namespace

QToolBar* makeToolBar(std::shared_ptr<ui::Toolbar> toolbar, QWidget* parent,
                      std::function<void()> shownChanged) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(QString::fromStdString(toolbar->toolbarIdentifier()));
  bar->setMovable(false);
  new ToolBarFollower(*bar, std::move(toolbar), std::move(shownChanged));
  return bar;
}

}  // namespace platform::uiqt
