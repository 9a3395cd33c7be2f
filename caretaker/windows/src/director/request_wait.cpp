// Waiting for a main window's maintenance requests to end (request_wait.h).
#include "caretaker/request_wait.h"

namespace caretaker {

RequestWait waitUntilNoRequestRuns(const std::weak_ptr<VQUtilityDirector>& director,
                                   platform::Clock::Duration timeout, platform::MainLoop& loop) {
  // Looked up afresh each time: the director's window may close during the
  // wait (a view's flow may close it), and a held reference would keep the
  // director past its window.
  const auto settled = [&director] {
    const auto alive = director.lock();
    return alive == nullptr || !alive->isRequestRunning();
  };
  if (!settled()) {
    switch (loop.runUntil(settled, timeout)) {
      case platform::MainLoop::RunResult::ConditionMet:
        break;
      case platform::MainLoop::RunResult::TimedOut:
        return RequestWait::TimedOut;
      case platform::MainLoop::RunResult::Stopped:
        if (!settled()) return RequestWait::Stopped;
        break;
    }
  }
  return director.expired() ? RequestWait::WindowClosed : RequestWait::NothingRuns;
}

}  // namespace caretaker
