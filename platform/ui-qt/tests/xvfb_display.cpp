#include "xvfb_display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

// Last: Xlib's macros (None, Bool, Status...) clash with Qt's headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace uiqttest {
namespace {

// Reads what Xvfb writes to the pipe until its newline, waiting for it with
// poll for at most the bound.
std::string readDisplayNumber(int fd, std::chrono::milliseconds bound) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[32];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;  // Xvfb ended without a display
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text.substr(0, text.find('\n'));
}

}  // namespace

XvfbDisplay::XvfbDisplay() {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe for Xvfb");
  const std::string fd = std::to_string(fds[1]);
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    // The server ends with the test process, even one that crashed; its
    // output would hold the test's pipes open, so it goes nowhere.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, STDIN_FILENO);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    throw std::runtime_error("cannot start Xvfb");
  }
  const std::string number = readDisplayNumber(fds[0], std::chrono::seconds(30));
  close(fds[0]);
  if (number.empty()) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    throw std::runtime_error("Xvfb did not report a display (is the xvfb package installed?)");
  }
  name_ = ":" + number;
}

XvfbDisplay::~XvfbDisplay() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

namespace {

// Ends the application, then its display, when the test program's tests are
// done (before exit: Qt's own statics are gone by the time exit handlers
// run).
class XvfbEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    application.reset();
    display.reset();
  }
  std::unique_ptr<XvfbDisplay> display;
  std::unique_ptr<QApplication> application;
};

XvfbEnvironment* environment = nullptr;

}  // namespace

QApplication& applicationOnXvfb() {
  if (environment == nullptr) {
    // gtest owns the environment and tears it down after the last test.
    environment =
        static_cast<XvfbEnvironment*>(::testing::AddGlobalTestEnvironment(new XvfbEnvironment));
  }
  if (environment->application == nullptr) {
    environment->display = std::make_unique<XvfbDisplay>();
    setenv("DISPLAY", environment->display->name().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int argc = 1;
    static char name[] = "platform_ui_qt_tests";
    static char* argv[] = {name, nullptr};
    environment->application = std::make_unique<QApplication>(argc, argv);
  }
  return *environment->application;
}

XInput::XInput() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) throw std::runtime_error("cannot open the X display");
}

XInput::~XInput() {
  release();
  XCloseDisplay(static_cast<Display*>(display_));
}

void XInput::moveTo(QPoint global) {
  auto* d = static_cast<Display*>(display_);
  XTestFakeMotionEvent(d, -1, global.x(), global.y(), CurrentTime);
  XFlush(d);
}

void XInput::click(QPoint global) {
  auto* d = static_cast<Display*>(display_);
  moveTo(global);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XFlush(d);
}

void XInput::drag(QPoint from, const std::vector<QPoint>& through) {
  auto* d = static_cast<Display*>(display_);
  moveTo(from);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  for (const QPoint& point : through)
    XTestFakeMotionEvent(d, -1, point.x(), point.y(), CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XFlush(d);
}

void XInput::hold(const std::vector<std::string>& keys) {
  auto* d = static_cast<Display*>(display_);
  for (const auto& key : keys) {
    const unsigned code = XKeysymToKeycode(d, XStringToKeysym(key.c_str()));
    if (code == 0) continue;
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    held_.push_back(code);
  }
  XSync(d, False);
}

void XInput::release() {
  auto* d = static_cast<Display*>(display_);
  for (auto it = held_.rbegin(); it != held_.rend(); ++it)
    XTestFakeKeyEvent(d, *it, False, CurrentTime);
  held_.clear();
  XSync(d, False);
}

}  // namespace uiqttest
