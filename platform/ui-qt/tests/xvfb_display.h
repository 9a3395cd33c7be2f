// An X server of the test process's own (Xvfb on a free display, which Xvfb
// chooses and reports through -displayfd), stopped by its process ID, and
// the process's QApplication on it; real pointer and key events through the
// X server (XTest).
#pragma once

#include <QApplication>
#include <QPoint>
#include <memory>
#include <string>
#include <vector>

namespace uiqttest {

class XvfbDisplay {
 public:
  // Starts Xvfb and waits (bounded) until it reports its display; throws
  // with Xvfb's complaint when it does not.
  XvfbDisplay();
  // Stops the server (SIGTERM to its process ID, then waits for it).
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  const std::string& name() const { return name_; }  // ":<n>"

 private:
  int pid_ = -1;
  std::string name_;
};

// The process's display and application, made on first use: DISPLAY is set
// to the process's Xvfb and QApplication runs on the xcb platform. Both
// live until the test program's last test is done (Qt allows one
// application per process).
QApplication& applicationOnXvfb();

// Pointer and keyboard input sent through the X server, as a person's.
class XInput {
 public:
  XInput();
  ~XInput();
  XInput(const XInput&) = delete;
  XInput& operator=(const XInput&) = delete;

  void moveTo(QPoint global);
  // Presses and releases the left button at a global position.
  void click(QPoint global);
  // Presses the left button at `from`, moves it through `through` and
  // releases it at the last point.
  void drag(QPoint from, const std::vector<QPoint>& through);
  // Holds keys (X keysym names: "Control_L", "Shift_L", "Alt_L") until
  // release().
  void hold(const std::vector<std::string>& keys);
  void release();

 private:
  void* display_;  // Display*
  std::vector<unsigned> held_;
};

}  // namespace uiqttest
