// Object, Responder and the main-thread check.
#include <cassert>

#include "platform/core/main_loop.h"
#include "platform/ui/object.h"

namespace platform::ui {

// With NDEBUG defined the assert compiles to nothing, so callers cannot rely on it to stop them.
void assertMainThread() { assert(platform::MainLoop::main().isLoopThread()); }

void Responder::addAction(std::string selector, Action action) {
  actions_[std::move(selector)] = std::move(action);
}

bool Responder::respondsTo(std::string_view selector) const {
  // Looks only at this responder's own actions, whereas tryToPerform also goes up the chain.
  return actions_.find(selector) != actions_.end();
}

bool Responder::tryToPerform(std::string_view selector, Object* sender) {
  // An empty action counts as none, and the selector passes on to the next responder.
  if (auto found = actions_.find(selector); found != actions_.end() && found->second) {
    found->second(sender);
    return true;
  }
  return nextResponder_ != nullptr && nextResponder_->tryToPerform(selector, sender);
}

}  // namespace platform::ui
