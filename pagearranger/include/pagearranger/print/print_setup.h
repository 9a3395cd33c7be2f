// What the layout decides before its print panel opens and again when the
// panel ends: the kind of the sheet's paper on the destination's model, the
// custom paper cut to the layout's used length, and whether printing
// without the sheet margins (the panel accessory's no-print option) can be
// offered.
//
// Lengths are points; orientations are the page format's (1 portrait,
// 2 landscape).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pagearranger/layout/ZEPFLLayoutData.h"
#include "platform/printdialog/print_info.h"
#include "platform/printing/page_format.h"
#include "platform/ui/geometry.h"

namespace pagearranger {

// The paper-kind checks over the scheduler's printers: the first supported
// printer whose make and model is printerType, and on it the papers whose
// ID is paperName. The sheet check stores every such paper into *paper as
// it meets it and answers true when its PPD paper name contains ".Sheet";
// the full-bleed check looks for ".FullBleed", the oversize check for
// "_OVERSIZE". False when the printers cannot be listed or nothing matches
// (*paper then holds the last paper met with that ID, or stays as it was).
bool isCutPaper(const std::string& paperName, const std::string& printerType,
                platform::PMPaper* paper);
bool isFullBleedPaper(const std::string& paperName, const std::string& printerType);
bool isOverSizePaper(const std::string& paperName, const std::string& printerType);

// "Custom.%.2fx%.2f" of the width and length, in the C locale.
std::string cutPaperName(double width, double length);

// The custom paper cut to the layout's used length.
struct CutPaper {
  double width = 0;   // across the printer
  double length = 0;  // along the feed
  ::PMRect margins{0, 0, 0, 0};
  std::string name;  // also its identifier
  // Whether the hardware bottom margin was added to the length (not when
  // the used rectangle reaches down to the sheet's bottom margin).
  bool hardwareMarginAdded = true;
};

// The sheet as the layout lies on it, from the print info's paper, which
// the print info keeps upright: turned a quarter (landscape), its width is
// the paper's height and its height the paper's width, the width across
// the printer. The set-up and the cut paper measure the sheet this way,
// like the layout's used rectangle.
platform::ui::Size sheetAsLaidOut(platform::ui::Size upright, int orientation);

struct CutPaperRequest {
  platform::ui::Size paper;    // the sheet as the layout lies on it (W, H): turned when landscape
  platform::ui::Size content;  // the layout's used size (cw, ch)
  int orientation = 1;
  double sheetBottomMargin = 0;       // the print info's bottom margin
  double hardwareBottomMargin = 8.5;  // the destination's, 8.5 when unknown
  ::PMRect paperMargins{0, 0, 0, 0};  // the current paper's margins
};

// Portrait: width W, length ch + A + 0.5; otherwise width H, length
// cw + A + 0.5; A is the hardware bottom margin, 0 in portrait when
// H - ch <= the sheet's bottom margin + 0.01. The margins are the paper's
// with the bottom one replaced by the hardware bottom margin.
CutPaper cutPaperFor(const CutPaperRequest& request);

struct NoPrintOptionRequest {
  bool cutPaper = false;  // the sheet check
  bool fullBleedPaper = false;
  bool overSizePaper = false;
  int orientation = 1;         // as first read (1 when it cannot be read)
  int orientationAgain = 1;    // as read again (0 when it cannot be read)
  platform::ui::Size paper;    // W, H, the sheet as the layout lies on it
  platform::ui::Size content;  // cw, ch
  double hardwareBottomMargin = 8.5;
  long layoutPages = 1;
  double sheetBottomMargin = 0;
  double sheetRightMargin = 0;
};

// Whether the accessory's no-print option stays enabled when the panel
// opens: not for a sheet or full-bleed paper, nor when the used rectangle
// does not fit the sheet the way it is turned; an oversize paper only for
// one layout page that fits above the hardware bottom margin (portrait);
// any other paper for fewer than two layout pages; and never when the used
// rectangle leaves no more than the bottom margin + 0.01 below it
// (portrait) or the right margin + 0.3 beside it (otherwise).
bool noPrintOptionEnabled(const NoPrintOptionRequest& request);

// The print info's margins from its page format's imageable bounds (x, y,
// w, h) and its paper size (W, H): left x, right W - x - w, top H - y - h,
// bottom y.
void setMarginsFromImageableBounds(platform::PrintInfo& printInfo);

// A page format with the cut paper as a custom paper of the print info's
// printer; one without paper when the paper cannot be made.
std::shared_ptr<platform::PageFormat> pageFormatWithCutPaper(platform::PrintInfo& printInfo,
                                                             const CutPaper& cut);

// The print command's preparation of the print panel, without the panel.
struct PrintPanelSetUp {
  // The sheet is wider than the default printer prints: the command shows
  // "AL_MSG_UNSUPPORTEDPAPERSIZE" and stops; nothing else was done.
  bool unsupportedPaperSize = false;
  bool noPrintEnabled = false;  // the accessory's option, before it is told the formats
  std::shared_ptr<platform::PageFormat> cutSize;   // the custom paper cut to the used length
  std::shared_ptr<platform::PageFormat> fullSize;  // the sheet
};

// Prepares the print info for the panel: the paper-kind checks for its
// printer's model, the option's state, the cut and full page formats (both
// landscape when the sheet is), the full one copied into the print info
// with margins from its imageable bounds, and "KLVQOpenDialogFromFL" true in
// its print settings. defaultPrinterType is the scheduler's default
// printer's make and model, whose width limit and hardware bottom margin
// apply.
PrintPanelSetUp setUpPrintPanel(platform::PrintInfo& printInfo, const ZEPFLLayoutData* layout,
                                const std::optional<std::string>& defaultPrinterType);

}  // namespace pagearranger
