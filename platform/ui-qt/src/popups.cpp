// Pop-up buttons, all shown as combo boxes. A flat pop-up's rows follow the
// model's items one to one (hidden items are hidden rows, disabled items
// unselectable rows); a grouped pop-up (items with submenus) shows the
// chosen title and opens QMenus built from the model's menus instead of a
// list. The menu's life is the model's: opening it is PopUpButton::popUp
// (the panels may retitle items then, which the menu shows), choosing a row
// or an action is PopUpButton::choose, closing it without a choice is
// PopUpButton::dismissMenu, as the headless tests do.
#include <algorithm>
#include <cmath>
#include <QComboBox>
#include <QFontMetrics>
#include <QIcon>
#include <QListView>
#include <QMenu>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTimer>
#include <functional>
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

// The property of a grouped pop-up's combo box that holds its menu.
constexpr char kMenuProperty[] = "popUpMenu";
// Room in a list row beside its text: the row's margins and the check
// mark's column a style may draw.
constexpr int kListRowPadding = 24;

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

bool holdsItem(const ui::Menu& menu, const ui::Object& object) {
  if (&menu == &object) return true;
  for (const auto& item : menu.items()) {
    if (item.get() == &object) return true;
    if (item->submenu() != nullptr && holdsItem(*item->submenu(), object)) return true;
  }
  return false;
}

// A combo box whose list opening and closing the binding handles: onOpen
// runs instead of showing the list (it shows the list or a menu itself),
// onClosed after the list closed.
class PopUpComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> onOpen;
  std::function<void()> onClosed;
  void showListNow() { QComboBox::showPopup(); }

  void showPopup() override {
    if (onOpen) onOpen();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    if (onClosed) onClosed();
  }
};

// The common part of both kinds: the pop-up's menu tracking follows the
// widget's. The menu closes before a choice is reported, so a close ends
// tracking as a dismissal only when no choice followed in the same turn of
// the event loop.
class PopUpBinding : public Binding {
 public:
  PopUpBinding(ui::PopUpButton& model, PopUpComboBox* combo)
      : Binding(model, combo), model_(model), combo_(combo) {
    combo->onOpen = [this] {
      bool opened = false;
      act(kLeftMouseDownEvent, [&] { opened = model_.popUp(); });
      if (!opened) return;
      // What the opening changed (titles, enabling) shows in the list.
      const QSignalBlocker blocker(combo_);
      sync();
      open();
    };
  }

  bool shows(const ui::Object& object) const override {
    return holdsItem(*model_.menu(), object);
  }

 protected:
  virtual void open() = 0;
  void closed() {
    QTimer::singleShot(0, combo_, [this] {
      if (model_.isTracking()) act(kLeftMouseUpEvent, [this] { model_.dismissMenu(); });
    });
  }
  void choose(ui::MenuItem& item) {
    act(kLeftMouseUpEvent, [&] { model_.choose(item); });
  }

  ui::PopUpButton& model_;
  PopUpComboBox* combo_;
};

class FlatPopUpBinding : public PopUpBinding {
 public:
  // The rows are the combo box's own item model: setting another one costs
  // the combo box a round of string-based signal connections, each pop-up
  // made.
  FlatPopUpBinding(ui::PopUpButton& model, PopUpComboBox* combo)
      : PopUpBinding(model, combo), rows_(qobject_cast<QStandardItemModel*>(combo->model())) {
    if (rows_ == nullptr) {
      rows_ = new QStandardItemModel(combo);
      combo->setModel(rows_);
    }
    combo->onClosed = [this] { closed(); };
    QObject::connect(combo, &QComboBox::activated, combo, [this](int row) {
      const auto& items = model_.menu()->items();
      if (row < 0 || row >= static_cast<int>(items.size())) return;
      const std::shared_ptr<ui::MenuItem> item = items[static_cast<std::size_t>(row)];
      choose(*item);
    });
  }

  bool stillFits() const override { return !isGrouped(model_); }

  void sync() override {
    const auto& items = model_.menu()->items();
    if (rows_->rowCount() != static_cast<int>(items.size())) {
      rows_->clear();
      for (std::size_t i = 0; i < items.size(); ++i) rows_->appendRow(new QStandardItem);
    }
    // The combo box makes its list view (a whole popup window) on first
    // ask: it is asked only when a row is to be hidden or was hidden before.
    const bool anyHidden = std::any_of(items.begin(), items.end(),
                                       [](const auto& item) { return item->isHidden(); });
    QListView* list = nullptr;
    if (anyHidden || rowsHidden_) list = qobject_cast<QListView*>(combo_->view());
    rowsHidden_ = anyHidden;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const ui::MenuItem& item = *items[i];
      QStandardItem* row = rows_->item(static_cast<int>(i));
      if (item.isSeparatorItem()) {
        row->setText({});
        row->setFlags(Qt::NoItemFlags);
        row->setAccessibleDescription("separator");
      } else {
        row->setText(titleOf(item));
        // A row without a picture gets no icon at all: an empty one set
        // anew would count as a change of every row, each pass.
        if (item.image() != nullptr)
          row->setIcon(QIcon(QPixmap::fromImage(qtImage(*item.image()))));
        else if (row->data(Qt::DecorationRole).isValid())
          row->setData(QVariant(), Qt::DecorationRole);
        QFont font = qtFont(model_.font());
        font.setBold(isBold(item));
        row->setFont(font);
        row->setFlags(item.isEnabled() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                       : Qt::NoItemFlags);
      }
      if (list != nullptr) list->setRowHidden(static_cast<int>(i), item.isHidden());
    }
    // Pictures show at their own size: the toolkit's icon square (16 by
    // 16) would squeeze a 110-point colour sample to a thin line.
    QSize iconSize = defaultIconSize_;
    for (const auto& item : items)
      if (item->image() != nullptr)
        iconSize = iconSize.expandedTo(QSize(static_cast<int>(std::ceil(item->image()->size().width)),
                                             static_cast<int>(std::ceil(item->image()->size().height))));
    if (combo_->iconSize() != iconSize) combo_->setIconSize(iconSize);
    setFontIfChanged(*combo_, qtFont(model_.font()));
    combo_->setCurrentIndex(static_cast<int>(model_.indexOfSelectedItem()));
    // A pull-down's list is as wide as its widest item, as a menu is: its
    // box shows only its title, and a list as narrow would cut the items
    // short. A pop-up's items are what its box shows, so they fit it.
    if (model_.pullsDown()) {
      int widest = 0;
      for (int row = 0; row < rows_->rowCount(); ++row)
        widest = std::max(widest, QFontMetrics(rows_->item(row)->font()).horizontalAdvance(rows_->item(row)->text()));
      QAbstractItemView* shown = combo_->view();
      shown->setMinimumWidth(widest + 2 * shown->frameWidth() + kListRowPadding);
    }
  }

 protected:
  void open() override { combo_->showListNow(); }

 private:
  QStandardItemModel* rows_;
  bool rowsHidden_ = false;
  const QSize defaultIconSize_ = combo_->iconSize();
};

class GroupedPopUpBinding : public PopUpBinding {
 public:
  GroupedPopUpBinding(ui::PopUpButton& model, PopUpComboBox* combo)
      : PopUpBinding(model, combo), menu_(std::make_unique<QMenu>()) {
    // The menus have no parent widget: a disabled pop-up must not disable
    // its menus' actions, which show the model's own enabling. The menu
    // opens without a nested event loop (popup, not exec), so the platform's
    // loop and timers keep running while it is open.
    combo->setProperty(kMenuProperty, QVariant::fromValue<QObject*>(menu_.get()));
    QObject::connect(menu_.get(), &QMenu::aboutToHide, combo, [this] { closed(); });
  }
  ~GroupedPopUpBinding() override { clearSubmenus(); }

  bool stillFits() const override { return isGrouped(model_); }

  void sync() override {
    // The closed pop-up shows the chosen title as its one row.
    if (combo_->count() != 1) {
      combo_->clear();
      combo_->addItem(QString());
    }
    combo_->setItemText(0, QString::fromStdString(model_.title()));
    setFontIfChanged(*combo_, qtFont(model_.font()));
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

 protected:
  void open() override {
    if (!menu_->isVisible()) menu_->popup(combo_->mapToGlobal(QPoint(0, combo_->height())));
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
        QObject::connect(action, &QAction::triggered, combo_, [this, weak] {
          if (const auto chosen = weak.lock()) choose(*chosen);
        });
      }
      action->setObjectName(QString::fromStdString(item->identifier()));
      actions_.emplace_back(action, item);
    }
  }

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
    return std::make_unique<GroupedPopUpBinding>(*popup, new PopUpComboBox(parent));
  return std::make_unique<FlatPopUpBinding>(*popup, new PopUpComboBox(parent));
}

}  // namespace platform::uiqt
