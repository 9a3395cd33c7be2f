// The borderless scaling factor and expansion ratio of a layout printed
// borderless or fitted to the roll, and the sheet and document sizes and
// margins the print dialog extension and the driver read from the job.
#include <cmath>

#include "pagearranger/printing/ZEPFLPrintJobQueries.h"
#include "platform/printing/pm_rect_geometry.h"

namespace pagearranger {

namespace {

// The decision values: which of the two ratios was chosen.
constexpr const char* kHeightChosen = "1";
constexpr const char* kWidthChosen = "2";

}  // namespace

double ZEPFLPrintJobQueries::calculateBorderlessScalingFactor(const PMRect& P, const PMRect& margins,
                                                              std::int16_t doWriteTicketType,
                                                              bool isCalculating) const {
  const std::int32_t expansion = getPrintSettingsValue("KLVQExpansionType");
  const std::int32_t rotation = getPrintSettingsValue("KLVQRotatePage90DegExecution");
  const std::int32_t marginType = getPrintSettingsValue("KLVQMarginType");
  const std::int32_t customMaxOver = getPrintSettingsValue("KLVQCustomMaxOver");
  const bool writesRatios = doWriteTicketType == 1;
  const bool writesSizes = doWriteTicketType == 1 || doWriteTicketType == 2;

  const platform::geometry::Size paperSize = platform::rectOf(P).size;
  const double PH = paperSize.height * kHundredthsPerPoint;
  const double PW = paperSize.width * kHundredthsPerPoint;
  const double fH = pageFormatHeight();
  const double fW = pageFormatWidth();
  PMRect Hw{0, 0, 0, 0};
  hwMargins(&Hw);
  PMRect FM{0, 0, 0, 0};
  if (!pageFormatMargins(&FM)) FM = {0, 0, 0, 0};
  const PMRect M0 = margins;
  PMRect M = margins;

  // A turned sheet printed with expansion type 3 keeps the top margin it
  // was given beyond the printer's: that part is not printed.
  const bool topShifted = expansion == 3 && rotation == 2 && M.top != Hw.top;
  const double topShift = topShifted ? M.top - Hw.top : 0;

  if (writesSizes) {
    setSetting("KLVQDstSheetMgnTop", fixedText(M0.top * kHundredthsPerPoint));
    setSetting("KLVQDstSheetMgnBtm", fixedText(M0.bottom * kHundredthsPerPoint));
    setSetting("KLVQDstSheetMgnLeft", fixedText(M0.left * kHundredthsPerPoint));
    setSetting("KLVQDstSheetMgnRight", fixedText(M0.right * kHundredthsPerPoint));
    setSetting("KLVQDocumentHeight", fixedText(documentPageFormatHeight()));
    setSetting("KLVQDocumentWidth", fixedText(documentPageFormatWidth()));
    setSetting("KLVQDocumentMgnTop", fixedText(FM.top * kHundredthsPerPoint));
    setSetting("KLVQDocumentMgnBtm", fixedText(FM.bottom * kHundredthsPerPoint));
    setSetting("KLVQDocumentMgnLeft", fixedText(FM.left * kHundredthsPerPoint));
    setSetting("KLVQDocumentMgnRight", fixedText(FM.right * kHundredthsPerPoint));
    setSetting("KLVQDocumentPaperMarginType", platform::Value());
    setSetting("KLVQDocumentPaperSize", std::string("256"));
  }

  // The margins the image is enlarged over: the roll's over-margin
  // extension, taken as negative margins.
  const auto extensionMargins = [&] {
    const PMRect X = overMarginRollExtension(
        static_cast<std::int16_t>(getPrintSettingsValue("KLVQAmountOfExtension")));
    return PMRect{-X.top * 72 / 2540, -X.left * 72 / 2540, -X.bottom * 72 / 2540,
                  -X.right * 72 / 2540};
  };
  if (expansion == 4 || expansion == 2 || customMaxOver != 0) {
    PMRect H2{0, 0, 0, 0};
    hwMargins(&H2);
    if (M.top < H2.top || M.left < H2.left || M.bottom < H2.bottom || M.right < H2.right) M = H2;
    if (marginType == 1) M = extensionMargins();
  } else {
    M = extensionMargins();
  }

  double cH = PH - (M.top + M.bottom) * kHundredthsPerPoint;
  if (expansion == 3 && rotation == 2 && topShifted) cH -= topShift * kHundredthsPerPoint;
  const double cW = PW - (M.left + M.right) * kHundredthsPerPoint;
  const double oH = PH - (M0.top + M0.bottom) * kHundredthsPerPoint;
  const double oW = PW - (M0.left + M0.right) * kHundredthsPerPoint;
  const double dH = fH - (FM.top + FM.bottom) * kHundredthsPerPoint;
  const double dW = fW - (FM.left + FM.right) * kHundredthsPerPoint;

  double rH = 1, rW = 1;  // expansion ratios
  double x = 1;
  bool heightRatioChosen = false;
  double sH = 1, sW = 1;  // scaling factors
  double s = 1;
  bool heightFactorChosen = false;

  if (expansion == 4 || customMaxOver != 0) {
    // Mode A: the enlargement follows whichever side fits first.
    const auto name = paperName();
    if ((name && name == pageFormatPaperName()) || isTheSameSizeDocumentAndDestination()) {
      rH = rW = 1;
    } else if (customMaxOver == 2) {
      PMRect H3{0, 0, 0, 0};
      hwMargins(&H3);
      rH = (PH - (H3.top + H3.bottom) * kHundredthsPerPoint) / fH;
      rW = (PW - (H3.left + H3.right) * kHundredthsPerPoint) / fW;
    } else if (marginType == 1) {
      rH = PH / fH;
      rW = PW / fW;
    } else {
      rH = cH / fH;
      rW = cW / fW;
    }
    heightRatioChosen = rW > rH;
    x = heightRatioChosen ? rH : rW;
    const double qH = cH / (x * dH);
    const double qW = cW / (x * dW);
    heightFactorChosen = qH <= qW;
    s = heightFactorChosen ? qH : qW;
  } else {
    // Mode B: the enlargement follows the roll's direction.
    const bool sameAsRoll =
        marginType != 1 &&
        paperWidthEqualToRollWidth(paperID(), getPrintSettingsValue("KLVQRollPaperWidth"), rotation);
    const bool sameAsDestination =
        !sameAsRoll && expansion == 2 && !isCalculating && isTheSameSizeDocumentAndDestination();
    const bool unchanged = sameAsRoll || sameAsDestination;
    if (!unchanged) {
      rH = oH / fH;
      rW = oW / fW;
    }
    heightRatioChosen = rotation == 2;
    x = heightRatioChosen ? rH : rW;
    if (unchanged) {
      sH = sW = 1;
    } else if (expansion == 2) {
      sH = cH / (x * dH);
      sW = cW / (x * dW);
    } else if (expansion == 3) {
      sH = cH / oH;
      sW = cW / oW;
    } else {
      sH = sW = 0;
    }
    heightFactorChosen = rotation == 2;
    s = heightFactorChosen ? sH : sW;
  }

  // A zero size gives no ratio or factor: the job keeps the settings it had
  // and the image is not scaled.
  if (!std::isfinite(x)) return 1;
  if (writesRatios) {
    setSetting("KLVQExpandRatioDesition", std::string(heightRatioChosen ? kHeightChosen : kWidthChosen));
    setSetting("KLVQExpandRatio", shortestText(x));
  }
  if (!std::isfinite(s)) return 1;
  if (writesRatios) {
    setSetting("KLVQScalingFactorDesition",
               std::string(heightFactorChosen ? kHeightChosen : kWidthChosen));
    setSetting("cupsBorderlessScalingFactor", fixedText(s));
  }
  return s;
}

}  // namespace pagearranger
