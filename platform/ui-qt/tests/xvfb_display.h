// The test process's QApplication on an X server of its own
// (suitetest::XvfbDisplay); real pointer and key events through the X
// server (XTest).
#pragma once

#include <QApplication>
#include <QPoint>
#include <memory>
#include <string>
#include <vector>

#include "suitetest/xvfb_display.h"

namespace uiqttest {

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
  // The same with the right button (X button 3).
  void rightClick(QPoint global);
  // Presses the left button at `from`, moves it through `through` and
  // releases it at the last point.
  void drag(QPoint from, const std::vector<QPoint>& through);
  // Turns the wheel by notches at a global position: up (away from the
  // person, X button 4) for positive notches, down (button 5) for negative.
  void turnWheel(QPoint global, int notches);
  // Holds keys (X keysym names: "Control_L", "Shift_L", "Alt_L") until
  // release().
  void hold(const std::vector<std::string>& keys);
  void release();

  // --- keys typed ---
  // Presses and releases one key (an X keysym name: "Tab", "Return",
  // "Down", "a"), with the keys hold() holds.
  void tap(const std::string& key);

 private:
  void pressAndRelease(QPoint global, unsigned button);

  void* display_;  // Display*
  std::vector<unsigned> held_;
};

}  // namespace uiqttest
