// The preview image data of one placed page: the PDF page it draws from,
// its rectangles (paper, page proper, ink), the colour settings requested
// for its preview and a cached rendering (a ZEPFLProofImage) of the part of
// the page that is visible. The job's bytes are read once into one
// PdfDocument that all pages of the job share.
//
// The base rectangle B is the page rectangle in page image mode 1, else the
// paper rectangle. The drawing calls take R, the page's rectangle in the
// drawing's coordinates; the rendering covers a clip of B at a resolution
// of 72 pixels per inch, or, with variable resolution, the pixels per inch
// at which the view shows the page and only the part of it that is visible.
// A rendering is kept while the mode, the resolution and the requested
// settings stay and the asked-for part lies inside its clip; one that has
// left the visible area is dropped unless the image is to be kept.
//
// Used on the main thread only (the views draw there).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "pagearranger/proof_image.h"
#include "pagekit/page_geometry.h"
#include "pagekit/page_image_record.h"
#include "pagekit/proof_image_drawing.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/pdf_document.h"
#include "platform/ui/affine_transform.h"
#include "platform/ui/graphics_context.h"

namespace platform::ui {
class View;
}

namespace pagearranger {

using pagekit::Point;
using pagekit::Rect;
using pagekit::Size;
using PdfRepresentation = std::shared_ptr<const platform::PdfDocument>;

class ZEPFLPreviewImageData : public pagekit::PageImageRecord {
 public:
  // Renderings are limited to this many pixels a side.
  static constexpr double kLargestRenderingSide = 32767;

  // Zero rectangles, no representation, page 0, mode 0, no request, fixed
  // resolution, the image kept, no rendering.
  ZEPFLPreviewImageData() = default;
  ~ZEPFLPreviewImageData();
  ZEPFLPreviewImageData(const ZEPFLPreviewImageData&) = delete;
  ZEPFLPreviewImageData& operator=(const ZEPFLPreviewImageData&) = delete;

  // The page's media box as both paper and page rectangle; for a page
  // without a usable box the stand-in rectangle when given (a size found
  // elsewhere in its document), else zero rectangles.
  static std::unique_ptr<ZEPFLPreviewImageData> initWithPDFRep(
      PdfRepresentation rep, std::int64_t page, std::optional<Rect> standIn = std::nullopt);
  // The same rectangles, representation and page; request, modes, flags,
  // transforms and rendering as new.
  std::unique_ptr<ZEPFLPreviewImageData> copy() const;

  void setPageRect(const Rect& rect) { pageRect_ = rect; }
  // 0: drawing refers to the paper rectangle; 1: to the page rectangle.
  std::int64_t pageImageMode() const { return pageImageMode_; }
  void setPageImageMode(std::int64_t mode) { pageImageMode_ = mode; }
  // The base rectangle B.
  const Rect& baseRect() const { return pageImageMode_ == 1 ? pageRect_ : paperRect_; }

  bool variableResolution() const { return variableResolution_; }
  void setVariableResolution(bool variable) { variableResolution_ = variable; }
  bool isKeepImage() const { return isKeepImage_; }
  void setIsKeepImage(bool keep) { isKeepImage_ = keep; }
  // Keeps a copy of the settings (none for null); without a request no
  // rendering is made.
  void setRequestImage(const ZEPFLProofImage* image);
  const ZEPFLProofImage* requestImage() const { return requestImage_.get(); }
  // The view transform (layout page into the view) and the page-view
  // transform (the page's own upright space into the layout page).
  void setTransformToZEPFLView(const platform::ui::AffineTransform& transform) {
    transformToZEPFLView_ = transform;
  }
  void setTransformToZEPFLPageView(const platform::ui::AffineTransform& transform) {
    transformToZEPFLPageView_ = transform;
  }

  // --- the cached rendering (ZEPFLPreviewImageData_rendering.cpp) ----------
  // `view` is the view drawing (null: one that shows R whole at one pixel
  // a point), `rect` is R.
  // The rendering brought up to date, then drawn so that its clip lands
  // where that part of B lies in R.
  void drawPreviewWithView(platform::ui::GraphicsContext& context, const platform::ui::View* view,
                           const Rect& rect);
  // The same, clipped to the page rectangle in page image mode 0.
  void drawPageClipPreviewWithView(platform::ui::GraphicsContext& context,
                                   const platform::ui::View* view, const Rect& rect);
  // Drops the rendering when the image is not kept and R has left the
  // view's visible area (never without a view).
  void releaseImageWithView(const platform::ui::View* view, const Rect& rect);
  // Keeps the rendering when it still fits, else makes a new one.
  void updateWithView(const platform::ui::View* view, const Rect& rect);
  // The pixels per inch at which the view's window shows the page.
  double getResolutionView(const platform::ui::View* view, const Rect& rect) const;
  // The enclosing scroll view's visible part in the coordinates of R (the
  // view's visible part without a scroll view; zero without a view or with
  // transforms that cannot be inverted).
  Rect getVisibleRectWithView(const platform::ui::View* view) const;
  // The part of R inside `visible`, in B's coordinates.
  Rect getDrawRect(const Rect& rect, const Rect& visible) const;
  // Drops the rendering and, with a request, has a copy of it render clip
  // (B's coordinates) at `pixels`, each side at most kLargestRenderingSide.
  void updatePageImageWithSize(Size pixels, const Rect& clip);

  // The current rendering (null: none), what it covers and its resolution.
  const ZEPFLProofImage* pageImage() const { return pageImage_.get(); }
  const Rect& imageClipRect() const { return imageClipRect_; }
  std::int64_t imageResolution() const { return imageResolution_; }
  // How many renderings were asked for so far: a kept rendering adds none.
  int renderingsMade() const { return renderingsMade_; }
  // With background drawing on (platform::BackgroundDrawing) a rendering
  // is drawn off the main thread and pageImage() is none until it arrives;
  // a newer request or the rendering's release cancels the one under way.
  // Called on the main loop when one arrives (the views are to redraw).
  void setWhenDrawn(std::function<void()> whenDrawn) {
    drawing_.setWhenDrawn(std::move(whenDrawn));
  }

  // --- the page drawn whole and its ink (ZEPFLPreviewImageData_ink.cpp) ----
  // The page on white, its media box scaled onto rect's size (rect's origin
  // is not added); nothing without a context. Only a PDF page's context
  // (platform::PdfPageGraphicsContext, the print view's) places the job's
  // page, as a form XObject; others, and a page that cannot be placed, get
  // the white only: never a broken print.
  void drawPDFToContext(platform::ui::GraphicsContext* context, const Rect& rect) const;
  // The page at one pixel per millimetre on a grey bitmap of `pixels`
  // (rounded): under `transform`, clipped to the page rectangle, drawn
  // onto the paper rectangle's size. None without pixels or when the page
  // cannot be drawn.
  std::optional<platform::Bitmap> createGrayImageForContentRect(
      Size pixels, const platform::ui::AffineTransform& transform) const;
  // The ink bounding box in a paper of `size` points, found at one pixel
  // per millimetre: zero for a blank page or ink in one column only. Kept
  // as the content rectangle.
  Rect calculationContentRectWithSize(Size size, const platform::ui::AffineTransform& transform);

 private:
  void dropRendering();

  std::int64_t pageImageMode_ = 0;
  std::unique_ptr<ZEPFLProofImage> requestImage_;
  bool variableResolution_ = false;
  bool isKeepImage_ = true;
  std::shared_ptr<ZEPFLProofImage> pageImage_;
  // The rendering asked for last: pageImage_ once drawn, or under way.
  std::shared_ptr<ZEPFLProofImage> requested_;
  pagekit::ProofImageDrawing<ZEPFLProofImage> drawing_;
  std::int64_t imageResolution_ = 0;
  Rect imageClipRect_;
  std::int64_t currentPageImageMode_ = 0;
  platform::ui::AffineTransform transformToZEPFLView_;
  platform::ui::AffineTransform transformToZEPFLPageView_;
  int renderingsMade_ = 0;
};

}  // namespace pagearranger
