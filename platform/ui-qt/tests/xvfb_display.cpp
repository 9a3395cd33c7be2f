/*
 * Starts one X server and one QApplication on first request, shares them through a global gtest
 * environment, and feeds that server synthetic input. XInput opens its own connection by way of
 * DISPLAY, which applicationOnXvfb() sets, so that call must come first. Pointer methods queue
 * their events and flush them; key methods wait for the server with XSync. Keys held stay in held_
 * until release().
 */
#include "xvfb_display.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <stdexcept>

// Last: Xlib's macros (None, Bool, Status...) clash with Qt's headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace uiqttest {

namespace {

// Ends the application, then its display, when the test program's tests are
// done (before exit: Qt's own statics are gone by the time exit handlers
// run).
class XvfbEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    // The application is a client of the display's server, so it must go while that server still
    // runs.
    application.reset();
    display.reset();
  }
  std::unique_ptr<suitetest::XvfbDisplay> display;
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
  // Tested apart from the environment: after TearDown the pointer is still set but the application
  // is empty, and a further call builds both anew.
  if (environment->application == nullptr) {
    environment->display = std::make_unique<suitetest::XvfbDisplay>();
    // Both variables must be set before QApplication is constructed, which reads them to pick its
    // platform and server.
    setenv("DISPLAY", environment->display->name().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // Static because QApplication keeps references to argc and argv for its whole life.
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
  // Keys still held are let go before the connection closes.
  release();
  XCloseDisplay(static_cast<Display*>(display_));
}

void XInput::moveTo(QPoint global) {
  auto* d = static_cast<Display*>(display_);
  // Screen -1 means the one the pointer is on; CurrentTime is 0, here a delay of none.
  XTestFakeMotionEvent(d, -1, global.x(), global.y(), CurrentTime);
  XFlush(d);
}

void XInput::click(QPoint global) { pressAndRelease(global, 1); }

void XInput::rightClick(QPoint global) { pressAndRelease(global, 3); }

void XInput::pressAndRelease(QPoint global, unsigned button) {
  auto* d = static_cast<Display*>(display_);
  moveTo(global);
  XTestFakeButtonEvent(d, button, True, CurrentTime);
  XTestFakeButtonEvent(d, button, False, CurrentTime);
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

void XInput::turnWheel(QPoint global, int notches) {
  auto* d = static_cast<Display*>(display_);
  moveTo(global);
  // For -2, button 5 is clicked twice; for 0 the pointer only moves.
  const unsigned button = notches > 0 ? 4 : 5;
  for (int i = 0; i < std::abs(notches); ++i) {
    XTestFakeButtonEvent(d, button, True, CurrentTime);
    XTestFakeButtonEvent(d, button, False, CurrentTime);
  }
  XFlush(d);
}

void XInput::hold(const std::vector<std::string>& keys) {
  auto* d = static_cast<Display*>(display_);
  for (const auto& key : keys) {
    const unsigned code = XKeysymToKeycode(d, XStringToKeysym(key.c_str()));
    // A key without a keycode is skipped here, whereas tap() throws.
    if (code == 0) continue;
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    held_.push_back(code);
  }
  XSync(d, False);
}

void XInput::release() {
  auto* d = static_cast<Display*>(display_);
  // Last pressed, first released; clearing held_ makes a repeated call harmless.
  for (auto it = held_.rbegin(); it != held_.rend(); ++it)
    XTestFakeKeyEvent(d, *it, False, CurrentTime);
  held_.clear();
  XSync(d, False);
}

void XInput::tap(const std::string& key) {
  auto* d = static_cast<Display*>(display_);
  const unsigned code = XKeysymToKeycode(d, XStringToKeysym(key.c_str()));
  if (code == 0) throw std::runtime_error("no key for the keysym " + key);
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  XSync(d, False);
}

}  // namespace uiqttest
