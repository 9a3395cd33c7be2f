// The clip view, and scrolling by any view inside one (View::scrollPoint,
// scrollRectToVisible, autoscroll).
#include "platform/ui/clip_view.h"

#include <algorithm>

#include "platform/core/notification_center.h"

#include "platform/ui/scroll_view.h"

namespace platform::ui {

namespace {

// The nearest clip view enclosing view.
ClipView* enclosingClipView(const View& view) {
  for (View* ancestor = view.superview(); ancestor != nullptr; ancestor = ancestor->superview())
    if (auto* clip = dynamic_cast<ClipView*>(ancestor)) return clip;
  return nullptr;
}

// The start of the visible span [start, start + length) moved as little as
// makes [from, to] visible; a span longer than the visible one shows its
// start.
double showSpan(double start, double length, double from, double to) {
  if (from < start || to - from > length) return from;
  if (to > start + length) return to - length;
  return start;
}

// Scrolls clip as little as shows rect (the clip view's coordinates);
// whether the scroll position changed.
bool scrollClipToShow(ClipView& clip, Rect rect) {
  const Rect visible = clip.bounds();
  const Point wanted{showSpan(visible.minX(), visible.width(), rect.minX(), rect.maxX()),
                     showSpan(visible.minY(), visible.height(), rect.minY(), rect.maxY())};
  const Point before = visible.origin;
  clip.scrollToPoint(wanted);
  return clip.bounds().origin != before;
}

}  // namespace

void ClipView::setFrame(Rect frame) {
  View::setFrame(frame);
  reconstrain();
}

void ClipView::setDocumentView(std::shared_ptr<View> view) {
  if (document_ != nullptr) document_->removeFromSuperview();
  document_ = view.get();
  if (view != nullptr) addSubview(std::move(view));
  setBoundsOrigin(documentRect().origin);
  reconstrain();
}

Rect ClipView::documentRect() const { return document_ != nullptr ? document_->frame() : bounds(); }

Rect ClipView::documentVisibleRect() const {
  return document_ != nullptr ? document_->convertRect(bounds(), this) : bounds();
}

Point ClipView::constrainBoundsOrigin(Point proposed) const {
  const Rect document = documentRect();
  const Size size = bounds().size;
  // Along an axis where the document is shorter, its origin stays at the
  // clip view's origin (the top of a flipped one, else the bottom).
  const auto clamp = [](double value, double low, double high) {
    return std::max(low, std::min(value, std::max(low, high)));
  };
  return Point{clamp(proposed.x, document.minX(), document.maxX() - size.width),
               clamp(proposed.y, document.minY(), document.maxY() - size.height)};
}

void ClipView::scrollToPoint(Point origin) {
  // The bounds change is posted once the scrollers show the new position:
  // observers read them (paging at the end of the document).
  const bool posts = postsBoundsChangedNotifications();
  const Point before = bounds().origin;
  setPostsBoundsChangedNotifications(false);
  setBoundsOrigin(constrainBoundsOrigin(origin));
  setPostsBoundsChangedNotifications(posts);
  if (auto* scrollView = dynamic_cast<ScrollView*>(superview()))
    scrollView->reflectScrolledClipView(*this);
  if (posts && bounds().origin != before)
    NotificationCenter::defaultCenter().post(kViewBoundsDidChangeNotification, this);
}

void ClipView::subviewFrameDidChange(View& view) {
  if (&view == document_) reconstrain();
}

void ClipView::reconstrain() { scrollToPoint(bounds().origin); }

// --- scrolling by a view inside a clip view ------------------------------------

void View::scrollPoint(Point point) {
  if (ClipView* clip = enclosingClipView(*this)) clip->scrollToPoint(clip->convertPoint(point, this));
}

bool View::scrollRectToVisible(Rect rect) {
  ClipView* clip = enclosingClipView(*this);
  return clip != nullptr && scrollClipToShow(*clip, clip->convertRect(rect, this));
}

bool View::autoscroll(Point locationInWindow) {
  ClipView* clip = enclosingClipView(*this);
  if (clip == nullptr) return false;
  return scrollClipToShow(*clip, Rect{clip->convertPoint(locationInWindow, nullptr), Size{}});
}

}  // namespace platform::ui
