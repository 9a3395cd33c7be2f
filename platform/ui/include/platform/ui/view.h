// Views: rectangles in a tree. A view owns its subviews (shared pointers
// made with make); its superview and window are plain pointers.
//
// Geometry is y-up (see geometry.h). A view keeps the constraints that lay
// out its subviews; layoutSubtreeIfNeeded solves them (layout_solver.cpp):
// subviews that translate their autoresizing mask into constraints (the
// default) keep their frames, the others are placed by the constraints.
// Constraints that cannot all hold are reported in lastLayoutReport, never
// silently dropped.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "platform/ui/geometry.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/object.h"
#include "platform/ui/view_observer.h"

namespace platform::ui {

class Window;
// --- context menus (context_menu.h) -----------------------------------------------
class Menu;
struct Event;

struct LayoutReport {
  // One text per constraint that could not be satisfied (its description
  // and source), in the order found; empty when all hold.
  std::vector<std::string> unsatisfiable;
};

// The size a view asks for by its content; -1 for no size along an axis.
inline constexpr double kNoIntrinsicMetric = -1;

class View : public Responder, public std::enable_shared_from_this<View> {
 public:
  static std::shared_ptr<View> make(Rect frame = {});
  explicit View(Rect frame = {}) : frame_(frame) {}
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  std::string className() const override { return "View"; }

  Rect frame() const { return frame_; }
  virtual void setFrame(Rect frame);
  void setFrameOrigin(Point origin) { setFrame(Rect{origin, frame_.size}); }
  void setFrameSize(Size size) { setFrame(Rect{frame_.origin, size}); }
  Rect bounds() const { return Rect{Point{}, frame_.size}; }
  virtual bool isFlipped() const { return false; }

  bool isHidden() const { return hidden_; }
  virtual void setHidden(bool hidden);
  bool isHiddenOrHasHiddenAncestor() const;
  long tag() const { return tag_; }
  void setTag(long tag) { tag_ = tag; }
  const std::string& toolTip() const { return toolTip_; }
  void setToolTip(std::string toolTip) {
    toolTip_ = std::move(toolTip);
    ViewObserver::notify(*this, "toolTip");
  }
  // The view's own direction when one was set, else the application's.
  LayoutDirection userInterfaceLayoutDirection() const;
  void setUserInterfaceLayoutDirection(LayoutDirection direction) {
    layoutDirection_ = direction;
    ViewObserver::notify(*this, "layoutDirection");
  }

  // --- the tree ---------------------------------------------------------
  View* superview() const { return superview_; }
  Window* window() const;
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  void addSubview(std::shared_ptr<View> view);
  void removeFromSuperview();
  // This view or the first descendant (depth first) with the tag.
  View* viewWithTag(long tag);
  // This view or the first descendant with the identifier.
  View* viewWithIdentifier(std::string_view identifier);

  // --- constraints --------------------------------------------------------
  bool translatesAutoresizingMaskIntoConstraints() const { return translatesMask_; }
  void setTranslatesAutoresizingMaskIntoConstraints(bool translates) { translatesMask_ = translates; }
  const std::vector<LayoutConstraint>& constraints() const { return constraints_; }
  void addConstraint(LayoutConstraint constraint);
  void addConstraints(const std::vector<LayoutConstraint>& constraints);
  void removeAllConstraints();
  // The size the content asks for (kNoIntrinsicMetric along an axis without
  // one); text controls answer their fitted size.
  virtual Size intrinsicContentSize() const { return {kNoIntrinsicMetric, kNoIntrinsicMetric}; }
  // Solves this view's constraints, then its subviews' in turn.
  void layoutSubtreeIfNeeded();
  const LayoutReport& lastLayoutReport() const { return layoutReport_; }

  // Adds the state a dump shows beyond the common one (dump.h); subclasses
  // add their own after their base's.
  virtual void describeInto(platform::Dictionary& out) const;

 protected:
  friend class Window;
  void setWindow(Window* window) { window_ = window; }

 private:
  Rect frame_;
  bool hidden_ = false;
  long tag_ = 0;
  std::string toolTip_;
  std::optional<LayoutDirection> layoutDirection_;
  View* superview_ = nullptr;
  Window* window_ = nullptr;  // set on a window's content view only
  std::vector<std::shared_ptr<View>> subviews_;
  bool translatesMask_ = true;
  std::vector<LayoutConstraint> constraints_;
  LayoutReport layoutReport_;

  // --- context menus (context_menu.h) -----------------------------------------
 public:
  // The menu a right click (or a Control-click) shows: by default the one
  // set with setMenu, none when none was.
  virtual std::shared_ptr<Menu> menuForEvent(const Event& event);
  const std::shared_ptr<Menu>& menu() const { return menu_; }
  void setMenu(std::shared_ptr<Menu> menu) { menu_ = std::move(menu); }

 private:
  std::shared_ptr<Menu> menu_;
};

// Makes a view of class T (a View) with its frame: ui::make<TextField>(frame).
template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace platform::ui
