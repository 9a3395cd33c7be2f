// The quality/media panel's roll-fit custom paper size and page-format
// operations: the expansion type, the scale-to-fit test, the custom paper a
// job fitted to the roll's width becomes, the custom-size limit tests and
// the page format rebuilt with the device-mode interface's margins.
//
// Lengths are in points unless named hundredths (0.01 mm, the paper and
// roll tables' unit).
#include <algorithm>
#include <cmath>

#include "dialogpane/quality_media_pde.h"
#include "dialogshell/shell_helpers.h"
#include "platform/core/paper_units.h"
#include "platform/printing/pm_rect_geometry.h"
#include "platform/printing/print_session.h"
#include "printercore/paper.h"

using platform::Value;
using printmodel::shortValue;

namespace {

constexpr double kOneMillimetre = 2.8346456692913384;
constexpr double kTenMillimetres = 28.346456692913385;
constexpr std::int64_t kRollNotFound = -29001;
constexpr std::int64_t kRollFitCustomPaperID = 256;

}  // namespace

double QualityMediaPDE2::calculatePointValueFromMm(std::int64_t hundredths) {
  return platform::units::pointsFromHundredths(static_cast<double>(hundredths));
}

bool QualityMediaPDE2::isPageToPaperScaleToFit() const {
  return ticket_->pageToPaperMappingType().intValue() == 2 &&
         !ticket_->paperInfoIsSuggested().boolValue();
}

bool QualityMediaPDE2::isRotate90DegPaperSize() const {
  if (isPageToPaperScaleToFit()) {
    PMRect rect{};
    if (!ticket_->paperRect(&rect)) return false;
    const platform::geometry::Size size = platform::rectOf(rect).size;
    return size.height > size.width;
  }
  return ticket_->pageFormatHeight() > ticket_->pageFormatWidth();
}

bool QualityMediaPDE2::checkOverCustomMaxHeight(double height) const {
  float width = 0, maximum = 0;
  ticket_->maxPaperSize(&width, &maximum);
  return height > maximum;
}

bool QualityMediaPDE2::checkUnderCustomMinHeight(double height) const {
  float width = 0, minimum = 0;
  ticket_->minPaperSize(&width, &minimum);
  return minimum > height;
}

bool QualityMediaPDE2::checkOverCustomMaxWidth(double width) const {
  float maximum = 0, height = 0;
  ticket_->maxPaperSize(&maximum, &height);
  return width > maximum;
}

void QualityMediaPDE2::setExpansionType() {
  std::int16_t type = 1;
  if (isPageToPaperScaleToFit()) {
    type = 4;
  } else {
    const auto fit = currentSettings_->valueForKey("KLVQFitRollPaperWidth").intValue();
    if (fit != 1 && printCapabilities_->isCurrentMediaSupplyRollSupported()) {
      const bool banner = currentSettings_->valueForKey("KLVQBannerPrintingChkBox").intValue() != 0;
      const bool borderless = currentSettings_->valueForKey("KLVQMarginType").intValue() == 1;
      if (!(banner && !borderless)) type = fit == 2 ? 2 : fit == 3 ? 3 : 1;
    }
  }
  currentSettings_->setValue(Value(type), "KLVQExpansionType");
  ticket_->setVQSetting(Value(type), "KLVQExpansionType");
}

// The document across (A) and along (B) the roll and its printable length L,
// from the paper table for a named paper; false when the table does not know
// the document's paper (the lengths then stay 0).
bool QualityMediaPDE2::measureDocumentOnRoll(const PMRect& paper, const PMRect& page, bool rotated,
                                             double* acrossOut, double* alongOut,
                                             double* printableOut) {
  double across = 0, along = 0, printable = 0;
  bool lookupFailed = false;
  if (ticket_->documentPaperID().intValue() != kRollFitCustomPaperID && ::RunningOn107()) {
    const auto name = ticket_->pageFormatPaperName();
    QKPaper found{};
    const platform::geometry::Size paperSize = platform::rectOf(paper).size;
    found.width = platform::units::hundredthsFromPointsRounded(paperSize.width);
    found.height = platform::units::hundredthsFromPointsRounded(paperSize.height);
    auto marginKind = static_cast<std::int16_t>(0xFFFF);
    if (QKPaperFindWithPaperNameAndPaperRectAndMargin(name ? name->c_str() : nullptr, &found,
                                                      &marginKind) != 0) {
      lookupFailed = true;
    } else if (marginKind == kQKMarginBorderless) {
      across = paper.right;
      along = paper.bottom;
      if (rotated) std::swap(across, along);
      printable = along;
    } else {
      const auto guaranteed = printCapabilities_->guaranteedOnPaperForDocumentSettings(
          found.width, found.height, name.value_or(""), Value(found.ID));
      if (guaranteed && guaranteed->size() >= 4) {
        across = calculatePointValueFromMm(found.width);
        along = calculatePointValueFromMm(found.height);
        if (rotated) std::swap(across, along);
        printable = calculatePointValueFromMm((*guaranteed)[rotated ? 2 : 3].intValue());
      }
    }
  } else {
    const platform::geometry::Size paperSize = platform::rectOf(paper).size;
    across = paperSize.width;
    along = paperSize.height;
    if (rotated) std::swap(across, along);
    printable = rotated ? page.right : page.bottom;
  }
  *acrossOut = across;
  *alongOut = along;
  *printableOut = printable;
  return !lookupFailed;
}

// 14. The corrected output size, for jobs that are not previewed.
void QualityMediaPDE2::writeCorrectedOutputSize(double width, double height) {
  int destination = platform::kPMDestinationPrinter;
  if (printSession_ == nullptr || printSettings_ == nullptr ||
      platform::PMSessionGetDestinationType(*printSession_, printSettings_.get(), &destination) !=
          platform::kPMNoError)
    destination = platform::kPMDestinationPrinter;
  if (currentSettings_->valueForKey("KLVQPrintPreviewChkBox").intValue() != 1 &&
      destination != platform::kPMDestinationProcessPDF) {
    ticket_->setVQSetting(Value(height), "KLVQCorrectOutputHeightSize");
    ticket_->setVQSetting(Value(width), "KLVQCorrectOutputWidthSize");
  }
}

// 5. The roll's width in points: the roll table's width for its ID, or the
// custom roll width brought into the supply's limits; false when the table
// fails otherwise.
bool QualityMediaPDE2::rollWidthInPoints(double* width) {
  auto setting = [this](const char* key) { return currentSettings_->valueForKey(key); };
  std::int64_t rollHundredths = 0;
  const int found =
      QKRollFindWithQKRollID(shortValue(setting("KLVQRollPaperWidth")), &rollHundredths);
  if (found == kRollNotFound && rollHundredths == 0) {
    rollHundredths = printCapabilities_
                         ->checkOverMaxRollWidthAndUnderMinRollWidth(setting("KLVQCustomRollWidth"))
                         .intValue();
  } else if (found != 0) {
    return false;
  }
  *width = calculatePointValueFromMm(rollHundredths);
  return true;
}

// 9. Extended fitting keeps clear of the document's own size by 10 mm: a
// fitted paper as wide as the document (within 1 mm) whose length comes out
// within 1 mm of the document's is moved 10 mm beyond the document's size,
// within the longest custom paper, and the margin at the moved edge takes
// the added amount. True when the size was moved.
bool QualityMediaPDE2::keepClearOfDocumentSize(bool rotated, double across, double along,
                                               double* width, double* height, PMRect* margins) {
  const double d = std::abs(along - *height);
  if (!(std::abs(across - *width) < kOneMillimetre && d < kOneMillimetre &&
        !checkOverCustomMaxHeight(*height)))
    return false;
  float maxWidth = 0, maxHeight = 0;
  ticket_->maxPaperSize(&maxWidth, &maxHeight);
  const bool turned = ticket_->orientation().intValue() == 3;
  if (rotated) {
    double added = 0;
    if (checkOverCustomMaxHeight(*width) || !checkOverCustomMaxHeight(*width + kTenMillimetres))
      added = across > *width ? kTenMillimetres : kTenMillimetres - d;
    else
      added = maxWidth - std::max(across, *width);
    *width = std::max(across, *width) + added;
    (turned ? margins->left : margins->right) += added;
  } else {
    double added = 0;
    if (checkOverCustomMaxHeight(*height + kTenMillimetres))
      added = maxHeight - std::max(along, *height);
    else
      added = along > *height ? kTenMillimetres : kTenMillimetres - d;
    *height = std::max(along, *height) + added;
    (turned ? margins->top : margins->bottom) += added;
  }
  return true;
}

// 10. A paper longer than the longest custom paper: the user is asked (not
// in the hidden service mode); accepted, the length is clamped to the
// longest and the ticket notes it (2 with extended fitting, else 1).
QualityMediaPDE2::OverLength QualityMediaPDE2::clampOverLongPaper(std::int64_t fit,
                                                                  double* height) {
  const long answer = qualityprintdebugFlag_
                          ? ZEPAlert2::kFirstButton
                          : (alert_ ? alert_->runAlertIfRollFitCustomPaperIsOverMaxMediaHeight()
                                    : ZEPAlert2::kNotShown);
  if (answer != ZEPAlert2::kFirstButton) return OverLength::cancelled;
  float maxWidth = 0, maxHeight = 0;
  ticket_->maxPaperSize(&maxWidth, &maxHeight);
  *height = maxHeight;
  ticket_->setVQSetting(Value(static_cast<std::int16_t>(fit == 3 ? 2 : 1)), "KLVQCustomMaxOver");
  return OverLength::clamped;
}

// 12. A size that equals a regular paper grows until it no longer does (an
// amount that is not positive could never get there); the margin at the
// grown edge takes the added length.
void QualityMediaPDE2::growPastRegularSizes(bool rotated, double width, double* height,
                                            PMRect* margins) {
  double addSize = 0;
  while (ticket_->isTheSameSizeWithSupportedRegularSize(width, *height, &addSize) && addSize > 0 &&
         std::isfinite(addSize)) {
    *height += addSize;
    bool toTop = false;
    if (rotated)
      toTop = printCapabilities_->isDefaultMirrorImageMedia(
                  currentSettings_->valueForKey("KLVQMediaType")) != ticket_->isMirrorMode();
    else
      toTop = ticket_->orientation().intValue() == 3;
    (toTop ? margins->top : margins->bottom) += addSize;
  }
}

bool QualityMediaPDE2::calculateRollFitcustomPaperSize(const Value& fitMode, double* customWidth,
                                                       double* customHeight,
                                                       PMRect* outputMargins) {
  auto setting = [this](const char* key) { return currentSettings_->valueForKey(key); };
  // 1. The rotation, the host's page format validated, the document's
  // rectangles.
  const bool rotated = setting("KLVQRotatePage90DegExecution").intValue() == 2;
  if (printSession_ != nullptr && pageFormat_ != nullptr) {
    bool changed = false;
    platform::PMSessionValidatePageFormat(*printSession_, *pageFormat_, &changed);
  }
  PMRect paper{}, page{};
  ticket_->documentPaperRect(&paper);
  ticket_->documentPageRect(&page);

  // 2. The document across (A) and along (B) the roll and its printable
  // length L.
  double across = 0, along = 0, printable = 0;
  const bool lookupFailed =
      !measureDocumentOnRoll(paper, page, rotated, &across, &along, &printable);

  // 3. Fitting off: nothing to compute.
  if (fitMode.intValue() == 1) return !lookupFailed;

  // 4. and 5. The hardware margins and the roll's width.
  PMRect hw{};
  ticket_->hwMargins(&hw);
  double rollWidth = 0;
  if (!rollWidthInPoints(&rollWidth)) return false;

  // 6. The scale that fits the document's width between the margins. A
  // document without width (a failed paper look-up) has no finite scale:
  // its length counts as over the longest custom paper, so that the limits
  // below decide and no non-finite length goes any further.
  PMRect margins = hw;
  double width = rollWidth;
  double height = 0;
  const double scale = (rollWidth - hw.left - hw.right) / across;
  const bool unboundedLength = !(across > 0) || !std::isfinite(scale);
  if (unboundedLength) {
    float maxWidth = 0, maxHeight = 0;
    ticket_->maxPaperSize(&maxWidth, &maxHeight);
    height = maxHeight;
    printable = 0;
  } else {
    height = along * scale + hw.top + hw.bottom;
    printable *= scale;
  }

  // 7. The borderless factor of the fitted paper.
  ticket_->setVQSetting(Value(static_cast<std::int16_t>(0)), "KLVQCustomMaxOver");
  const PMRect fitted = setting("KLVQRotatePage90DegExecution").intValue() == 1
                            ? PMRect{-hw.top, -hw.left, height - hw.top, width - hw.left}
                            : PMRect{-hw.left, -hw.top, width - hw.left, height - hw.top};
  const double factor = ticket_->calculateBorderlessScalingFactor(fitted, hw, 0, true);
  if (std::isfinite(factor)) printable *= factor;

  // 8. The length the printable area needs.
  const auto fit = setting("KLVQFitRollPaperWidth").intValue();
  double needed = 0;
  if (fit == 3) {
    const PMRect extension =
        printCapabilities_->overMarginRollExtension(shortValue(setting("KLVQAmountOfExtension")));
    needed = printable - calculatePointValueFromMm(static_cast<std::int64_t>(extension.top)) -
             calculatePointValueFromMm(static_cast<std::int64_t>(extension.bottom));
  } else {
    needed = printable + hw.top + hw.bottom;
  }
  if (needed > height) height = needed;

  // 9. and 10. Clear of the document's size, or within the longest paper.
  const bool adjusted =
      fit == 3 && keepClearOfDocumentSize(rotated, across, along, &width, &height, &margins);
  OverLength overLength = OverLength::fits;
  if (!adjusted && (unboundedLength || checkOverCustomMaxHeight(height)))
    overLength = clampOverLongPaper(fit, &height);

  // 11. Shorter than the shortest.
  if (checkUnderCustomMinHeight(height)) {
    float minWidth = 0, minHeight = 0;
    ticket_->minPaperSize(&minWidth, &minHeight);
    height = minHeight;
  }

  // 12. Not a regular paper's size.
  growPastRegularSizes(rotated, width, &height, &margins);

  // 13. Whole points where that stays within the limit; rotation turns the
  // outputs a quarter.
  if (overLength == OverLength::cancelled) return false;
  float maxWidth = 0, maxHeight = 0;
  ticket_->maxPaperSize(&maxWidth, &maxHeight);
  if (overLength != OverLength::clamped && height != std::floor(height) &&
      std::ceil(height) < maxHeight)
    height = std::ceil(height);
  if (rotated) {
    std::swap(width, height);
    margins = PMRect{margins.right, margins.top, margins.left, margins.bottom};
  }
  *customWidth = width;
  *customHeight = height;
  *outputMargins = margins;

  // 14. The corrected output size, for jobs that are not previewed.
  writeCorrectedOutputSize(width, height);
  return true;
}

void QualityMediaPDE2::resetPageFormatForExtDDI() {
  if (printSession_ == nullptr || pageFormat_ == nullptr) return;
  const auto printer = printSession_->currentPrinter();
  platform::PMPaper current;
  if (printer == nullptr ||
      platform::PMGetPageFormatPaper(*pageFormat_, &current) != platform::kPMNoError)
    return;
  platform::PMPaper custom;
  if (platform::PMPaperCreateCustom(*printer, current.paperID, current.paperID, current.width,
                                    current.height, paperMarginsFromExtDDI_,
                                    &custom) != platform::kPMNoError)
    return;
  const auto made = platform::PMCreatePageFormatWithPMPaper(custom);
  if (made == nullptr || platform::PMCopyPageFormat(*made, *pageFormat_) != platform::kPMNoError)
    return;
  bool changed = false;
  platform::PMSessionValidatePageFormat(*printSession_, *pageFormat_, &changed);
}
