// ZEPPVVirtualPaper: one output medium of the preview, a cut sheet or the
// section of the roll one page occupies. The data model makes one per page
// record and sets its size, margins and modes; setPageData then decides
// where and how large the page is shown: the transform from the page's own
// coordinates into paper coordinates, the size the page is drawn at, the
// section's length on the roll (blank space trimmed, banner pages joined,
// safety margins added) and the record's draw rectangle.
//
// Paper coordinates have their origin at the paper's bottom left, y up;
// roll sections are stacked along y. A page whose numbers give no finite
// placement (a zero scale, size or length) is left unplaced: its draw
// rectangle is empty.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "pagekit/page_geometry.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/graphics_context.h"
#include "proofsheet/layout/ZEPPVPageData.h"
#include "proofsheet/page_kit.h"

namespace proofsheet {

class ZEPPVCupsOption;

// The size of A4 in points, the layout's default paper.
inline constexpr Size kA4Size{595.2755905511812, 841.8897637795276};

// Expansion modes of a paper.
enum ExpansionMode : std::int64_t {
  kActualSize = 0,
  kFitToRollWidth = 2,
  kBorderlessEnlargement = 4,
};

class ZEPPVVirtualPaper {
 public:
  ZEPPVVirtualPaper() = default;
  explicit ZEPPVVirtualPaper(Size size) { paperRect_.size = size; }

  // --- plain setters ---------------------------------------------------------------
  void setTopMargin(float value) { topMargin_ = value; }
  void setBottomMargin(float value) { bottomMargin_ = value; }
  void setLeftMargin(float value) { leftMargin_ = value; }
  void setRightMargin(float value) { rightMargin_ = value; }
  void setDeviceTopMargin(float value) { deviceTopMargin_ = value; }
  void setDeviceBottomMargin(float value) { deviceBottomMargin_ = value; }
  void setDeviceLeftMargin(float value) { deviceLeftMargin_ = value; }
  void setDeviceRightMargin(float value) { deviceRightMargin_ = value; }
  void setAdvancedMargin(float value) { advancedMargin_ = value; }
  void setMinPaperSize(Size size) { minSize_ = size; }
  void setMaxPaperSize(Size size) { maxSize_ = size; }
  void setIsRollPaper(bool roll) { rollPaperFlag_ = roll; }
  void setIsCenterPrint(std::int64_t code) { centerPrint_ = code; }
  void setPadedataAdjustMode(std::int64_t mode) { pageDataAdjust_ = mode; }
  void setTopBottomNoBlank(bool trim) { topBottomNoBlank_ = trim; }
  void setExpansionMode(std::int64_t mode) { expansionMode_ = mode; }
  void setFitMode(std::int64_t mode) { fitMode_ = mode; }
  void setNoMargin(std::int64_t noMargin) { noMargin_ = noMargin; }
  void setOutputPaperSize(Size size) { outputPaperSize_ = size; }
  void setRollPaperWidth(double width) { rollPaperWidth_ = static_cast<float>(width); }
  // A float stored as a whole number (2: banner printing).
  void banner(double value) { banner_ = static_cast<std::int64_t>(value); }
  // All page records of the document (their count, first and last matter).
  void setObject(const std::vector<ZEPPVPageData*>* records) { objectcount_ = records; }
  void setCupsOption(ZEPPVCupsOption* options) { cupsOption_ = options; }
  void setPaperOrigin(Point origin) { paperRect_.origin = origin; }

  float topMargin() const { return topMargin_; }
  float bottomMargin() const { return bottomMargin_; }
  float leftMargin() const { return leftMargin_; }
  float rightMargin() const { return rightMargin_; }
  const Rect& paperRect() const { return paperRect_; }
  const Size& requestPaperSize() const { return requestPaperSize_; }
  const Transform& affineTransform() const { return affineTransform_; }
  const Size& requestDrawSize() const { return requestDrawSize_; }
  ZEPPVPageData* pageData() const { return pageData_; }

  // The record's content rectangle (zero without a record).
  Rect contentRect() const;
  // Attaches a record without placing it (for counting).
  void setPageData2(ZEPPVPageData* record) { pageData_ = record; }
  // Attaches the record and places it; answers it.
  ZEPPVPageData* setPageData(ZEPPVPageData* record);

  // The content rectangle in paper coordinates.
  Rect calculationContentRect() const;
  // The source rectangle mapped through the transform, moved by `point`.
  Rect drawRectFromPoint(Point point) const;
  Point leftTopDrawPoint() const;

  // Draws the paper's page into a flipped page view; with an overhang
  // colour, borderless or fit mode 3, tints the overhang frame. `view` is
  // the page view's state the bitmap upkeep reads (none: 72 dpi).
  void drawPageDataWithView(platform::ui::GraphicsContext& context, const Rect& dirty,
                            const std::optional<platform::ui::RGBAColour>& overhangColour,
                            const PageViewState* view = nullptr);

 private:
  struct Margins {
    double top = 0, left = 0, bottom = 0, right = 0;
  };
  Margins hardwareMargins() const;
  // The overhangs (points) when borderless, else zero.
  Margins overhangs() const;
  double minHeight() const;
  double maxHeight() const;
  Size sourceObjectSize() const;
  Rect sourceRect() const;
  Size destinationOutputSize() const;
  bool isBannerOfSeveral() const;

  void calculationRequestPaperSize();
  void calculationAffineTransform();
  void correctionAffineTransform();
  void correctionRequestPaperSize();
  void correctionDrawRectForCutPaper();
  // A roll section's length and where its page hangs in it, in steps
  // (virtual_paper_roll_section.cpp).
  void correctionDrawRectForRollPaper();
  struct RollSection {
    // Read before the steps change anything.
    double drawHeight = 0;
    Margins hardware, overhangs;
    double minHeight = 0;
    std::int64_t angle = kUpright;
    // The content (the page's ink), the section's length, the draw
    // rectangle's offset from the section's foot, the blank space above
    // the content and the blank space kept below it.
    Rect content;
    double length = 0, offset = 0;
    double gapTop = 0, keepBottom = 0;
  };
  Rect contentAsDrawn(ZEPPVPageData& record) const;
  void trimBlankSpace(ZEPPVPageData& record, RollSection& section);
  std::pair<double, double> marginsKeptByShortPage(const RollSection& section) const;
  void trimBorderless(ZEPPVPageData& record, RollSection& section);
  // Answers whether the section takes the safety margin.
  bool joinBannerPage(const ZEPPVPageData& record, RollSection& section);
  void addSafetyMargin(RollSection& section);
  // The record is left with an empty draw rectangle.
  void leaveUnplaced();

  Rect paperRect_;
  float topMargin_ = 0, bottomMargin_ = 0, leftMargin_ = 0, rightMargin_ = 0;
  float deviceTopMargin_ = 0, deviceBottomMargin_ = 0, deviceLeftMargin_ = 0,
        deviceRightMargin_ = 0;
  float advancedMargin_ = 0;
  Size minSize_, maxSize_;
  bool rollPaperFlag_ = false;
  std::int64_t centerPrint_ = 0;
  std::int64_t pageDataAdjust_ = 0;
  bool topBottomNoBlank_ = false;
  std::int64_t expansionMode_ = kActualSize;
  Size outputPaperSize_;
  float rollPaperWidth_ = 0;
  std::int64_t banner_ = 0;
  const std::vector<ZEPPVPageData*>* objectcount_ = nullptr;
  std::int64_t fitMode_ = 0;
  std::int64_t noMargin_ = 0;
  ZEPPVPageData* pageData_ = nullptr;
  Transform affineTransform_;
  Size requestDrawSize_ = kA4Size;
  Size requestDrawSizeToFactor_ = kA4Size;
  Size requestDrawSizeToRate_ = kA4Size;
  Size requestPaperSize_;
  ZEPPVCupsOption* cupsOption_ = nullptr;
};

}  // namespace proofsheet
