// Windows: a content view in a frame. A window runs modally through the
// application (Application::runModalForWindow), which hands it to the
// presenter; stopModalWithCode ends that run with a code.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/view.h"
#include "platform/ui/view_observer.h"

namespace platform::ui {

// --- frames, delegates, closing and order (window_order.cpp) ---------------------
class Toolbar;
class WindowController;
class WindowDelegate;

// Window levels (the platform's numbers): a higher level stays above the
// windows of lower ones.
namespace WindowLevel {
inline constexpr int Normal = 0;
inline constexpr int Floating = 3;
inline constexpr int ModalPanel = 8;
inline constexpr int Status = 25;
}  // namespace WindowLevel

class Window : public Responder {
 public:
  // A window whose content area has this size; the content view fills it.
  explicit Window(Size contentSize = {});
  ~Window() override;
  std::string className() const override { return "Window"; }

  View* contentView() const { return contentView_.get(); }
  void setContentView(std::shared_ptr<View> view);
  Size contentSize() const { return contentView_->frame().size; }
  // Resizes the content view (origin kept) and lays it out again.
  void setContentSize(Size size);
  const std::string& title() const { return title_; }
  void setTitle(std::string title) {
    title_ = std::move(title);
    ViewObserver::notify(*this, "title");
  }
  bool isVisible() const { return visible_; }
  void makeKeyAndOrderFront() {
    visible_ = true;
    orderedFront(true);
    ViewObserver::notify(*this, "visible");
  }
  void orderOut() {
    visible_ = false;
    orderedOut();
    ViewObserver::notify(*this, "visible");
  }
  int level() const { return level_; }
  void setLevel(int level) {
    level_ = level;
    ViewObserver::notify(*this, "level");
  }

  // --- keyboard focus -------------------------------------------------------
  // The responder that receives keys and is asked first for actions sent to
  // no target: the window itself until one of its views is made first
  // responder.
  Responder* firstResponder() const { return firstResponder_ ? firstResponder_ : const_cast<Window*>(this); }
  // Makes responder (a view of this window; null or the window: the window
  // itself) the first responder; false when refused.
  virtual bool makeFirstResponder(Responder* responder);

  // The sheet attached to the window (sheet.h), or null.
  Window* attachedSheet() const { return sheet_.get(); }

 private:
  friend class View;  // drops a first responder that leaves the window
  friend bool beginSheet(std::shared_ptr<Window>, Window&, std::function<void(long)>);
  friend void endSheet(Window&, long);
  std::shared_ptr<Window> sheet_;
  std::function<void(long)> sheetEnd_;
  int level_ = WindowLevel::Normal;
  std::shared_ptr<View> contentView_;
  std::string title_;
  bool visible_ = false;
  Responder* firstResponder_ = nullptr;  // a view of this window, not owned

  // --- frames, delegates, closing and order (window_order.cpp) -----------------
 public:
  // The window's number among the application's windows, from 1.
  long windowNumber() const { return number_.value; }
  // The frame on the screen, y-up (screen.h); the window's size is its
  // content's (the model draws no title bar).
  Rect frame() const { return Rect{frameOrigin_, contentSize()}; }
  // Moves and resizes the window; a new size lays the content out again
  // and tells the delegate (windowDidResize). display and animate are the
  // renderer's business.
  void setFrame(Rect frame, bool display, bool animate = false);
  void setFrameTopLeftPoint(Point topLeft);
  // Whether the frame was placed (setFrame), or is still the default.
  bool isFramePlaced() const { return framePlaced_; }
  // Whether the user may resize the window.
  bool isResizable() const { return resizable_; }
  void setResizable(bool resizable);

  WindowDelegate* delegate() const { return delegate_; }
  void setDelegate(WindowDelegate* delegate) { delegate_ = delegate; }
  // The user's close: the delegate may refuse (windowShouldClose); else the
  // application's run closes the window (application_run.h). False when
  // refused or the window stayed open.
  bool performClose(Object* sender = nullptr);
  // Closes at once: windowWillClose, ordered out, then the window controller
  // and its document let go of the window.
  void close();

  bool isMiniaturized() const { return miniaturized_; }
  void miniaturize(Object* sender = nullptr);
  void deminiaturize(Object* sender = nullptr);

  // The key window is the one whose first responder keys and actions sent to
  // no target go to: the front window shown last with makeKeyAndOrderFront.
  bool isKeyWindow() const;
  void makeKeyWindow();
  void orderFront();
  // The end of a user act: the delegate hears windowDidUpdate.
  void update();

  WindowController* windowController() const { return windowController_; }
  void setWindowController(WindowController* controller) { windowController_ = controller; }

  // The window's toolbar (toolbar.h), validated with each update, or null.
  const std::shared_ptr<Toolbar>& toolbar() const { return toolbar_; }
  void setToolbar(std::shared_ptr<Toolbar> toolbar);
  // Shows the toolbar when hidden, hides it when shown.
  void toggleToolbarShown(Object* sender = nullptr);

 private:
  // Registers the window with the application's list while it lives.
  struct Registration {
    explicit Registration(Window* window);
    ~Registration();
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    Window* window;
    long value;
  };
  void orderedFront(bool makeKey);
  void orderedOut();
  Registration number_{this};
  Point frameOrigin_;
  bool framePlaced_ = false;
  bool resizable_ = false;
  bool miniaturized_ = false;
  WindowDelegate* delegate_ = nullptr;            // not owned
  WindowController* windowController_ = nullptr;  // not owned
  std::shared_ptr<Toolbar> toolbar_;
};

}  // namespace platform::ui
