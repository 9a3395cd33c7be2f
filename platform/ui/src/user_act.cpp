// User acts: work deferred to the end of the outermost act.
#include "platform/ui/user_act.h"

#include <utility>
#include <vector>

#include "platform/ui/application.h"

namespace platform::ui {

namespace {

int depth = 0;
std::vector<std::function<void()>>& pendingWork() {
  static std::vector<std::function<void()>> work;
  return work;
}

}  // namespace

UserAct::UserAct() { ++depth; }

UserAct::~UserAct() {
  if (--depth > 0) return;
  // The work may start acts of its own (a window's update sending an
  // action): they end inside this loop and add to the list it runs.
  ++depth;
  for (std::size_t i = 0; i < pendingWork().size(); ++i) {
    auto work = std::move(pendingWork()[i]);
    work();
  }
  pendingWork().clear();
  Application::shared().updateWindows();
  --depth;
}

bool UserAct::inProgress() { return depth > 0; }

void UserAct::atEnd(std::function<void()> work) {
  if (depth == 0) {
    work();
    return;
  }
  pendingWork().push_back(std::move(work));
}

}  // namespace platform::ui
