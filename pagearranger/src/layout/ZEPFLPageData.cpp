/*
 * Represents one placed PDF page: its rectangle on the layout page, its turn and mirroring, and
 * the preview image that draws it. The setters for these register their old value as an undo step
 * before changing it. For drawing, the rectangle, angle and mirror flags are turned into one
 * transform, and the preview is then drawn upright inside it. A page may lack a preview or a
 * document, and the methods check for both.
 */
#include "pagearranger/layout/ZEPFLPageData.h"

#include "pagearranger/layout/layout_host.h"
#include "pagekit/frames.h"

namespace pagearranger {

using pagekit::isQuarterTurn;
using pagekit::roundedToFloat;

std::shared_ptr<ZEPFLPageData> ZEPFLPageData::initWithPDFRep(PdfRepresentation rep,
                                                             std::int64_t page,
                                                             std::optional<Rect> standIn) {
  auto data = std::make_shared<ZEPFLPageData>();
  // Without a representation the result is an empty page with no preview, never a null pointer.
  if (!rep) return data;
  data->previewImage_ = ZEPFLPreviewImageData::initWithPDFRep(std::move(rep), page, standIn);
  // A new page starts at the origin in its full paper size, so at 100 percent.
  data->drawRect_ = Rect{Point{0, 0}, data->previewImage_->paperRect().size};
  return data;
}

std::shared_ptr<ZEPFLPageData> ZEPFLPageData::copy() const {
  auto data = std::make_shared<ZEPFLPageData>();
  data->copyPlacementFrom(*this);
  data->document_ = document_;
  // The copy gets a preview of its own, so changing the image mode of one page does not reach the
  // other.
  if (previewImage_) data->previewImage_ = previewImage_->copy();
  return data;
}

void ZEPFLPageData::registerUndo(std::function<void()> call) {
  if (document_ != nullptr) document_->undoManager().registerUndo(this, std::move(call));
}

void ZEPFLPageData::updateView() {
  if (document_ != nullptr) document_->updateView();
}

void ZEPFLPageData::setDrawOrigin(Point origin) {
  // Running the step calls this setter again, which registers the value it replaces; this is how
  // redo comes about.
  registerUndo([this, old = drawRect_.origin] { setDrawOrigin(old); });
  drawRect_.origin = origin;
  updateView();
}

void ZEPFLPageData::setDrawSize(Size size) {
  registerUndo([this, old = drawRect_.size] { setDrawSize(old); });
  drawRect_.size = size;
  updateView();
}

void ZEPFLPageData::setDrawRect(const Rect& rect) {
  registerUndo([this, old = drawRect_] { setDrawRect(old); });
  drawRect_ = rect;
  updateView();
}

void ZEPFLPageData::rotateDrawRect() { setDrawRect(pagekit::rotatedAboutCentre(drawRect_)); }

void ZEPFLPageData::setAngle(std::int64_t code) {
  // The rectangle turns only when the page switches between upright and sideways. Going from one
  // quarter turn to the other leaves it alone.
  if (isQuarterTurn(code) != isQuarterTurn(angle_)) rotateDrawRect();
  // This step is registered after the one for the rectangle, so undo runs it first: setAngle()
  // turns the page back, and then the older step restores the exact former rectangle.
  setAngleForUndo(code);
  updateView();
}

void ZEPFLPageData::setAngleForUndo(std::int64_t code) {
  registerUndo([this, old = angle_] { setAngle(old); });
  angle_ = code;
  updateView();
}

void ZEPFLPageData::setTopBottomReversal(bool reversal) {
  registerUndo([this, old = topBottomReversal_] { setTopBottomReversal(old); });
  topBottomReversal_ = reversal;
}

void ZEPFLPageData::setLeftRightReversal(bool reversal) {
  registerUndo([this, old = leftRightReversal_] { setLeftRightReversal(old); });
  leftRightReversal_ = reversal;
}

std::int64_t ZEPFLPageData::pageImageMode() const {
  return previewImage_ ? previewImage_->pageImageMode() : 0;
}

void ZEPFLPageData::setPageImageMode(std::int64_t mode) {
  registerUndo([this, old = pageImageMode()] { setPageImageMode(old); });
  if (previewImage_) previewImage_->setPageImageMode(mode);
}

Size ZEPFLPageData::pageSize() const {
  if (!previewImage_) return {};
  const Size paper = previewImage_->paperRect().size;
  return angle_ != 0 ? Size{paper.height, paper.width} : paper;
}

Rect ZEPFLPageData::paperRect() const { return previewImage_ ? previewImage_->paperRect() : Rect{}; }
Rect ZEPFLPageData::pageRect() const { return previewImage_ ? previewImage_->pageRect() : Rect{}; }

void ZEPFLPageData::setPageRect(const Rect& rect) {
  if (previewImage_) previewImage_->setPageRect(rect);
}

// The extent of the page before turning, which is what drawing needs once the transform is in
// place.
Rect ZEPFLPageData::getRotatedRect() const { return pagekit::uprightExtent(drawRect_, angle_); }

platform::ui::AffineTransform ZEPFLPageData::getAffineTransform() const {
  const double a = topBottomReversal_ ? -1 : 1;
  const double b = leftRightReversal_ ? -1 : 1;
  // p and q are the signs of the two matrix entries that are not zero: p decides the vertical
  // direction, q the horizontal one. The angle code combines with the mirror flags here, so a
  // single matrix covers both.
  double p = a, q = b;
  switch (angle_) {
    case 1: p = -b; q = a; break;
    case 2: p = b; q = -a; break;
    case 3: p = -a; q = -b; break;
    default: break;
  }
  platform::ui::AffineTransform t;
  if (isQuarterTurn(angle_)) {
    t = {0, p, q, 0, 0, 0};
  } else {
    t = {q, 0, 0, p, 0, 0};
  }
  // A negative sign flips the image to the other side of the origin, so it is shifted back by the
  // full width or height. Mirrored left to right at x 20 and 100 wide, tx is 120, and 0 to 100
  // maps onto 120 to 20.
  t.tx = roundedToFloat(drawRect_.origin.x + (q > 0 ? 0 : drawRect_.size.width));
  t.ty = roundedToFloat(drawRect_.origin.y + (p > 0 ? 0 : drawRect_.size.height));
  return t;
}

void ZEPFLPageData::setAffineTransform(const platform::ui::AffineTransform& toView) const {
  if (previewImage_) previewImage_->setTransformToZEPFLView(toView);
}

void ZEPFLPageData::drawPageWithView(platform::ui::GraphicsContext& context,
                                     const platform::ui::View* view, const Rect& dirty,
                                     bool clip) const {
  context.save();
  // The preview is given the transform before it draws, and the context takes the same one.
  // Everything until restore() is drawn in the page's upright coordinates.
  const platform::ui::AffineTransform transform = getAffineTransform();
  if (previewImage_) previewImage_->setTransformToZEPFLPageView(transform);
  context.concatCTM(transform);
  const Rect upright = getRotatedRect();
  if (previewImage_ && document_ != nullptr) {
    previewImage_->setRequestImage(document_->imageProperty().get());
    // A missing setting counts as "YES". Variable resolution is the opposite of keeping the image.
    const bool keep = document_->isKeepImageStr().value_or("YES") == "YES";
    previewImage_->setIsKeepImage(keep);
    previewImage_->setVariableResolution(!keep);
    // A page drawn in the background is shown once it arrives.
    previewImage_->setWhenDrawn([document = document_] { document->updateView(); });
  }
  // drawRect_ and dirty are both in layout coordinates, so this test uses the placed rectangle,
  // not the upright one.
  if (pagekit::intersects(drawRect_, dirty)) {
    if (previewImage_) {
      if (clip) {
        previewImage_->drawPageClipPreviewWithView(context, view, upright);
      } else {
        previewImage_->drawPreviewWithView(context, view, upright);
      }
    }
    // -1 means no frame, which is also the case without a document. 0 gives a solid line, and so
    // does a type for which no dash pattern comes back.
    const std::int64_t frameType = document_ != nullptr ? document_->frameType() : -1;
    if (frameType != -1) {
      std::vector<double> dash;
      if (frameType != 0) {
        dash = pagekit::previewDashPattern(context.ctm(), static_cast<int>(frameType))
                   .value_or(std::vector<double>{});
      }
      pagekit::drawFrameToContext(context, upright, std::move(dash));
    }
  } else if (previewImage_) {
    // A page outside the dirty area gives up its image for this view instead of drawing.
    previewImage_->releaseImageWithView(view, upright);
  }
  context.restore();
}

// Fixed patterns, unlike the preview's, which depend on the context's transform. Other types, 0
// included, return no value rather than an empty pattern.
std::optional<std::vector<double>> ZEPFLPageData::setLineDashForPrint(std::int64_t frameType) {
  switch (frameType) {
    case 1: return std::vector<double>{1, 1};
    case 2: return std::vector<double>{3, 3};
    default: return std::nullopt;
  }
}

}  // namespace pagearranger
