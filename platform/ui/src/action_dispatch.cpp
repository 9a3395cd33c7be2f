// Actions sent along the responder chain, the main menu and its key
// equivalents.
#include <memory>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/application_run.h"
#include "platform/ui/document.h"
#include "platform/ui/menu.h"
#include "platform/ui/standard_commands.h"
#include "platform/ui/user_act.h"
#include "platform/ui/window.h"
#include "platform/ui/window_controller.h"
#include "platform/ui/window_delegate.h"
#include "responder_chain.h"

namespace platform::ui {

namespace {

// Where the walk begins while a ScopedChainStart is alive. Null means that the walk starts from
// the key window's first responder.
View* chainStart = nullptr;

struct ApplicationActions {
  std::shared_ptr<Responder> responder;
  std::shared_ptr<Menu> mainMenu;
};

// The block runs once, on the first call, when the responder is still null; after that the same
// responder, with its "terminate:" action, is handed out.
ApplicationActions& applicationActions() {
  static ApplicationActions actions;
  if (actions.responder == nullptr) {
    actions.responder = std::make_shared<Responder>();
    actions.responder->setIdentifier("Application");
    actions.responder->addAction("terminate:", [](Object*) { ApplicationRun::shared().terminate(); });
  }
  return actions;
}

// Drops null and keeps the first place of a responder met twice. A controller that is also its
// window's delegate is added as the delegate, and the later append does nothing.
void append(std::vector<Responder*>& chain, Responder* responder) {
  if (responder == nullptr) return;
  for (Responder* present : chain)
    if (present == responder) return;
  chain.push_back(responder);
}

// The stations of the walk, in order.
std::vector<Responder*> responderChain() {
  std::vector<Responder*> chain;
  Application& application = Application::shared();
  // A scoped start view also decides the window: its own, not the key window. If that view is in
  // no window, the window, delegate, controller and document are skipped and the walk goes on at
  // the application.
  View* startView = ScopedChainStart::current();
  Window* window = startView != nullptr ? startView->window() : application.keyWindow();
  Responder* start = startView;
  if (start == nullptr && window != nullptr) start = window->firstResponder();
  // Views are climbed by superview here, not by nextResponder. A first responder that is no view
  // is added alone.
  if (auto* view = dynamic_cast<View*>(start)) {
    for (View* station = view; station != nullptr; station = station->superview()) append(chain, station);
  } else {
    append(chain, start);
  }
  if (window != nullptr) {
    append(chain, window);
    // A delegate need not be a Responder; the cast then gives null, which append drops.
    append(chain, dynamic_cast<Responder*>(window->delegate()));
    if (WindowController* controller = window->windowController()) {
      append(chain, controller);
      append(chain, controller->document());
    }
  }
  append(chain, &application.responder());
  append(chain, dynamic_cast<Responder*>(ApplicationRun::shared().delegate()));
  // Last, the platform's standard commands, which an application's own
  // responders may answer first.
  append(chain, &standardCommands());
  return chain;
}

}  // namespace

// Keeps only the view's address, so the view must outlive the scope. The earlier start is saved
// and put back, so scopes may nest but must end in reverse order.
ScopedChainStart::ScopedChainStart(View& view) : previous_(chainStart) { chainStart = &view; }
ScopedChainStart::~ScopedChainStart() { chainStart = previous_; }
View* ScopedChainStart::current() { return chainStart; }

bool Responder::validateMenuItem(MenuItem& item) {
  return validateUserInterfaceItem(item.asUserInterfaceItem());
}

Responder& Application::responder() const { return *applicationActions().responder; }

Responder* Application::targetForAction(std::string_view selector, Responder* target,
                                        Object* /*sender*/) const {
  if (selector.empty()) return nullptr;
  // A given target is followed along nextResponder only; when nothing there responds the answer is
  // null, with no fallback to the full chain.
  if (target != nullptr) {
    for (Responder* station = target; station != nullptr; station = station->nextResponder())
      if (station->respondsTo(selector)) return station;
    return nullptr;
  }
  for (Responder* station : responderChain())
    if (station->respondsTo(selector)) return station;
  return nullptr;
}

// The UserAct lives until the return, so the action runs inside it. False means either that no
// responder was found or that the one found did not perform.
bool Application::sendAction(std::string_view selector, Responder* target, Object* sender) {
  assertMainThread();
  UserAct act;
  Responder* found = targetForAction(selector, target, sender);
  return found != nullptr && found->tryToPerform(selector, sender);
}

const std::shared_ptr<Menu>& Application::mainMenu() const { return applicationActions().mainMenu; }

void Application::setMainMenu(std::shared_ptr<Menu> menu) {
  applicationActions().mainMenu = std::move(menu);
}

bool Application::performKeyEquivalent(std::string_view characters, std::uint32_t modifierFlags) {
  const std::shared_ptr<Menu> menu = mainMenu();  // kept while its action runs
  return menu != nullptr && menu->performKeyEquivalent(characters, modifierFlags);
}

}  // namespace platform::ui
