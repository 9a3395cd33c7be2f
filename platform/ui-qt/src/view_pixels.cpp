// The model's conversions as Qt transforms (view_pixels.h).
#include "view_pixels.h"

#include <cmath>

namespace platform::uiqt {

namespace {

// The topmost view's frame holds the window's coordinates (y up) of the
// whole tree.
const ui::View& topmost(const ui::View& view) {
  const ui::View* top = &view;
  while (top->superview() != nullptr) top = top->superview();
  return *top;
}

}  // namespace

QTransform viewToTopPixels(const ui::View& view) {
  // The model's conversion is affine (translations, scales and flips along
  // the chain of superviews): three points fix it.
  const ui::Rect topFrame = topmost(view).frame();
  const auto toPixels = [&](ui::Point p) {
    const ui::Point inWindow = view.convertPointToView(p, nullptr);
    return QPointF(inWindow.x - topFrame.minX(), topFrame.maxY() - inWindow.y);
  };
  const QPointF origin = toPixels({0, 0});
  const QPointF unitX = toPixels({1, 0}) - origin;
  const QPointF unitY = toPixels({0, 1}) - origin;
  return QTransform(unitX.x(), unitX.y(), unitY.x(), unitY.y(), origin.x(), origin.y());
}

QRect pixelFrame(const ui::View& view) {
  const ui::Rect bounds = view.bounds();
  const QRectF exact = viewToTopPixels(view).mapRect(
      QRectF(bounds.minX(), bounds.minY(), bounds.width(), bounds.height()));
  const int left = static_cast<int>(std::lround(exact.left()));
  const int top = static_cast<int>(std::lround(exact.top()));
  const int right = static_cast<int>(std::lround(exact.right()));
  const int bottom = static_cast<int>(std::lround(exact.bottom()));
  return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

QTransform viewToWidget(const ui::View& view) {
  const QPoint corner = pixelFrame(view).topLeft();
  return viewToTopPixels(view) * QTransform::fromTranslate(-corner.x(), -corner.y());
}

}  // namespace platform::uiqt
