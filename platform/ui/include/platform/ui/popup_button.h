// Pop-up buttons: a control showing one item of its menu.
//
// The title a closed pop-up shows is the selected item's title as it was
// when the item was selected or when synchronizeTitleAndSelectedItem last
// ran; changing an item's title later does not change what the pop-up
// shows until then.
//
// The user's choice follows the platform's order: opening the menu (popUp)
// posts "NSPopUpButtonWillPopUpNotification" (the menus update their
// automatic enabling and the panels their titles), then either the chosen
// item (choose), when enabled and shown, becomes the selection
// if it is one of the pop-up's own items and the action is sent
// ("NSMenuWillSendActionNotification", then "NSMenuDidChangeItemNotification"
// of the menu), and menu tracking ends with "NSMenuDidEndTrackingNotification"
// from the submenu the item is in (when it is in one) and then from the
// pop-up's menu; or the menu is dismissed (dismissMenu), which ends tracking
// from the pop-up's menu. Each opening ends tracking once. Notifications go to the default centre with the pop-up or
// the menu as sender.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/menu.h"

namespace platform::ui {

class PopUpButton : public Control {
 public:
  explicit PopUpButton(Rect frame = {}, bool pullsDown = false);
  std::string className() const override { return "PopUpButton"; }

  const std::shared_ptr<Menu>& menu() const { return menu_; }
  bool pullsDown() const { return pullsDown_; }
  bool autoenablesItems() const { return menu_->autoenablesItems(); }
  void setAutoenablesItems(bool autoenables) { menu_->setAutoenablesItems(autoenables); }

  // --- items ----------------------------------------------------------------
  void addItemWithTitle(std::string title);
  void addItemsWithTitles(const std::vector<std::string>& titles);
  void insertItemWithTitle(std::string title, long index);
  void removeAllItems();
  long numberOfItems() const { return menu_->numberOfItems(); }
  MenuItem* itemAtIndex(long index) const { return menu_->itemAtIndex(index); }
  MenuItem* lastItem() const;
  std::vector<std::string> itemTitles() const;
  long indexOfItemWithRepresentedObject(const Value& object) const {
    return menu_->indexOfItemWithRepresentedObject(object);
  }

  // --- selection -----------------------------------------------------------
  MenuItem* selectedItem() const;
  long indexOfSelectedItem() const;  // -1 when none
  void selectItemAtIndex(long index);  // -1 (or out of range) selects nothing
  void selectItem(const MenuItem* item);
  bool selectItemWithTag(long tag);
  // The title the closed pop-up shows.
  const std::string& title() const { return shownTitle_; }
  std::string titleOfSelectedItem() const;
  void synchronizeTitleAndSelectedItem();

  // --- the user's acts -------------------------------------------------------
  // Opens the menu: posts the will-pop-up notification and updates the
  // menus' automatic enabling; menu tracking begins. Nothing happens when
  // the menu is open already; false when the pop-up is disabled or hidden.
  bool popUp();
  // Chooses item (one of the pop-up's items or of a submenu) in the open
  // menu, opening it first when it is not, and ends tracking. False, with
  // tracking still ended, when the item is disabled, hidden, a submenu
  // holder, or not in the pop-up's menus; false with nothing done when the
  // pop-up is disabled or hidden.
  bool choose(MenuItem& item);
  // The user closes the open menu without choosing: tracking ends. False
  // when the menu was not open.
  bool dismissMenu();
  // The menu is open (between popUp and a choice or a dismissal).
  bool isTracking() const { return tracking_; }

  void setEnabled(bool enabled) override;
  void sizeToFit() override;
  Size intrinsicContentSize() const override;

 private:
  bool holds(const Menu& menu, const MenuItem& item, std::vector<Menu*>& path) const;
  void endTracking(const std::vector<Menu*>& submenus);

  std::shared_ptr<Menu> menu_;
  bool pullsDown_ = false;
  std::weak_ptr<MenuItem> selected_;
  std::string shownTitle_;
  bool tracking_ = false;
};

}  // namespace platform::ui
