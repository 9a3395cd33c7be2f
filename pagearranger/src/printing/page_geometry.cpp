// Sizes and margins of the document's page formats, the destination paper
// and the printer, as the borderless scaling and the roll fit read them.
#include <cmath>

#include "accessors/common_accessor.h"
#include "pagearranger/ZEPFLPrinterList.h"
#include "pagearranger/printing/ZEPFLPrintJobQueries.h"
#include "platform/printing/pm_rect_geometry.h"

namespace pagearranger {

namespace {

// The pointer aims into the page format itself, so use it before that format is changed or
// released. A missing format and a format without paper both give null.
const platform::PMPaper* paperOf(const std::shared_ptr<platform::PageFormat>& pageFormat) {
  if (!pageFormat || !pageFormat->paper) return nullptr;
  return &*pageFormat->paper;
}

// A list of four numbers as a rectangle; false for anything else.
bool rectFromList(const platform::Value& value, PMRect* rect) {
  const platform::Array* list = value.asArray();
  if (list == nullptr || list->size() != 4) return false;
  // Gathered here first, so *rect stays untouched when a later side is not a number.
  double sides[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const platform::Value& side = (*list)[i];
    if (side.asInteger() == nullptr && side.asReal() == nullptr) return false;
    sides[i] = side.doubleValue();
  }
  *rect = {sides[0], sides[1], sides[2], sides[3]};
  return true;
}

}  // namespace

// An inch is 72 points or 2540 hundredths of a millimetre, so 21000 becomes 21000 * 72 / 2540,
// about 595.28 points.
double ZEPFLPrintJobQueries::calculatePointValueFromMm(std::int64_t hundredths) {
  return static_cast<double>(hundredths) * 72.0 / 2540.0;
}

double ZEPFLPrintJobQueries::pageFormatWidth() const {
  const platform::PMPaper* paper = paperOf(sources_.cutSizePageFormat);
  return paper ? paper->width * kHundredthsPerPoint : 0;
}
double ZEPFLPrintJobQueries::pageFormatHeight() const {
  const platform::PMPaper* paper = paperOf(sources_.cutSizePageFormat);
  return paper ? paper->height * kHundredthsPerPoint : 0;
}
double ZEPFLPrintJobQueries::documentPageFormatWidth() const {
  const platform::PMPaper* paper = paperOf(sources_.documentSizePageFormat);
  return paper ? paper->width * kHundredthsPerPoint : 0;
}
double ZEPFLPrintJobQueries::documentPageFormatHeight() const {
  const platform::PMPaper* paper = paperOf(sources_.documentSizePageFormat);
  return paper ? paper->height * kHundredthsPerPoint : 0;
}

bool ZEPFLPrintJobQueries::pageFormatMargins(PMRect* margins) const {
  const platform::PMPaper* paper = paperOf(sources_.cutSizePageFormat);
  if (paper == nullptr) return false;
  *margins = paper->margins;
  return true;
}

// Reads cutSizePageFormat, the source of pageFormatWidth too, and not documentSizePageFormat.
bool ZEPFLPrintJobQueries::documentPaperRect(PMRect* rect) const {
  if (!sources_.cutSizePageFormat) return false;
  return platform::PMGetUnadjustedPaperRect(*sources_.cutSizePageFormat, rect) == platform::kPMNoError;
}

// PMRect runs top, left, bottom, right, so PPD margins of 9, 14, 9, 12 come out as top 12, left 9,
// bottom 14, right 9.
bool ZEPFLPrintJobQueries::hwMargins(PMRect* margins) const {
  if (sources_.ppd == nullptr) return false;
  // The PPD keeps them as left, bottom, right, top.
  const float* hw = sources_.ppd->custom_margins;
  *margins = {hw[3], hw[0], hw[1], hw[2]};
  return true;
}

// The PPD measures up from the sheet's lower left corner, the result down from the top left corner
// of the printable area. A 595 by 842 sheet with left 9 and top 833 gives top -9, left -9, bottom
// 833, right 586, which still spans 595 by 842.
bool ZEPFLPrintJobQueries::paperRect(PMRect* rect) const {
  const auto name = paperName();
  if (!name || sources_.ppd == nullptr) return false;
  ppd_size_t* size = platform::ppd::pageSize(sources_.ppd, name->c_str());
  if (size == nullptr) return false;
  *rect = {size->top - size->length, -size->left, size->top, size->width - size->left};
  return true;
}

bool ZEPFLPrintJobQueries::destinationPaperMargins(PMRect* margins) const {
  const platform::Value* ticket = settingsValue(platform::kPMPaperInfoTicketKey);
  if (ticket == nullptr || !ticket->isDictionary()) return false;
  PMRect paper{}, page{};
  // Paper top -9 and page top 0 give a margin of 9; paper bottom 833 and page bottom 819 give 14.
  // *margins is written only once both lists have been read.
  if (!rectFromList((*ticket)[platform::kPMUnadjustedPaperRectKey], &paper) ||
      !rectFromList((*ticket)[platform::kPMUnadjustedPageRectKey], &page))
    return false;
  *margins = {page.top - paper.top, page.left - paper.left, paper.bottom - page.bottom,
              paper.right - page.right};
  return true;
}

// Width is compared with width and height with height, so the same sheet turned by 90 degrees
// counts as different unless it is nearly square. Both sides are in points here.
bool ZEPFLPrintJobQueries::isTheSameSizeDocumentAndDestination() const {
  PMRect destination{};
  if (!paperRect(&destination)) return false;
  const double width = pageFormatWidth() / kHundredthsPerPoint;
  const double height = pageFormatHeight() / kHundredthsPerPoint;
  const platform::geometry::Size destinationSize = platform::rectOf(destination).size;
  return std::fabs(destinationSize.width - width) < kOneMillimetreInPoints &&
         std::fabs(destinationSize.height - height) < kOneMillimetreInPoints;
}

// Settings that are absent go to the accessor as 0. A status of 0 from it means success.
bool ZEPFLPrintJobQueries::getOverMarginRollFromComCom(std::int16_t extension,
                                                       PMRect* margins) const {
  *margins = {0, 0, 0, 0};
  if (sources_.accessor == nullptr) return false;
  return sources_.accessor->GetOverMarginRoll(
             static_cast<std::int16_t>(getPrintSettingsValue("KLVQDuplexPrinting")),
             static_cast<std::int16_t>(getPrintSettingsValue("KLVQRollPaperWidth")), extension,
             margins) == 0;
}

PMRect ZEPFLPrintJobQueries::overMarginRollExtension(std::int16_t extension) const {
  PMRect margins{};
  if (!getOverMarginRollFromComCom(extension, &margins)) return {0, 0, 0, 0};
  return margins;
}

std::int16_t ZEPFLPrintJobQueries::getOverSizeMarginType() const {
  double margin = kDefaultHardwareBottomMargin;
  if (!sources_.printerType.empty())
    ZEPFLPrinterList::getHwBottomMarginFromPpd(sources_.printerType, &margin);
  // 8.5 has an exact binary form, so plain equality works; any other margin, 8.49 for one, gives
  // 4. Callers pass the result on as a margin kind for the paper table.
  return margin == 8.5 ? 3 : 4;
}

bool ZEPFLPrintJobQueries::minPaperSize(float size[2]) const {
  if (sources_.ppd == nullptr) return false;
  size[0] = sources_.ppd->custom_min[0];
  size[1] = sources_.ppd->custom_min[1];
  return true;
}

bool ZEPFLPrintJobQueries::maxPaperSize(float size[2]) const {
  if (sources_.ppd == nullptr) return false;
  size[0] = sources_.ppd->custom_max[0];
  size[1] = sources_.ppd->custom_max[1];
  return true;
}

bool ZEPFLPrintJobQueries::checkOverCustomMaxHeight(double length) const {
  // Without a PPD the size stays 0, so every positive length counts as over. With one, a length
  // equal to the maximum does not.
  float size[2] = {0, 0};
  maxPaperSize(size);
  return length > size[1];
}

bool ZEPFLPrintJobQueries::checkUnderCustomMinHeight(double length) const {
  float size[2] = {0, 0};
  minPaperSize(size);
  return size[1] > length;
}

}  // namespace pagearranger
