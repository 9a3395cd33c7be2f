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
#include "platform/ui/alignment_insets.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/cursor.h"
#include "platform/ui/geometry.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/object.h"
#include "platform/ui/tool_tip_owner.h"
#include "platform/ui/view_observer.h"

namespace platform::ui {

class Window;
class GraphicsContext;
// --- context menus (context_menu.h) -----------------------------------------------
class Menu;
struct Event;

struct LayoutReport {
  // One text per constraint that could not be satisfied (its description
  // and source), in the order found; empty when all hold.
  std::vector<std::string> unsatisfiable;
};

// How a view follows its superview's resizing (the platform's bits): which
// of its margins and sizes may change. Min is the margin at the lower x or
// y of the superview's coordinates (the top one in a flipped superview).
namespace Autoresizing {
inline constexpr unsigned NotSizable = 0;
inline constexpr unsigned MinXMargin = 1;
inline constexpr unsigned WidthSizable = 2;
inline constexpr unsigned MaxXMargin = 4;
inline constexpr unsigned MinYMargin = 8;
inline constexpr unsigned HeightSizable = 16;
inline constexpr unsigned MaxYMargin = 32;
}  // namespace Autoresizing

// Posted (platform::NotificationCenter, the view as sender) when a view's
// bounds origin or size changes: a clip view's when it scrolls.
inline constexpr const char* kViewBoundsDidChangeNotification = "NSViewBoundsDidChangeNotification";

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
  virtual bool isFlipped() const { return false; }

  bool isHidden() const { return hidden_; }
  virtual void setHidden(bool hidden);
  bool isHiddenOrHasHiddenAncestor() const;
  long tag() const { return tag_; }
  void setTag(long tag) { tag_ = tag; }
  const std::string& toolTip() const { return toolTip_; }
  void setToolTip(std::string toolTip) {
    toolTip_ = std::move(toolTip);
    ViewObserver::notify(*this, Change::ToolTip);
  }
  // The view's own direction when one was set, else the application's.
  LayoutDirection userInterfaceLayoutDirection() const;
  void setUserInterfaceLayoutDirection(LayoutDirection direction) {
    layoutDirection_ = direction;
    ViewObserver::notify(*this, Change::LayoutDirection);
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

  // --- layout: constraints and alignment rectangles -----------------------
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
  // Alignment rectangles (the solver places these, not frames).
  // The class's insets from ControlMetrics unless set for this view.
  virtual AlignmentInsets alignmentRectInsets() const;
  void setAlignmentRectInsets(AlignmentInsets insets) { alignmentInsets_ = insets; }
  // Both in the superview's coordinates (a flipped superview has its top at
  // the lower y).
  Rect alignmentRectForFrame(Rect frame) const;
  Rect frameForAlignmentRect(Rect alignmentRect) const;

  // --- geometry: bounds, conversions, scrolling, hit testing, autoresizing ---
  // The bounds are the view's own coordinates: its frame shows the bounds
  // rectangle, so frame size / bounds size is the zoom (2 shows a bounds
  // unit as two points). A flipped view's bounds origin is its top-left
  // corner, another's its bottom-left. Each setter refuses (false, nothing
  // changes) a zero, negative or non-finite size or scale and a non-finite
  // origin; a frame resize keeps the zoom.
  Rect bounds() const;
  bool setBoundsOrigin(Point origin);
  bool setBoundsSize(Size size);
  // Scales the coordinates so that one old unit becomes `size` new units
  // wide and high: the bounds (origin included) shrink by that factor.
  bool scaleUnitSquareToSize(Size size);
  // Whether bounds changes are posted (kViewBoundsDidChangeNotification).
  bool postsBoundsChangedNotifications() const { return postsBoundsChanges_; }
  void setPostsBoundsChangedNotifications(bool posts) { postsBoundsChanges_ = posts; }

  // Converts between this view's coordinates and view's (null: the
  // window's, y-up with the content view's frame in them). Sizes are
  // scaled only and stay positive; rectangles are normalised.
  Point convertPoint(Point point, const View* fromView) const;
  Point convertPointToView(Point point, const View* toView) const;
  Size convertSize(Size size, const View* fromView) const;
  Size convertSizeToView(Size size, const View* toView) const;
  Rect convertRect(Rect rect, const View* fromView) const;
  Rect convertRectToView(Rect rect, const View* toView) const;
  // Backing (device pixel) coordinates: the window's, times the window's
  // backing scale (1 without a window).
  Point convertPointToBacking(Point point) const;
  Point convertPointFromBacking(Point point) const;
  Rect convertRectToBacking(Rect rect) const;
  Rect convertRectFromBacking(Rect rect) const;
  double backingScaleFactor() const;

  // The part of the bounds that the superviews do not clip away (the zero
  // rectangle when none is).
  Rect visibleRect() const;
  // Scrolls the nearest enclosing clip view (clip_view.h) so that point of
  // this view lies at the clip view's bounds origin, as far as the
  // document allows.
  void scrollPoint(Point point);
  // Scrolls the nearest enclosing clip view as little as makes rect (this
  // view's coordinates) visible; false when nothing moved.
  bool scrollRectToVisible(Rect rect);
  // During a drag: when the pointer (window coordinates) lies outside the
  // nearest enclosing clip view, scrolls it towards the pointer; false when
  // nothing moved.
  bool autoscroll(Point locationInWindow);
  // The deepest shown view under point (the superview's coordinates; the
  // window's for a view without superview): this view, a descendant, or null.
  virtual View* hitTest(Point point);

  // How the view follows its superview's resizes (Autoresizing bits; none
  // by default) and whether it resizes its subviews when its frame changes
  // size (yes by default).
  unsigned autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool resizes) { autoresizesSubviews_ = resizes; }
  // Each subview's resizeWithOldSuperviewSize, after a size change.
  virtual void resizeSubviewsWithOldSize(Size oldBoundsSize);
  // Moves and sizes the frame after the superview's bounds size changed
  // from oldSuperviewSize, by the autoresizing mask: along an axis the
  // change is shared evenly among the flexible margins and size.
  virtual void resizeWithOldSuperviewSize(Size oldSuperviewSize);

  // --- drawing: drawRect, redisplay marks, draw lists (view_drawing.cpp) ---
  // Draws the view's own content into context, in the view's coordinates;
  // the default draws nothing. `dirty` is the part asked for (what lies
  // outside it may be skipped; the context is clipped to it).
  virtual void drawRect(GraphicsContext& context, Rect dirty);
  // Marks all of the view (true) or nothing (false) as needing drawing.
  void setNeedsDisplay(bool needs);
  // Adds rect (the view's coordinates, cut to its bounds) to the part that
  // needs drawing; a renderer repaints only that part. A rectangle with a
  // number that is not finite is ignored.
  void setNeedsDisplay(Rect rect);
  bool needsDisplay() const { return needsDisplay_; }
  // The part that needs drawing (all the marked rectangles' union); empty
  // when none does.
  Rect dirtyRect() const;
  // Draws this view and its shown subviews over the view's bounds and
  // answers the draw list in its window's coordinates (y up from the
  // content view's lower-left corner); the marks are cleared.
  DrawList display(double deviceScale = 1.0);
  // Draws only this view's own content of dirty (its subviews draw their
  // own) in its own coordinates: what a renderer replays in the view's
  // widget. Clears the view's mark.
  DrawList displayRectIgnoringSubviews(Rect dirty, double deviceScale = 1.0);

  // --- events: focus, cursor rects, tool-tip rects (event.h, cursor.h) ---
  // Controls that take the keyboard focus (key_view_loop.h) accept it.
  bool acceptsFirstResponder() const override;
  // Whether on the screen the user's presses, drags, wheel and (with the
  // focus) keys over the view go to its own handlers, through the window:
  // a custom view's do. A plain view (a box of controls) leaves them to the
  // platform; a container that edits what it shows answers true.
  virtual bool takesUserInput() const { return false; }
  // Names the cursors over parts of the view (addCursorRect); the window
  // calls it when it first needs them and after
  // Window::invalidateCursorRectsForView.
  virtual void resetCursorRects() {}
  // A rectangle of the view's own coordinates showing cursor.
  void addCursorRect(Rect rect, std::shared_ptr<Cursor> cursor);
  void discardCursorRects();
  // The rectangles, asked for again first when they were invalidated.
  const std::vector<CursorRect>& cursorRects();
  // A rectangle whose tip owner words (ToolTipOwner, not owned) with
  // userData; answers the rectangle's tag.
  long addToolTipRect(Rect rect, ToolTipOwner* owner, platform::Value userData = {});
  void removeToolTip(long tag);
  void removeAllToolTips();
  const std::vector<ToolTipRect>& toolTipRects() const { return toolTipRects_; }

  // --- context menus (context_menu.h) -----------------------------------------
  // The menu a right click (or a Control-click) shows: by default the one
  // set with setMenu, none when none was.
  virtual std::shared_ptr<Menu> menuForEvent(const Event& event);
  const std::shared_ptr<Menu>& menu() const { return menu_; }
  void setMenu(std::shared_ptr<Menu> menu) { menu_ = std::move(menu); }

  // --- dumps ---------------------------------------------------------------
  // Adds the state a dump shows beyond the common one (dump.h); subclasses
  // add their own after their base's.
  virtual void describeInto(platform::Dictionary& out) const;

 protected:
  // A subview's frame changed (a clip view follows its document).
  virtual void subviewFrameDidChange(View&) {}
  friend class Window;
  void setWindow(Window* window) { window_ = window; }

 private:
  // One step of the conversions: between this view's coordinates and its
  // superview's (the window's for a view without superview).
  Point toSuperview(Point point) const;
  Point fromSuperview(Point point) const;
  Point toWindow(Point point) const;
  Point fromWindow(Point point) const;
  void boundsDidChange();

  // The view itself, the tree, layout.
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
  std::optional<AlignmentInsets> alignmentInsets_;  // set for this view
  // Geometry.
  Point boundsOrigin_;
  Size boundsScale_{1, 1};  // frame units per bounds unit
  bool postsBoundsChanges_ = true;
  unsigned autoresizingMask_ = Autoresizing::NotSizable;
  bool autoresizesSubviews_ = true;
  // Drawing.
  bool needsDisplay_ = true;
  bool wholeViewDirty_ = true;  // all of the bounds, whatever they become
  Rect dirtyRect_;
  // Events: cursor and tool-tip rects.
  std::vector<CursorRect> cursorRects_;
  bool cursorRectsValid_ = false;
  std::vector<ToolTipRect> toolTipRects_;
  long nextToolTipTag_ = 1;
  // Context menus.
  std::shared_ptr<Menu> menu_;
};

// Makes a view of class T (a View) with its frame: ui::make<TextField>(frame).
template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace platform::ui
