// The print panel's completion: the paper, the job settings and the print
// view, in the order the dialog extension and the driver expect them.
#include "pagearranger/print/panel_completion.h"

#include <cctype>

#include "pagearranger/ZEPFLPrinterList.h"
#include "pagearranger/print/destination_roll_computations.h"
#include "pagearranger/print/print_completion.h"
#include "pagearranger/print/print_setup.h"
#include "platform/core/system.h"
#include "platform/printing/job_submission.h"
#include "platform/printing/print_session.h"
#include "platform/printing/print_settings_values.h"

namespace pagearranger {

namespace {

void setText(platform::PrintSettings& settings, const char* key, const std::string& text) {
  platform::PMPrintSettingsSetValue(settings, key, platform::Value(text));
}

// Compares without regard to case. A key that is missing or holds something other than text gives
// false, so a value stored as a number does not match.
bool textIs(const platform::PrintSettings& settings, const char* key, const char* text) {
  platform::Value value;
  if (platform::PMPrintSettingsGetValue(settings, key, &value) != platform::kPMNoError)
    return false;
  const std::string* held = value.asString();
  // Equal lengths keep the index below inside both texts, and "10" does not pass for "1".
  if (held == nullptr || held->size() != std::string(text).size()) return false;
  for (std::size_t i = 0; i < held->size(); ++i)
    if (std::tolower(static_cast<unsigned char>((*held)[i])) !=
        std::tolower(static_cast<unsigned char>(text[i])))
      return false;
  return true;
}

// Systems 10.9.x (the emulated version) behaved differently.
bool onTenNine() {
  const platform::OSVersion version = platform::osVersion();
  return version.major == 10 && version.minor == 9;
}

// Copies the page format into the print info and takes its paper over.
void usePageFormat(platform::PrintInfo& printInfo, const platform::PageFormat& pageFormat) {
  // The update must follow the copy: completePrintPanel() reads info.paperSize() afterwards, and
  // that is refreshed from the page format here.
  platform::PMCopyPageFormat(pageFormat, printInfo.pageFormat());
  printInfo.updateFromPMPageFormat();
}

}  // namespace

// Gathers the size of the layout's page one, the sheet and its margins, lets cutPaperFor() work
// out the paper and returns it in a page format for the caller to use or not. Without a layout the
// content counts as 0 by 0.
std::shared_ptr<platform::PageFormat> makeNoPrintCutSizePageFormat(platform::PrintInfo& printInfo,
                                                                   const ZEPFLLayoutData* layout,
                                                                   const std::string& printerType) {
  double hardwareBottom = kDefaultHardwareBottomMargin;
  ZEPFLPrinterList::getHwBottomMarginFromPpd(printerType, &hardwareBottom);
  platform::PMPaper current;
  platform::PMGetPageFormatPaper(printInfo.pageFormat(), &current);
  CutPaperRequest request;
  request.paper = sheetAsLaidOut(printInfo.paperSize(), printInfo.orientation());
  request.content = layout != nullptr ? layout->pdfRect(1).size : platform::ui::Size{0, 0};
  request.orientation = printInfo.orientation();
  request.sheetBottomMargin = printInfo.bottomMargin();
  request.hardwareBottomMargin = hardwareBottom;
  request.paperMargins = current.margins;
  auto pageFormat = pageFormatWithCutPaper(printInfo, cutPaperFor(request));
  if (printInfo.orientation() == platform::kPMLandscape)
    platform::PMSetOrientation(*pageFormat, platform::kPMLandscape);
  return pageFormat;
}

// Turns the panel's result into a print info ready for the operation. On cancel the accessory,
// cutSize and fullSize may be null and the other pointers are not read; once the panel is
// accepted, both print infos, the layout, cutSize, fullSize and printView must point to something,
// while accessory and roll may still be null.
PanelCompletion completePrintPanel(const PanelCompletionRequest& r) {
  PanelCompletion done;
  PrintAccessoryState* accessory = r.accessory;
  // Asked anew at each use, since setEnabled(false) further down changes the answer.
  const auto accessoryEnabled = [&] { return accessory != nullptr && accessory->enabled(); };
  // Each return goes through here, so the accessory is closed and its observer removed on cancel,
  // refusal and print alike.
  const auto finish = [&] {
    if (accessory != nullptr) {
      accessory->closePDE();
      accessory->removeObserver();
    }
    return done;
  };
  if (r.returnCode != 1) {
    // documentDidRunModalPrintOperation: the formats are let go.
    done.cancelled = true;
    if (r.cutSize != nullptr) r.cutSize->reset();
    if (r.fullSize != nullptr) r.fullSize->reset();
    return finish();
  }
  platform::PrintInfo& panel = *r.panelInfo;
  platform::PrintInfo& info = *r.printInfo;
  const std::string printerType = panel.printerMakeAndModel();
  const platform::Value* savePath = panel.dictionary().find(kNSSavePath);
  std::optional<std::string> save;
  if (savePath != nullptr && savePath->asString() != nullptr) save = *savePath->asString();
  // Decided before the layout, cut size and settings are touched, so a refused print leaves them
  // as they were.
  done.refusal = printRefusal(ZEPFLPrinterList::checkPrinterType(printerType), save);
  if (done.refusal) return finish();

  const bool noPrint = accessoryEnabled() && accessory->noPrint();
  // The layout learns the margin choice before its pages are counted and before page one is
  // measured for the cut paper.
  r.layout->setNoPrintMargin(noPrint);
  const long pages = static_cast<long>(r.layout->layoutPagesCount());
  *r.cutSize = makeNoPrintCutSizePageFormat(info, r.layout, printerType);
  platform::PrintSettings& settings = info.printSettings();
  // 10.9 scaled a page mapped to its own paper to fit: it is told not to.
  if (onTenNine() && noPrint) {
    platform::Value mapping, fitRoll;
    const long mappingType =
        platform::PMPrintSettingsGetValue(settings, platform::kPMPageToPaperMappingTypeKey,
                                          &mapping) == platform::kPMNoError
            ? static_cast<long>(mapping.intValue())
            : 1;
    const bool fitAbsent = platform::PMPrintSettingsGetValue(settings, "KLVQFitRollPaperWidth",
                                                             &fitRoll) != platform::kPMNoError;
    // A missing mapping type counts as 1, and a missing fit setting counts like "1"; another value
    // in either leaves fit-to-page alone.
    if (mappingType == 1 && (fitAbsent || textIs(settings, "KLVQFitRollPaperWidth", "1")))
      setText(settings, "fit-to-page", "False");
  }

  const bool cut = textIs(settings, "KLVQOutputType", "1");
  r.layout->setCutPaper(cut);
  bool fullForced = false;
  if (cut || textIs(settings, "KLVQMarginType", "1")) {
    // This also decides useCut below: a disabled accessory makes it false, so output type "1" or
    // margin type "1" skips the cut paper and the whole roll block.
    if (accessory != nullptr) accessory->setEnabled(false);
    fullForced = true;
  }
  const bool useCut = noPrint && accessoryEnabled();
  if (useCut) usePageFormat(info, **r.cutSize);
  if (noPrint && fullForced) {
    r.layout->setNoPrintMargin(false);
    if (*r.fullSize != nullptr) usePageFormat(info, **r.fullSize);
  } else if (onTenNine() && noPrint && *r.fullSize != nullptr) {
    // A cut paper longer than the sheet goes back to the sheet.
    platform::PMPaper full;
    // info.paperSize() is the cut paper's here, taken over just above: a cut of 1200 against a
    // sheet of 842 goes back, one of 600 stays.
    if (platform::PMGetPageFormatPaper(**r.fullSize, &full) == platform::kPMNoError &&
        info.paperSize().height > full.height)
      usePageFormat(info, **r.fullSize);
  }

  int destination = platform::kPMDestinationPrinter;
  const bool destinationKnown =
      platform::PMSessionGetDestinationType(info.printSession(), &settings, &destination) ==
      platform::kPMNoError;
  const long fit = printSettingsInteger(settings, "KLVQFitRollPaperWidth");
  if (useCut) {
    // The destination's computations, let go at the end of this run.
    std::optional<DestinationRollComputations> destinationRoll;
    // The caller's own computations are used when given; otherwise they are built in
    // destinationRoll, which is declared at this level so that it lives to the end of the block.
    RollPrintComputations* roll = r.roll;
    if (roll == nullptr) roll = &destinationRoll.emplace(info, *r.cutSize);
    platform::PMPaper cutPaper;
    platform::PMGetPageFormatPaper(**r.cutSize, &cutPaper);
    // Working values: calculateRollFitCustomPaperSize() changes them in place, and
    // createRollFitCustomPaper() then gets the fitted ones.
    double width = cutPaper.width, length = cutPaper.height;
    ::PMRect margins = cutPaper.margins;
    const long expansion = printSettingsInteger(settings, "KLVQExpansionType");
    if (expansion == 2 || expansion == 4) {
      // A cut 1200 wide and 800 long is turned; 800 by 1200 is not. This is written before
      // paperWidthEqualToRollWidth() runs, as DestinationRollComputations reads the execution
      // setting there.
      if (expansion == 2 && width > length) {
        setText(settings, "KLVQRotatePage90Deg", "1");
        setText(settings, "KLVQRotatePage90DegExecution", "1");
      }
      if (destinationKnown && destination == platform::kPMDestinationPrinter && expansion == 2) {
        // With fit 2 and a paper as wide as the roll no fitting is done: the size corrections are
        // zeroed instead, unless the execution setting is 2.
        if (fit == 2 && roll->paperWidthEqualToRollWidth(info)) {
          if (printSettingsInteger(settings, "KLVQRotatePage90DegExecution") != 2) {
            platform::PMPrintSettingsSetValue(settings, "KLVQCorrectOutputWidthSize",
                                              platform::Value(0));
            platform::PMPrintSettingsSetValue(settings, "KLVQCorrectOutputHeightSize",
                                              platform::Value(0));
            platform::PMPrintSettingsSetValue(settings, "com.apple.print.PageToPaperMappingType",
                                              platform::Value(1.0));
          }
        } else {
          roll->calculateRollFitCustomPaperSize(info, fit, width, length, margins);
          roll->createRollFitCustomPaper(width, length, margins, info);
        }
      } else if (destinationKnown && destination == platform::kPMDestinationProcessPDF) {
        // For a PDF the fitted size is calculated, but no custom paper is created from it.
        roll->calculateRollFitCustomPaperSize(info, fit, width, length, margins);
        if (goesToPreview(info.printSession().destinationLocation())) {
          setText(settings, "KLVQStartupPV", "2");
          done.toPreview = true;
        }
      }
      if (!done.toPreview) {
        roll->calculateBorderlessScalingFactor(info, 1);
      } else {
        for (const char* key : {"KLVQAmountOfExtensionTop", "KLVQAmountOfExtensionBtm",
                                "KLVQAmountOfExtensionLeft", "KLVQAmountOfExtensionRight"})
          setText(settings, key, std::to_string(printSettingsInteger(settings, key)));
        if (expansion == 4) {
          roll->calculateBorderlessScalingFactor(info, 1);
        } else {
          roll->calculateBorderlessScalingFactor(info, 2);
          if (expansion == 2) setText(settings, "KLVQExpandRatio", "1");
        }
      }
      setText(settings, "KLVQDstSheetOriginalPaperID", "256");
      setText(settings, "KLVQDstSheetMarginType",
              std::to_string(roll->destinationSheetMarginType(info)));
    } else {
      // No fit has run on this path, so width, length and margins are still the cut paper's.
      CutPaper sheet;
      sheet.width = width;
      sheet.length = length;
      sheet.margins = margins;
      writeSheetPathSettings(settings, sheet, roll->pageFormatHeight(info));
    }
  }
  // Last, so that the view is prepared from the final paper and settings; print is set only after
  // it, and the caller starts the operation on that flag.
  preparePrintView(info, *r.printView, pages, panel.dictionary());
  done.print = true;
  return finish();
}

}  // namespace pagearranger
