// Views drawing: redisplay marks, and drawRect run into a draw list
// recorder over one view or a whole subtree.
#include <algorithm>
#include <cmath>

#include "platform/ui/graphics_context.h"
#include "platform/ui/view.h"
#include "platform/ui/view_observer.h"

namespace platform::ui {

namespace {

bool isEmpty(Rect r) { return !(r.width() > 0) || !(r.height() > 0); }

Rect intersection(Rect a, Rect b) {
  const double minX = std::max(a.minX(), b.minX());
  const double minY = std::max(a.minY(), b.minY());
  const double maxX = std::min(a.maxX(), b.maxX());
  const double maxY = std::min(a.maxY(), b.maxY());
  if (maxX <= minX || maxY <= minY) return Rect{};
  return makeRect(minX, minY, maxX - minX, maxY - minY);
}

Rect unionOf(Rect a, Rect b) {
  if (isEmpty(a)) return b;
  if (isEmpty(b)) return a;
  const double minX = std::min(a.minX(), b.minX());
  const double minY = std::min(a.minY(), b.minY());
  return makeRect(minX, minY, std::max(a.maxX(), b.maxX()) - minX,
                  std::max(a.maxY(), b.maxY()) - minY);
}

// The view's coordinates into its superview's (a root's into its
// window's, which are y-up): the bounds origin moves to the frame's corner
// nearest the superview's origin, the zoom (frame size over bounds size)
// scales, and y turns over inside the frame when one of the two is flipped
// and the other is not. The same map as View::convertPoint's.
AffineTransform toSuperview(const View& view) {
  const Rect frame = view.frame();
  const Rect bounds = view.bounds();
  const double sx = bounds.width() > 0 ? frame.width() / bounds.width() : 1;
  const double sy = bounds.height() > 0 ? frame.height() / bounds.height() : 1;
  const double tx = frame.minX() - bounds.minX() * sx;
  const bool superviewFlipped = view.superview() != nullptr && view.superview()->isFlipped();
  if (view.isFlipped() != superviewFlipped)
    return AffineTransform{sx, 0, 0, -sy, tx, frame.maxY() + bounds.minY() * sy};
  return AffineTransform{sx, 0, 0, sy, tx, frame.minY() - bounds.minY() * sy};
}

// The view's coordinates into its window's: y up from the lower-left
// corner of the tree's root (a window's content view), whose own frame
// origin is that corner.
AffineTransform toRoot(const View& view) {
  AffineTransform transform;
  for (const View* v = &view; v != nullptr; v = v->superview()) {
    AffineTransform step = toSuperview(*v);
    if (v->superview() == nullptr) {
      step.tx -= v->frame().minX();
      step.ty -= v->frame().minY();
    }
    transform = transform.then(step);
  }
  return transform;
}

Clip withRect(const Clip& clip, Rect rect, const AffineTransform& transform) {
  auto paths = clip ? std::make_shared<std::vector<ClipPath>>(*clip)
                    : std::make_shared<std::vector<ClipPath>>();
  ClipPath path{BezierPath::rect(rect).transformed(transform), WindingRule::NonZero, false, {}};
  if (transform.keepsAxes()) {
    path.isRect = true;
    path.rect = path.path.controlPointBounds();
  }
  paths->push_back(std::move(path));
  return paths;
}

// Draws view (clipped to dirty, its coordinates) and its shown subviews,
// each clipped to its own bounds inside its superview's clip.
void drawSubtree(View& view, Rect dirty, const AffineTransform& toList, const Clip& outer,
                 DrawListRecorder& recorder) {
  const Clip clip = withRect(outer, dirty, toList);
  recorder.beginView(&view, toList, clip);
  view.drawRect(recorder, dirty);
  view.setNeedsDisplay(false);
  for (const auto& subview : view.subviews()) {
    if (subview->isHidden()) continue;
    drawSubtree(*subview, subview->bounds(), toSuperview(*subview).then(toList), clip,
                recorder);
  }
}

}  // namespace

void View::drawRect(GraphicsContext&, Rect) {}

void View::setNeedsDisplay(bool needs) {
  needsDisplay_ = needs;
  wholeViewDirty_ = needs;
  dirtyRect_ = Rect{};
  if (needs) ViewObserver::notify(*this, Change::NeedsDisplay);
}

void View::setNeedsDisplay(Rect rect) {
  if (!std::isfinite(rect.minX()) || !std::isfinite(rect.minY()) || !std::isfinite(rect.width()) ||
      !std::isfinite(rect.height()))
    return;
  const Rect inside = intersection(rect, bounds());
  if (isEmpty(inside)) return;
  if (!wholeViewDirty_) dirtyRect_ = unionOf(needsDisplay_ ? dirtyRect_ : Rect{}, inside);
  needsDisplay_ = true;
  ViewObserver::notify(*this, Change::NeedsDisplay);
}

Rect View::dirtyRect() const {
  if (!needsDisplay_) return Rect{};
  return wholeViewDirty_ ? bounds() : dirtyRect_;
}

DrawList View::display(double deviceScale) {
  DrawListRecorder recorder(deviceScale);
  drawSubtree(*this, bounds(), toRoot(*this), nullptr, recorder);
  return recorder.takeDrawList();
}

DrawList View::displayRectIgnoringSubviews(Rect dirty, double deviceScale) {
  DrawListRecorder recorder(deviceScale);
  const Rect inside = intersection(dirty, bounds());
  recorder.beginView(this, AffineTransform{}, withRect(nullptr, inside, AffineTransform{}));
  if (!isEmpty(inside)) drawRect(recorder, inside);
  setNeedsDisplay(false);
  return recorder.takeDrawList();
}

}  // namespace platform::ui
