// The window system's presence and a window's first frame.
#include "platform/ui_qt/display.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <cstdlib>

namespace platform::uiqt {

// Tells from the environment whether a window system is set up, and runs Qt's events until a
// window is exposed or a time limit passes.
bool hasDisplay() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

// Shows nothing itself: a window that stays unshown gives false once the limit has passed.
bool waitUntilExposed(QWidget& window, std::chrono::milliseconds limit) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
    if (elapsed.elapsed() > limit.count()) return false;
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  }
  QApplication::processEvents();
  return true;
}

}  // namespace platform::uiqt
