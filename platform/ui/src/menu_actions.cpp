// Menu items validated and chosen, tags and key equivalents.
#include <memory>

#include "platform/ui/application.h"
#include "platform/ui/menu.h"
#include "platform/ui/user_act.h"

namespace platform::ui {

namespace {

// Both the event's flags and an item's mask are cut down to these four bits before they are
// compared, so no other flag can spoil a match.
constexpr std::uint32_t kKeyEquivalentModifiers =
    ModifierFlag::Shift | ModifierFlag::Control | ModifierFlag::Option | ModifierFlag::Command;

}  // namespace

bool MenuItem::validate() {
  if (separator_) return false;
  if (action_.empty()) return true;  // pop-up entries and submenu holders send nothing
  // An item with an action function needs no search for a receiver: without a target it is valid,
  // otherwise the target decides.
  if (call_) return target_ == nullptr || target_->validateMenuItem(*this);
  Responder* target = Application::shared().targetForAction(action_, target_, this);
  return target != nullptr && target->validateMenuItem(*this);
}

bool MenuItem::performAction() {
  assertMainThread();
  UserAct act;
  // The item stays alive while its action runs (an action may rebuild the
  // menu that holds it).
  std::shared_ptr<MenuItem> keep;
  if (menu_ != nullptr)
    for (const auto& item : menu_->items())
      if (item.get() == this) keep = item;
  // An autoenabling menu has the item validated again at this moment, so a stale enabled flag
  // neither blocks nor allows the action; otherwise the stored flag decides.
  const bool enabled = menu_ == nullptr || !menu_->autoenablesItems() ? isEnabled() : validate();
  if (menu_ != nullptr && menu_->autoenablesItems()) setEnabled(enabled);
  if (!enabled || hidden_) return false;
  return sendAction();
}

MenuItem* Menu::itemWithTag(long tag) const {
  for (const auto& item : items_)
    if (item->tag() == tag) return item.get();
  return nullptr;
}

MenuItem* Menu::itemWithTagInTree(long tag) const {
  for (const auto& item : items_) {
    if (item->tag() == tag) return item.get();
    if (item->submenu() != nullptr)
      if (MenuItem* found = item->submenu()->itemWithTagInTree(tag)) return found;
  }
  return nullptr;
}

// Submenus are searched before the item that holds them. The first match at this level ends the
// search even if its action is refused, whereas a false from a submenu lets the search go on here.
bool Menu::performKeyEquivalent(std::string_view characters, std::uint32_t modifierFlags) {
  if (characters.empty()) return false;
  const std::uint32_t held = modifierFlags & kKeyEquivalentModifiers;
  for (const auto& item : items_) {
    if (item->submenu() != nullptr && item->submenu()->performKeyEquivalent(characters, modifierFlags))
      return true;
    if (item->isSeparatorItem() || item->keyEquivalent() != characters ||
        (item->keyEquivalentModifierMask() & kKeyEquivalentModifiers) != held)
      continue;
    return item->performAction();
  }
  return false;
}

}  // namespace platform::ui
