// What a window tells its delegate (Window::setDelegate; not owned): it asks
// whether a user's close may go ahead, and tells of the close, of each
// change of size and of the end of each user act (windowDidUpdate).
#pragma once

namespace platform::ui {

class Window;

class WindowDelegate {
 public:
  virtual ~WindowDelegate() = default;
  // Asked by Window::performClose; false keeps the window open.
  virtual bool windowShouldClose(Window& /*window*/) { return true; }
  virtual void windowWillClose(Window& /*window*/) {}
  virtual void windowDidResize(Window& /*window*/) {}
  virtual void windowDidUpdate(Window& /*window*/) {}
};

}  // namespace platform::ui
