// Model toolbars as QToolBar.
#include "platform/ui_qt/tool_bar.h"

#include <QAction>
#include <QPixmap>

#include "image_conversion.h"
#include "platform/ui/view_observer.h"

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
    rebuild();
  }
  ~ToolBarFollower() override { ui::ViewObserver::remove(this); }

 private:
  void rebuild() {
    bar_.clear();
    actions_.clear();
    for (const auto& item : toolbar_->items()) {
      const std::string& identifier = item->itemIdentifier();
      if (identifier == ui::kToolbarSpaceItemIdentifier || identifier == ui::kToolbarFlexibleSpaceItemIdentifier) {
        bar_.addSeparator();
        continue;
      }
      QAction* action = bar_.addAction(QString::fromStdString(item->label()));
      action->setObjectName(QString::fromStdString(identifier));
      action->setToolTip(QString::fromStdString(item->toolTip()));
      if (item->image() != nullptr) action->setIcon(QPixmap::fromImage(qtImage(*item->image())));
      action->setEnabled(item->isEnabled());
      QObject::connect(action, &QAction::triggered, action, [weak = std::weak_ptr<ui::ToolbarItem>(item)] {
        if (auto clicked = weak.lock()) clicked->performAction();
      });
      actions_.push_back({action, item.get()});
    }
    bar_.setToolButtonStyle(buttonStyle(toolbar_->displayMode()));
    bar_.setVisible(toolbar_->isVisible());
  }

  void changed(const ui::Object& object, std::string_view property) override {
    if (&object == toolbar_.get()) {
      if (property == "items") rebuild();
      if (property == "displayMode") bar_.setToolButtonStyle(buttonStyle(toolbar_->displayMode()));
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
