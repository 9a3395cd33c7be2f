// Papers and page formats of the printing manager.
#include "platform/printing/page_format.h"

#include <cmath>
#include <utility>

#include "platform/core/plist.h"
#include "platform/printing/pm_rect_geometry.h"

namespace platform {

namespace {

// Infinity would pass the comparison with 0, hence the separate test for finite values.
bool isLength(double value) { return std::isfinite(value) && value > 0; }
bool isMargin(double value) { return std::isfinite(value) && value >= 0; }

// The paper as the page format lays it: turned in landscape.
PMPaper orientedPaper(const PageFormat& pageFormat) {
  // A copy is turned, so the page format's own paper stays upright whatever the orientation.
  PMPaper paper = *pageFormat.paper;
  if (pageFormat.orientation == kPMLandscape) {
    std::swap(paper.width, paper.height);
    const PMRect m = paper.margins;
    // PMRect lists top, left, bottom, right. Margins 36, 18, 54, 20 on a 612 by 792 paper become
    // 18, 54, 20, 36 on 792 by 612: the old left edge is now the top.
    // PMPageFormatCreateWithDataRepresentation undoes exactly this turn, so the two must change
    // together.
    paper.margins = PMRect{m.left, m.bottom, m.right, m.top};
  }
  return paper;
}

// The order top, left, bottom, right is the stored format, and readRect takes the numbers back by
// position.
Value rectArray(const PMRect& rect) {
  return Value(Array{Value(rect.top), Value(rect.left), Value(rect.bottom), Value(rect.right)});
}

// Demands exactly four finite numbers and writes the rectangle only once all of them have passed.
bool readRect(const Value& value, PMRect* rect) {
  const Array* numbers = value.asArray();
  if (numbers == nullptr || numbers->size() != 4) return false;
  for (const Value& n : *numbers) {
    if (!n.isNumber() || !std::isfinite(n.doubleValue())) return false;
  }
  *rect = PMRect{(*numbers)[0].doubleValue(), (*numbers)[1].doubleValue(),
                 (*numbers)[2].doubleValue(), (*numbers)[3].doubleValue()};
  return true;
}

}  // namespace

PMStatus PMPaperCreateWithPPDPaperName(ppd_file_t* ppd, std::string_view ppdPaperName,
                                       PMPaper* paper) {
  if (ppd == nullptr || paper == nullptr) return kPMInvalidParameter;
  const std::string name(ppdPaperName);
  ppd_size_t* size = ppd::pageSize(ppd, name.c_str());
  // ppdPageSize also answers "Custom.WxH" names; a PPD paper is a listed size.
  if (size == nullptr || name.rfind("Custom", 0) == 0) return kPMInvalidParameter;
  // Built aside and moved out at the end, so the caller's paper is untouched on failure.
  PMPaper made;
  made.paperID = name;
  made.ppdPaperName = name;
  made.name = name;
  // The display name is the choice's text in the PPD; without one the PPD name set above stays.
  if (ppd_option_t* pageSize = ppd::findOption(ppd, "PageSize")) {
    if (ppd_choice_t* choice = ppd::findChoice(pageSize, name.c_str());
        choice != nullptr && choice->text[0] != '\0') {
      made.name = choice->text;
    }
  }
  made.width = size->width;
  made.height = size->length;
  // A PPD gives the printable area's edges measured from the lower left corner, while margins are
  // distances from the nearest edge. A 612 by 792 size with left 18, bottom 36, right 594 and top
  // 756 gets top 792 - 756 = 36 and right 612 - 594 = 18.
  made.margins =
      PMRect{size->length - size->top, size->left, size->bottom, size->width - size->right};
  *paper = std::move(made);
  return kPMNoError;
}

// The PPD name is left empty, which marks the paper as custom: PMPaperGetPPDPaperName answers
// kPMKeyNotFound for it, and a job describes it by its size.
PMStatus PMPaperCreateCustom(const DialogPrinter& /*printer*/, std::string_view paperID,
                             std::string_view name, double width, double height,
                             const PMRect& margins, PMPaper* paper) {
  if (paper == nullptr || paperID.empty() || !PMPaperHasPrintableArea(width, height, margins)) {
    return kPMInvalidParameter;
  }
  *paper = PMPaper{std::string(paperID), std::string(name), "", width, height, margins};
  return kPMNoError;
}

bool PMPaperHasPrintableArea(double width, double height, const PMRect& margins) {
  if (!isLength(width) || !isLength(height)) return false;
  for (double m : {margins.top, margins.left, margins.bottom, margins.right}) {
    if (!isMargin(m)) return false;
  }
  // The comparison is strict, because margins that add up to the full length leave nothing to
  // print on: 306 and 306 on a width of 612 are refused.
  return margins.left + margins.right < width && margins.top + margins.bottom < height;
}

// Lengths are compared exactly, without tolerance, and the display name counts too. A paper read
// back from its data representation therefore differs from the original if its name was not its
// ID.
bool PMPaperEqual(const PMPaper& a, const PMPaper& b) {
  return a.paperID == b.paperID && a.name == b.name && a.ppdPaperName == b.ppdPaperName &&
         a.width == b.width && a.height == b.height && a.margins.top == b.margins.top &&
         a.margins.left == b.margins.left && a.margins.bottom == b.margins.bottom &&
         a.margins.right == b.margins.right;
}

PMStatus PMPaperGetPPDPaperName(const PMPaper& paper, std::string* ppdPaperName) {
  if (ppdPaperName == nullptr) return kPMInvalidParameter;
  if (paper.ppdPaperName.empty()) return kPMKeyNotFound;
  *ppdPaperName = paper.ppdPaperName;
  return kPMNoError;
}

PMStatus PMPaperGetMargins(const PMPaper& paper, PMRect* margins) {
  if (margins == nullptr) return kPMInvalidParameter;
  *margins = paper.margins;
  return kPMNoError;
}

// Only the paper is set; the orientation keeps the default of PageFormat.
std::shared_ptr<PageFormat> PMCreatePageFormatWithPMPaper(const PMPaper& paper) {
  auto pageFormat = std::make_shared<PageFormat>();
  pageFormat->paper = paper;
  return pageFormat;
}

PMStatus PMGetPageFormatPaper(const PageFormat& pageFormat, PMPaper* paper) {
  if (paper == nullptr) return kPMInvalidParameter;
  if (!pageFormat.paper) return kPMInvalidPageFormat;
  *paper = *pageFormat.paper;
  return kPMNoError;
}

PMStatus PMGetOrientation(const PageFormat& pageFormat, PMOrientation* orientation) {
  if (orientation == nullptr) return kPMInvalidParameter;
  *orientation = pageFormat.orientation;
  return kPMNoError;
}

// Takes a plain integer so that values read from data can be checked here before they are cast to
// the enum. A refused value leaves the format unchanged.
PMStatus PMSetOrientation(PageFormat& pageFormat, std::uint16_t orientation) {
  if (orientation != kPMPortrait && orientation != kPMLandscape) return kPMInvalidParameter;
  pageFormat.orientation = static_cast<PMOrientation>(orientation);
  return kPMNoError;
}

// The origin is the top left corner of the printable area, so the paper starts at negative
// coordinates. Portrait 612 by 792 with margins of 36 at top and bottom and 18 at the sides gives
// top -36, left -18, bottom 756, right 594.
PMStatus PMGetUnadjustedPaperRect(const PageFormat& pageFormat, PMRect* rect) {
  if (rect == nullptr) return kPMInvalidParameter;
  if (!pageFormat.paper) return kPMInvalidPageFormat;
  const PMPaper paper = orientedPaper(pageFormat);
  const PMRect& m = paper.margins;
  *rect = PMRect{-m.top, -m.left, paper.height - m.top, paper.width - m.left};
  return kPMNoError;
}

// Shares its origin with PMGetUnadjustedPaperRect: the same paper gives 0, 0, 720, 576, the size
// left between the margins after any turn.
PMStatus PMGetUnadjustedPageRect(const PageFormat& pageFormat, PMRect* rect) {
  if (rect == nullptr) return kPMInvalidParameter;
  if (!pageFormat.paper) return kPMInvalidPageFormat;
  const PMPaper paper = orientedPaper(pageFormat);
  const PMRect& m = paper.margins;
  *rect = PMRect{0, 0, paper.height - m.top - m.bottom, paper.width - m.left - m.right};
  return kPMNoError;
}

// Margins are not stored as such; they follow from the difference between the two rectangles,
// which are written as turned by the orientation. The paper's display name is not stored, and a
// format without a paper yields the orientation alone.
Dictionary PMPageFormatCopyDictionaryRepresentation(const PageFormat& pageFormat) {
  Dictionary top;
  top.set(kPMOrientationKey, Value(static_cast<std::int32_t>(pageFormat.orientation)));
  if (pageFormat.paper) {
    PMRect paperRect{}, pageRect{};
    // Neither call can fail here, as the paper is present and the pointers are valid, so the
    // statuses are not looked at.
    PMGetUnadjustedPaperRect(pageFormat, &paperRect);
    PMGetUnadjustedPageRect(pageFormat, &pageRect);
    Dictionary paperInfo;
    paperInfo.set(kPMPaperNameKey, Value(pageFormat.paper->paperID));
    if (!pageFormat.paper->ppdPaperName.empty()) {
      paperInfo.set(kPMPPDPaperNameKey, Value(pageFormat.paper->ppdPaperName));
    }
    paperInfo.set(kPMUnadjustedPaperRectKey, rectArray(paperRect));
    paperInfo.set(kPMUnadjustedPageRectKey, rectArray(pageRect));
    top.set(kPMPaperInfoTicketKey, Value(std::move(paperInfo)));
  }
  return top;
}

PMStatus PMPageFormatCreateDataRepresentation(const PageFormat& pageFormat, PMDataFormat format,
                                              Data* data) {
  // The default and the minimal format are both accepted and produce the same XML.
  if (data == nullptr || (format != kPMDataFormatXMLDefault && format != kPMDataFormatXMLMinimal)) {
    return kPMInvalidParameter;
  }
  auto bytes = serializePropertyList(Value(PMPageFormatCopyDictionaryRepresentation(pageFormat)),
                                     PlistFormat::Xml);
  if (!bytes.ok()) return kPMInvalidParameter;
  *data = std::move(bytes).value();
  return kPMNoError;
}

// The caller's pointer is replaced only after everything has been read and checked.
PMStatus PMPageFormatCreateWithDataRepresentation(const Data& data,
                                                  std::shared_ptr<PageFormat>* pageFormat) {
  if (pageFormat == nullptr) return kPMInvalidParameter;
  auto parsed = parsePropertyList(data, "page format");
  if (!parsed.ok() || !parsed->isDictionary()) return kPMInvalidParameter;
  auto made = std::make_shared<PageFormat>();
  const Value& orientation = (*parsed)[kPMOrientationKey];
  // The orientation has to be known before the paper, since it decides whether the rectangles
  // below are turned back.
  if (PMSetOrientation(*made, static_cast<std::uint16_t>(orientation.intValue())) != kPMNoError) {
    return kPMInvalidParameter;
  }
  const Value& paperInfo = (*parsed)[kPMPaperInfoTicketKey];
  // Without a paper dictionary the result is a format that has no paper, which is still a success.
  if (paperInfo.isDictionary()) {
    PMRect paperRect{}, pageRect{};
    if (!readRect(paperInfo[kPMUnadjustedPaperRectKey], &paperRect) ||
        !readRect(paperInfo[kPMUnadjustedPageRectKey], &pageRect)) {
      return kPMInvalidParameter;
    }
    // Back from the turned rectangles to the upright paper.
    PMPaper paper;
    paper.paperID = paperInfo[kPMPaperNameKey].stringValue();
    paper.ppdPaperName = paperInfo[kPMPPDPaperNameKey].stringValue();
    // The representation holds no display name, so the ID stands in for it.
    paper.name = paper.paperID;
    const geometry::Size paperSize = rectOf(paperRect).size;
    const double width = paperSize.width;
    const double height = paperSize.height;
    // Top and left are the negated paper origin; the others are what remains beyond the page. With
    // the paper at -36, -18, 756, 594 and the page ending at 720, 576, bottom is 792 - 720 - 36 =
    // 36 and right is 612 - 576 - 18 = 18. The page's own top and left are not used, as its corner
    // is taken to be the origin.
    PMRect m{-paperRect.top, -paperRect.left, height - pageRect.bottom + paperRect.top,
             width - pageRect.right + paperRect.left};
    paper.width = width;
    paper.height = height;
    if (made->orientation == kPMLandscape) {
      // The inverse of the turn in orientedPaper: 18, 54, 20, 36 goes back to 36, 18, 54, 20.
      m = PMRect{m.right, m.top, m.left, m.bottom};
      std::swap(paper.width, paper.height);
    }
    paper.margins = m;
    // Each rectangle can be well formed while the pair is not: a page reaching beyond its paper
    // shows up here as a negative margin.
    if (!PMPaperHasPrintableArea(paper.width, paper.height, paper.margins))
      return kPMInvalidParameter;
    made->paper = std::move(paper);
  }
  *pageFormat = std::move(made);
  return kPMNoError;
}

}  // namespace platform
