// The layout's sheet container and plain page views: building the page
// views, the layout's zoom hooks, and the layout model as page source.
#include "pagearranger/views/ZEPFLBaseView.h"

#include <algorithm>
#include <cmath>

namespace pagearranger {

using platform::ui::GraphicsContext;
using platform::ui::View;

// --- the layout model as page source -----------------------------------------------------

std::optional<std::int64_t> ZEPFLLayoutPageSource::numberOfPagesInBaseView(View&) {
  // This count sets how many page views reloadData builds.
  return static_cast<std::int64_t>(layout_.numberOfPages());
}

std::optional<std::int64_t> ZEPFLLayoutPageSource::paperDirectionInBaseView(View&) {
  // The layout's direction 1 (its portrait orientation) stacks the sheets
  // downwards; its other value puts them side by side.
  return layout_.paperDirection() == 1 ? pagekit::kPagesStackedDownwards
                                        : pagekit::kPagesSideBySide;
}

std::optional<Size> ZEPFLLayoutPageSource::paperSizeInBaseView(View&) { return layout_.pageSize(); }

std::optional<Size> ZEPFLLayoutPageSource::zoomBaseSizeInBaseView(View&) {
  return layout_.zoomBaseSize();
}

// Draws the placed pages of one sheet in list order, so later ones land on top of earlier ones.
// Sheet numbers start at 1 and the layout's lists at 0.
void ZEPFLLayoutPageSource::drawPage(View& pageView, std::int64_t page, Rect dirty,
                                     GraphicsContext& context) {
  // Must come before the cast below, where page 0 would turn into a huge unsigned index.
  if (page < 1) return;
  const PageList* placed = layout_.getPageArrayAtIndex(static_cast<std::size_t>(page - 1));
  if (placed == nullptr) return;
  for (const PageRef& object : *placed) {
    // The page objects are shared with drawBaseView, which leaves its container transform on them;
    // a sheet drawing in its own coordinates needs that replaced.
    object->setAffineTransform(platform::ui::AffineTransform{});
    object->drawPageWithView(context, &pageView, dirty);
  }
}

// Draws the placed pages of all sheets straight onto the container, matching subviews to layout
// pages by index.
void ZEPFLLayoutPageSource::drawBaseView(View& baseView, Rect dirty, GraphicsContext& context) {
  const auto& sheets = baseView.subviews();
  // The layout and the built sheets can differ in number, so the loop stops at the shorter of the
  // two.
  const std::size_t count = std::min(layout_.layoutPagesCount(), sheets.size());
  for (std::size_t i = 0; i < count; ++i) {
    const View& sheet = *sheets[i];
    // The pages are tested against the dirty area in their own sheet's coordinates, so it's
    // converted for each sheet.
    const Rect inSheet = sheet.convertRect(dirty, &baseView);
    const Rect frame = sheet.frame();
    context.save();
    // The sheet's y-up coordinates onto the flipped container.
    const platform::ui::AffineTransform sheetToContainer{1, 0, 0, -1, frame.minX(), frame.maxY()};
    // With a sheet frame whose minX is 10 and maxY is 500, the sheet point (5, 20) lands at (15,
    // 480) in the container.
    context.concatCTM(sheetToContainer);
    for (const PageRef& object : *layout_.getPageArrayAtIndex(i)) {
      object->setAffineTransform(sheetToContainer);
      object->drawPageWithView(context, &baseView, inSheet);
    }
    context.restore();
  }
}

// --- page views --------------------------------------------------------------------------

void ZEPFLPageView::viewWillMoveToSuperview(View* superview) {
  // On removal the superview is null, the cast fails and the page keeps the source it already had.
  if (auto* container = dynamic_cast<pagekit::ZEPCOMBaseView*>(superview)) {
    pageData_ = container->sharedPageData();
  }
}

// Paints the white sheet first, then the placed pages, unless the source draws them elsewhere or
// there is no source.
void ZEPFLPageView::drawRect(GraphicsContext& context, Rect dirty) {
  context.fillRect(platform::ui::FillRect{dirty, kSheetWhite});
  if (pageData_ && pageData_->drawsPages()) pageData_->drawPage(*this, page_, dirty, context);
}

// --- the container -----------------------------------------------------------------------

ZEPFLBaseView::ZEPFLBaseView(Rect frame) : ZEPCOMBaseView(frame) {
  margins_ = Margins{kLayoutViewMargin, kLayoutViewMargin, kLayoutViewMargin, kLayoutViewMargin,
                     kLayoutViewMargin};
}

// Fills the superview first, because the scroll position is worked out from the resulting visible
// area. The sheets are built last.
void ZEPFLBaseView::awakeFromNib() {
  fillSuperview();
  const Rect pages = containRect();
  const Rect visible = visibleRect();
  // The null view stands for the window, so the margin keeps its size on screen whatever the zoom.
  const double topMargin = convertSize(Size{0, margins_.top}, nullptr).height;
  // Centres the pages horizontally: with minX 0, a width of 600 and a visible width of 400, x
  // becomes 0 + 300 - 200 = 100.
  currentScrollPoint(Point{pages.minX() + pages.width() / 2 - visible.width() / 2,
                           pages.minY() - topMargin});
  reloadData();
}

void ZEPFLBaseView::drawRect(GraphicsContext& context, Rect dirty) {
  context.fillRect(platform::ui::FillRect{dirty, kLayoutBackgroundGrey});
}

std::vector<ZEPFLPageView*> ZEPFLBaseView::pageViews() const {
  return subviewsOfClass<ZEPFLPageView>();
}

// Derived views replace this to supply their own kind of sheet; reloadData builds its sheets
// through it.
std::shared_ptr<ZEPFLPageView> ZEPFLBaseView::createNewPage(std::int64_t page, Rect frame) const {
  return std::make_shared<ZEPFLPageView>(page, frame);
}

// Asks the source for count, direction and paper size, rebuilds the page views and then settles
// the ruler client and zoom. Without a source, or where it gives no answer, the defaults stand: no
// pages, stacked downwards, default paper.
void ZEPFLBaseView::reloadData() {
  paperDirection_ = pagekit::kPagesStackedDownwards;
  const View* keptClient = rulerClient();
  std::int64_t count = 0;
  Size paper = pagekit::kBaseViewDefaultPaperSize;
  if (pageData_) {
    // A negative count is treated as no pages.
    count = std::max<std::int64_t>(0, pageData_->numberOfPagesInBaseView(*this).value_or(0));
    paperDirection_ = pageData_->paperDirectionInBaseView(*this).value_or(paperDirection_);
    paper = pageData_->paperSizeInBaseView(*this).value_or(paper);
  }
  updateZoomBaseSize();

  layOutPageViewsOfClass<ZEPFLPageView>(
      count, pagekit::pageViewSize(paper, paperDirection_),
      [this](std::int64_t page, Rect frame) { return createNewPage(page, frame); });

  const std::vector<ZEPFLPageView*> pages = pageViews();
  if (count == 0) {
    // With no sheets left, the ruler must not go on pointing at a removed one.
    setRulerClient(nullptr);
  } else if (std::find(pages.begin(), pages.end(), keptClient) == pages.end()) {
    // Compared by address only: a removed client may be gone already.
    setRulerClient(pages.back());
  }
  // Comes last because the zoom has to fit the sheets just laid out.
  zoomUpdate();
}

// Takes the parent's size but never goes below the minimum width and height, then scrolls back to
// the stored point, since the new frame can shift what is visible.
void ZEPFLBaseView::resize() {
  const View* parent = superview();
  const Size room = parent != nullptr ? parent->bounds().size : frame().size;
  setFrameSize(Size{std::max(minWidth_, room.width), std::max(minHeight_, room.height)});
  View::scrollPoint(scrollPoint_);
}

void ZEPFLBaseView::boundsCorrection() {
  // A zoom the user has chosen, rather than a fit, is left as it is.
  if (!fitsZoomBase()) return;
  // The layout's zoom base may have changed since the sheets were built
  // (the document switches between the sheet and the part in use): a fit
  // measures the current one.
  updateZoomBaseSize();
  ZEPCOMBaseView::boundsCorrection();
}

void ZEPFLBaseView::originCorrection() { setBoundsOrigin(alignedBoundsOrigin()); }

}  // namespace pagearranger
