// The preview's page container: page views, the preview's zoom hooks and
// the drawing of the background, the roll and the cut-line markers.
#include "proofsheet/window/page_container.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/clip_view.h"

namespace proofsheet {

using platform::ui::AffineTransform;
using platform::ui::GraphicsContext;
using platform::ui::makeRect;
using platform::ui::View;

// --- page views ------------------------------------------------------------------------------

void ZEPPVPageView::viewWillMoveToSuperview(View* superview) {
  // The cast fails for a null superview or one of another kind. pageData_ then keeps its old
  // value, so a page that has been taken out still holds its share of the source.
  if (auto* container = dynamic_cast<ZEPCOMBaseView*>(superview)) {
    // The page source is shared with the container, which owns it too.
    pageData_ = container->sharedPageData();
  }
}

void ZEPPVPageView::drawRect(GraphicsContext& context, Rect dirty) {
  if (!pageData_ || !pageData_->drawsPages()) return;
  const auto type = pageData_->paperType();
  if (type == kCutSheets) {
    // A cut sheet paints its own white ground first. Roll paper gets its white from the
    // container's drawRect, so that branch only draws the page.
    context.fillRect(platform::ui::FillRect{dirty, kPaperWhite});
    pageData_->drawPage(*this, page_, dirty, context);
  } else if (type == kRollPaper) {
    // The paper disappears into the roll picture: nothing is drawn below
    // the clip view's bounds less the picture's room.
    context.save();
    const View* container = superview();
    // The clip view is expected two levels up: page, container, clip view. If it is not there, the
    // page is drawn without this limit.
    if (const auto* clip = container ? dynamic_cast<const platform::ui::ClipView*>(
                                           container->superview())
                                     : nullptr) {
      Rect shown = clip->bounds();
      // A clip view shorter than the picture's room gives a height of 0, not a negative one.
      shown.size.height = std::max(0.0, shown.size.height - kRollPictureDistance);
      context.clipToRect(convertRect(shown, clip));
    }
    pageData_->drawPage(*this, page_, dirty, context);
    context.restore();
  }
}

// --- building the page views ---------------------------------------------------------------

void ZEPPVBaseView::awakeFromNib() {
  fillSuperview();
  setTranslatesAutoresizingMaskIntoConstraints(true);
  const Rect pages = containRect();
  const Rect b = bounds();
  // This centres the pages horizontally: pages from 0 to 600 in bounds 1000 wide give 300 - 500 =
  // -200, leaving 200 free on each side.
  currentScrollPoint(Point{pages.minX() + pages.width() / 2 - b.width() / 2,
                           pages.minY() - margins_.top});
  loadImages();
  reloadData();
}

void ZEPPVBaseView::loadImages() {
  using platform::ui::Image;
  // The images are assigned by position, so both lists must keep the member order of their
  // structs.
  roll_ = {Image::named("IMG_RollLeft"), Image::named("IMG_RollCenter"),
           Image::named("IMG_RollRight")};
  cutline_ = {Image::named("IMG_RollCutNone"), Image::named("IMG_RollCutLine"),
              Image::named("IMG_RollCut")};
}

// An empty result compares unequal to kRollPaper, so reloadData and drawRect treat a missing
// source, or one that draws no pages, as not being a roll.
std::optional<std::int64_t> ZEPPVBaseView::askedPaperType() const {
  if (!pageData_ || !pageData_->drawsPages()) return std::nullopt;
  return pageData_->paperType();
}

std::vector<ZEPPVPageView*> ZEPPVBaseView::pageViews() const {
  return subviewsOfClass<ZEPPVPageView>();
}

std::shared_ptr<ZEPPVPageView> ZEPPVBaseView::createNewPage(std::int64_t page, Rect frame) const {
  return std::make_shared<ZEPPVPageView>(page, frame);
}

void ZEPPVBaseView::reloadData() {
  // Margins and paper direction are set before the page views are laid out below.
  if (askedPaperType() == kRollPaper) {
    margins_.nextPage = 30;
    margins_.bottom = 100;
  } else {
    margins_.nextPage = 16;
    margins_.bottom = 30;
  }
  paperDirection_ = kPagesStackedDownwards;
  if (pageData_)
    paperDirection_ = pageData_->paperDirectionInBaseView(*this).value_or(paperDirection_);
  // Noted before the layout, which may remove the page view the ruler refers to.
  const View* rememberedClient = rulerClient();

  // A missing source, a missing answer and a negative count all become 0 pages.
  const std::int64_t count =
      std::max<std::int64_t>(0, pageData_ ? pageData_->numberOfPagesInBaseView(*this).value_or(0) : 0);
  Size pageSize = kBaseViewDefaultPaperSize;
  if (pageData_) pageSize = pageData_->paperSizeInBaseView(*this).value_or(pageSize);
  updateZoomBaseSize();

  layOutPageViewsOfClass<ZEPPVPageView>(
      count, pageViewSize(pageSize, paperDirection_),
      [this](std::int64_t page, Rect frame) { return createNewPage(page, frame); });

  const std::vector<ZEPPVPageView*> pages = pageViews();
  // The ruler stays on its page if that view survived the layout; otherwise it moves to the first
  // page, or to none when there are no pages.
  if (count > 0) {
    // Compared by address only: a removed client may be gone already.
    if (std::find(pages.begin(), pages.end(), rememberedClient) == pages.end())
      setRulerClient(pages.front());
  } else {
    setRulerClient(nullptr);
  }
  zoomUpdate();
}

// --- the preview's zoom hooks --------------------------------------------------------------

void ZEPPVBaseView::resize() {
  const View* parent = superview();
  const Size room = parent != nullptr ? parent->bounds().size : frame().size;
  // The container at least fills its parent, so it covers the visible area even when the pages are
  // small.
  Size size{std::max(minWidth_, room.width), std::max(minHeight_, room.height)};
  if (pageData_ && pageData_->marginType() == 1) {
    const Point offset = pageData_->transPoint().value_or(Point{});
    const double ratio = zoomRatio();
    // The offset is scaled by the zoom percentage: an offset of 10 in both directions at 200
    // percent adds 4 * 10 * 2 = 80 to the width and 20 to the height.
    size.width += 4 * offset.x * ratio / 100;
    size.height += offset.y * ratio / 100;
  }
  setFrameSize(size);
}

void ZEPPVBaseView::originCorrection() {
  Point origin = alignedBoundsOrigin();
  if (pageData_ && pageData_->marginType() == 1) {
    const Point offset = pageData_->transPoint().value_or(Point{});
    origin.x -= offset.x;
    origin.y -= offset.y;
  }
  // Whole device pixels, so that the pages' edges stay sharp.
  Point backing = convertPointToBacking(origin);
  // Rounded after the offset is taken off, or the offset could bring a fraction back. At two
  // device pixels a unit, 10.3 becomes 20.6, then 20, and returns as 10.
  backing = Point{std::floor(backing.x), std::floor(backing.y)};
  setBoundsOrigin(convertPointFromBacking(backing));
}

// --- drawing ---------------------------------------------------------------------------------

Size ZEPPVBaseView::screenPoints(double n) const { return convertSize(Size{n, n}, nullptr); }

Rect ZEPPVBaseView::roolContentRect() {
  if (pageViews().empty()) return {};
  Size size = kBaseViewDefaultPaperSize;
  if (pageData_) size = pageData_->paperSizeInBaseView(*this).value_or(size);
  return Rect{Point{0, 0}, size};
}

Rect ZEPPVBaseView::roolImageRect() {
  if (pageViews().empty()) return {};
  const View* clip = superview();
  if (clip == nullptr) return {};
  // Worked out in the clip view's coordinates, so the picture stays at the visible bottom and
  // keeps its height however the pages are scrolled or zoomed.
  const Rect paper = convertRectToView(roolContentRect(), clip);
  const Rect shown = clip->bounds();
  // The clip view is flipped with its document: its visible bottom is the
  // bounds' largest y.
  const Rect picture = makeRect(paper.minX(), shown.maxY() - kRollPictureDistance,
                                paper.width() + 24, kRollPictureHeight);
  return convertRect(picture, clip);
}

void ZEPPVBaseView::drawShadowRect(GraphicsContext& context, Rect rect,
                                   platform::ui::RGBAColour colour) const {
  // One screen point right and down (the window's y grows upwards).
  Rect inWindow = convertRectToView(rect, nullptr);
  // The shift is made in window coordinates so that the shadow stays one point wide at any zoom.
  inWindow.origin.x += 1;
  inWindow.origin.y -= 1;
  context.save();
  context.setShouldAntialias(false);
  context.fillRect(platform::ui::FillRect{convertRect(inWindow, nullptr), colour});
  context.restore();
}

void ZEPPVBaseView::drawRoolImage(GraphicsContext& context, Rect rect) const {
  context.save();
  // One unit a screen point, the origin at the picture's corner.
  const Size point = screenPoints(1);
  context.concatCTM(AffineTransform::scale(point.width, point.height)
                        .then(AffineTransform::translation(rect.minX(), rect.minY())));
  const double width = rect.width() / point.width;
  if (rect.width() > 0 && rect.height() > 0) {
    const auto draw = [&](const std::shared_ptr<platform::ui::Image>& image, Rect from, Rect to) {
      if (image) image->drawInRect(context, to, from);
    };
    // The centre strip is stretched first and the ends are drawn over it, leaving no gaps. At
    // width 424 it covers 5 to 407, the left end 0 to 8 and the right end 400 to 424.
    draw(roll_.center, makeRect(0, 0, 2, 48), makeRect(5, 0, width - 22, 48));
    draw(roll_.left, makeRect(0, 0, 8, 48), makeRect(0, 0, 8, 48));
    draw(roll_.right, makeRect(0, 0, 24, 48), makeRect(width - 24, 0, 24, 48));
  }
  context.restore();
}

void ZEPPVBaseView::drawCutlineIcon(GraphicsContext& context, Rect paper) {
  if (!pageData_) return;
  const auto positions = pageData_->cutlinePositions();
  const auto type = pageData_->cutlineType();
  if (!positions || !type || *type == 0) return;
  std::shared_ptr<platform::ui::Image> marker;
  // A type other than 1, 2 or 3 leaves the marker empty and nothing is drawn.
  if (*type == 1) marker = cutline_.byDefault;
  if (*type == 2) marker = cutline_.none;
  if (*type == 3) marker = cutline_.print;
  if (!marker) return;
  // A 20-point marker centred on the cut, 5 to 25 screen points left of
  // the paper; none within 10 screen points of the paper's end.
  const Size ten = screenPoints(10);
  for (const float position : *positions) {
    const double m = position;
    // At one unit a point and a paper end of 500, a cut at 489 gets a marker and one at 490 does
    // not. Written as a negation, the test also skips a position that is not a number.
    if (!(paper.maxY() > m + ten.height)) continue;
    marker->drawInRect(context, makeRect(-2.5 * ten.width, m - ten.height, 2 * ten.width,
                                         2 * ten.height),
                       makeRect(0, 0, 20, 20));
  }
}

void ZEPPVBaseView::drawRect(GraphicsContext& context, Rect dirty) {
  const auto type = askedPaperType();
  context.fillRect(platform::ui::FillRect{dirty, kContainerGrey});
  Rect paper = roolContentRect();
  // The page views follow one another from the paper's place.
  Point next = paper.origin;
  for (ZEPPVPageView* page : pageViews()) {
    // The place is corrected at drawing time, each page starting where nextPageOrigin puts it
    // after the one before.
    if (page->frame().origin != next) page->setFrameOrigin(next);
    next = nextPageOrigin(next, page->frame().size);
  }
  if (type != kRollPaper) {
    if (pageData_ && pageData_->drawsOnBaseView()) pageData_->drawBaseView(*this, dirty, context);
    return;
  }
  const Rect picture = roolImageRect();
  // The paper is cut off where the roll picture begins. If the picture starts at or above the
  // paper's top, the height is 0, which leaves no shadow or white area to draw.
  if (picture.minY() > paper.minY()) {
    paper.size.height = picture.minY() - paper.minY();
    drawShadowRect(context, paper, kPaperShadow);
  } else {
    paper.size.height = 0;
  }
  if (pageData_ && pageData_->drawsOnBaseView()) {
    context.save();
    Rect shown = visibleRect();
    // The source's own drawing is kept above the roll picture, with the height held at 0 or more.
    shown.size.height = std::max(0.0, picture.minY() - shown.minY());
    context.clipToRect(shown);
    pageData_->drawBaseView(*this, dirty, context);
    context.restore();
  }
  drawCutlineIcon(context, paper);
  drawRoolImage(context, picture);
  context.save();
  context.setShouldAntialias(false);
  // The white goes over the shadow and leaves only its strip at the right and bottom showing. It
  // ends at the picture's top, so the roll drawn before it is not covered.
  context.fillRect(platform::ui::FillRect{paper, kPaperWhite});
  context.restore();
}

void ZEPPVBaseView::reflectScrolledClipView(platform::ui::ClipView&) {
  if (pageData_) pageData_->updateCurrentPageWithView(*this);
  // The roll picture is fixed to the visible bottom while the pages move, so scrolling means
  // redrawing the whole container.
  setNeedsDisplay(true);
}

}  // namespace proofsheet
