// The scroll view: its parts' layout, scrollers that follow the clip view,
// and the acts that scroll.
#include "platform/ui/scroll_view.h"

#include "platform/ui/event.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// Where a clip view can scroll along one axis, in its coordinates.
struct Span {
  double minOrigin = 0;
  double maxOrigin = 0;  // equal to minOrigin when the document fits
  double shown = 1;      // the visible share of the document
  // Whether the axis's start (the top, or the left) is at minOrigin.
  bool startsAtMin = true;
};

Span spanOf(const ClipView& clip, ScrollerOrientation orientation) {
  const Rect document = clip.documentRect();
  const Rect bounds = clip.bounds();
  Span span;
  if (orientation == ScrollerOrientation::Vertical) {
    span.minOrigin = document.minY();
    span.maxOrigin = std::max(span.minOrigin, document.maxY() - bounds.height());
    span.shown = document.height() > 0 ? std::min(1.0, bounds.height() / document.height()) : 1;
    // A y-up document starts at its top, the largest origin.
    span.startsAtMin = clip.isFlipped();
  } else {
    span.minOrigin = document.minX();
    span.maxOrigin = std::max(span.minOrigin, document.maxX() - bounds.width());
    span.shown = document.width() > 0 ? std::min(1.0, bounds.width() / document.width()) : 1;
  }
  return span;
}

// The scroller's value for origin: exactly 0 at the start and 1 at the end.
double valueAt(const Span& span, double origin) {
  if (span.maxOrigin <= span.minOrigin) return 0;
  double fromMin = 0;
  if (origin <= span.minOrigin)
    fromMin = 0;
  else if (origin >= span.maxOrigin)
    fromMin = 1;
  else
    fromMin = (origin - span.minOrigin) / (span.maxOrigin - span.minOrigin);
  return span.startsAtMin ? fromMin : 1 - fromMin;
}

}  // namespace

ScrollView::ScrollView(Rect frame) : View(frame), clip_(platform::ui::make<ClipView>()) {
  addSubview(clip_);
  tile();
}

void ScrollView::setFrame(Rect frame) {
  View::setFrame(frame);
  tile();
}

void ScrollView::setDocumentView(std::shared_ptr<View> view) {
  clip_->setDocumentView(std::move(view));
}

void ScrollView::setHasVerticalScroller(bool has) {
  setPart(vertical_, has, [] {
    return platform::ui::make<Scroller>(ScrollerOrientation::Vertical);
  });
}

void ScrollView::setHasHorizontalScroller(bool has) {
  setPart(horizontal_, has, [] {
    return platform::ui::make<Scroller>(ScrollerOrientation::Horizontal);
  });
}

std::shared_ptr<RulerView> ScrollView::makeRuler(RulerOrientation orientation) {
  return rulerFactory_ ? rulerFactory_(*this, orientation)
                       : platform::ui::make<RulerView>(orientation);
}

void ScrollView::setHasHorizontalRuler(bool has) {
  setPart(horizontalRuler_, has, [this] { return makeRuler(RulerOrientation::Horizontal); });
}

void ScrollView::setHasVerticalRuler(bool has) {
  setPart(verticalRuler_, has, [this] { return makeRuler(RulerOrientation::Vertical); });
}

void ScrollView::setRulersVisible(bool visible) {
  if (visible == rulersVisible_) return;
  rulersVisible_ = visible;
  ViewObserver::notify(*this, Change::RulersVisible);
  tile();
}

void ScrollView::tile() {
  const Size size = bounds().size;
  const double right = hasVerticalScroller() ? Scroller::kWidth : 0;
  const double bottom = hasHorizontalScroller() ? Scroller::kWidth : 0;
  const auto nonNegative = [](double length) { return std::max(0.0, length); };
  // The area beside the scrollers, shared by the rulers and the clip view.
  const Rect area = makeRect(0, bottom, nonNegative(size.width - right), nonNegative(size.height - bottom));
  if (vertical_ != nullptr)
    vertical_->setFrame(makeRect(area.maxX(), bottom, right, area.height()));
  if (horizontal_ != nullptr) horizontal_->setFrame(makeRect(0, 0, area.width(), bottom));

  const bool showHorizontalRuler = rulersVisible_ && horizontalRuler_ != nullptr;
  const bool showVerticalRuler = rulersVisible_ && verticalRuler_ != nullptr;
  const double top = showHorizontalRuler ? horizontalRuler_->requiredThickness() : 0;
  const double left = showVerticalRuler ? verticalRuler_->requiredThickness() : 0;
  const Rect content = makeRect(area.minX() + left, area.minY(), nonNegative(area.width() - left),
                                nonNegative(area.height() - top));
  if (horizontalRuler_ != nullptr) {
    horizontalRuler_->setHidden(!showHorizontalRuler);
    horizontalRuler_->setFrame(makeRect(content.minX(), content.maxY(), content.width(), top));
  }
  if (verticalRuler_ != nullptr) {
    verticalRuler_->setHidden(!showVerticalRuler);
    verticalRuler_->setFrame(makeRect(area.minX(), content.minY(), left, content.height()));
  }
  clip_->setFrame(content);
  reflectScrolledClipView(*clip_);
}

void ScrollView::reflectScrolledClipView(ClipView& clip) {
  if (&clip != clip_.get()) return;
  const Point origin = clip.bounds().origin;
  if (vertical_ != nullptr) {
    const Span span = spanOf(clip, ScrollerOrientation::Vertical);
    vertical_->setDoubleValue(valueAt(span, origin.y), span.shown);
  }
  if (horizontal_ != nullptr) {
    const Span span = spanOf(clip, ScrollerOrientation::Horizontal);
    horizontal_->setDoubleValue(valueAt(span, origin.x), span.shown);
  }
  for (RulerView* ruler : {horizontalRuler_.get(), verticalRuler_.get()})
    if (ruler != nullptr) ruler->setNeedsDisplay(true);
}

double ScrollView::originFor(ScrollerOrientation orientation, double value) const {
  const Span span = spanOf(*clip_, orientation);
  const double fromMin = span.startsAtMin ? value : 1 - value;
  // The ends exactly, whatever the rounding of the products.
  if (fromMin <= 0) return span.minOrigin;
  if (fromMin >= 1) return span.maxOrigin;
  return span.minOrigin + fromMin * (span.maxOrigin - span.minOrigin);
}

void ScrollView::scrollerTracked(const Scroller& scroller, double value) {
  Point origin = clip_->bounds().origin;
  if (scroller.orientation() == ScrollerOrientation::Vertical)
    origin.y = originFor(ScrollerOrientation::Vertical, value);
  else
    origin.x = originFor(ScrollerOrientation::Horizontal, value);
  clip_->scrollToPoint(origin);
}

void ScrollView::scrollWheel(double deltaX, double deltaY) {
  if (!std::isfinite(deltaX) || !std::isfinite(deltaY)) return;
  Point origin = clip_->bounds().origin;
  origin.x -= deltaX;
  // Towards the top: up in a y-up clip view, down (smaller y) in a flipped one.
  origin.y += clip_->isFlipped() ? -deltaY : deltaY;
  clip_->scrollToPoint(origin);
}

void ScrollView::scrollWheel(const Event& event) {
  scrollWheel(event.scrollingDeltaX * kPointsPerWheelLine, event.scrollingDeltaY * kPointsPerWheelLine);
}

}  // namespace platform::ui
