// ZEPPVImageData: what drawing needs of one page of a preview job: the PDF
// it comes from (the preview copy, possibly turned, and the unturned bytes
// that are printed), its paper and page rectangles, its content (ink)
// rectangle, and the bitmap that shows it on the screen.
//
// The source rectangle of the page is the page rectangle in page image
// mode 1, else the paper rectangle. A page without a usable media box has
// zero rectangles and draws nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "pagekit/page_geometry.h"
#include "pagekit/page_image_record.h"
#include "pagekit/proof_image_drawing.h"
#include "platform/graphics/pdf_document.h"
#include "platform/ui/graphics_context.h"
#include "proofsheet/page_kit.h"

namespace proofsheet {

class ZEPPVCupsOption;
class ZEPPVProofImage;
class ZEPPVSpotColorData;

// What the bitmap upkeep asks of the page view that shows a page.
struct PageViewState {
  // The scroll view's visible part, in the page view's coordinates.
  Rect visibleRect;
  // Window units per view unit (the zoom).
  double windowScale = 1;
};

// A bitmap of a page as the upkeep asks the proof image for it: its pixel
// size (each side at most kLargestBitmapSide), the part of the page it
// shows (the page's own coordinates) and its resolution (dots per inch).
struct BitmapRequest {
  Size pixels;
  Rect clip;
  std::int64_t resolution = 72;
};
inline constexpr double kLargestBitmapSide = 32767;
// A bitmap covers the visible part and this much more on every side
// (window units), so that scrolling within it needs no new bitmap.
inline constexpr double kBitmapMargin = 1000;

// A PDF as the layout holds it: opened once over the job's bytes and shared
// by every page record.
using PdfRepresentation = std::shared_ptr<const platform::PdfDocument>;

class ZEPPVImageData : public pagekit::PageImageRecord {
 public:
  // init: zero rectangles, no PDF, page 0, modes 0, the bitmap kept.
  ZEPPVImageData();
  ~ZEPPVImageData();
  // The page of the representation: paper and page rectangles are its
  // media box.
  static std::unique_ptr<ZEPPVImageData> initWithPDFRep(PdfRepresentation rep, std::int64_t page);
  // The same with paper rectangle (0, 0, size), the page rectangle given and
  // the job options kept; with a representation the content rectangle is
  // measured at once.
  static std::unique_ptr<ZEPPVImageData> initPreviewImageWithPDFRep(
      PdfRepresentation rep, std::int64_t page, Size size, Rect pageRect, ZEPPVCupsOption* options);
  // Same rectangles, representations, page and update flag; no bitmaps.
  std::unique_ptr<ZEPPVImageData> copy() const;

  const Rect& imageClipRect() const { return imageClipRect_; }
  // The page rectangle in page image mode 1, else the paper rectangle.
  const Rect& sourceRect() const { return pageImageMode_ == 1 ? pageRect_ : paperRect_; }

  std::int64_t pageImageMode() const { return pageImageMode_; }
  void setPageImageMode(std::int64_t mode) { pageImageMode_ = mode; }
  void setVariableResolution(bool variable) { variableResolution_ = variable; }
  bool variableResolution() const { return variableResolution_; }
  bool isKeepImage() const { return isKeepImage_; }
  void setIsKeepImage(bool keep) { isKeepImage_ = keep; }
  void setNoMargin(std::int64_t noMargin) { noMargin_ = noMargin; }
  std::int64_t noMargin() const { return noMargin_; }
  void setCupsOption(ZEPPVCupsOption* options) { cupsOption_ = options; }
  ZEPPVCupsOption* cupsOption() const { return cupsOption_; }
  void setSpotColorData(std::shared_ptr<const ZEPPVSpotColorData> data);
  const std::shared_ptr<const ZEPPVSpotColorData>& spotColorData() const { return spotColorData_; }
  void setSpotColorAreaDisplayMode(std::uint16_t mode) { spotColorAreaDisplayMode_ = mode; }
  std::uint16_t spotColorAreaDisplayMode() const { return spotColorAreaDisplayMode_; }
  void setAdjust(bool adjust) { adjust_ = adjust; }
  bool adjust() const { return adjust_; }
  void setTransformToZEPPVBaseView(const Transform& transform) { toBaseView_ = transform; }
  void setTransformToZEPPVPageView(const Transform& transform) { toPageView_ = transform; }
  const Transform& transformToZEPPVBaseView() const { return toBaseView_; }
  const Transform& transformToZEPPVPageView() const { return toPageView_; }

  // The unturned job PDF that is printed, and the preview's copy.
  void setPrintingRep(PdfRepresentation rep) { printingRep_ = std::move(rep); }
  const PdfRepresentation& printingRep() const { return printingRep_; }

  // A copy of the template a new bitmap takes its settings from (none:
  // no bitmap is made).
  void setRequestImage(const ZEPPVProofImage* image);
  ZEPPVProofImage* requestImage() const { return requestImage_.get(); }

  // --- content detection (content_detection.cpp) ---------------------------------
  // With background drawing on (platform::BackgroundDrawing), the grey
  // bitmaps below are drawn off the main thread: until one arrives the page
  // counts as inked over its whole paper (nothing is trimmed), and when it
  // arrives the stored content rectangle is measured again and
  // `whenContentDetected` is called on the main loop. A bitmap that cannot
  // be drawn (a page over a limit or its drawing budget) detects nothing.
  void setWhenContentDetected(std::function<void()> whenDetected) {
    whenContentDetected_ = std::move(whenDetected);
  }
  // The content rectangle of the page on its own paper: stored and answered.
  Rect calculationContentRect();
  // The ink rectangle of the page drawn, as the printer places it, into a
  // paper of `size` under `transform`: found on a grey bitmap of one pixel
  // per millimetre; zero for a blank page or ink in a single column.
  Rect calculationContentRectWithSize(Size size, const Transform& transform);
  // That grey bitmap (columns by rows); none below one pixel or when the
  // page cannot be drawn.
  std::optional<platform::Bitmap> createGrayImageForContentRect(int columns, int rows,
                                                               const Transform& transform) const;

  // --- the page's bitmap (image_upkeep.cpp) ---------------------------------------
  // Drawing into a page view, with `rect` the page's upright extent in its
  // draw rectangle: the page's bitmap (kept up to date first), the same
  // clipped to the page rectangle, and the bitmap freed when the page is far
  // off the screen. Without a view's state the visible part is `rect` at
  // one window unit a view unit.
  void drawPreviewWithView(platform::ui::GraphicsContext& context, const Rect& rect,
                           const PageViewState* view = nullptr);
  void drawPageClipPreviewWithView(platform::ui::GraphicsContext& context, const Rect& rect,
                                   const PageViewState* view = nullptr);
  void releaseImageWithView(platform::ui::GraphicsContext& context, const Rect& rect,
                            const PageViewState* view = nullptr);
  // The bitmap's request: none without a bitmap.
  const std::optional<BitmapRequest>& pageImage() const { return pageImage_; }
  // The bitmap itself: the template's copy rendered for the request. With
  // background drawing on (platform::BackgroundDrawing) none until the
  // drawing is delivered; a newer request or the bitmap's release cancels
  // the drawing under way.
  const ZEPPVProofImage* pageProofImage() const { return pageProofImage_.get(); }
  // Called on the main loop when a bitmap drawn in the background arrives
  // (the page views are to be drawn again).
  void setWhenDrawn(std::function<void()> whenDrawn) {
    drawing_.setWhenDrawn(std::move(whenDrawn));
  }
  // How many bitmaps were asked for so far.
  int bitmapsMade() const { return bitmapsMade_; }
  std::int64_t imageResolution() const { return imageResolution_; }

  // For the layout's trimming, and the tests: the content rectangle as it is
  // stored.
  void setContentRect(const Rect& rect) { contentRect_ = rect; }
  const Size& fitToSize() const { return fitToSize_; }

 private:
  void updateWithView(const Rect& rect, const PageViewState* view);
  void makeBitmap(const Rect& rect, const Rect& visible, double windowScale,
                  std::int64_t resolution);
  void updatePageImageWithSize(Size pixels, const Rect& clip);
  // The view's visible part in the coordinates of `rect`.
  Rect getVisibleRectWithView(const PageViewState& view) const;

  PdfRepresentation printingRep_;
  std::int64_t pageImageMode_ = 0;
  std::unique_ptr<ZEPPVProofImage> requestImage_;
  Rect imageClipRect_;
  std::optional<BitmapRequest> pageImage_;
  std::shared_ptr<ZEPPVProofImage> pageProofImage_;
  pagekit::ProofImageDrawing<ZEPPVProofImage> drawing_;
  void cancelDrawing();
  int bitmapsMade_ = 0;
  std::int64_t currentPageImageMode_ = 0;
  std::int64_t imageResolution_ = 0;
  std::uint16_t currentSpotColorAreaDisplayMode_ = 0;
  bool variableResolution_ = false;
  bool isKeepImage_ = true;
  bool updateImage_ = false;
  std::int64_t noMargin_ = 0;
  ZEPPVCupsOption* cupsOption_ = nullptr;
  Size fitToSize_;
  bool adjust_ = false;
  Transform toBaseView_;
  Transform toPageView_;
  std::shared_ptr<const ZEPPVSpotColorData> spotColorData_;
  std::uint16_t spotColorAreaDisplayMode_ = 0;

  // Content detection's grey bitmaps: those drawn (none for one that could
  // not be), the drawings under way, and whether the last one asked for is
  // still to come.
  struct DetectionBitmap {
    platform::RenderRequest request;
    std::optional<platform::Bitmap> bitmap;
  };
  std::optional<platform::Bitmap> detectionBitmap(const platform::RenderRequest& request) const;
  void detectionDrawn(DetectionBitmap drawn);
  mutable std::vector<DetectionBitmap> detected_;
  mutable std::vector<std::pair<platform::RenderRequest, std::shared_ptr<platform::DrawingTicket>>>
      detecting_;
  mutable bool detectionPending_ = false;
  std::function<void()> whenContentDetected_;
  // Tells a delivery whether this object still exists.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace proofsheet
