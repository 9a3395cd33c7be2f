// The application's run: its delegate, the end of launching, the request to
// quit with the delegate's answer (now, not now, or later with a reply), and
// quitting after the last window closed.
//
//   ApplicationRun& run = ApplicationRun::shared();
//   run.setDelegate(&controller);          // not owned
//   run.setQuitHandler([] { loop.quit(); });
//   run.addWindow(window);
//   run.finishLaunching();
//   ...
//   run.terminate();                       // asks applicationShouldTerminate
//
// A delegate that answers Later shows something (a sheet) and then calls
// replyToApplicationShouldTerminate(true or false). While that answer is
// awaited, further requests to quit are ignored, so a second sheet never
// comes up over the first.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/fwd.h"

namespace platform::ui {

enum class TerminateReply : int { Cancel = 0, Now = 1, Later = 2 };

class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  virtual void applicationDidFinishLaunching() {}
  virtual TerminateReply applicationShouldTerminate() { return TerminateReply::Now; }
  virtual bool applicationShouldTerminateAfterLastWindowClosed() { return false; }
  virtual void applicationWillTerminate() {}

  // --- launching with files (ApplicationRun::openFile) -----------------------------
  // Before applicationDidFinishLaunching, when the run finishes launching.
  virtual void applicationWillFinishLaunching() {}
  // A file to open (the program's argument, or one handed over by another
  // start); true when it was taken.
  virtual bool openFile(const std::string& /*path*/) { return false; }
};

class ApplicationRun {
 public:
  static ApplicationRun& shared();

  ApplicationDelegate* delegate() const { return delegate_; }
  void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }
  // Called once the application has quit (a renderer ends its event loop).
  void setQuitHandler(std::function<void()> handler) { quitHandler_ = std::move(handler); }

  // The windows of the application (kept alive while the run holds them).
  void addWindow(std::shared_ptr<Window> window);
  const std::vector<std::shared_ptr<Window>>& windows() const { return windows_; }

  // Tells the delegate applicationWillFinishLaunching, runs the work
  // pending on the main loop (application events that arrived before
  // launch), then tells it applicationDidFinishLaunching.
  void finishLaunching();
  // A request to quit: asks the delegate, then quits, stays or waits for the
  // reply. Nothing once the application has quit or while a reply is awaited.
  void terminate();
  void replyToApplicationShouldTerminate(bool shouldTerminate);
  bool isAwaitingTerminateReply() const { return awaitingReply_; }
  bool hasTerminated() const { return terminated_; }

  // The user closes window. When it is the last visible one and the
  // delegate quits after the last window, the application is asked to quit
  // first, and the window stays open while the application does not quit
  // (a sheet is up, or quitting was cancelled); otherwise it is closed
  // (Window::close), and a delegate that first said no (it answers by the
  // documents still open) is asked once more after the close.
  void closeWindow(Window& window);

  // Back to a new run's state (for tests).
  void reset();

  // --- launching with files -------------------------------------------------------
  // Hands path to the delegate's openFile; false without a delegate.
  bool openFile(const std::string& path);

 private:
  void quit();
  ApplicationDelegate* delegate_ = nullptr;  // not owned
  std::function<void()> quitHandler_;
  std::vector<std::shared_ptr<Window>> windows_;
  bool awaitingReply_ = false;
  bool terminated_ = false;
  // The last window, when closing it asked to quit and the delegate
  // answers later.
  std::weak_ptr<Window> closingWhenTerminated_;
};

}  // namespace platform::ui
