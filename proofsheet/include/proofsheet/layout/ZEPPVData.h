// ZEPPVData: the layout model of one preview document. It turns the job's
// spooled PDF and options into page records, one per PDF page in output
// order, places each on a virtual sheet or roll section, keeps the cut
// lines between roll sections, and answers the page views as their data
// source. The document fills it once (AddPDF) and lays it out again when a
// setting changes (updateFromCupsOption, updatePreviewToDraw); the print
// path writes the print file through the record placed last (pageData).
//
// The printed PDF is the spool's bytes, opened once and shared by every
// record; the preview copy is turned for orientations 2, 3 and 4.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/background_drawing.h"
#include "platform/ui/graphics_context.h"
#include "proofsheet/job_settings/cups_option.h"
#include "proofsheet/layout/ZEPPVPageData.h"
#include "proofsheet/layout/ZEPPVPreviewSettings.h"
#include "proofsheet/layout/ZEPPVVirtualPaper.h"

namespace proofsheet {

class ZEPPVSpotColorData;

class ZEPPVData {
 public:
  ZEPPVData();
  ~ZEPPVData();
  void initializeFromDocument(PreviewPageDocument* document) { document_ = document; }

  // --- building ----------------------------------------------------------------------------
  // Makes the page records from the spool's bytes; nothing without bytes or
  // options. The options must outlive the model.
  void AddPDF(platform::PdfDocument::Bytes spool, ZEPPVCupsOption* options);
  // The same from the spool as it was opened already (its bytes are the
  // spool's), with the preview copy turned already when the reader made it
  // (TurnedCopy); a copy for another orientation than the options' is
  // made anew here.
  struct TurnedCopy {
    std::int64_t orientation = 0;
    // None: the turn failed, and no page is shown.
    std::shared_ptr<const platform::PdfDocument> copy;
  };
  void AddOpenedPDF(std::shared_ptr<const platform::PdfDocument> spool, ZEPPVCupsOption* options,
                    std::optional<TurnedCopy> turned = std::nullopt);
  // The copy of the job the preview shows, turned so that its pages stand
  // as they print: orientation 2 (landscape) a quarter to the left, 4 a
  // quarter to the right, 3 half a turn; for other orientations the job as
  // it is. It opens and writes the whole document: a reader that must not
  // wait makes it on a worker thread and hands it to AddOpenedPDF.
  static std::shared_ptr<const platform::PdfDocument> turnedCopy(
      const std::shared_ptr<const platform::PdfDocument>& printing, std::int64_t orientation);
  // When the job prints fluorescent spot colours, AddPDF searches the pages
  // for them, drawing each at print resolution: with background drawing on
  // (platform::BackgroundDrawing) off the main thread. `then` is called on
  // the main loop once the search has ended, at once when it has already
  // (or there was none).
  void afterSpotColourSearch(std::function<void()> then);
  // A new settings snapshot; the layout is made again when it changed.
  void updateFromCupsOption(ZEPPVCupsOption* options);
  // The layout made again whatever changed.
  void updatePreviewToDraw(ZEPPVCupsOption* options);
  void setRotateValue(std::int64_t value);
  void setDirectionValue(std::int64_t value);
  void setCenterIngValue(std::int64_t value);
  void setNoTBSpaceValue(std::int64_t value);
  void setSpotColorAreaDisplayMode(std::uint16_t mode);
  void setRollPaperwidth(std::int64_t rollID);
  void fitRollPaperwidth(Text mode);

  // --- queries -------------------------------------------------------------------------------
  std::int64_t currentPage() const { return currentPage_; }
  // Clamped to 0 .. pageCount (pageCount: no paper).
  void setCurrentPage(std::int64_t page);
  std::int64_t pageCount() const { return static_cast<std::int64_t>(pageObjects_.size()); }
  ZEPPVPageData* pageData() const { return pageData_; }
  std::int64_t rollPaperFitMode() const;
  double rollPaperSize() const { return settings_ ? settings_->rollPaper() : 0; }
  bool containFluorescenceSpotColor() const { return containFluorescenceSpotColor_; }
  std::int64_t currentPageDataMode() const;
  std::int64_t currentPageDataAngle() const;
  std::int64_t currentPadedataAdjustMode() const;
  std::int64_t currentExpansionMode() const;

  const std::vector<ZEPPVPageData*>& pageObjects() const { return records_; }
  const std::vector<std::unique_ptr<ZEPPVVirtualPaper>>& paperObjects() const {
    return paperObjects_;
  }
  const ZEPPVPreviewSettings* settings() const { return settings_.get(); }
  float currentPos() const { return currentPos_; }

  // --- data source of the page views -----------------------------------------------------
  std::int64_t numberOfPagesInBaseView() const;
  std::int64_t paperDirectionInBaseView() const { return 0; }
  Size paperSizeInBaseView() const;
  Size zoomBaseSizeInBaseView() const;
  std::vector<float> cutlinePositions() const { return cutlineObjects_; }
  std::int64_t cutlineType() const { return settings_ ? settings_->autoCut() : 1; }
  std::int64_t paperType() const { return settings_ ? settings_->paperType() : 1; }
  std::int64_t marginType() const;
  Point transPoint() const;
  // Draws page `pageNumber` (from 1) and the cut lines; `view` is the page
  // view's state, whose zoom sets the bitmaps' resolution when images are
  // not kept (none: 72 dpi).
  void drawPage(platform::ui::GraphicsContext& context, std::int64_t pageNumber, const Rect& rect,
                const PageViewState* view = nullptr);
  // Draws the overhang frames behind the pages (borderless jobs only).
  void drawBase(platform::ui::GraphicsContext& context, const Rect& rect);
  void updateCurrentPageWithView() {}

  // True when a page of the PDF shows a spot colour of the table.
  static bool containFluorescenceSpotColor(const platform::PdfDocument::Bytes& pdf, int resolution,
                                           const ZEPPVSpotColorData& spotColours);

 private:
  void updatePaperObjectsFromCupsOption(ZEPPVCupsOption* options);
  // Whether exactly one of the records has content.
  bool holdsOnePageObject(std::span<ZEPPVPageData* const> records) const;
  void pageObjectsToEmptyRect(std::span<ZEPPVPageData* const> records,
                              ZEPPVCupsOption& options) const;
  std::unique_ptr<ZEPPVVirtualPaper> createVirtualPaperFromCupsOption(ZEPPVCupsOption* options) const;
  void setPageData(ZEPPVPageData& record, ZEPPVVirtualPaper& paper);
  void setOutPutPaper(ZEPPVVirtualPaper& paper) const;
  void moveFollowingPosition(ZEPPVVirtualPaper& paper) const;
  bool isBorderless() const;
  void drawCutLines(platform::ui::GraphicsContext& context, const ZEPPVVirtualPaper& paper,
                    float& lastLine) const;

  std::int64_t currentPage_ = 0;
  std::vector<std::unique_ptr<ZEPPVPageData>> pageObjects_;
  // The same records, as the papers see them.
  std::vector<ZEPPVPageData*> records_;
  std::vector<std::unique_ptr<ZEPPVVirtualPaper>> paperObjects_;
  std::vector<float> cutlineObjects_;
  std::unique_ptr<ZEPPVPreviewSettings> settings_;
  PaperSpec currentPaperSpec_;
  PreviewPageDocument* document_ = nullptr;
  ZEPPVCupsOption* options_ = nullptr;
  ZEPPVPageData* pageData_ = nullptr;
  float currentPos_ = 0;
  bool containFluorescenceSpotColor_ = false;
  std::shared_ptr<const ZEPPVSpotColorData> spotColorData_;
  std::shared_ptr<platform::DrawingTicket> spotColourSearch_;
  std::function<void()> afterSpotColourSearch_;
  // Tells a delivery whether this object still exists.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace proofsheet
