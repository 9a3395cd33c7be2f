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
    ViewObserver::notify(*this, "visible");
  }
  void orderOut() {
    visible_ = false;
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

  // --- geometry: the backing store ---------------------------------------------
  // Device pixels per point (1 headless; a renderer sets the screen's).
  // Refuses a zero, negative or non-finite factor (false).
  double backingScaleFactor() const { return backingScaleFactor_; }
  bool setBackingScaleFactor(double factor);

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
  double backingScaleFactor_ = 1;  // geometry: device pixels per point
};

}  // namespace platform::ui
