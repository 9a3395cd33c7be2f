// The walk over menus and toolbars (menu_walk.h).
#include "platform/ui/menu_walk.h"

#include <set>

#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "platform/ui/menu.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/window.h"

namespace platform::ui {

namespace {

std::string joinedPath(const std::string& prefix, const std::string& title) {
  return prefix.empty() ? title : prefix + " > " + title;
}

bool controlReachesReceiver(const Control& control) {
  return control.hasActionFunction() ||
         Application::shared().targetForAction(control.action(), control.target(),
                                               const_cast<Control*>(&control)) != nullptr;
}

// A control without an action is left out, but its subviews are still walked. The prefix does not
// grow with depth, so a nested control's path shows only the starting prefix and its own
// identifier.
void walkControls(View& view, const std::string& prefix, std::vector<WalkedItem>& items) {
  if (auto* control = dynamic_cast<Control*>(&view); control != nullptr && !control->action().empty())
    items.push_back({joinedPath(prefix, control->identifier()), control->action(),
                     control->isEnabled(), control->isHiddenOrHasHiddenAncestor(),
                     controlReachesReceiver(*control)});
  for (const auto& subview : view.subviews()) walkControls(*subview, prefix, items);
}

}  // namespace

std::vector<WalkedItem> walkMenu(Menu& menu, const std::string& prefix) {
  std::vector<WalkedItem> items;
  // The update comes before the items are read, so the walk records the state it leaves behind.
  // The recursion does the same for each submenu.
  menu.update();
  for (const auto& item : menu.items()) {
    if (item->isSeparatorItem()) continue;
    // Titles build up through the recursion: prefix "File", submenu "Recent" and item "Clear" give
    // "File > Recent > Clear".
    const std::string path = joinedPath(prefix, item->title());
    WalkedItem walked{path, item->action(), item->isEnabled(), item->isHidden(), false};
    if (item->hasSubmenu()) {
      // A submenu's holder counts as reaching a receiver, so menuWalkFaults does not report it as
      // a dead end while it is enabled and visible.
      walked.reachesReceiver = true;
      items.push_back(walked);
      for (WalkedItem& inner : walkMenu(*item->submenu(), path)) items.push_back(std::move(inner));
      continue;
    }
    walked.reachesReceiver =
        item->hasActionFunction() ||
        (!item->action().empty() &&
         Application::shared().targetForAction(item->action(), item->target(), item.get()) != nullptr);
    items.push_back(std::move(walked));
  }
  return items;
}

std::vector<WalkedItem> walkMainMenu() {
  const std::shared_ptr<Menu> menu = Application::shared().mainMenu();
  if (menu == nullptr) return {};
  // The bar's own items hold the menus: a person sees their titles only.
  std::vector<WalkedItem> items;
  for (const auto& top : menu->items()) {
    if (!top->hasSubmenu()) {
      items.push_back({top->title(), top->action(), top->isEnabled(), top->isHidden(),
                       top->hasActionFunction()});
      continue;
    }
    for (WalkedItem& inner : walkMenu(*top->submenu(), top->title())) items.push_back(std::move(inner));
  }
  return items;
}

std::vector<WalkedItem> walkToolbar(Window& window) {
  std::vector<WalkedItem> items;
  Toolbar* toolbar = window.toolbar().get();
  if (toolbar == nullptr) return items;
  // Validation has to run before the loop, which reads each item's enabled flag.
  toolbar->validateVisibleItems();
  for (const auto& item : toolbar->items()) {
    const std::string path = "toolbar " + item->itemIdentifier();
    // An item with a view is represented by the controls inside that view; the item itself gets no
    // entry.
    if (item->view() != nullptr) {
      walkControls(*item->view(), path, items);
      continue;
    }
    // The standard spaces send nothing and are no dead end.
    if (item->action().empty() && item->image() == nullptr) continue;
    // Hidden here means that the whole toolbar is not visible, so one hidden toolbar marks all the
    // entries added here as hidden.
    items.push_back(
        {path, item->action(), item->isEnabled(), !toolbar->isVisible(),
         !item->action().empty() && Application::shared().targetForAction(
                                        item->action(), item->target(), item.get()) != nullptr});
  }
  return items;
}

std::vector<WalkedItem> walkWindowControls(Window& window) {
  std::vector<WalkedItem> items;
  walkControls(*window.contentView(), "window", items);
  return items;
}

// An active item must reach a receiver, and an inactive one must have its exact path in the
// excused map. With "File > Print" excused as "no printer", a disabled item gives no fault; once
// it is enabled, the last loop reports the excuse as out of date.
std::vector<std::string> menuWalkFaults(const std::vector<WalkedItem>& items,
                                        const std::map<std::string, std::string>& excused) {
  std::vector<std::string> faults;
  // Holds the excuses that matched an inactive item. Several items with the same path share one
  // excuse.
  std::set<std::string> used;
  for (const WalkedItem& item : items) {
    const bool inactive = !item.enabled || item.hidden;
    // Excuses are not consulted for an active item, so they cannot silence a missing receiver.
    if (!inactive) {
      if (!item.reachesReceiver)
        faults.push_back(item.path + (item.action.empty() ? ": sends nothing"
                                                          : ": " + item.action + " reaches no receiver"));
      continue;
    }
    if (excused.count(item.path) != 0) {
      used.insert(item.path);
      continue;
    }
    // An item both hidden and disabled is reported as hidden.
    faults.push_back(item.path + ": " + (item.hidden ? "hidden" : "disabled") + " (" +
                     (item.reachesReceiver ? "by its receiver's validation" : "no receiver") +
                     "), and no reason is given");
  }
  // These faults follow those of the items, in the map's order of paths.
  for (const auto& [path, reason] : excused)
    if (used.count(path) == 0) faults.push_back(path + ": excused (" + reason + ") but not disabled");
  return faults;
}

}  // namespace platform::ui
