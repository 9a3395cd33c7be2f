// A view's bounds apart from its frame, conversions between views, the
// visible rectangle, hit testing and autoresizing. Scrolling by a view
// (scrollPoint, scrollRectToVisible, autoscroll) is in clip_view.cpp, next
// to the clip view it moves.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/notification_center.h"
#include "platform/ui/event.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace platform::ui {

namespace {

bool isPositiveFinite(Size s) {
  return std::isfinite(s.width) && std::isfinite(s.height) && s.width > 0 && s.height > 0;
}

// The rectangle spanned by two corners.
Rect spanned(Point a, Point b) {
  return makeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

Rect intersection(Rect a, Rect b) {
  const double minX = std::max(a.minX(), b.minX());
  const double minY = std::max(a.minY(), b.minY());
  const double maxX = std::min(a.maxX(), b.maxX());
  const double maxY = std::min(a.maxY(), b.maxY());
  if (maxX <= minX || maxY <= minY) return {};
  return makeRect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace

// --- bounds ------------------------------------------------------------------

Rect View::bounds() const {
  return Rect{boundsOrigin_, Size{frame_.size.width / boundsScale_.width,
                                  frame_.size.height / boundsScale_.height}};
}

bool View::setBoundsOrigin(Point origin) {
  if (!isFinite(origin)) return false;
  if (origin == boundsOrigin_) return true;
  boundsOrigin_ = origin;
  boundsDidChange();
  return true;
}

bool View::setBoundsSize(Size size) {
  if (!isPositiveFinite(size)) return false;
  // The frame shows the whole bounds: a frame without width or height has
  // no scale that would show a bounds of this size.
  const Size scale{frame_.size.width / size.width, frame_.size.height / size.height};
  if (!isPositiveFinite(scale)) return false;
  boundsScale_ = scale;
  boundsDidChange();
  return true;
}

bool View::scaleUnitSquareToSize(Size size) {
  if (!isPositiveFinite(size)) return false;
  const Size scale{boundsScale_.width * size.width, boundsScale_.height * size.height};
  if (!isPositiveFinite(scale)) return false;
  boundsScale_ = scale;
  boundsOrigin_ = Point{boundsOrigin_.x / size.width, boundsOrigin_.y / size.height};
  boundsDidChange();
  return true;
}

void View::boundsDidChange() {
  ViewObserver::notify(*this, Change::Bounds);
  if (postsBoundsChanges_)
    NotificationCenter::defaultCenter().post(kViewBoundsDidChangeNotification, this);
}

// --- conversions -------------------------------------------------------------

// The frame shows the bounds: x runs alike; y too when the view and the
// coordinates its frame is in (the superview's, the window's y-up ones) are
// both flipped or both not, else it runs down from the frame's far edge.
Point View::toSuperview(Point point) const {
  const bool superFlipped = superview_ != nullptr && superview_->isFlipped();
  const double x = frame_.minX() + (point.x - boundsOrigin_.x) * boundsScale_.width;
  const double dy = (point.y - boundsOrigin_.y) * boundsScale_.height;
  const double y = isFlipped() == superFlipped ? frame_.minY() + dy : frame_.maxY() - dy;
  return Point{x, y};
}

Point View::fromSuperview(Point point) const {
  const bool superFlipped = superview_ != nullptr && superview_->isFlipped();
  const double x = boundsOrigin_.x + (point.x - frame_.minX()) / boundsScale_.width;
  const double dy = isFlipped() == superFlipped ? point.y - frame_.minY() : frame_.maxY() - point.y;
  return Point{x, boundsOrigin_.y + dy / boundsScale_.height};
}

Point View::toWindow(Point point) const {
  for (const View* view = this; view != nullptr; view = view->superview_)
    point = view->toSuperview(point);
  return point;
}

Point View::fromWindow(Point point) const {
  std::vector<const View*> chain;
  for (const View* view = this; view != nullptr; view = view->superview_) chain.push_back(view);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) point = (*it)->fromSuperview(point);
  return point;
}

Point View::convertPoint(Point point, const View* fromView) const {
  return fromWindow(fromView != nullptr ? fromView->toWindow(point) : point);
}

Point View::convertPointToView(Point point, const View* toView) const {
  const Point inWindow = toWindow(point);
  return toView != nullptr ? toView->fromWindow(inWindow) : inWindow;
}

Rect View::convertRect(Rect rect, const View* fromView) const {
  return spanned(convertPoint(rect.origin, fromView),
                 convertPoint(Point{rect.maxX(), rect.maxY()}, fromView));
}

Rect View::convertRectToView(Rect rect, const View* toView) const {
  return spanned(convertPointToView(rect.origin, toView),
                 convertPointToView(Point{rect.maxX(), rect.maxY()}, toView));
}

Size View::convertSize(Size size, const View* fromView) const {
  return convertRect(Rect{Point{}, size}, fromView).size;
}

Size View::convertSizeToView(Size size, const View* toView) const {
  return convertRectToView(Rect{Point{}, size}, toView).size;
}

double View::backingScaleFactor() const {
  const Window* w = window();
  return w != nullptr ? w->backingScaleFactor() : 1.0;
}

Point View::convertPointToBacking(Point point) const {
  const Point inWindow = toWindow(point);
  const double scale = backingScaleFactor();
  return Point{inWindow.x * scale, inWindow.y * scale};
}

Point View::convertPointFromBacking(Point point) const {
  const double scale = backingScaleFactor();
  return fromWindow(Point{point.x / scale, point.y / scale});
}

Rect View::convertRectToBacking(Rect rect) const {
  return spanned(convertPointToBacking(rect.origin),
                 convertPointToBacking(Point{rect.maxX(), rect.maxY()}));
}

Rect View::convertRectFromBacking(Rect rect) const {
  return spanned(convertPointFromBacking(rect.origin),
                 convertPointFromBacking(Point{rect.maxX(), rect.maxY()}));
}

bool Window::setBackingScaleFactor(double factor) {
  if (!std::isfinite(factor) || factor <= 0) return false;
  backingScaleFactor_ = factor;
  return true;
}

// --- what shows --------------------------------------------------------------

Rect View::visibleRect() const {
  Rect visible = bounds();
  for (const View* ancestor = superview_; ancestor != nullptr; ancestor = ancestor->superview_) {
    visible = intersection(visible, convertRect(ancestor->bounds(), ancestor));
    if (visible.size == Size{}) return {};
  }
  return visible;
}

View* View::hitTest(Point point) {
  if (hidden_) return nullptr;
  const Point local = fromSuperview(point);
  if (!isPointInRect(local, bounds())) return nullptr;
  // The last subview is drawn last, on top: it is asked first.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
    if (View* hit = (*it)->hitTest(local)) return hit;
  return this;
}

// --- autoresizing --------------------------------------------------------------

void View::resizeSubviewsWithOldSize(Size oldBoundsSize) {
  // A copy: a subview's resize may change the tree.
  const auto subviews = subviews_;
  for (const auto& subview : subviews) subview->resizeWithOldSuperviewSize(oldBoundsSize);
}

namespace {

// One axis of an autoresize: the margin before, the length and the margin
// after share the superview's change evenly among the flexible ones.
void resizeAxis(double& origin, double& length, double oldSuper, double newSuper,
                bool minFlexible, bool lengthFlexible, bool maxFlexible) {
  const int flexible = int{minFlexible} + int{lengthFlexible} + int{maxFlexible};
  if (flexible == 0) return;
  const double share = (newSuper - oldSuper) / flexible;
  if (minFlexible) origin += share;
  if (lengthFlexible) length = std::max(0.0, length + share);
}

}  // namespace

void View::resizeWithOldSuperviewSize(Size oldSuperviewSize) {
  if (superview_ == nullptr || autoresizingMask_ == Autoresizing::NotSizable) return;
  const Size now = superview_->bounds().size;
  Rect frame = frame_;
  const unsigned m = autoresizingMask_;
  resizeAxis(frame.origin.x, frame.size.width, oldSuperviewSize.width, now.width,
             (m & Autoresizing::MinXMargin) != 0, (m & Autoresizing::WidthSizable) != 0,
             (m & Autoresizing::MaxXMargin) != 0);
  resizeAxis(frame.origin.y, frame.size.height, oldSuperviewSize.height, now.height,
             (m & Autoresizing::MinYMargin) != 0, (m & Autoresizing::HeightSizable) != 0,
             (m & Autoresizing::MaxYMargin) != 0);
  setFrame(frame);
}

}  // namespace platform::ui
