// One sampler per user: the sampler runs on an X server of the test's own,
// a second start with a file hands it over and exits 0, and the first
// shows the file's window. Windows are seen as the X server has them: the
// test waits for the server's events (windows created, mapped, retitled),
// never for a pause.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "suitetest/event_wait.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"
#include "suitetest/xvfb_display.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Windows of another process may go at any moment: the errors of asking
// about one that went are expected.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// The top-level windows of an X server, watched through its events.
class TopLevelWindows {
 public:
  explicit TopLevelWindows(const std::string& display)
      : display_(XOpenDisplay(display.c_str())) {
    if (display_ == nullptr) throw std::runtime_error("cannot open display " + display);
    XSetErrorHandler(ignoreXErrors);
    // Windows made, mapped and unmapped below the root.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XFlush(display_);
  }
  ~TopLevelWindows() { XCloseDisplay(display_); }
  TopLevelWindows(const TopLevelWindows&) = delete;
  TopLevelWindows& operator=(const TopLevelWindows&) = delete;

  // Waits until a shown top-level window bears title (or the deadline
  // passes, or the process behind processEnd ends); answers whether one does.
  bool waitForShownWindow(const std::string& title, suitetest::Deadline deadline,
                          const suitetest::ProcessEndWatch& processEnd) {
    while (!shownWindowTitled(title)) {
      if (XPending(display_) > 0) {
        XEvent event;
        while (XPending(display_) > 0) XNextEvent(display_, &event);
        continue;
      }
      if (processEnd.ended()) return false;
      if (!suitetest::waitForReadable({ConnectionNumber(display_), processEnd.fd()}, deadline))
        return false;
    }
    return true;
  }

 private:
  bool shownWindowTitled(const std::string& title) {
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0)
      return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
      // Retitling comes as a property change: watched before the title is read.
      XSelectInput(display_, children[i], PropertyChangeMask);
      XWindowAttributes attributes{};
      found = XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
              attributes.map_state == IsViewable && titleOf(children[i]) == title;
    }
    if (children != nullptr) XFree(children);
    XFlush(display_);
    return found;
  }

  std::string titleOf(::Window window) {
    const Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display_, window, netName, 0, 1024, False, utf8, &type, &format, &items,
                           &after, &data) == Success &&
        data != nullptr) {
      title.assign(reinterpret_cast<const char*>(data), items);
    }
    if (data != nullptr) XFree(data);
    if (title.empty()) {
      char* name = nullptr;
      if (XFetchName(display_, window, &name) != 0 && name != nullptr) title = name;
      if (name != nullptr) XFree(name);
    }
    return title;
  }

  Display* display_;
};

TEST(SamplerHandOver, aSecondStartHandsItsFileToTheRunningSampler) {
  const suitetest::TempRoot root("kelvo-sampler-hand-over");
  const suitetest::XvfbDisplay server;
  TopLevelWindows windows(server.name());
  const auto deadline = suitetest::deadlineIn(std::chrono::seconds(60));

  suitetest::SpawnOptions options;
  options.environment =
      suitetest::environmentWith({{"DISPLAY", server.name()}, {"QT_QPA_PLATFORM", "xcb"}});
  options.outputFile = root.path() / "first.log";
  const suitetest::Spawned first = suitetest::spawnProcess({SAMPLER_PROGRAM}, options);
  ASSERT_GT(first.pid, 0) << first.error;
  const suitetest::ProcessEndWatch firstEnd(first.pid);
  auto log = [&] {
    std::ifstream in(root.path() / "first.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_TRUE(windows.waitForShownWindow("Untitled", deadline, firstEnd)) << log();

  // The second start needs no display to hand its file over.
  const auto file = root.path() / "second.txt";
  std::ofstream(file) << "second";
  const auto second = suitetest::runProcess(
      {SAMPLER_PROGRAM, file.string()},
      {.environment = {{"DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}}});
  EXPECT_EQ(second.exitStatus, 0) << second.err;
  EXPECT_EQ(second.out, "handed " + file.string() + " to the running sampler\n");
  EXPECT_TRUE(windows.waitForShownWindow("second.txt", deadline, firstEnd)) << log();
  EXPECT_FALSE(firstEnd.ended()) << log();

  ::kill(first.pid, SIGTERM);
  int status = 0;
  ::waitpid(first.pid, &status, 0);
}

}  // namespace
