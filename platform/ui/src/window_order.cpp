// Windows among the application's windows: numbers, frames on the screen,
// delegates, closing, miniaturising, the order on the screen and the key
// window; the main screen.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/application_run.h"
#include "platform/ui/screen.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/window.h"
#include "platform/ui/window_controller.h"
#include "platform/ui/window_delegate.h"

namespace platform::ui {

namespace {

struct WindowList {
  std::vector<Window*> all;    // in the order made
  std::vector<Window*> order;  // shown windows, the front one first
  Window* key = nullptr;
};

WindowList& windowList() {
  static WindowList list;
  return list;
}

void remove(std::vector<Window*>& windows, const Window* window) {
  windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

// The key window passes to the front window left, if any.
void passKeyOn() {
  WindowList& list = windowList();
  list.key = list.order.empty() ? nullptr : list.order.front();
}

}  // namespace

// --- registration --------------------------------------------------------------------

Window::Registration::Registration(Window* made) : window(made), value(1) {
  WindowList& list = windowList();
  for (const Window* other : list.all) value = std::max(value, other->windowNumber() + 1);
  list.all.push_back(made);
}

Window::Registration::~Registration() {
  WindowList& list = windowList();
  remove(list.all, window);
  remove(list.order, window);
  if (list.key == window) passKeyOn();
}

// --- order and key -----------------------------------------------------------------

void Window::orderedFront(bool makeKey) {
  WindowList& list = windowList();
  miniaturized_ = false;
  remove(list.order, this);
  list.order.insert(list.order.begin(), this);
  if (makeKey) list.key = this;
  // The toolbar's items show their validated state from the first sight,
  // not only after the first event the window handles.
  if (toolbar_ != nullptr) toolbar_->validateVisibleItems();
}

void Window::orderedOut() {
  WindowList& list = windowList();
  remove(list.order, this);
  if (list.key == this) passKeyOn();
}

void Window::orderFront() {
  visible_ = true;
  orderedFront(windowList().key == nullptr);
  ViewObserver::notify(*this, Change::Visible);
}

bool Window::isKeyWindow() const { return windowList().key == this; }

void Window::makeKeyWindow() {
  if (!visible_) return;
  windowList().key = this;
  ViewObserver::notify(*this, Change::Key);
}

std::vector<Window*> Application::orderedWindows() const { return windowList().order; }

Window* Application::keyWindow() const { return windowList().key; }

Window* Application::windowWithWindowNumber(long number) const {
  for (Window* window : windowList().all)
    if (window->windowNumber() == number) return window;
  return nullptr;
}

void Application::updateWindows() {
  // A copy: a delegate may close or open windows.
  const std::vector<Window*> windows = windowList().order;
  for (Window* window : windows)
    if (std::find(windowList().order.begin(), windowList().order.end(), window) !=
        windowList().order.end())
      window->update();
}

void Window::update() {
  if (toolbar_ != nullptr) toolbar_->validateVisibleItems();
  if (delegate_ != nullptr) delegate_->windowDidUpdate(*this);
}

void Window::setToolbar(std::shared_ptr<Toolbar> toolbar) {
  if (toolbar_ != nullptr) toolbar_->setWindow(nullptr);
  toolbar_ = std::move(toolbar);
  if (toolbar_ != nullptr) toolbar_->setWindow(this);
  ViewObserver::notify(*this, Change::Toolbar);
}

void Window::toggleToolbarShown(Object* /*sender*/) {
  if (toolbar_ != nullptr) toolbar_->setVisible(!toolbar_->isVisible());
}

// --- frames ---------------------------------------------------------------------------

void Window::setFrame(Rect frame, bool /*display*/, bool /*animate*/) {
  if (!isFinite(frame) || frame.size.width < 0 || frame.size.height < 0) return;
  const bool resized = frame.size != contentSize();
  frameOrigin_ = frame.origin;
  framePlaced_ = true;
  if (resized) setContentSize(frame.size);
  ViewObserver::notify(*this, Change::Frame);
  if (resized && delegate_ != nullptr) delegate_->windowDidResize(*this);
}

void Window::setFrameTopLeftPoint(Point topLeft) {
  const Size size = contentSize();
  setFrame(Rect{Point{topLeft.x, topLeft.y - size.height}, size}, true);
}

void Window::setResizable(bool resizable) {
  resizable_ = resizable;
  ViewObserver::notify(*this, Change::Resizable);
}

// --- closing and miniaturising --------------------------------------------------------

bool Window::performClose(Object* /*sender*/) {
  assertMainThread();
  if (delegate_ != nullptr && !delegate_->windowShouldClose(*this)) return false;
  ApplicationRun& run = ApplicationRun::shared();
  run.closeWindow(*this);
  return run.hasTerminated() || !visible_;
}

void Window::close() {
  assertMainThread();
  if (delegate_ != nullptr) delegate_->windowWillClose(*this);
  orderOut();
  // Last: the controller's document may let go of the controller, and with
  // it of this window.
  if (windowController_ != nullptr) windowController_->windowWillClose();
}

void Window::miniaturize(Object* /*sender*/) {
  if (!visible_ || miniaturized_) return;
  visible_ = false;
  orderedOut();
  miniaturized_ = true;
  ViewObserver::notify(*this, Change::Miniaturized);
  ViewObserver::notify(*this, Change::Visible);
}

void Window::deminiaturize(Object* /*sender*/) {
  if (!miniaturized_) return;
  miniaturized_ = false;
  makeKeyAndOrderFront();
  ViewObserver::notify(*this, Change::Miniaturized);
}

// --- the screen ------------------------------------------------------------------------

namespace {

Screen& theMainScreen() {
  static Screen screen;
  return screen;
}

}  // namespace

const Screen& Screen::main() { return theMainScreen(); }

void Screen::setMain(Rect frame, Rect visibleFrame) {
  theMainScreen().frame_ = frame;
  theMainScreen().visibleFrame_ = visibleFrame;
}

void Screen::reset() { theMainScreen() = Screen(); }

}  // namespace platform::ui
