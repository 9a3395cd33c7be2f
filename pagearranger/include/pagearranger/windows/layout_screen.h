// The layout window on the screen: Qt's application and the widget model's
// Qt platform for the process, the window shown through the Qt renderer,
// its picture, and Qt's loop running the program's main loop. Without a
// display none of this can be made (hasDisplay).
#pragma once

#include <filesystem>
#include <memory>

#include "platform/ui/window.h"

class QApplication;

namespace pagearranger::windows {

class LayoutScreen {
 public:
  // A display ($DISPLAY, $WAYLAND_DISPLAY) or a chosen Qt platform is there.
  static bool hasDisplay();

  LayoutScreen(int& argc, char** argv);
  ~LayoutScreen();
  LayoutScreen(const LayoutScreen&) = delete;
  LayoutScreen& operator=(const LayoutScreen&) = delete;

  // Shows the window (once made, the same host), raised and active.
  void show(const std::shared_ptr<platform::ui::Window>& window);
  // Shows the window and writes its picture as PNG once the window system
  // has shown it; prints "screenshot FILE WxH". False when it could not.
  bool screenshot(const std::shared_ptr<platform::ui::Window>& window,
                  const std::filesystem::path& file);
  // Qt's loop (which runs the program's main loop) until quit.
  void run();
  void quit();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pagearranger::windows
