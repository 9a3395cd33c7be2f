// Pop-up buttons. A flat pop-up is a QComboBox whose rows follow the
// model's items one to one (hidden items are hidden rows, disabled items
// unselectable rows); a grouped pop-up (items with submenus) is a push
// button showing the chosen title that opens QMenus built from the model's
// menus. Choosing a row or an action chooses the model's item through the
// pop-up's menu tracking (PopUpButton::choose), as the headless tests do.
#include <QComboBox>
#include <QIcon>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <memory>
#include <utility>
#include <vector>

#include "binding.h"
#include "image_conversion.h"
#include "platform/ui/image.h"
#include "platform/ui/popup_button.h"
#include "platform/ui_qt/qt_text_measurer.h"
#include "platform/ui_qt/user_events.h"

namespace platform::uiqt {
namespace {

// The property of a grouped pop-up's button that holds its menu.
constexpr char kMenuProperty[] = "popUpMenu";

bool isGrouped(const ui::PopUpButton& popup) {
  for (const auto& item : popup.menu()->items())
    if (item->hasSubmenu()) return true;
  return false;
}

QString titleOf(const ui::MenuItem& item) {
  const auto& attributed = item.attributedTitle();
  return QString::fromStdString(attributed.text.empty() ? item.title() : attributed.text);
}

bool isBold(const ui::MenuItem& item) {
  return item.attributedTitle().bold && !item.attributedTitle().text.empty();
}

class FlatPopUpBinding : public Binding {
 public:
  FlatPopUpBinding(ui::PopUpButton& model, QComboBox* combo)
      : Binding(model, combo), model_(model), combo_(combo), rows_(new QStandardItemModel(combo)) {
    combo->setModel(rows_);
    QObject::connect(combo, &QComboBox::activated, combo, [this](int row) {
      const auto& items = model_.menu()->items();
      if (row < 0 || row >= static_cast<int>(items.size())) return;
      const std::shared_ptr<ui::MenuItem> item = items[static_cast<std::size_t>(row)];
      act(kLeftMouseUpEvent, [&] { model_.choose(*item); });
    });
  }

  bool stillFits() const override { return !isGrouped(model_); }

  void sync() override {
    const auto& items = model_.menu()->items();
    if (rows_->rowCount() != static_cast<int>(items.size())) {
      rows_->clear();
      for (std::size_t i = 0; i < items.size(); ++i) rows_->appendRow(new QStandardItem);
    }
    auto* list = qobject_cast<QListView*>(combo_->view());
    for (std::size_t i = 0; i < items.size(); ++i) {
      const ui::MenuItem& item = *items[i];
      QStandardItem* row = rows_->item(static_cast<int>(i));
      if (item.isSeparatorItem()) {
        row->setText({});
        row->setFlags(Qt::NoItemFlags);
        row->setAccessibleDescription("separator");
      } else {
        row->setText(titleOf(item));
        row->setIcon(item.image() != nullptr ? QIcon(QPixmap::fromImage(qtImage(*item.image())))
                                             : QIcon());
        QFont font = qtFont(model_.font());
        font.setBold(isBold(item));
        row->setFont(font);
        row->setFlags(item.isEnabled() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                       : Qt::NoItemFlags);
      }
      if (list != nullptr) list->setRowHidden(static_cast<int>(i), item.isHidden());
    }
    combo_->setFont(qtFont(model_.font()));
    combo_->setCurrentIndex(static_cast<int>(model_.indexOfSelectedItem()));
  }

 private:
  ui::PopUpButton& model_;
  QComboBox* combo_;
  QStandardItemModel* rows_;
};

class GroupedPopUpBinding : public Binding {
 public:
  GroupedPopUpBinding(ui::PopUpButton& model, QPushButton* button)
      : Binding(model, button), model_(model), button_(button), menu_(std::make_unique<QMenu>()) {
    // The menus have no parent widget: a disabled pop-up must not disable
    // its menus' actions, which show the model's own enabling. The menu
    // opens without a nested event loop (popup, not exec), so the platform's
    // loop and timers keep running while it is open.
    button->setProperty(kMenuProperty, QVariant::fromValue<QObject*>(menu_.get()));
    QObject::connect(button, &QPushButton::pressed, button, [this] {
      if (!menu_->isVisible()) menu_->popup(button_->mapToGlobal(QPoint(0, button_->height())));
    });
  }
  ~GroupedPopUpBinding() override { clearSubmenus(); }

  bool stillFits() const override { return isGrouped(model_); }

  void sync() override {
    button_->setText(QString::fromStdString(model_.title()));
    button_->setFont(qtFont(model_.font()));
    // The menus are made again only when their shape changed (items added,
    // removed, given or losing a submenu), and not while the person has them
    // open; otherwise the actions take the items' state in place.
    std::string shape;
    describe(*model_.menu(), shape);
    if (shape != shape_ && !menu_->isVisible()) {
      shape_ = std::move(shape);
      menu_->clear();
      clearSubmenus();
      actions_.clear();
      fill(*menu_, *model_.menu());
    }
    for (const auto& [action, weak] : actions_)
      if (const auto item = weak.lock()) show(*action, *item);
  }

 private:
  void clearSubmenus() {
    for (QMenu* submenu : submenus_) delete submenu;
    submenus_.clear();
  }

  // The menus' shape: item counts, separators and submenus.
  static void describe(const ui::Menu& menu, std::string& out) {
    for (const auto& item : menu.items()) {
      out += item->isSeparatorItem() ? '-' : '.';
      if (item->hasSubmenu()) {
        out += '{';
        describe(*item->submenu(), out);
        out += '}';
      }
    }
  }

  static void show(QAction& action, const ui::MenuItem& item) {
    action.setText(titleOf(item));
    action.setData(QString::fromStdString(item.title()));
    if (action.menu() == nullptr) {
      action.setCheckable(item.state() == 1);
      action.setChecked(item.state() == 1);
    }
    action.setEnabled(item.isEnabled());
    action.setVisible(!item.isHidden());
    if (action.font().bold() != isBold(item)) {
      QFont font = action.font();
      font.setBold(isBold(item));
      action.setFont(font);
    }
  }

  void fill(QMenu& menu, const ui::Menu& items) {
    for (const auto& item : items.items()) {
      if (item->isSeparatorItem()) {
        menu.addSeparator();
        continue;
      }
      QAction* action = nullptr;
      if (item->hasSubmenu()) {
        auto* submenu = new QMenu(titleOf(*item));
        menu.addMenu(submenu);
        submenus_.push_back(submenu);
        fill(*submenu, *item->submenu());
        action = submenu->menuAction();
      } else {
        action = menu.addAction(titleOf(*item));
        const std::weak_ptr<ui::MenuItem> weak = item;
        QObject::connect(action, &QAction::triggered, button_, [this, weak] {
          if (const auto chosen = weak.lock())
            act(kLeftMouseUpEvent, [&] { model_.choose(*chosen); });
        });
      }
      action->setObjectName(QString::fromStdString(item->identifier()));
      actions_.emplace_back(action, item);
    }
  }

  ui::PopUpButton& model_;
  QPushButton* button_;
  std::unique_ptr<QMenu> menu_;
  std::vector<QMenu*> submenus_;  // owned: made without a parent
  std::vector<std::pair<QAction*, std::weak_ptr<ui::MenuItem>>> actions_;
  std::string shape_;
};

}  // namespace

std::unique_ptr<Binding> makePopUpBinding(ui::View& view, QWidget* parent) {
  auto* popup = dynamic_cast<ui::PopUpButton*>(&view);
  if (popup == nullptr) return nullptr;
  if (isGrouped(*popup))
    return std::make_unique<GroupedPopUpBinding>(*popup, new QPushButton(parent));
  return std::make_unique<FlatPopUpBinding>(*popup, new QComboBox(parent));
}

}  // namespace platform::uiqt
