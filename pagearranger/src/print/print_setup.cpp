// The layout's print set-up: paper kinds, the cut paper and the no-print
// option.
#include "pagearranger/print/print_setup.h"

#include <charconv>
#include <functional>

#include "pagearranger/ZEPFLPrinterList.h"
#include "platform/printing/print_session.h"
#include "platform/printing/print_settings_values.h"
#include "platform/printing/printers.h"

namespace pagearranger {

namespace {

// Walks the papers with ID paperName of the supported printers of type
// printerType, in list order, until visit answers true.
bool anyPaperOf(const std::string& paperName, const std::string& printerType,
                const std::function<bool(const platform::PMPaper&)>& visit) {
  // Several installed printers can share a type, so the walk goes on to the next one when a
  // printer's papers do not satisfy visit. A list that cannot be made counts as no match.
  auto printers = platform::copyPrinterList();
  if (!printers.ok()) return false;
  for (const auto& printer : printers.value()) {
    // The plain comparison comes first because checkPrinterType may have to open a PPD file.
    if (printer.makeAndModel != printerType ||
        !ZEPFLPrinterList::checkPrinterType(printer.makeAndModel))
      continue;
    // Each printer gets its own session, and the printer is set before its papers are asked for.
    // If either call fails, only this printer is skipped.
    platform::PrintSession session;
    std::vector<platform::PMPaper> papers;
    if (session.setCurrentPrinter(printer.id) != platform::kPMNoError ||
        session.createPaperList(&papers) != platform::kPMNoError)
      continue;
    for (const auto& paper : papers) {
      // The visitors decide by the PPD name, so a paper without one can tell them nothing.
      if (paper.paperID != paperName || paper.ppdPaperName.empty()) continue;
      if (visit(paper)) return true;
    }
  }
  return false;
}

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

// The out parameter receives each paper visited, not only a cut one. After false it holds the last
// paper met with this name, or is untouched if there was none; setUpPrintPanel relies on this to
// find the printer's own paper.
bool isCutPaper(const std::string& paperName, const std::string& printerType,
                platform::PMPaper* paper) {
  return anyPaperOf(paperName, printerType, [&](const platform::PMPaper& met) {
    if (paper != nullptr) *paper = met;
    return contains(met.ppdPaperName, ".Sheet");
  });
}

// One matching paper on one printer of the type is enough, even if another printer of that type
// lists the name without the mark.
bool isFullBleedPaper(const std::string& paperName, const std::string& printerType) {
  return anyPaperOf(paperName, printerType, [](const platform::PMPaper& met) {
    return contains(met.ppdPaperName, ".FullBleed");
  });
}

bool isOverSizePaper(const std::string& paperName, const std::string& printerType) {
  return anyPaperOf(paperName, printerType, [](const platform::PMPaper& met) {
    return contains(met.ppdPaperName, "_OVERSIZE");
  });
}

// Width comes first: 612 by 792.5 points gives "Custom.612.00x792.50".
std::string cutPaperName(double width, double length) {
  // "%.2f" without the locale: to_chars always writes a point.
  const auto twoDecimals = [](double value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    return std::string(text, end.ptr);
  };
  return "Custom." + twoDecimals(width) + "x" + twoDecimals(length);
}

// Works out a sheet just long enough for the content, in points. With portrait paper 612 by 792,
// content 500 high and both bottom margins 14, the 292 points left over exceed 14.01, so the
// length is 500 + 14 + 0.5 = 514.5. Content 780 high leaves only 12, so no margin is added and the
// length is 780.5.
CutPaper cutPaperFor(const CutPaperRequest& request) {
  CutPaper cut;
  const bool portrait = request.orientation == 1;
  double added = request.hardwareBottomMargin;
  if (portrait &&
      request.paper.height - request.content.height <= request.sheetBottomMargin + 0.01) {
    added = 0;
    cut.hardwareMarginAdded = false;
  }
  // request.paper is already turned for landscape, so its height is the upright sheet's width: 612
  // by 792 arrives as 792 by 612 and the cut is again 612 wide. The length then follows the
  // content's width.
  cut.width = portrait ? request.paper.width : request.paper.height;
  cut.length = (portrait ? request.content.height : request.content.width) + added + 0.5;
  cut.margins = request.paperMargins;
  // The bottom margin is the hardware one even when it was not added to the length.
  cut.margins.bottom = request.hardwareBottomMargin;
  cut.name = cutPaperName(cut.width, cut.length);
  return cut;
}

// Any orientation other than landscape, reverse ones included, leaves the size upright.
platform::ui::Size sheetAsLaidOut(platform::ui::Size upright, int orientation) {
  return orientation == platform::kPMLandscape ? platform::ui::Size{upright.height, upright.width}
                                               : upright;
}

// The first matching case of the chain sets the answer, and the two margin checks after it can
// only turn the option off, whichever case was taken.
bool noPrintOptionEnabled(const NoPrintOptionRequest& r) {
  const double W = r.paper.width, H = r.paper.height;
  const double cw = r.content.width, ch = r.content.height;
  bool enabled = true;
  if (r.cutPaper || r.fullBleedPaper) {
    enabled = false;
  } else if (r.orientation == 1 && ch > H) {
    enabled = false;
  } else if (r.orientation == 2 && cw > W) {
    enabled = false;
  } else if (r.overSizePaper) {
    // On an oversize sheet, portrait content must also leave room for the hardware margin: with a
    // height of 800 and a margin of 14, content above 786 disables the option.
    if (r.orientation == 1 && H - r.hardwareBottomMargin < ch) enabled = false;
    if (r.layoutPages > 1) enabled = false;
  } else {
    enabled = r.layoutPages < 2;
  }
  // Too little blank paper left at the end disables the option: with a height of 792, content of
  // 780 and a bottom margin of 18, the 12 points left are within 18.01. An orientation of 0,
  // meaning it could not be read, takes the width check on the next line.
  if (r.orientationAgain == 1 && H - ch <= r.sheetBottomMargin + 0.01) enabled = false;
  if (r.orientationAgain != 1 && W - cw <= r.sheetRightMargin + 0.3) enabled = false;
  return enabled;
}

// The bounds count from the lower left corner, so minY is the bottom margin and the top is what
// remains. On paper 612 by 792, bounds at (18, 14) sized 576 by 760 give left 18, right 18, bottom
// 14 and top 18.
void setMarginsFromImageableBounds(platform::PrintInfo& printInfo) {
  const platform::ui::Size paper = printInfo.paperSize();
  const platform::ui::Rect bounds = printInfo.imageablePageBounds();
  printInfo.setLeftMargin(bounds.minX());
  printInfo.setRightMargin(paper.width - bounds.minX() - bounds.width());
  printInfo.setTopMargin(paper.height - bounds.minY() - bounds.height());
  printInfo.setBottomMargin(bounds.minY());
}

std::shared_ptr<platform::PageFormat> pageFormatWithCutPaper(platform::PrintInfo& printInfo,
                                                             const CutPaper& cut) {
  platform::PMPaper custom;
  // Without a current printer no paper is made, and the empty ID leads to the same result as a
  // failed creation.
  if (const auto printer = printInfo.printSession().currentPrinter(); printer != nullptr)
    platform::PMPaperCreateCustom(*printer, cut.name, cut.name, cut.width, cut.length, cut.margins,
                                  &custom);
  // A paper that could not be made leaves a page format without paper.
  return custom.paperID.empty() ? std::make_shared<platform::PageFormat>()
                                : platform::PMCreatePageFormatWithPMPaper(custom);
}

// Prepares both sheets the panel can offer and puts the full one into the print info. Paper kinds
// are looked up for the print info's printer, while the width limit and hardware margin come from
// the default printer's type.
PrintPanelSetUp setUpPrintPanel(platform::PrintInfo& printInfo, const ZEPFLLayoutData* layout,
                                const std::optional<std::string>& defaultPrinterType) {
  PrintPanelSetUp setUp;
  const std::string printerType = printInfo.printerMakeAndModel();
  const std::string paperName = printInfo.paperName();
  const platform::ui::Size content =
      layout != nullptr ? layout->pdfRect(1).size : platform::ui::Size{0, 0};
  const std::string deviceType = defaultPrinterType.value_or("");

  double widest = kDefaultMaximumWidth;
  ZEPFLPrinterList::widthMaxOnDevice(deviceType, &widest);
  platform::PMOrientation read = platform::kPMPortrait;
  const int orientation =
      platform::PMGetOrientation(printInfo.pageFormat(), &read) == platform::kPMNoError ? read : 1;
  const platform::ui::Size paper = sheetAsLaidOut(printInfo.paperSize(), orientation);
  // In landscape the laid-out height is the upright width, the side that has to fit the device.
  // The early return leaves the print info unchanged and the remaining results unset.
  if ((orientation == 2 ? paper.height : paper.width) > widest) {
    setUp.unsupportedPaperSize = true;
    return setUp;
  }

  platform::PMPaper sheet;
  const bool cut = isCutPaper(paperName, printerType, &sheet);
  const bool bleed = isFullBleedPaper(paperName, printerType);
  const bool over = isOverSizePaper(paperName, printerType);
  // The call below writes only when it finds a PPD, so this default stands otherwise.
  double hardwareBottom = kDefaultHardwareBottomMargin;
  ZEPFLPrinterList::getHwBottomMarginFromPpd(deviceType, &hardwareBottom);
  // Unlike the first reading, a failure gives 0 here, which the later checks treat as not
  // portrait.
  const int orientationAgain =
      platform::PMGetOrientation(printInfo.pageFormat(), &read) == platform::kPMNoError ? read : 0;

  NoPrintOptionRequest option;
  option.cutPaper = cut;
  option.fullBleedPaper = bleed;
  option.overSizePaper = over;
  option.orientation = orientation;
  option.orientationAgain = orientationAgain;
  option.paper = paper;
  option.content = content;
  option.hardwareBottomMargin = hardwareBottom;
  option.layoutPages = layout != nullptr ? static_cast<long>(layout->layoutPagesCount()) : 0;
  // The margins are read before setMarginsFromImageableBounds replaces them at the end; moving
  // that call up would change both this option and the cut length.
  option.sheetBottomMargin = printInfo.bottomMargin();
  option.sheetRightMargin = printInfo.rightMargin();
  setUp.noPrintEnabled = noPrintOptionEnabled(option);

  // The cut paper, for the print info's printer.
  platform::PMPaper current;
  platform::PMGetPageFormatPaper(printInfo.pageFormat(), &current);
  CutPaperRequest request;
  request.paper = paper;
  request.content = content;
  request.orientation = orientationAgain;
  request.sheetBottomMargin = printInfo.bottomMargin();
  request.hardwareBottomMargin = hardwareBottom;
  request.paperMargins = current.margins;
  const CutPaper cutPaper = cutPaperFor(request);
  setUp.cutSize = pageFormatWithCutPaper(printInfo, cutPaper);

  // The sheet: the printer's own paper the sheet check met, else the print
  // info's page format.
  setUp.fullSize = !sheet.paperID.empty()
                       ? platform::PMCreatePageFormatWithPMPaper(sheet)
                       : std::make_shared<platform::PageFormat>(printInfo.pageFormat());
  if (orientationAgain == 2) {
    platform::PMSetOrientation(*setUp.fullSize, platform::kPMLandscape);
    platform::PMSetOrientation(*setUp.cutSize, static_cast<std::uint16_t>(orientationAgain));
  }

  // The margins come from the imageable bounds, so they are set only after the new page format is
  // in place.
  platform::PMCopyPageFormat(*setUp.fullSize, printInfo.pageFormat());
  setMarginsFromImageableBounds(printInfo);

  platform::PMPrintSettingsSetValue(printInfo.printSettings(), "KLVQOpenDialogFromFL",
                                    platform::Value(true));
  return setUp;
}

}  // namespace pagearranger
