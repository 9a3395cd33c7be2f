// Menus and menu items: the items of pop-up buttons and their submenus.
//
// An item carries a title (or a bold attributed title), a tag, a state, a
// represented object and optionally a submenu, target and action. Items are
// enabled one by one only while their menu's automatic enabling is off;
// with it on (the default), update() validates every item before the menu
// shows (MenuItem::validate): an item sending an action is enabled when a
// target is found for it and that target agrees.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "platform/ui/button.h"
#include "platform/ui/object.h"
#include "platform/ui/validation.h"
#include "platform/ui/view_observer.h"

namespace platform::ui {

class Menu;

class MenuItem : public Object {
 public:
  explicit MenuItem(std::string title = {}) : title_(std::move(title)) {}
  static std::shared_ptr<MenuItem> separatorItem();
  std::string className() const override { return "MenuItem"; }

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  // A bold title shown instead of the plain one (empty text: none).
  const AttributedTitle& attributedTitle() const { return attributedTitle_; }
  void setAttributedTitle(AttributedTitle title) {
    attributedTitle_ = std::move(title);
    ViewObserver::notify(*this, Change::Title);
  }
  // A picture shown before the title (an item may have a picture only).
  const std::shared_ptr<Image>& image() const { return image_; }
  void setImage(std::shared_ptr<Image> image) {
    image_ = std::move(image);
    ViewObserver::notify(*this, Change::Image);
  }
  long tag() const { return tag_; }
  void setTag(long tag) { tag_ = tag; }
  int state() const { return state_; }
  void setState(int state) {
    state_ = state;
    ViewObserver::notify(*this, Change::State);
  }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) {
    enabled_ = enabled;
    ViewObserver::notify(*this, Change::Enabled);
  }
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) {
    hidden_ = hidden;
    ViewObserver::notify(*this, Change::Hidden);
  }
  bool isSeparatorItem() const { return separator_; }
  const Value& representedObject() const { return representedObject_; }
  void setRepresentedObject(Value object) { representedObject_ = std::move(object); }
  const std::string& keyEquivalent() const { return keyEquivalent_; }
  void setKeyEquivalent(std::string key) { keyEquivalent_ = std::move(key); }

  const std::shared_ptr<Menu>& submenu() const { return submenu_; }
  void setSubmenu(std::shared_ptr<Menu> submenu);
  bool hasSubmenu() const { return submenu_ != nullptr; }
  // The menu that holds the item (not owned).
  Menu* menu() const { return menu_; }

  Responder* target() const { return target_; }
  void setTarget(Responder* target) { target_ = target; }
  const std::string& action() const { return action_; }
  void setAction(std::string selector, Responder::Action call = {});
  // Whether the action calls a function of its own (set with setAction).
  bool hasActionFunction() const { return static_cast<bool>(call_); }
  // Sends the item's action with the item as sender (to no target: along
  // the responder chain, Application::sendAction); false without one.
  bool sendAction();

 private:
  friend class Menu;
  std::string title_;
  AttributedTitle attributedTitle_;
  std::shared_ptr<Image> image_;
  long tag_ = 0;
  int state_ = 0;
  bool enabled_ = true;
  bool hidden_ = false;
  bool separator_ = false;
  Value representedObject_;
  std::string keyEquivalent_;
  std::shared_ptr<Menu> submenu_;
  Menu* menu_ = nullptr;
  Responder* target_ = nullptr;  // not owned
  std::string action_;
  Responder::Action call_;

  // --- validation, key equivalents and acts (menu_actions.cpp) ---------------
 public:
  // The modifiers the key equivalent needs (Command by default).
  std::uint32_t keyEquivalentModifierMask() const { return keyEquivalentModifiers_; }
  void setKeyEquivalentModifierMask(std::uint32_t flags) { keyEquivalentModifiers_ = flags; }
  // Whether the item may be chosen: an item sending nothing, or calling its
  // own function, is; one sending an action is when a target is found
  // (Application::targetForAction) and that target's validateMenuItem says
  // so. Separators never are.
  bool validate();
  // The act of choosing the item: validated first, then (enabled, not
  // hidden) its action sent as one user act. False when it was refused or
  // nobody performed the action.
  bool performAction();
  // What validation asks of a target.
  UserInterfaceItem asUserInterfaceItem() { return {action_, tag_, this}; }

 private:
  std::uint32_t keyEquivalentModifiers_ = 1u << 20;  // ModifierFlag::Command
};

class Menu : public Object {
 public:
  explicit Menu(std::string title = {}) : title_(std::move(title)) {}
  ~Menu() override;
  std::string className() const override { return "Menu"; }

  const std::string& title() const { return title_; }
  const std::vector<std::shared_ptr<MenuItem>>& items() const { return items_; }
  long numberOfItems() const { return static_cast<long>(items_.size()); }
  // Null outside the menu.
  MenuItem* itemAtIndex(long index) const;
  long indexOfItem(const MenuItem* item) const;  // -1 when absent
  long indexOfItemWithRepresentedObject(const Value& object) const;
  long indexOfItemWithTitle(std::string_view title) const;
  void addItem(std::shared_ptr<MenuItem> item);
  // Inserts at index (clamped to the end).
  void insertItem(std::shared_ptr<MenuItem> item, long index);
  std::shared_ptr<MenuItem> addItemWithTitle(std::string title);
  void removeAllItems();

  bool autoenablesItems() const { return autoenables_; }
  void setAutoenablesItems(bool autoenables) { autoenables_ = autoenables; }
  // With automatic enabling on, enables each item as MenuItem::validate
  // answers; otherwise nothing.
  void update();

  // The menu whose item holds this one as its submenu (not owned).
  Menu* supermenu() const { return supermenu_; }

 private:
  friend class MenuItem;
  std::string title_;
  std::vector<std::shared_ptr<MenuItem>> items_;
  bool autoenables_ = true;
  Menu* supermenu_ = nullptr;

  // --- tags and key equivalents (menu_actions.cpp) ------------------------------
 public:
  // The first item of this menu (not its submenus) with the tag, or null.
  MenuItem* itemWithTag(long tag) const;
  // The first item with the tag in this menu or, depth first, its submenus.
  MenuItem* itemWithTagInTree(long tag) const;
  // The item of this menu or its submenus whose key equivalent is
  // characters with exactly these modifiers (Shift, Control, Option,
  // Command) performs its action; true when one did.
  bool performKeyEquivalent(std::string_view characters, std::uint32_t modifierFlags);
};

}  // namespace platform::ui
