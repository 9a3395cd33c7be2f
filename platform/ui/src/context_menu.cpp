// Context menus: the view's menu for a right click or a Control-click,
// shown by the presenter; the scripted presenter's answers.
#include "platform/ui/context_menu.h"

#include <string>

#include "platform/ui/event.h"
#include "platform/ui/menu.h"
#include "platform/ui/presenter.h"
#include "platform/ui/user_act.h"
#include "responder_chain.h"

namespace platform::ui {

namespace {

// Validates the menu and its submenus as they would be shown.
void updateTree(Menu& menu) {
  // The menu is updated before its items are walked, so the loop goes over the items as the update
  // left them; submenus are then handled the same way, depth first.
  menu.update();
  for (const auto& item : menu.items())
    if (item->submenu() != nullptr) updateTree(*item->submenu());
}

}  // namespace

// The event plays no part here: each click gets the stored menu. Null means the view has none,
// which showContextMenu reports as NoMenu.
std::shared_ptr<Menu> View::menuForEvent(const Event& /*event*/) { return menu_; }

bool opensContextMenu(const Event& event) {
  return event.type == EventType::RightMouseDown ||
         (event.type == EventType::LeftMouseDown &&
          (event.modifierFlags & ModifierFlag::Control) != 0);
}

// Returns NoMenu when nothing was put on screen, and Dismissed when a menu was shown but no action
// was carried out. showContextMenuAbove relies on that difference.
ContextMenuOutcome showContextMenu(View& view, const Event& event) {
  assertMainThread();
  if (!opensContextMenu(event) || view.isHiddenOrHasHiddenAncestor())
    return ContextMenuOutcome::NoMenu;
  // Opened before the view is asked for its menu, so building the menu, showing it and performing
  // the action all fall within one user act.
  UserAct act;
  ScopedCurrentEvent current(event);
  // This shared pointer keeps the menu alive until the return; chosen is a bare pointer to one of
  // its items.
  std::shared_ptr<Menu> menu = view.menuForEvent(event);
  if (menu == nullptr) return ContextMenuOutcome::NoMenu;
  // Items sent to no target go first to the clicked view, then along its
  // window's chain.
  ScopedChainStart start(view);
  // Must come before the presenter runs: the scripted one reads the enabled and hidden flags to
  // decide whether an item can be chosen.
  updateTree(*menu);
  MenuItem* chosen = Application::shared().presenter().popUpContextMenu(*menu, view);
  return chosen != nullptr && chosen->performAction() ? ContextMenuOutcome::Performed
                                                      : ContextMenuOutcome::Dismissed;
}

// Climbs from the pressed view until a view shows a menu. A label without a menu inside a box that
// has one gets the box's menu. Dismissed ends the climb too, so closing one menu doesn't open the
// superview's.
ContextMenuOutcome showContextMenuAbove(View& pressed, const Event& event) {
  for (View* view = &pressed; view != nullptr; view = view->superview())
    if (const ContextMenuOutcome outcome = showContextMenu(*view, event);
        outcome != ContextMenuOutcome::NoMenu)
      return outcome;
  return ContextMenuOutcome::NoMenu;
}

// Asks this view alone, without climbing to its superviews; a dismissed menu and a missing one
// both give false.
bool popUpContextMenu(View& view, const Event& event) {
  return showContextMenu(view, event) == ContextMenuOutcome::Performed;
}

bool rightClick(View& view, std::uint32_t modifierFlags) {
  Event event;
  event.type = EventType::RightMouseDown;
  event.modifierFlags = modifierFlags;
  return popUpContextMenu(view, event);
}

// The point is in the view's own coordinates and is converted before it goes into the event.
bool rightClick(View& view, Point at, std::uint32_t modifierFlags) {
  return popUpContextMenu(view, mouseEvent(EventType::RightMouseDown,
                                           view.convertPointToView(at, nullptr), modifierFlags));
}

// --- the scripted presenter's menus ---------------------------------------------

ScriptedPresenter::MenuEntry& ScriptedPresenter::expectMenu() {
  // The caller fills in the returned entry, which lives in the queue until popUpContextMenu takes
  // it out. Entries are used up in the order they were added.
  menus_.emplace_back();
  return menus_.back();
}

MenuItem* ScriptedPresenter::popUpContextMenu(Menu& menu, View& view) {
  Presentation shown;
  shown.kind = Presentation::Kind::Menu;
  shown.name = view.identifier();
  for (const auto& item : menu.items())
    if (!item->isSeparatorItem() && !item->isHidden()) shown.buttons.push_back(item->title());
  if (menus_.empty()) {
    // Recorded before the throw, so the history also holds the menu that nobody expected.
    history_.push_back(shown);
    throw UnexpectedModal("a context menu of \"" + view.identifier() + "\" nobody expected");
  }
  // A copy, since pop_front destroys the queued entry while its tag is still needed below.
  const MenuEntry entry = menus_.front();
  menus_.pop_front();
  MenuItem* chosen = entry.tag_ ? menu.itemWithTagInTree(*entry.tag_) : nullptr;
  // An item the user could not pick counts as no choice: the history then gets -1 and
  // showContextMenu returns Dismissed.
  if (chosen != nullptr && (!chosen->isEnabled() || chosen->isHidden())) chosen = nullptr;
  shown.result = chosen != nullptr ? chosen->tag() : -1;
  history_.push_back(shown);
  return chosen;
}

}  // namespace platform::ui
