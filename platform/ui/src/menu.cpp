// Menus, menu items and pop-up buttons.
#include <algorithm>

#include "platform/core/notification_center.h"
#include "platform/ui/application.h"
#include "platform/ui/control_metrics.h"
#include "platform/ui/notifications.h"
#include "platform/ui/popup_button.h"

namespace platform::ui {

// --- MenuItem ---------------------------------------------------------------------

std::shared_ptr<MenuItem> MenuItem::separatorItem() {
  auto item = std::make_shared<MenuItem>();
  item->separator_ = true;
  // Menu::update skips separators, so validation does not turn this back on.
  item->enabled_ = false;
  return item;
}

void MenuItem::setTitle(std::string title) {
  title_ = std::move(title);
  ViewObserver::notify(*this, Change::Title);
}

// The old submenu is unlinked before the new one is linked, so passing the same submenu again
// leaves it linked. For an item not yet in a menu, menu_ is null and insertItem fills in the link
// later.
void MenuItem::setSubmenu(std::shared_ptr<Menu> submenu) {
  if (submenu_ != nullptr) submenu_->supermenu_ = nullptr;
  submenu_ = std::move(submenu);
  if (submenu_ != nullptr) submenu_->supermenu_ = menu_;
  ViewObserver::notify(*this, Change::Submenu);
}

void MenuItem::setAction(std::string selector, Responder::Action call) {
  action_ = std::move(selector);
  call_ = std::move(call);
}

// A callable wins over the selector and counts as handled whatever it does. With neither set the
// answer is false, which PopUpButton::choose takes as the cue to send its own action.
bool MenuItem::sendAction() {
  if (call_) {
    call_(this);
    return true;
  }
  return !action_.empty() && Application::shared().sendAction(action_, target_, this);
}

// --- Menu -------------------------------------------------------------------------------

Menu::~Menu() {
  // Items and submenus are shared and may outlive this menu, so their pointers back to it are
  // cleared here.
  for (auto& item : items_) {
    item->menu_ = nullptr;
    if (item->submenu_ != nullptr) item->submenu_->supermenu_ = nullptr;
  }
}

MenuItem* Menu::itemAtIndex(long index) const {
  if (index < 0 || index >= numberOfItems()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

long Menu::indexOfItem(const MenuItem* item) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return static_cast<long>(i);
  return -1;
}

// Items without a represented object are passed over, so a search for a null value gives -1 rather
// than the first such item.
long Menu::indexOfItemWithRepresentedObject(const Value& object) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (!items_[i]->representedObject().isNull() && items_[i]->representedObject() == object)
      return static_cast<long>(i);
  return -1;
}

long Menu::indexOfItemWithTitle(std::string_view title) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->title() == title) return static_cast<long>(i);
  return -1;
}

void Menu::addItem(std::shared_ptr<MenuItem> item) { insertItem(std::move(item), numberOfItems()); }

void Menu::insertItem(std::shared_ptr<MenuItem> item, long index) {
  if (item == nullptr) return;
  // With three items, an index of 9 becomes 3 (append) and -1 becomes 0.
  index = std::clamp(index, 0L, numberOfItems());
  // The links are set while item still points to something: the insertion below moves it away.
  item->menu_ = this;
  if (item->submenu_ != nullptr) item->submenu_->supermenu_ = this;
  items_.insert(items_.begin() + index, std::move(item));
  ViewObserver::notify(*this, Change::Items);
}

std::shared_ptr<MenuItem> Menu::addItemWithTitle(std::string title) {
  auto item = std::make_shared<MenuItem>(std::move(title));
  addItem(item);
  return item;
}

void Menu::removeAllItems() {
  for (auto& item : items_) {
    item->menu_ = nullptr;
    if (item->submenu_ != nullptr) item->submenu_->supermenu_ = nullptr;
  }
  items_.clear();
  ViewObserver::notify(*this, Change::Items);
}

void Menu::update() {
  if (!autoenables_) return;
  for (auto& item : items_)
    if (!item->isSeparatorItem()) item->setEnabled(item->validate());
}

// --- PopUpButton -------------------------------------------------------------------------

PopUpButton::PopUpButton(Rect frame, bool pullsDown)
    : Control(frame), menu_(std::make_shared<Menu>()), pullsDown_(pullsDown) {}

void PopUpButton::addItemWithTitle(std::string title) {
  insertItemWithTitle(std::move(title), numberOfItems());
}

void PopUpButton::addItemsWithTitles(const std::vector<std::string>& titles) {
  for (const auto& title : titles) addItemWithTitle(title);
}

void PopUpButton::insertItemWithTitle(std::string title, long index) {
  // As the platform does, a title already present is removed first.
  if (const long existing = menu_->indexOfItemWithTitle(title); existing >= 0) {
    // The copy keeps the remaining items alive through removeAllItems, so they return as the same
    // objects and a selection among them survives.
    auto items = menu_->items();
    items.erase(items.begin() + existing);
    menu_->removeAllItems();
    for (auto& item : items) menu_->addItem(item);
    // The removal shifted later places down by one. With A, B, C, inserting A at 3 leaves B, C and
    // an index of 2, giving B, C, A.
    if (existing < index) --index;
  }
  menu_->insertItem(std::make_shared<MenuItem>(std::move(title)), index);
  // Selects the first item when nothing is selected, as after the first insertion, or when the
  // item removed above was the selected one and nobody else held it.
  if (selected_.expired() && !pullsDown_) selectItemAtIndex(0);
}

void PopUpButton::removeAllItems() {
  menu_->removeAllItems();
  // The weak pointer is reset by hand because a caller may still hold the item, which would keep
  // it from expiring.
  selected_.reset();
  shownTitle_.clear();
  ViewObserver::notify(*this, Change::SelectedItem);
}

MenuItem* PopUpButton::lastItem() const { return menu_->itemAtIndex(numberOfItems() - 1); }

std::vector<std::string> PopUpButton::itemTitles() const {
  std::vector<std::string> titles;
  for (const auto& item : menu_->items()) titles.push_back(item->title());
  return titles;
}

// An item can be alive through another owner yet gone from the menu, so being in the menu is
// checked as well as being alive.
MenuItem* PopUpButton::selectedItem() const {
  auto item = selected_.lock();
  return item != nullptr && menu_->indexOfItem(item.get()) >= 0 ? item.get() : nullptr;
}

long PopUpButton::indexOfSelectedItem() const { return menu_->indexOfItem(selectedItem()); }

// An index out of range clears the selection, and selectItem relies on this: an item not in the
// menu arrives as -1. Choosing the selected item again after its title changed is not skipped, so
// the shown title catches up.
void PopUpButton::selectItemAtIndex(long index) {
  if (index < 0 || index >= numberOfItems()) {
    selected_.reset();
    shownTitle_.clear();
    ViewObserver::notify(*this, Change::SelectedItem);
    return;
  }
  const auto& item = menu_->items()[static_cast<std::size_t>(index)];
  // Choosing the item already chosen (and shown) is no change.
  if (selected_.lock() == item && shownTitle_ == item->title()) return;
  selected_ = item;
  shownTitle_ = item->title();
  // A pop-up marks its selected item with a check mark.
  for (const auto& other : menu_->items()) other->setState(other == item ? 1 : 0);
  ViewObserver::notify(*this, Change::SelectedItem);
}

void PopUpButton::selectItem(const MenuItem* item) { selectItemAtIndex(menu_->indexOfItem(item)); }

bool PopUpButton::selectItemWithTag(long tag) {
  for (long i = 0; i < numberOfItems(); ++i) {
    if (itemAtIndex(i)->tag() == tag) {
      selectItemAtIndex(i);
      return true;
    }
  }
  return false;
}

std::string PopUpButton::titleOfSelectedItem() const {
  const MenuItem* item = selectedItem();
  return item != nullptr ? item->title() : std::string();
}

// shownTitle_ is a copy made at selection time. Renaming the selected item does not alter it until
// this is called or the item is selected again.
void PopUpButton::synchronizeTitleAndSelectedItem() {
  const MenuItem* item = selectedItem();
  shownTitle_ = item != nullptr ? item->title() : std::string();
  ViewObserver::notify(*this, Change::Title);
}

bool PopUpButton::popUp() {
  assertMainThread();
  if (!isEnabled() || isHiddenOrHasHiddenAncestor()) return false;
  if (tracking_) return true;
  // Set before the notification, so an observer that calls popUp again gets true at once instead
  // of a second round. Observers run before update, so items they add are validated too.
  tracking_ = true;
  NotificationCenter::defaultCenter().post(kPopUpButtonWillPopUpNotification, this);
  menu_->update();
  for (const auto& item : menu_->items())
    if (item->submenu() != nullptr) item->submenu()->update();
  return true;
}

// The path runs from the outermost submenu to the innermost and is walked backwards, so the
// deepest menu ends first and the button's own menu last. The flag is cleared beforehand, so
// observers find the button no longer tracking.
void PopUpButton::endTracking(const std::vector<Menu*>& submenus) {
  tracking_ = false;
  auto& centre = NotificationCenter::defaultCenter();
  for (auto it = submenus.rbegin(); it != submenus.rend(); ++it)
    centre.post(kMenuDidEndTrackingNotification, *it);
  centre.post(kMenuDidEndTrackingNotification, menu_.get());
}

bool PopUpButton::dismissMenu() {
  assertMainThread();
  if (!tracking_) return false;
  endTracking({});
  return true;
}

// Searches depth first. On success path lists the submenus leading to the item, outermost first,
// without the starting menu; on failure it is left as it came, since each dead end is popped
// again.
bool PopUpButton::holds(const Menu& menu, const MenuItem& item, std::vector<Menu*>& path) const {
  for (const auto& candidate : menu.items()) {
    if (candidate.get() == &item) return true;
    if (candidate->submenu() != nullptr) {
      path.push_back(candidate->submenu().get());
      if (holds(*candidate->submenu(), item, path)) return true;
      path.pop_back();
    }
  }
  return false;
}

bool PopUpButton::choose(MenuItem& item) {
  assertMainThread();
  if (!isEnabled() || isHiddenOrHasHiddenAncestor()) return false;
  std::vector<Menu*> submenus;
  if (!holds(*menu_, item, submenus)) {
    if (tracking_) endTracking({});
    return false;
  }
  // Opens the menu if it is not open yet. This validates the items, so it has to come before the
  // isEnabled test below. An item that fails that test still closes the menu, with false as the
  // answer.
  popUp();
  auto& centre = NotificationCenter::defaultCenter();
  bool chosen = false;
  if (item.isEnabled() && !item.isHidden() && !item.hasSubmenu() && !item.isSeparatorItem()) {
    // The menu directly holding the item, perhaps a submenu; the index sent to observers counts
    // within it. It is taken once, before the action, so both notifications carry the same number.
    Menu* owner = item.menu();
    Dictionary userInfo;
    userInfo.set("MenuItem", Value(owner->indexOfItem(&item)));
    centre.post(kMenuWillSendActionNotification, owner, userInfo);
    if (owner == menu_.get()) {
      // Selected before any action goes out, so a handler reading the button sees the new choice.
      // Items of submenus never become the selection.
      selectItem(&item);
      // A pop-up's own item sends the pop-up's action, unless it has its own.
      if (!item.sendAction()) sendAction();
    } else {
      item.sendAction();
    }
    centre.post(kMenuDidChangeItemNotification, owner, userInfo);
    chosen = true;
  }
  endTracking(submenus);
  return chosen;
}

void PopUpButton::setEnabled(bool enabled) { Control::setEnabled(enabled); }

Size PopUpButton::intrinsicContentSize() const {
  const ControlMetric m = ControlMetrics::standard().metric(ControlKind::PopUpButton, controlSize());
  // Measures the shown title rather than the widest item, so the fitted width can change with the
  // selection: a 60 wide title with insets 10 and 20 gives 90.
  const double text = Application::shared().textMeasurer().measure(shownTitle_, font(), 0).width;
  return Size{text + m.leadingInset + m.trailingInset, m.height};
}

void PopUpButton::sizeToFit() {
  assertMainThread();
  setFrameSize(intrinsicContentSize());
}

}  // namespace platform::ui
