// ZEPPVPageData: one page of a previewed job. It owns the page's image data,
// knows where the page is drawn on its virtual paper (the draw rectangle),
// how it is turned (a rotation code, see page_geometry.h) and mirrored, and
// carries what the print file writer needs of the job. It builds the
// transform that puts the upright page into its draw rectangle and draws
// the page into a view.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "pagekit/page_geometry.h"
#include "pagekit/page_placement.h"
#include "platform/core/result.h"
#include "platform/graphics/pdf_writer.h"
#include "platform/printing/pm_rect.h"
#include "platform/ui/graphics_context.h"
#include "proofsheet/layout/ZEPPVImageData.h"
#include "proofsheet/layout/print_file_plan.h"
#include "proofsheet/page_kit.h"

namespace proofsheet {

// What a page record asks of its preview document.
class PreviewPageDocument {
 public:
  virtual ~PreviewPageDocument() = default;
  // The page views are to be drawn again.
  virtual void updateView() = 0;
  // The printer's hardware margins (points: top, left, bottom, right).
  virtual PMRect hwMarginSize() const = 0;
  // "YES": bitmaps stay when their page leaves the screen; nothing: the
  // document does not say (they stay).
  virtual std::optional<std::string> isKeepImage() const { return std::nullopt; }
  // The template new bitmaps take their colour settings from (none: none).
  virtual const ZEPPVProofImage* imageProperty() const { return nullptr; }
  // The job's options (none: none).
  virtual ZEPPVCupsOption* jobOptions() const { return nullptr; }
  // A page's content, detected in the background, has arrived: the layout
  // is to be made again.
  virtual void contentDetected() {}
};

class ZEPPVPageData : public pagekit::PagePlacement {
 public:
  ZEPPVPageData();
  ~ZEPPVPageData();
  // Upright, not mirrored, without a document; the draw rectangle is
  // (0, 0) with the image data's paper size. Without a representation
  // there is no image data and every rectangle is zero.
  static std::unique_ptr<ZEPPVPageData> initWithPDFRep(PdfRepresentation rep, std::int64_t page);
  // The same with the image data made for the preview (paper (0, 0, size),
  // the page rectangle given, the job options kept).
  static std::unique_ptr<ZEPPVPageData> initPreviewDataWithPDFRep(
      PdfRepresentation rep, std::int64_t page, Size size, Rect pageRect, ZEPPVCupsOption* options);
  void initializeFromDocument(PreviewPageDocument* document);
  // Same draw rectangle, rotation, document and mirrors; a copy of the
  // image data.
  std::unique_ptr<ZEPPVPageData> copy() const;

  // --- rectangles (zero without image data) ------------------------------------------
  Rect paperRect() const;
  Rect pageRect() const;
  // The ink rectangle, mirrored inside the paper rectangle as the page is.
  Rect contentRect() const;
  // The ink rectangle of the page drawn at `size` under `transform`.
  Rect contentRectWithSize(Size size, const Transform& transform);
  // (0, 0) and the upright page's extent in its draw rectangle.
  Rect getRotatedRect() const { return uprightExtent(drawRect_, angle_); }
  void setDrawRect(const Rect& rect);

  // --- rotation and mirroring --------------------------------------------------------
  // drawRect(), angle() and the mirrors come with the placement.
  // A change between quarter turns and the others turns the draw rectangle
  // in place first.
  void setAngle(std::int64_t code);
  void setAngleForUndo(std::int64_t code);
  void rotateDrawRect() { setDrawRect(rotatedAboutCentre(drawRect_)); }
  void setTopBottomReversal(bool mirrored) { topBottomReversal_ = mirrored; }
  void setLeftRightReversal(bool mirrored) { leftRightReversal_ = mirrored; }
  // The scale of the next getAffineTransform only.
  void setRate(float rate) { rate_ = rate; }

  // --- the job's values ----------------------------------------------------------------
  void setRollFit(std::int64_t mode) { rollFit_ = mode; }
  std::int64_t rollFit() const { return rollFit_; }
  void setRollPaperWidth(double width) { rollPaperWidth_ = width; }
  double rollPaperWidth() const { return rollPaperWidth_; }
  void setRoate(bool turned) { rotateFlag_ = turned; }
  bool rotateFlag() const { return rotateFlag_; }
  void setCenterPrint(std::int64_t code) { centerPrint_ = code; }
  std::int64_t centerPrint() const { return centerPrint_; }
  void setNoMargin(std::int64_t noMargin) { noMargin_ = noMargin; }
  std::int64_t noMargin() const { return noMargin_; }
  void setPrintingRect(const Rect& rect) { printingRect_ = rect; }
  const Rect& printingRect() const { return printingRect_; }
  void setTransform(const Transform& transform) { transform_ = transform; }
  const Transform& transform() const { return transform_; }

  // --- forwarded to the image data ---------------------------------------------------
  void setPrintingPDFRep(PdfRepresentation rep);
  void setSpotColorData(std::shared_ptr<const ZEPPVSpotColorData> data);
  std::shared_ptr<const ZEPPVSpotColorData> spotColorData() const;
  void setSpotColorAreaDisplayMode(std::uint16_t mode);
  void setPageImageMode(std::int64_t mode);
  void setAdjust(bool adjust);
  // The transform of the paper into the base view.
  void setAffineTransform(const Transform& transform);

  PreviewPageDocument* document() const { return document_; }
  ZEPPVImageData* previewImage() const { return previewImage_.get(); }

  // --- the print file (print_file.cpp) ---------------------------------------------------
  // Writes the print file of the job, "<window number>Kelvo lumaTRAVE
  // Preview.pdf" in the user's temporary folder (atomically), and in the
  // roll-fit modes the output size and scaling into the job's settings.
  // Fails, writing no file, when the job's numbers give no finite page.
  platform::Result<std::filesystem::path> pdfSave(ZEPPVCupsOption& job);
  // The numbers the print file's plan is worked out from (planPrintFile in
  // print_file_plan.h): the record's and the job's.
  PrintFileInput printFileInput(const ZEPPVCupsOption& job) const;
  // The record set for a print file of the job (the centred draw rectangle
  // at the origin, the rotate flag and the bitmaps' margins as the job has
  // them), before planning.
  void prepareForPrintFile(const ZEPPVCupsOption& job);
  // Writes what the plan sets before drawing into the job's settings, and
  // keeps the plan's page transform as the record's.
  void applyPrintFilePlan(const PrintFilePlan& plan, ZEPPVCupsOption& job);

  // --- drawing ---------------------------------------------------------------------------
  // The transform from the upright page into the draw rectangle; the rate
  // goes back to 1 afterwards.
  Transform getAffineTransform();
  // Draws the page into the context when the draw rectangle meets `dirty`,
  // else lets the image data free its bitmap; `view` is the page view's
  // state the bitmap upkeep reads (none: the page as a whole).
  void drawPageWithView(platform::ui::GraphicsContext* context, const Rect& dirty, bool clip,
                        const PageViewState* view = nullptr);

 private:
  void askForRedraw() const;

  std::unique_ptr<ZEPPVImageData> previewImage_;
  PreviewPageDocument* document_ = nullptr;
  std::int64_t rollFit_ = 0;
  bool rotateFlag_ = false;
  float rate_ = 1.0f;
  double rollPaperWidth_ = 0;
  std::int64_t centerPrint_ = 0;
  std::int64_t noMargin_ = 0;
  Rect printingRect_;
  Transform transform_;
};

}  // namespace proofsheet
