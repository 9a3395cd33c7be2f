// The cached rendering of a placed page: made for the visible part of the
// page at the resolution the view shows it (72 pixels per inch without
// variable resolution), kept while what is asked for lies inside it, and
// dropped when the page leaves the visible area unless it is to be kept.
#include <algorithm>
#include <cmath>
#include <limits>

#include "pagearranger/layout/ZEPFLPreviewImageData.h"
#include "pagearranger/pdf_proof_page_source.h"
#include "pagekit/page_drawing_failure.h"
#include "platform/ui/scroll_view.h"

namespace pagearranger {

namespace {

using platform::ui::AffineTransform;
using platform::ui::View;
using pagekit::isEmpty;

// Far above any screen's pixels per inch; keeps the whole number in range.
constexpr double kLargestResolution = 1e6;

// As the platform's rectangle test: an empty inner rectangle is never
// contained, so that a part with nothing to show asks for a new rendering.
bool containsRect(const Rect& outer, const Rect& inner) {
  return !isEmpty(inner) && inner.minX() >= outer.minX() && inner.minY() >= outer.minY() &&
         inner.maxX() <= outer.maxX() && inner.maxY() <= outer.maxY();
}

const platform::ui::ScrollView* enclosingScrollView(const View& view) {
  for (const View* ancestor = view.superview(); ancestor != nullptr;
       ancestor = ancestor->superview()) {
    if (const auto* scroll = dynamic_cast<const platform::ui::ScrollView*>(ancestor)) return scroll;
  }
  return nullptr;
}

}  // namespace

void ZEPFLPreviewImageData::setRequestImage(const ZEPFLProofImage* image) {
  requestImage_ = image != nullptr ? image->copy() : nullptr;
}

ZEPFLPreviewImageData::~ZEPFLPreviewImageData() { dropRendering(); }

void ZEPFLPreviewImageData::dropRendering() {
  drawing_.cancel();
  requested_.reset();
  pageImage_.reset();
}

double ZEPFLPreviewImageData::getResolutionView(const View* view, const Rect& rect) const {
  const Rect& base = baseRect();
  const Size shown{rect.width() * 72 / base.width(), 72 * rect.height() / base.height()};
  if (view == nullptr) return shown.width;
  return view->convertSizeToView(shown, nullptr).width;
}

Rect ZEPFLPreviewImageData::getVisibleRectWithView(const View* view) const {
  if (view == nullptr) return {};
  Rect visible = view->visibleRect();
  if (const auto* scroll = enclosingScrollView(*view)) {
    const View* document =
        scroll->documentView() != nullptr ? scroll->documentView() : scroll->contentView();
    visible = view->convertRect(scroll->documentVisibleRect(), document);
  }
  const auto toPage = transformToZEPFLPageView_.then(transformToZEPFLView_).inverted();
  if (!toPage) return {};
  return pagekit::mappedBounds(*toPage, visible);
}

Rect ZEPFLPreviewImageData::getDrawRect(const Rect& rect, const Rect& visible) const {
  return pagekit::visiblePartOfPage(rect, visible, baseRect());
}

void ZEPFLPreviewImageData::updateWithView(const View* view, const Rect& rect) {
  // Nothing of a page without area can be shown.
  if (isEmpty(baseRect()) || isEmpty(rect)) return;
  // A rendering under way counts as made: it is shown when it arrives.
  bool stale = !requested_ || pageImageMode_ != currentPageImageMode_;
  std::int64_t resolution = 72;
  Rect visible = rect;
  if (variableResolution_) {
    const double shown = std::ceil(getResolutionView(view, rect));
    if (!std::isfinite(shown) || shown < 1) return;
    resolution = static_cast<std::int64_t>(std::min(shown, kLargestResolution));
    if (view != nullptr) visible = getVisibleRectWithView(view);
  }
  if (resolution != imageResolution_) stale = true;
  if (!stale && containsRect(imageClipRect_, getDrawRect(rect, visible)) &&
      (!requestImage_ || requestImage_->isSameProofSetting(*requested_)))
    return;

  dropRendering();
  imageResolution_ = resolution;
  currentPageImageMode_ = pageImageMode_;
  imageClipRect_ = getDrawRect(rect, visible);
  const double pixelsPerPoint = static_cast<double>(resolution) / 72;
  updatePageImageWithSize(
      Size{imageClipRect_.width() * pixelsPerPoint, pixelsPerPoint * imageClipRect_.height()},
      imageClipRect_);
}

void ZEPFLPreviewImageData::updatePageImageWithSize(Size pixels, const Rect& clip) {
  dropRendering();
  if (!requestImage_) return;
  std::shared_ptr<ZEPFLProofImage> image = requestImage_->copy();
  requested_ = image;
  ++renderingsMade_;
  // A page the job does not have is drawn as a blank one.
  const int page = drawPage_ >= 0 && drawPage_ <= std::numeric_limits<int>::max()
                       ? static_cast<int>(drawPage_)
                       : -1;
  const Size size{std::min(pixels.width, kLargestRenderingSide),
                  std::min(pixels.height, kLargestRenderingSide)};
  drawing_.start(
      std::move(image), pdfRep_,
      [page, clip, size](ZEPFLProofImage& drawn, const PdfRepresentation& document) {
        const PdfProofPageSource source(document);
        drawn.makeProofImageWithPDF(&source, page, clip, size);
      },
      [this](std::shared_ptr<ZEPFLProofImage> drawn) {
        if (!drawn->drawingFailure().empty()) pagekit::logPageDrawingFailure(drawn->drawingFailure());
        pageImage_ = std::move(drawn);
      });
}

void ZEPFLPreviewImageData::drawPreviewWithView(platform::ui::GraphicsContext& context,
                                                const View* view, const Rect& rect) {
  updateWithView(view, rect);
  const Rect& base = baseRect();
  if (!pageImage_ || isEmpty(base)) return;
  // B's coordinates into R's: less B's origin, then scaled.
  const double sx = rect.width() / base.width();
  const double sy = rect.height() / base.height();
  pageImage_->drawInRect(
      context, platform::ui::makeRect((imageClipRect_.minX() - base.minX()) * sx,
                                      (imageClipRect_.minY() - base.minY()) * sy,
                                      imageClipRect_.width() * sx, imageClipRect_.height() * sy));
  pagekit::drawPageDrawingFailure(context, platform::ui::makeRect(0, 0, rect.width(), rect.height()),
                                  pageImage_->drawingFailure());
}

void ZEPFLPreviewImageData::drawPageClipPreviewWithView(platform::ui::GraphicsContext& context,
                                                        const View* view, const Rect& rect) {
  context.save();
  if (pageImageMode_ == 0) {
    const double fx = static_cast<float>(rect.width() / paperRect_.width());
    const double fy = static_cast<float>(rect.height() / paperRect_.height());
    context.clipToRect(platform::ui::makeRect(pageRect_.minX() * fx, pageRect_.minY() * fy,
                                              pageRect_.width() * fx, pageRect_.height() * fy));
  }
  drawPreviewWithView(context, view, rect);
  context.restore();
}

void ZEPFLPreviewImageData::releaseImageWithView(const View* view, const Rect& rect) {
  if (isKeepImage_ || !requested_ || view == nullptr) return;
  if (!pagekit::intersects(rect, getVisibleRectWithView(view))) dropRendering();
}

}  // namespace pagearranger
