// Roll fit: a custom paper as wide as the roll whose length follows the
// scaled layout, kept within the printer's custom-size limits and away from
// its regular paper sizes, and installed in the job's print settings.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "pagearranger/ZEPFLPrinterList.h"
#include "pagearranger/printing/ZEPFLPrintJobQueries.h"
#include "platform/core/plist.h"
#include "platform/printing/pm_rect_geometry.h"
#include "printercore/paper.h"
#include "printercore/status.h"

namespace pagearranger {

namespace {

// The least lengthening that moves a paper off a regular size: one point.
constexpr double kLeastLengtheningHundredths = 35.27777777777778;
// The regular-size tolerance and lengthening when the PPD names none.
constexpr double kDefaultRevisionHundredths = 300;

// "%.2f" in the C locale.
std::string twoDecimals(double value) {
  char text[400];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  return std::string(text, end.ptr);
}

// The roll's width (hundredths) from the roll table, else the custom roll
// width clamped to the supply's limits; nullopt for any other failure.
std::optional<std::int64_t> rollWidthOf(const ZEPFLPrintJobQueries& queries, std::int64_t rollID) {
  std::int64_t width = 0;
  const int status = QKRollFindWithQKRollID(rollID, &width);
  if (status == 0) return width;
  if (status != kQKPaperErrNotFound) return std::nullopt;
  return queries.checkOverMaxRollWidthAndUnderMinRollWidth(
      queries.getPrintSettingsValue("KLVQCustomRollWidth"));
}

}  // namespace

std::int64_t ZEPFLPrintJobQueries::checkOverMaxRollWidthAndUnderMinRollWidth(
    std::int64_t customRollWidth) const {
  // The limits are those of the default media supply, not of one set in the job. They are in
  // hundredths of a millimetre: with 20300 to 61000, a width of 70000 becomes 61000.
  const auto info = paperSizeInfoForMediaSupply(defValueForKey("KLVQMediaSupply"));
  const ZEPFLCustomSizeLimits limits = info ? info->customPaperInfo : ZEPFLCustomSizeLimits{};
  if (customRollWidth > limits.maxWidth) return limits.maxWidth;
  if (customRollWidth < limits.minWidth) return limits.minWidth;
  return customRollWidth;
}

bool ZEPFLPrintJobQueries::paperWidthEqualToRollWidth(std::optional<std::int64_t> paperID,
                                                      std::int64_t rollWidthID,
                                                      std::int32_t rotate90State) const {
  const auto rollWidth = rollWidthOf(*this, rollWidthID);
  if (!rollWidth || !paperID) return false;
  const bool turned = rotate90State == 2;
  if (*paperID == kCustomPaperSizeID) {
    const double across = turned ? pageFormatHeight() : pageFormatWidth();
    return std::fabs(across - static_cast<double>(*rollWidth)) < kOneMillimetreInPoints;
  }
  // The cut-sheet ending is tested before the oversize one, and a name with neither uses the
  // standard margins. The kind decides which size the table returns for the same ID.
  const std::int16_t kind = isCutSheetPaperSize()   ? kQKMarginCutSheet
                            : isOverSizePaperSize() ? getOverSizeMarginType()
                                                    : kQKMarginStandard;
  QKPaperSize size{};
  if (QKPaperGetPaperSizeAndMargin(static_cast<std::int16_t>(*paperID), &size, kind) != 0)
    return false;
  return (turned ? size.height : size.width) == *rollWidth;
}

// width and height are points, width lying across the roll; *addSize is in points too and is
// written only when a size matches.
bool ZEPFLPrintJobQueries::isTheSameSizeWithSupportedRegularSize(double width, double height,
                                                                 double* addSize) const {
  const auto candidates = defValuesForKey("PageSize");
  if (!candidates) return false;
  // The PPD's tolerance (A) and lengthening (B), given in points.
  const auto revision = [&](const char* name) {
    ppd_attr_t* attr = sources_.ppd ? platform::ppd::findAttr(sources_.ppd, name, nullptr) : nullptr;
    if (attr == nullptr) return kDefaultRevisionHundredths;
    // A tolerance of 0 switches the check off, as no difference is smaller than 0. A missing
    // attribute gives 300, three millimetres.
    if (attr->value == nullptr) return 0.0;
    return std::strtod(attr->value, nullptr) * kHundredthsPerPoint;
  };
  const double lengthening = revision("KLVQRevisionDataB");
  const double tolerance = revision("KLVQRevisionDataA");
  // When turned, the roll's length runs along the paper's width, so the sides are swapped before
  // comparing.
  const bool turned = getPrintSettingsValue("KLVQRotatePage90DegExecution") == 2;
  const double w = width / 72 * 2540;
  const double l = height / 72 * 2540;
  // Compared with a paper's (width, height).
  const double first = turned ? l : w;
  const double second = turned ? w : l;
  const auto matches = [&](const QKPaperSize& size) {
    return std::fabs(first - static_cast<double>(size.width)) < tolerance &&
           std::fabs(second - static_cast<double>(size.height)) < tolerance;
  };
  const std::int16_t oversizeKind = getOverSizeMarginType();
  for (const std::int64_t id : *candidates) {
    QKPaperSize size{};
    if (QKPaperGetPaperSizeAndMargin(static_cast<std::int16_t>(id), &size, kQKMarginStandard) != 0)
      continue;
    bool found = matches(size);
    if (!found) {
      // size is filled anew, so along below is measured from whichever form matched.
      found = QKPaperGetPaperSizeAndMargin(static_cast<std::int16_t>(id), &size, oversizeKind) == 0 &&
              matches(size);
    }
    if (!found) continue;
    const double along = static_cast<double>(turned ? size.width : size.height);
    // Takes the paper past the regular length by the lengthening. With 300, a regular 27940 and l
    // at 27800, extra is 440 and the new length 28240. At 28230 the sum is 10, so the least step
    // of one point applies and the caller's loop still gets ahead.
    const double extra = std::max(lengthening + (along - l), kLeastLengtheningHundredths);
    *addSize = extra / 2540 * 72;
    return true;
  }
  return false;
}

// Works in points, with width across the roll and length along it, and swaps to the paper's own
// sides at the end. With fitRoll 1 the size is not computed: the values the caller passed in are
// the ones written to the settings, so they must be filled beforehand.
bool ZEPFLPrintJobQueries::calculateRollFitcustomPaperSize(std::int32_t fitRoll,
                                                           double* customPaperWidth,
                                                           double* customPaperHeight,
                                                           PMRect* outputMargins) const {
  if (!sources_.cutSizePageFormat) return false;
  platform::PageFormat& cutSize = *sources_.cutSizePageFormat;
  // Changes the job's own page format in place, and must come before the rectangles are read
  // below.
  platform::PMSetOrientation(cutSize, platform::kPMPortrait);
  if (sources_.session != nullptr) {
    bool changed = false;
    platform::PMSessionValidatePageFormat(*sources_.session, cutSize, &changed);
  }
  const std::int32_t R = getPrintSettingsValue("KLVQRotatePage90DegExecution");
  PMRect P{0, 0, 0, 0}, G{0, 0, 0, 0};
  platform::PMGetUnadjustedPaperRect(cutSize, &P);
  platform::PMGetUnadjustedPageRect(cutSize, &G);
  const bool turned = R == 2;
  const platform::geometry::Size paperSize = platform::rectOf(P).size;
  const double across = turned ? paperSize.height : paperSize.width;
  const double start = turned ? P.left : P.top;
  const double end = turned ? P.right : P.bottom;
  const double extent = turned ? G.right : G.bottom;

  if (fitRoll != 1) {
    PMRect Hm{0, 0, 0, 0};
    hwMargins(&Hm);
    const auto rollWidth = rollWidthOf(*this, getPrintSettingsValue("KLVQRollPaperWidth"));
    if (!rollWidth) return false;
    const double Rw = calculatePointValueFromMm(*rollWidth);

    const double along = end - start;
    PMRect M = Hm;
    // The image fills the roll between the side margins. With Rw 1728, margins of 9 left and
    // right, 9 top, 14 bottom, and a 595 by 842 sheet, scale is 1710 / 595, about 2.874, and
    // length about 2419.9 + 23 = 2442.9.
    const double scale = (Rw - (Hm.left + Hm.right)) / across;
    double width = Rw;
    double length = along * scale + Hm.top + Hm.bottom;

    // Blanks the verdict of an earlier run; "0", "1" or "2" follows once the length has been
    // checked.
    setSetting("KLVQCustomMaxOver", platform::Value());
    // The origin is the printable area's corner, as in paperRect, hence the negative top and left.
    // With 1 the length runs down the sheet; in the other form both the sides and their margins
    // trade places.
    const PMRect newPaper = getPrintSettingsValue("KLVQRotatePage90DegExecution") == 1
                                ? PMRect{-M.top, -M.left, length - M.top, width - M.left}
                                : PMRect{-M.left, -M.top, width - M.left, length - M.top};
    const double factor = calculateBorderlessScalingFactor(newPaper, M, 0, true);

    // The length the enlarged image needs.
    const bool fitValue3 = getPrintSettingsValue("KLVQFitRollPaperWidth") == 3;
    const double enlarged = extent * scale * factor;
    // With 3 the top and bottom extensions come off the enlarged image; otherwise the hardware
    // margins are added around it.
    const double needed =
        fitValue3 ? enlarged -
                        calculatePointValueFromMm(getPrintSettingsValue("KLVQAmountOfExtensionTop")) -
                        calculatePointValueFromMm(getPrintSettingsValue("KLVQAmountOfExtensionBtm"))
                  : enlarged + M.top + M.bottom;
    // The layout's length is a floor: a longer image stretches the paper, a shorter one does not
    // shrink it.
    if (needed > length) length = needed;

    float maxSize[2] = {0, 0}, minSize[2] = {0, 0};
    maxPaperSize(maxSize);
    minPaperSize(minSize);

    // A fitted paper within a millimetre of the document's is made longer
    // (or wider when turned), so it is not taken for the document's paper.
    bool over = true;
    if (fitValue3 && std::fabs(across - width) < kOneMillimetreInPoints &&
        std::fabs(along - length) < kOneMillimetreInPoints && !checkOverCustomMaxHeight(length)) {
      const double d = std::fabs(along - length);
      const double V = turned ? width : length;
      const double D = turned ? across : along;
      double X;
      // When not turned, the first branch ends ten millimetres past the document's length. With
      // along 842 and length 843, d is 1 and X is ten millimetres less 1, added to 843; with
      // length 841, the full ten are added to 842. The second branch has less room left and goes
      // just to the custom maximum.
      if (checkOverCustomMaxHeight(V) || !checkOverCustomMaxHeight(V + kTenMillimetresInPoints))
        X = D > V ? kTenMillimetresInPoints : kTenMillimetresInPoints - d;
      else
        X = (turned ? maxSize[0] : maxSize[1]) - std::max(D, V);
      if (turned) {
        width = std::max(across, width) + X;
        // X joins the margin too, so the added strip stays outside the printable area.
        M.right += X;
      } else {
        length = std::max(along, length) + X;
        M.bottom += X;
      }
      over = false;
    }

    // over stays true past this point only for a paper cut to the maximum. "2" records that for a
    // KLVQFitRollPaperWidth of 3, "1" for other values.
    if (over && checkOverCustomMaxHeight(length)) {
      length = maxSize[1];
      setSetting("KLVQCustomMaxOver", std::string(fitValue3 ? "2" : "1"));
    } else {
      setSetting("KLVQCustomMaxOver", std::string("0"));
      over = false;
    }
    if (checkUnderCustomMinHeight(length)) length = minSize[1];

    // Away from the regular sizes. Each step lengthens by at least a point,
    // and a length past the custom maximum is not tried again, so a PPD
    // with an absurd tolerance cannot keep this going.
    double extra = 0;
    // Both settings at 2 cancel out: on a turned page the extra goes to the top when exactly one
    // of them is 2, else to the bottom.
    const bool marginOnTop =
        turned && ((getPrintSettingsValue("KLVQMarginType") == 2) !=
                   (getPrintSettingsValue("mirror") == 2));
    while (!checkOverCustomMaxHeight(length) &&
           isTheSameSizeWithSupportedRegularSize(width, length, &extra)) {
      length += extra;
      (marginOnTop ? M.top : M.bottom) += extra;
    }

    // Whole points, unless that passes the custom maximum.
    if (!over && length != std::floor(length)) {
      // 842.3 becomes 843, while 842 is left alone. With a maximum of 843 the length stays 842.3,
      // since the whole value must lie below it.
      const double whole = std::floor(length) + 1;
      if (whole < maxSize[1]) length = whole;
    }

    // Back to the paper's own sides: a strip added at the bottom becomes part of the right margin,
    // and the former right margin moves to the top.
    if (turned) {
      std::swap(width, length);
      M = {M.right, M.top, M.left, M.bottom};
    }
    *customPaperWidth = width;
    *customPaperHeight = length;
    *outputMargins = M;
  }

  int destination = platform::kPMDestinationPrinter;
  // No session or a failed query counts as the printer, so neither keeps the sizes below from
  // being written.
  if (sources_.session == nullptr ||
      platform::PMSessionGetDestinationType(*sources_.session, sources_.printSettings.get(),
                                            &destination) != platform::kPMNoError)
    destination = platform::kPMDestinationPrinter;
  if (getPrintSettingsValue("KLVQPrintPreviewChkBox") != 1 &&
      destination != platform::kPMDestinationProcessPDF) {
    setSetting("KLVQCorrectOutputHeightSize", shortestText(*customPaperHeight));
    setSetting("KLVQCorrectOutputWidthSize", shortestText(*customPaperWidth));
  }
  return true;
}

// Every step whose failure is reported comes before the first setSetting, so a false result leaves
// the settings as they were. Keep that order when adding steps.
bool ZEPFLPrintJobQueries::createRollFitcustomPaper(double customPaperWidth,
                                                    double customPaperHeight,
                                                    const PMRect& outputMargins) const {
  if (!sources_.printSettings) return false;
  const auto printer = ZEPFLPrinterList::printerNameToPMPrinter(sources_.printerName);
  if (!printer) return false;
  const auto dialogPrinter = platform::DialogPrinter::forQueue(printer->id);
  // Sizes are rounded to two decimals, 595.276 to 595.28. This name has an underscore; the one set
  // for the mapping has a dot instead, and that is the one paperName() looks up.
  const std::string name =
      "Custom_" + twoDecimals(customPaperWidth) + "x" + twoDecimals(customPaperHeight);
  platform::PMPaper paper;
  if (platform::PMPaperCreateCustom(*dialogPrinter, name, name, customPaperWidth,
                                    customPaperHeight, outputMargins, &paper) != platform::kPMNoError)
    return false;
  const auto pageFormat = platform::PMCreatePageFormatWithPMPaper(paper);
  platform::Data data;
  if (!pageFormat || platform::PMPageFormatCreateDataRepresentation(
                         *pageFormat, platform::kPMDataFormatXMLMinimal, &data) != platform::kPMNoError)
    return false;
  const auto parsed = platform::parsePropertyList(data, "page format");
  if (!parsed || !parsed->isDictionary()) return false;
  const platform::Value* ticket = parsed->asDictionary()->find(platform::kPMPaperInfoTicketKey);
  if (ticket == nullptr) return false;

  setSetting("com.apple.print.PageToPaperMappingMediaName",
             "Custom." + twoDecimals(customPaperWidth) + "x" + twoDecimals(customPaperHeight));
  setSetting("com.apple.print.PageToPaperMappingAllowScalingUp", true);
  // False here and 2 below are what chosenPaperName needs to pick the mapped paper.
  setSetting("PaperInfoIsSuggested", false);
  setSetting("com.apple.print.PageToPaperMappingType", static_cast<std::int32_t>(2));
  // ticket points into parsed, so parsed must live until this copy is made.
  // destinationPaperMargins reads the entry back.
  setSetting(platform::kPMPaperInfoTicketKey, *ticket);
  return true;
}

}  // namespace pagearranger
