// The page container's shared zoom: the ratio as the frame-to-bounds scale,
// the size corrections and the rulers' client.
#include "pagekit/page_zoom.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/scroll_view.h"

namespace pagekit {

using platform::ui::ScrollView;
using platform::ui::View;

namespace {

// The search starts at the superview, so the view itself is not considered, and the nearest scroll
// view wins. Null when there is none.
ScrollView* enclosingScrollView(const View& view) {
  for (View* ancestor = view.superview(); ancestor != nullptr; ancestor = ancestor->superview())
    if (auto* scrollView = dynamic_cast<ScrollView*>(ancestor)) return scrollView;
  return nullptr;
}

Rect unionOf(const Rect& a, const Rect& b) {
  const double minX = std::min(a.minX(), b.minX()), minY = std::min(a.minY(), b.minY());
  const double maxX = std::max(a.maxX(), b.maxX()), maxY = std::max(a.maxY(), b.maxY());
  return platform::ui::makeRect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace

// Pages that are not stacked downwards have their sides swapped: 210 by 297 becomes 297 by 210.
Size pageViewSize(Size paper, std::int64_t paperDirection) {
  return paperDirection == kPagesStackedDownwards ? paper : Size{paper.height, paper.width};
}

double zoomInRatio(double current) { return current + kZoomStep; }

// Zooming out stops at the lowest step. Zooming in has no limit here; setZoomRatio applies the
// view's own.
double zoomOutRatio(double current) { return std::max(current - kZoomStep, kLowestZoomStep); }

std::optional<double> askedZoomRatio(double current, double asked) {
  if (!std::isfinite(asked) || !std::isfinite(current)) return std::nullopt;
  const double ratio = std::max(asked, kLowestZoomStep);
  const auto rounded = [](double r) { return static_cast<long long>(r + 0.5); };
  // Ratios are compared as whole percentages: asking for 100.3 at 99.8 gives 100 for both, so
  // there is nothing to change.
  if (rounded(ratio) == rounded(current)) return std::nullopt;
  return ratio;
}

// The zoom is not stored but read from the geometry: a frame 300 wide over bounds 200 wide is 150
// percent. Without a width to divide by it counts as 100.
double ZEPCOMBaseView::zoomRatio() const {
  const double boundsWidth = bounds().width();
  return boundsWidth > 0 ? frame().width() * 100 / boundsWidth : 100;
}

void ZEPCOMBaseView::setZoomRatio(double ratio) {
  // Taken before the bounds change, so that the part that was showing can be scrolled back into
  // view afterwards.
  const Rect visible = visibleRect();
  ratio = std::max(ratio, minZoomRatio_);
  ratio = std::min(ratio, maxZoomRatio_);
  // Making the bounds as large as the frame returns the scale to 1 first. Without that the new
  // ratio would multiply the old one.
  if (setBoundsSize(frame().size)) scaleUnitSquareToSize(Size{ratio / 100, ratio / 100});
  scrollRectToVisible(visible);
  currentScrollPoint(visibleRect().origin);
}

// The fitting modes 1 and 2 set the ratio first, because the sizes computed next are measured at
// the current zoom. In other modes the ratio stays and the view is only sized around its pages.
void ZEPCOMBaseView::zoomUpdate() {
  currentScrollPoint(visibleRect().origin);
  if (zoomMode_ == 1 || zoomMode_ == 2) {
    boundsCorrection();
    sizeCorrectionFromMinSize();
  } else {
    sizeCorrectionFromSubviews();
  }
  setNeedsDisplay(true);
}

// The first update fits the pages; the second, in mode 0, keeps the ratio found and sizes the view
// from the pages. The mode is 0 afterwards, so later resizes don't fit again.
void ZEPCOMBaseView::fitThenKeep(std::int64_t mode) {
  setZoomModeFlag(mode);
  zoomUpdate();
  setZoomModeFlag(0);
  zoomUpdate();
}

void ZEPCOMBaseView::fillSuperview() {
  // Without a superview only the resizing mask is set.
  if (View* parent = superview()) {
    setFrame(parent->bounds());
    parent->setAutoresizesSubviews(true);
  }
  setAutoresizingMask(platform::ui::Autoresizing::WidthSizable |
                      platform::ui::Autoresizing::HeightSizable);
}

// Gives both rulers the same client and has them redrawn. Does nothing outside a scroll view.
void ZEPCOMBaseView::setRulerClient(View* client) {
  ScrollView* scrollView = enclosingScrollView(*this);
  if (scrollView == nullptr) return;
  for (auto* ruler : {scrollView->horizontalRulerView(), scrollView->verticalRulerView()}) {
    if (ruler == nullptr) continue;
    ruler->setClientView(client);
    ruler->setNeedsDisplay(true);
  }
}

View* ZEPCOMBaseView::rulerClient() const {
  const ScrollView* scrollView = enclosingScrollView(*this);
  // The vertical ruler answers for both, as setRulerClient gives them the same client.
  if (scrollView == nullptr || scrollView->verticalRulerView() == nullptr) return nullptr;
  return scrollView->verticalRulerView()->clientView();
}

Rect ZEPCOMBaseView::containRect() const {
  const auto& pages = subviews();
  if (pages.empty()) return {};
  // Starts from the first page's frame, as starting from an empty rectangle would always draw the
  // point (0, 0) into the union.
  Rect all = pages.front()->frame();
  for (const auto& page : pages) all = unionOf(all, page->frame());
  return all;
}

// With alignment 2, centred, the leading margin counts on both sides so that the margins stay
// even: left 10 and right 30 add up to 20 instead of 40.
double ZEPCOMBaseView::horizontalMarginSum() const {
  return horizontalAlignment_ == 2 ? 2 * margins_.left : margins_.left + margins_.right;
}

double ZEPCOMBaseView::verticalMarginSum() const {
  return verticalAlignment_ == 2 ? 2 * margins_.top : margins_.top + margins_.bottom;
}

void ZEPCOMBaseView::sizeCorrectionFromSubviews() {
  // Converted to the window, the pages' extent includes the zoom, while the margins are added
  // unscaled.
  const Rect inWindow = convertRectToView(containRect(), nullptr);
  minWidth_ = inWindow.width() + horizontalMarginSum();
  minHeight_ = inWindow.height() + verticalMarginSum();
  resize();
  originCorrection();
}

void ZEPCOMBaseView::sizeCorrectionFromMinSize() {
  const Rect pages = containRect();
  // The least size is what the pages take up at the lowest zoom: a width of 600 at a minimum of 10
  // percent needs 60, plus the margins.
  minWidth_ = minZoomRatio_ * pages.width() / 100 + horizontalMarginSum();
  minHeight_ = minZoomRatio_ * pages.height() / 100 + verticalMarginSum();
  // Along the axis the pages follow each other, they all show at the
  // current zoom.
  const Rect inWindow = convertRectToView(pages, nullptr);
  if (minSizeFollowsHeight()) {
    minHeight_ = verticalMarginSum() + inWindow.height();
  } else {
    minWidth_ = horizontalMarginSum() + inWindow.width();
  }
  resize();
  originCorrection();
}

// The superview is part of the test because boundsCorrection measures the room there without
// checking for null.
bool ZEPCOMBaseView::fitsZoomBase() const {
  return (zoomMode_ == 1 || zoomMode_ == 2) && superview() != nullptr;
}

void ZEPCOMBaseView::boundsCorrection() {
  if (!fitsZoomBase()) return;
  const Size room = superview()->bounds().size;
  // A superview 820 wide with margins of 20 and a base 400 wide gives 2, that is 200 percent.
  const double across = (room.width - horizontalMarginSum()) / zoomBaseWidth_;
  const double along = (room.height - verticalMarginSum()) / zoomBaseHeight_;
  const bool downwards = paperDirection_ == kPagesStackedDownwards;
  double ratio = downwards ? across : along;
  // Mode 1 fits only the axis across the run of pages. Mode 2 takes the smaller ratio, so that the
  // whole base size fits.
  if (zoomMode_ == 2) ratio = std::min(ratio, downwards ? along : across);
  // A base size of zero makes the ratio infinite or not a number; the zoom then stays as it is.
  if (std::isfinite(ratio)) setZoomRatio(ratio * 100);
}

// The data's zoom base size comes first, then its paper size, then the default. The choice is
// turned to suit the paper direction only at the end, so all of them must be given unturned.
void ZEPCOMBaseView::updateZoomBaseSize() {
  Size base = kBaseViewDefaultPaperSize;
  if (pageData_) {
    if (auto zoomBase = pageData_->zoomBaseSizeInBaseView(*this)) {
      base = *zoomBase;
    } else if (auto paper = pageData_->paperSizeInBaseView(*this)) {
      base = *paper;
    }
  }
  base = pageViewSize(base, paperDirection_);
  zoomBaseWidth_ = base.width;
  zoomBaseHeight_ = base.height;
}

// Moves on along the one axis the pages follow, by the page and the gap after it.
Point ZEPCOMBaseView::nextPageOrigin(Point origin, Size pageSize) const {
  if (paperDirection_ == kPagesStackedDownwards) {
    origin.y += pageSize.height + margins_.nextPage;
  } else {
    origin.x += pageSize.width + margins_.nextPage;
  }
  return origin;
}

// Reuses existing views in order by giving them new frames, and makes views only for pages beyond
// them. makePage gets page numbers from 1, although the loop counts from 0.
void ZEPCOMBaseView::layOutPageViews(
    std::int64_t count, Size pageSize, const std::vector<View*>& existing,
    const std::function<std::shared_ptr<View>(std::int64_t, Rect)>& makePage) {
  Point origin{0, 0};
  for (std::int64_t i = 0; i < count; ++i) {
    const Rect frame{origin, pageSize};
    const auto index = static_cast<std::size_t>(i);
    if (index < existing.size()) {
      existing[index]->setFrame(frame);
    } else {
      addSubview(makePage(i + 1, frame));
    }
    origin = nextPageOrigin(origin, pageSize);
  }
  // Views beyond the page count are removed, the last one first.
  for (std::size_t i = existing.size(); i > static_cast<std::size_t>(count); --i)
    existing[i - 1]->removeFromSuperview();
}

Point ZEPCOMBaseView::alignedBoundsOrigin() const {
  const Rect pages = containRect();
  // The margins are window lengths and the pages are in this view's units, so the margins are
  // converted: at 200 percent a margin of 20 becomes 10.
  const Size leading = convertSize(Size{margins_.left, margins_.top}, nullptr);
  const Size trailing = convertSize(Size{margins_.right, margins_.bottom}, nullptr);
  const Rect b = bounds();
  // Finds where the bounds start on one axis: 0 puts the leading margin before the pages, 1 puts
  // the trailing margin after them, and other values centre them. For pages from 0 to 100 in
  // bounds 300 long, centring gives 50 - 150 = -100, which leaves 100 free on either side.
  const auto place = [](std::int64_t alignment, double start, double length, double before,
                        double after, double shown) {
    if (alignment == 0) return start - before;
    if (alignment == 1) return start + length + after - shown;
    return start + length / 2 - shown / 2;
  };
  return Point{place(horizontalAlignment_, pages.minX(), pages.width(), leading.width,
                     trailing.width, b.width()),
               place(verticalAlignment_, pages.minY(), pages.height(), leading.height,
                     trailing.height, b.height())};
}

void ZEPCOMBaseView::resizeWithOldSuperviewSize(Size oldSuperviewSize) {
  // The inherited resizing comes first, so that the zoom is worked out from the new frame.
  View::resizeWithOldSuperviewSize(oldSuperviewSize);
  zoomUpdate();
}

}  // namespace pagekit
