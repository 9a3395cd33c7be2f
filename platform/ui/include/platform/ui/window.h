// Windows: a content view in a frame. A window runs modally through the
// application (Application::runModalForWindow), which hands it to the
// presenter; stopModalWithCode ends that run with a code.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/view.h"

namespace platform::ui {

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
  void setTitle(std::string title) { title_ = std::move(title); }
  bool isVisible() const { return visible_; }
  void makeKeyAndOrderFront() { visible_ = true; }
  void orderOut() { visible_ = false; }

 private:
  std::shared_ptr<View> contentView_;
  std::string title_;
  bool visible_ = false;
};

}  // namespace platform::ui
