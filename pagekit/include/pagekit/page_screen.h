// An application's windows on the screen, as the preview and the free
// layout show them: Qt's application and the widget model's Qt platform for
// the process, each window shown through the Qt renderer (a host made the
// first time), its picture, and Qt's loop running the program's main loop.
// While it lives the pages are drawn in the background, so that a slow page
// never freezes a window. Without a display none of this can be made
// (hasDisplay). Library pagekit_screen, built with the Qt renderer.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/ui/window.h"

namespace pagekit {

class PageScreen {
 public:
  // A display ($DISPLAY, $WAYLAND_DISPLAY) or a chosen Qt platform is there.
  static bool hasDisplay();

  PageScreen(int& argc, char** argv);
  // Drawings still under way end before the program does
  // (platform::BackgroundDrawing::finish), then the hosts, the platform and
  // the application go, in that order.
  ~PageScreen();
  PageScreen(const PageScreen&) = delete;
  PageScreen& operator=(const PageScreen&) = delete;

  // Shows the window (a host made the first time), raised and active.
  void show(const std::shared_ptr<platform::ui::Window>& window);
  // Shows the window and writes its picture as PNG once the window system
  // has shown it and every shown page's picture has arrived; prints
  // "screenshot FILE WxH". False when it could not.
  bool screenshot(const std::shared_ptr<platform::ui::Window>& window,
                  const std::filesystem::path& file);
  // Qt's loop until quit().
  void run();
  // Ends only the loop: closing the windows first may ask the user.
  void quit();
  // Qt's loop until done answers true: asleep while nothing happens, done
  // asked again after each batch of events.
  void runUntil(const std::function<bool()>& done);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pagekit
