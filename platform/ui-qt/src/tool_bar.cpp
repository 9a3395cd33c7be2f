// Model toolbars as QToolBar.
#include "platform/ui_qt/tool_bar.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <QTimer>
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

// One length of an item's view held within the item's limits (0: none).
double withinLimits(double length, double min, double max) {
  if (max > 0) length = std::min(length, max);
  return std::max(length, min);
}

// Keeps a QToolBar in step with its model toolbar while both live.
class ToolBarFollower : public QObject, private ui::ViewObserver {
 public:
  ToolBarFollower(QToolBar& bar, std::shared_ptr<ui::Toolbar> toolbar, std::function<void()> shownChanged)
      : QObject(&bar), bar_(bar), toolbar_(std::move(toolbar)), shownChanged_(std::move(shownChanged)) {
    ui::ViewObserver::add(this);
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
    bar_.setToolButtonStyle(buttonStyle(toolbar_->displayMode()));
    bar_.setVisible(toolbar_->isVisible());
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

  // The item's view, rendered at its own size held within the item's
  // minimum and maximum: the toolbar sizes the view (the model's frame
  // follows), as a superview would.
  QAction* addView(ui::ToolbarItem& item) {
    ui::View& view = *item.view();
    const ui::Size size{withinLimits(view.frame().width(), item.minSize().width, item.maxSize().width),
                        withinLimits(view.frame().height(), item.minSize().height, item.maxSize().height)};
    view.setFrame(ui::Rect{ui::Point{}, size});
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

  void changed(const ui::Object& object, std::string_view property) override {
    if (&object == toolbar_.get()) {
      // Labels only: view items give way to their menu forms.
      if (property == "items" || property == "displayMode") scheduleRebuild();
      if (property == "visible") {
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
