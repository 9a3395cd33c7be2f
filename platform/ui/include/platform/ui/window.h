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

class Button;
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
    ViewObserver::notify(*this, Change::Title);
  }
  bool isVisible() const { return visible_; }
  void makeKeyAndOrderFront() {
    visible_ = true;
    orderedFront(true);
    ViewObserver::notify(*this, Change::Visible);
  }
  void orderOut() {
    visible_ = false;
    orderedOut();
    ViewObserver::notify(*this, Change::Visible);
  }
  int level() const { return level_; }
  void setLevel(int level) {
    level_ = level;
    ViewObserver::notify(*this, Change::Level);
  }

  // --- keyboard focus -------------------------------------------------------
  // The responder that receives keys and is asked first for actions sent to
  // no target: the window itself until one of its views is made first
  // responder.
  Responder* firstResponder() const { return firstResponder_ ? firstResponder_ : const_cast<Window*>(this); }
  // Makes responder (a view of this window; null or the window: the window
  // itself) the first responder; false when refused.
  virtual bool makeFirstResponder(Responder* responder);

  // --- geometry: the backing store ---------------------------------------------
  // Device pixels per point (1 headless; a renderer sets the screen's).
  // Refuses a zero, negative or non-finite factor (false).
  double backingScaleFactor() const { return backingScaleFactor_; }
  bool setBackingScaleFactor(double factor);

  // The sheet attached to the window (sheet.h), or null.
  Window* attachedSheet() const { return sheet_.get(); }

  // --- events and keyboard focus (event.h) ---
  // Hands an event to its responder with the application's current event
  // set to it: a mouse press to the view under the pointer (which takes
  // the focus when it accepts it), the drags and release that follow to the
  // view pressed, wheel turns and moves to the view under the pointer. A
  // right press, or a left press with Control, shows the context menu of
  // the view pressed or the nearest superview with one (context_menu.h)
  // and goes no further. A key press goes first to the key equivalents
  // (with Command: the main menu's, then the window's performKeyEquivalent;
  // without: the window's, then the main menu's), then to the first
  // responder. With a sheet attached keys go to the sheet and the window
  // takes no mouse event. Each event is one user act (user_act.h).
  void sendEvent(const Event& event);
  // Return or Enter clicks the default button (a field being edited ends
  // its editing with TextMovement::Return first), Escape the cancel
  // button; false when the key is none of these or its button is disabled,
  // hidden or missing.
  bool performKeyEquivalent(const Event& event);
  // Tab and Shift-Tab move the focus along the key-view loop; another key
  // goes on down the chain (nobody left: a beep).
  void keyDown(const Event& event) override;
  // The focus moves to the next (previous) view of the content view's
  // key-view loop, round from the end; false when the loop is empty or the
  // move was refused.
  bool selectNextKeyView();
  bool selectPreviousKeyView();
  // The button Return clicks: the first of the window whose key
  // equivalent is Return ("\r"); setDefaultButton gives button (null: none)
  // that key equivalent and takes it from the one before.
  Button* defaultButton() const;
  void setDefaultButton(Button* button);
  // The button Escape clicks: the first whose key equivalent is Escape,
  // else the first titled "Cancel".
  Button* cancelButton() const;
  // The cursor over a point of the window: that of the innermost cursor
  // rectangle under it, looking from the view under the point outwards;
  // null when none (the renderer's default arrow).
  std::shared_ptr<Cursor> cursorAt(Point inWindow) const;
  // The tool tip at a point of the window: the first tool-tip rectangle
  // under it (the view under the point, then its superviews) whose owner
  // words one, else the tool tip of the innermost view having one.
  std::string toolTipAt(Point inWindow) const;
  // view asks for its cursor rectangles again before they are next used.
  void invalidateCursorRectsForView(View& view);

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

  // --- events: the views that took the mouse presses ---
  std::weak_ptr<View> leftMouseView_;
  std::weak_ptr<View> rightMouseView_;
  double backingScaleFactor_ = 1;  // geometry: device pixels per point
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
