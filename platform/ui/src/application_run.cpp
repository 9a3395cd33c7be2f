// The application's run.
#include "platform/ui/application_run.h"

#include <algorithm>
#include <utility>

#include "platform/ui/application.h"
#include "platform/ui/window.h"

namespace platform::ui {

ApplicationRun& ApplicationRun::shared() {
  static ApplicationRun run;
  return run;
}

void ApplicationRun::addWindow(std::shared_ptr<Window> window) {
  if (window != nullptr) windows_.push_back(std::move(window));
}

void ApplicationRun::finishLaunching() {
  assertMainThread();
  if (delegate_ != nullptr) delegate_->applicationWillFinishLaunching();
  // What arrived while the application started (application events another
  // start handed over, queued on the main loop) is delivered now: after the
  // delegate is ready for it, before it hears that launching is done.
  Application::shared().runLoop().runPending();
  if (delegate_ != nullptr) delegate_->applicationDidFinishLaunching();
}

void ApplicationRun::terminate() {
  assertMainThread();
  if (terminated_ || awaitingReply_) return;
  const TerminateReply reply =
      delegate_ != nullptr ? delegate_->applicationShouldTerminate() : TerminateReply::Now;
  if (reply == TerminateReply::Now)
    quit();
  else if (reply == TerminateReply::Later)
    awaitingReply_ = true;
}

void ApplicationRun::replyToApplicationShouldTerminate(bool shouldTerminate) {
  assertMainThread();
  if (!awaitingReply_) return;
  awaitingReply_ = false;
  std::weak_ptr<Window> closing = std::exchange(closingWhenTerminated_, {});
  if (!shouldTerminate) return;
  quit();
  // The last window whose close asked to quit closes with the yes.
  if (auto window = closing.lock()) window->close();
}

void ApplicationRun::closeWindow(Window& window) {
  assertMainThread();
  bool othersVisible = std::any_of(windows_.begin(), windows_.end(), [&](const auto& w) {
    return w.get() != &window && w->isVisible();
  });
  // Windows the run does not hold (documents' windows) count too; the
  // window's own sheet does not.
  for (const Window* shown : Application::shared().orderedWindows())
    if (shown != &window && shown != window.attachedSheet()) othersVisible = true;
  if (!othersVisible && delegate_ != nullptr &&
      delegate_->applicationShouldTerminateAfterLastWindowClosed()) {
    // The request to quit comes first, so that a sheet asking about unsaved
    // changes still has its window; a window the application keeps (the
    // sheet is up, or quitting was cancelled) stays open.
    terminate();
    if (awaitingReply_) {
      // Answered later: the window closes when the answer is yes.
      for (const auto& held : windows_)
        if (held.get() == &window) closingWhenTerminated_ = held;
    }
    if (!terminated_) return;
    window.close();
    return;
  }
  window.close();
  // A delegate that answers by what is open (no document left) is asked
  // again once the window, and with it its document, has gone.
  if (!othersVisible && delegate_ != nullptr && !terminated_ &&
      delegate_->applicationShouldTerminateAfterLastWindowClosed())
    terminate();
}

void ApplicationRun::quit() {
  terminated_ = true;
  if (delegate_ != nullptr) delegate_->applicationWillTerminate();
  if (quitHandler_) quitHandler_();
}

void ApplicationRun::reset() {
  delegate_ = nullptr;
  quitHandler_ = nullptr;
  windows_.clear();
  awaitingReply_ = false;
  terminated_ = false;
  closingWhenTerminated_.reset();
}

// --- launching with files ---------------------------------------------------------

bool ApplicationRun::openFile(const std::string& path) {
  assertMainThread();
  return delegate_ != nullptr && delegate_->openFile(path);
}

}  // namespace platform::ui
