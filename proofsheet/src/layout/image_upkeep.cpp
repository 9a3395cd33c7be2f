// The bitmap that shows a page on the screen: made only for the visible
// part of the page and 1000 window units around it, at the resolution the
// view shows it (72 dpi without variable resolution), each side at most
// 32767 pixels; kept while the view scrolls within that margin and freed
// when the page moves out of it unless it is to be kept. The pixels are the
// proof image's (rendered by it from the template's copy); here the
// requests are made and kept.
#include <algorithm>
#include <cmath>

#include "job_values.h"
#include "pagekit/page_drawing_failure.h"
#include "proofsheet/job_settings/cups_option.h"
#include "proofsheet/layout/ZEPPVImageData.h"
#include "proofsheet/proof_image.h"
#include "proofsheet/proof_job_options.h"

namespace proofsheet {

using job_values::integerOf;

namespace {

// Shared edges count as inside, so a part that exactly fills the outer rectangle is contained.
bool contains(const Rect& outer, const Rect& inner) {
  return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() &&
         inner.maxX() <= outer.maxX() && inner.maxY() <= outer.maxY();
}

}  // namespace

// Runs the page-to-base transform backwards. The result is a bounding box, so under a rotation it
// can cover more than is visible. A transform without an inverse gives an empty rectangle.
Rect ZEPPVImageData::getVisibleRectWithView(const PageViewState& view) const {
  const auto toPage = toPageView_.then(toBaseView_).inverted();
  if (!toPage) return {};
  return mappedBounds(*toPage, standardized(view.visibleRect));
}

// Decides whether the present bitmap still serves and calls makeBitmap if not. An empty source or
// rect leaves everything as it was.
void ZEPPVImageData::updateWithView(const Rect& rect, const PageViewState* view) {
  const Rect& source = sourceRect();
  if (isEmpty(source) || isEmpty(rect)) return;
  bool makeNew = !pageImage_ || pageImageMode_ != currentPageImageMode_;
  const double windowScale = view ? view->windowScale : 1;
  std::int64_t resolution = 72;
  Rect visible = rect;
  if (variableResolution_ && view) {
    // A 600 point wide source shown 1200 wide gives 144, and a window scale of 2 makes that 288
    // dpi. Rounding up keeps the bitmap from being coarser than the screen. The finite check and
    // the cap must precede the cast to an integer.
    const double shown = rect.width() * 72 / source.width();
    const double inWindow = std::ceil(shown * windowScale);
    if (!std::isfinite(inWindow) || inWindow < 1) return;
    resolution = static_cast<std::int64_t>(std::min(inWindow, 1e6));
    visible = getVisibleRectWithView(*view);
  }
  if (resolution != imageResolution_) makeNew = true;
  if (!makeNew) {
    // The part is measured without the margin, while imageClipRect_ was made with it. That
    // difference is what lets the view scroll without a new bitmap.
    const Rect part = visiblePartOfPage(rect, visible, source);
    const bool inside = contains(imageClipRect_, part);
    // Clearing the flag makes one change of the template cause one redraw here; control then falls
    // through to makeBitmap.
    if (inside && requestImage_ && requestImage_->getBool() && pageImage_) {
      // The template changed: the same part again with its settings.
      requestImage_->setBool(false);
      updateImage_ = true;
    } else if (inside && spotColorAreaDisplayMode_ == currentSpotColorAreaDisplayMode_) {
      return;
    }
  }
  makeBitmap(rect, visible, windowScale, resolution);
}

// Records the resolution and modes that the next updateWithView compares against, so they must be
// set for each bitmap made.
void ZEPPVImageData::makeBitmap(const Rect& rect, const Rect& visible, double windowScale,
                                std::int64_t resolution) {
  imageResolution_ = resolution;
  currentPageImageMode_ = pageImageMode_;
  currentSpotColorAreaDisplayMode_ = spotColorAreaDisplayMode_;
  // The margin is in window units, so at a window scale of 2 it is half as wide in view units.
  const double margin = kBitmapMargin / windowScale;
  imageClipRect_ = visiblePartOfPage(rect, outset(visible, margin, margin), sourceRect());
  // At 144 dpi a clip of 300 by 400 points asks for 600 by 800 pixels.
  const double dotsPerPoint = static_cast<double>(resolution) / 72;
  updatePageImageWithSize(
      Size{imageClipRect_.width() * dotsPerPoint, imageClipRect_.height() * dotsPerPoint},
      imageClipRect_);
}

void ZEPPVImageData::cancelDrawing() { drawing_.cancel(); }

// pageImage_ is set at once and marks the request as made; pageProofImage_ follows when the
// drawing is done. Until then drawPreviewWithView draws no page.
void ZEPPVImageData::updatePageImageWithSize(Size pixels, const Rect& clip) {
  cancelDrawing();
  pageImage_.reset();
  pageProofImage_.reset();
  if (!requestImage_) return;
  // The sides are limited separately: 40000 by 20000 pixels becomes 32767 by 20000, while the clip
  // stays the same.
  pageImage_ = BitmapRequest{
      Size{std::min(pixels.width, kLargestBitmapSide), std::min(pixels.height, kLargestBitmapSide)},
      clip, imageResolution_};
  ++bitmapsMade_;
  std::shared_ptr<ZEPPVProofImage> image = requestImage_->copy();
  if (cupsOption_) image->setJobOptions(proofJobOptionsOf(*cupsOption_));
  if (spotColorData_) {
    image->setSpotColorData(spotColorData_);
    image->setSpotColorAreaDisplayMode(spotColorAreaDisplayMode_);
  }
  // Page, clip and size are captured by value, so later changes to the members do not reach a
  // drawing already started.
  drawing_.start(
      std::move(image), pdfRep_,
      [page = drawPage_, clip, size = pageImage_->pixels](ZEPPVProofImage& drawn,
                                                          const PdfRepresentation& document) {
        drawn.makeProofImageWithPDF(document.get(), page, clip, size);
      },
      [this](std::shared_ptr<ZEPPVProofImage> drawn) {
        // An image that failed is still kept, because drawPreviewWithView reads the failure text
        // from it.
        if (!drawn->drawingFailure().empty()) pagekit::logPageDrawingFailure(drawn->drawingFailure());
        pageProofImage_ = std::move(drawn);
      });
}

void ZEPPVImageData::drawPreviewWithView(platform::ui::GraphicsContext& context, const Rect& rect,
                                         const PageViewState* view) {
  updateWithView(rect, view);
  if (!pageProofImage_) return;
  const Rect& source = sourceRect();
  // The job's hardware margins, none when printing at the page's own size
  // or borderless.
  PMRect hw{0, 0, 0, 0};
  if (cupsOption_ && integerOf(cupsOption_->getRollFit()) != 1 &&
      integerOf(cupsOption_->getNoMarginPrint()) != 1)
    hw = cupsOption_->hwMarginSize();
  const double sx = (rect.width() - hw.left - hw.right) / source.width();
  const double sy = (rect.height() - hw.top - hw.bottom) / source.height();
  // A source side of zero ends here, before the context is saved, so saves and restores stay
  // paired.
  if (!std::isfinite(sx) || !std::isfinite(sy)) return;
  context.save();
  // Points are translated first and then scaled: with a source starting at 20 and a scale of 0.5,
  // x = 120 lands at 50.
  context.concatCTM(Transform::scale(sx, sy));
  context.concatCTM(Transform::translation(-source.minX(), -source.minY()));
  pageProofImage_->drawInRect(context, imageClipRect_, view ? view->windowScale : 1);
  context.restore();
  // Drawn after the restore because rect is in the caller's coordinates, not the source's.
  pagekit::drawPageDrawingFailure(context, rect, pageProofImage_->drawingFailure());
}

void ZEPPVImageData::drawPageClipPreviewWithView(platform::ui::GraphicsContext& context,
                                                 const Rect& rect, const PageViewState* view) {
  context.save();
  // Only mode 0 clips to the page's rectangle on the paper; the size checks prevent a division by
  // zero. With a scale of 0.5, a page starting at 40 is clipped from 20.
  if (pageImageMode_ == 0 && paperRect_.width() > 0 && paperRect_.height() > 0) {
    double sx = rect.width() / paperRect_.width(), sy = rect.height() / paperRect_.height();
    if (cupsOption_ && integerOf(cupsOption_->getRollFit()) != 1) {
      PMRect hw = cupsOption_->hwMarginSize();
      if (noMargin_ == 1) hw = PMRect{0, 0, 0, 0};
      sx = (rect.width() - hw.left - hw.right) / paperRect_.width();
      sy = (rect.height() - hw.top - hw.bottom) / paperRect_.height();
    }
    context.clipToRect(platform::ui::makeRect(pageRect_.minX() * sx, pageRect_.minY() * sy,
                                              pageRect_.width() * sx, pageRect_.height() * sy));
  }
  drawPreviewWithView(context, rect, view);
  context.restore();
}

// Uses the same margin as makeBitmap, but tests the whole page's rect. Clearing pageImage_ makes
// the next updateWithView build a new bitmap.
void ZEPPVImageData::releaseImageWithView(platform::ui::GraphicsContext&, const Rect& rect,
                                          const PageViewState* view) {
  if (isKeepImage_ || !pageImage_) return;
  const double windowScale = view ? view->windowScale : 1;
  const Rect visible = view ? getVisibleRectWithView(*view) : rect;
  const double margin = kBitmapMargin / windowScale;
  if (!intersects(rect, outset(visible, margin, margin))) {
    cancelDrawing();
    pageImage_.reset();
    pageProofImage_.reset();
  }
}

}  // namespace proofsheet
