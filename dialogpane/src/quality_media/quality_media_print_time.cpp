// The quality/media panel at print time: shouldPrint checks the whole job
// (paper against duplex and source, media, title, PIN, fluorescent colours,
// rotation, roll width, custom size, envelopes, grey scale, automatic
// selection, postcards, disc, front tray, sideways sizes and margins),
// routes it to the preview when the preview box is on, and writes the job
// settings the filters, the preview and the free layout application read.
//
// A check's result: 99 nothing shown, 1000 shown and "print anyway", any
// other value stops the print. The settings groups run in a fixed order
// whatever the checks answer, except that a stopped print is not routed.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "dialogpane/quality_media_pde.h"
#include "dialogpane/shell_helpers.h"
#include "dialogshell/shell_helpers.h"
#include "platform/core/paper_units.h"
#include "platform/core/paths.h"
#include "platform/core/plist.h"
#include "platform/core/system.h"
#include "platform/printing/pm_rect_geometry.h"
#include "platform/printing/print_session.h"
#include "platform/ui/application.h"
#include "printercore/paper.h"

using platform::Value;
using printmodel::shortValue;

namespace {

constexpr long kNoWarning = ZEPAlert2::kNotShown;
constexpr long kPrintAnyway = ZEPAlert2::kFirstButton;
// Also set directly by routeJob when the roll sheet cannot be worked out, so a stop does not have
// to come from an alert.
constexpr long kStop = ZEPAlert2::kSecondButton;
constexpr std::int64_t kCustomPaperID = 256;
constexpr char kPreviewItemName[] = "Kelvo lumaTRAVE Preview";
constexpr char kPreviewItemPath[] = "/Library/PDF Services/Kelvo lumaTRAVE Preview";

// 99 and 1000 both let the job go on; the steps that must run only after a silent check compare
// with kNoWarning instead.
bool goesOn(long result) { return result == kNoWarning || result == kPrintAnyway; }

// Narrows to 16 bits. The callers here pass 0, 1 or 2, where yes/no settings are written as 2 for
// yes and 1 for no.
Value shortNumber(std::int64_t value) { return Value(static_cast<std::int16_t>(value)); }

}  // namespace

// --- the margin kind of the ticket's paper --------------------------------------------------

std::int32_t QualityMediaPDE2::marginKindOfPaper(bool borderlessFirst) const {
  // Tells two oversize kinds apart by the bottom hardware margin in points, with a tolerance
  // because the values are floating point: 8.5 gives 3, 14.17 gives 4, and a margin of 10 gives
  // -1.
  auto oversizeKind = [this]() -> std::int32_t {
    PMRect hw{};
    ticket_->hwMargins(&hw);
    if (std::abs(hw.bottom - 8.5) <= 1e-5) return 3;
    if (std::abs(hw.bottom - 14.17) <= 1e-5) return 4;
    return -1;
  };
  // The flag matters for paper that counts as both cut sheet and borderless: with false it gives 1
  // here, with true the borderless test below comes first and gives 2. Paper that fits no test
  // gives 0.
  if (!borderlessFirst && ticket_->isCutSheetPaperSize()) return 1;
  if (ticket_->isBorderlessPaperSize()) return 2;
  if (ticket_->isOverSizePaperSize()) return oversizeKind();
  if (ticket_->isCutSheetPaperSize()) return 1;
  return 0;
}

// --- group A: before the checks -------------------------------------------------------------

void QualityMediaPDE2::writePreCheckSettings(double* width, double* length) {
  *width = *length = 0;
  // Without roll output both sizes stay 0 and none of the settings below is written.
  if (!printCapabilities_->isOutputTypeRollSupported()) return;
  auto setting = [this](const char* key) { return currentSettings_->valueForKey(key); };
  // 1. The paper's size in hundredths.
  if (ticket_->paperID().intValue() == kCustomPaperID) {
    // For a custom size the page format is used unless the page is scaled to the paper; then the
    // sheet itself counts, converted from points. If its rectangle cannot be read, the size stays
    // 0 by 0.
    if (!isPageToPaperScaleToFit()) {
      *width = ticket_->pageFormatWidth();
      *length = ticket_->pageFormatHeight();
    } else if (PMRect rect{}; ticket_->paperRect(&rect)) {
      const platform::geometry::Size size = platform::rectOf(rect).size;
      *width = platform::units::hundredthsFromPoints(size.width);
      *length = platform::units::hundredthsFromPoints(size.height);
    }
  } else {
    QKPaperSize size{};
    // A standard paper's size depends on its margin kind, so the kind is part of the lookup. A
    // nonzero return leaves the size at 0 by 0, which the rotation test below then receives.
    if (QKPaperGetPaperSizeAndMargin(shortValue(ticket_->paperID()), &size,
                                     static_cast<std::int16_t>(marginKindOfPaper(false))) == 0) {
      *width = static_cast<double>(size.width);
      *length = static_cast<double>(size.height);
    }
  }
  // 2. to 6. Rotation, mirror media, black adjustment media, orientation
  // and mirror printing.
  const bool rotate = setting("KLVQRotatePage90DegChkBox").intValue() == 1 &&
                      printCapabilities_->isRotatePage90DegChkBoxSupported(*width, *length);
  // Rotation is kept in the current settings and not written to the ticket here, because routeJob
  // and runRollChecks read it back from there. It needs both the check box and a model that can
  // rotate this size, so a ticked box alone still gives 1.
  currentSettings_->setValue(shortNumber(rotate ? 2 : 1), "KLVQRotatePage90DegExecution");
  const Value media = setting("KLVQMediaType");
  ticket_->setVQSetting(shortNumber(printCapabilities_->isDefaultMirrorImageMedia(media) ? 2 : 1),
                        "KLVQMirrorImageMedia");
  // The list is optional; without one the medium counts as not meant for black adjustment and 1 is
  // written.
  const auto blackAdjustment = printCapabilities_->mediaTypesAvailableForBlackAdjustment();
  const bool forBlackAdjustment =
      blackAdjustment &&
      std::find(blackAdjustment->begin(), blackAdjustment->end(), media) != blackAdjustment->end();
  ticket_->setVQSetting(shortNumber(forBlackAdjustment ? 2 : 1), "KLVQMonochromeAdjustmentMedia");
  ticket_->setVQSetting(ticket_->orientation(), "KLVQOrientation");
  ticket_->setVQSetting(shortNumber(ticket_->isMirrorMode() ? 2 : 1), "KLVQMirror");
  // 7. Free layout's bottom margin rule takes the default supply.
  if (ticket_->vqSettingForKey("KLVQNotPrintBtmMgnForFL").intValue() == 2 &&
      printCapabilities_->isCurrentMediaSupplyCutPaperSupported())
    currentSettings_->setValue(printCapabilities_->defValueForKey("KLVQMediaSupply"),
                               "KLVQMediaSupply");
}

// --- group C: where the job goes ------------------------------------------------------------

bool QualityMediaPDE2::routeJob(long* result) {
  auto setting = [this](const char* key) { return currentSettings_->valueForKey(key); };
  auto expandsToRoll = [this] {
    const auto type = currentSettings_->valueForKey("KLVQExpansionType").intValue();
    return type == 2 || type == 3;
  };
  // Must come before the first use of expandsToRoll, which reads KLVQExpansionType anew at each
  // call.
  setExpansionType();
  int destination = platform::kPMDestinationPrinter;
  // A missing session, missing print settings or a failed query makes the destination unknown;
  // both branches below are then passed over and the job is treated as not going to the preview.
  const bool known = printSession_ != nullptr && printSettings_ != nullptr &&
                     platform::PMSessionGetDestinationType(*printSession_, printSettings_.get(),
                                                           &destination) == platform::kPMNoError;
  double width = 0, height = 0;
  PMRect margins{};
  if (known && destination == platform::kPMDestinationPrinter) {
    // The preview box turns a printer job into a PDF job. The roll size is worked out here just to
    // learn whether it can be; width, height and margins are not used further in this branch.
    if (setting("KLVQPrintPreviewChkBox").intValue() == 1) {
      // The preview application takes the job as PDF.
      if (expandsToRoll() && !calculateRollFitcustomPaperSize(setting("KLVQFitRollPaperWidth"),
                                                              &width, &height, &margins))
        *result = kStop;
      // 2 marks a job for the preview and 1 a job that goes elsewhere.
      ticket_->setVQSetting(shortNumber(2), "KLVQStartupPV");
      platform::PMSessionSetDestination(*printSession_, printSettings_.get(),
                                        platform::kPMDestinationProcessPDF, "application/pdf",
                                        platform::fileURLWithPath(kPreviewItemPath));
      return true;
    }
    ticket_->setVQSetting(shortNumber(1), "KLVQStartupPV");
    // A page scaled to the paper keeps its sheet, so none of the roll sizing below applies to it.
    if (!isPageToPaperScaleToFit()) {
      const auto fit = setting("KLVQFitRollPaperWidth").intValue();
      bool sizeToRoll = true;
      // With fit 2 and a paper already as wide as the roll, taking the rotation into account,
      // nothing has to be corrected: both corrections are set to 0 and no custom sheet is made.
      if (fit == 2 &&
          ticket_->paperWidthEqualToRollWidth(ticket_->paperID(), setting("KLVQRollPaperWidth"),
                                              setting("KLVQRotatePage90DegExecution"))) {
        ticket_->setVQSetting(shortNumber(0), "KLVQCorrectOutputWidthSize");
        ticket_->setVQSetting(shortNumber(0), "KLVQCorrectOutputHeightSize");
        sizeToRoll = false;
      }
      if (fit != 2 && fit == 3 && ::RunningOn109())
        ticket_->setVQCustomStringPMPrintSetting("False", "fit-to-page");
      // Expansion types 2 and 3 print on a sheet made to fit the roll. For type 1 or 4 the
      // ticket's paper stays as it is.
      if (sizeToRoll && expandsToRoll()) {
        const bool computed = calculateRollFitcustomPaperSize(Value(static_cast<std::int16_t>(fit)),
                                                              &width, &height, &margins);
        // The four margins are stored before the result is tested. They start at zero, so they
        // have defined values even if the calculation fails early.
        currentSettings_->setValue(Value(margins.bottom), "KLVQDstSheetMgnBtmPoint");
        currentSettings_->setValue(Value(margins.top), "KLVQDstSheetMgnTopPoint");
        currentSettings_->setValue(Value(margins.left), "KLVQDstSheetMgnLeftPoint");
        currentSettings_->setValue(Value(margins.right), "KLVQDstSheetMgnRightPoint");
        // The custom paper is created only after a successful calculation; a failure of either
        // step stops the print.
        if (!computed || !ticket_->createRollFitcustomPaper(width, height, margins))
          *result = kStop;
      }
    }
    // Reached for printer jobs without the preview box: tells whether the dialog was opened from
    // free layout, 2 for yes and 1 for no.
    ticket_->setVQSetting(
        shortNumber(ticket_->vqSettingForKey("KLVQOpenDialogFromFL").boolValue() ? 2 : 1),
        "KLVQStartupFL");
    return false;
  }
  if (known && destination == platform::kPMDestinationProcessPDF) {
    // The user chose a PDF service in the print dialog. If the roll sheet cannot be worked out,
    // the print stops before the service is looked at.
    if (expandsToRoll() && !calculateRollFitcustomPaperSize(setting("KLVQFitRollPaperWidth"),
                                                            &width, &height, &margins)) {
      *result = kStop;
      return false;
    }
    std::optional<std::string> location;
    // Choosing the preview in the PDF menu has to work like ticking the preview box, so the last
    // part of the location is compared with the preview's name. Another PDF service returns false
    // and leaves KLVQStartupPV as it was.
    if (platform::PMSessionCopyDestinationLocation(*printSession_, printSettings_.get(),
                                                   &location) == platform::kPMNoError &&
        location && platform::lastPathComponentOfURL(*location) == kPreviewItemName) {
      ticket_->setVQSetting(shortNumber(2), "KLVQStartupPV");
      return true;
    }
    return false;
  }
  // Destinations other than printer and PDF service end here, as does a destination that could not
  // be read.
  ticket_->setVQSetting(shortNumber(1), "KLVQStartupPV");
  return false;
}

// --- group D: the page geometry -------------------------------------------------------------

void QualityMediaPDE2::writePageGeometrySettings(bool routed) {
  // Both rectangles start at zero, since the results of the two calls below are not tested.
  PMRect paper{}, margins{};
  ticket_->paperRect(&paper);
  ticket_->destinationPaperMargins(&margins);
  const auto expansion = currentSettings_->valueForKey("KLVQExpansionType").intValue();
  // Expansion type 1 means no enlargement: the ratio is 1.0, and a job not routed to the preview
  // gets no scaling calculation at all.
  if (expansion == 1) ticket_->setVQSetting(Value(1.0), "KLVQExpandRatio");
  if (routed) {
    // The extension beyond each edge is written only for a job routed to the preview, looked up
    // from the chosen amount.
    const PMRect extension = printCapabilities_->overMarginRollExtension(
        shortValue(currentSettings_->valueForKey("KLVQAmountOfExtension")));
    ticket_->setVQSetting(Value(extension.top), "KLVQAmountOfExtensionTop");
    ticket_->setVQSetting(Value(extension.bottom), "KLVQAmountOfExtensionBtm");
    ticket_->setVQSetting(Value(extension.left), "KLVQAmountOfExtensionLeft");
    ticket_->setVQSetting(Value(extension.right), "KLVQAmountOfExtensionRight");
    // The third argument depends on the type: 1 for expansion type 4, 2 for the other types of a
    // routed job. A job that is not routed uses 1 for each type except 1.
    if (expansion == 4) {
      ticket_->calculateBorderlessScalingFactor(paper, margins, 1, false);
    } else {
      ticket_->calculateBorderlessScalingFactor(paper, margins, 2, false);
      // Written after the calculation, so that for expansion type 2 the ratio set last is 1.0.
      if (expansion == 2) ticket_->setVQSetting(Value(1.0), "KLVQExpandRatio");
    }
  } else if (expansion != 1) {
    ticket_->calculateBorderlessScalingFactor(paper, margins, 1, false);
  }
  ticket_->setVQSetting(ticket_->paperID(), "KLVQDstSheetOriginalPaperID");
  // Asks for borderless first, unlike the size lookup in writePreCheckSettings: paper that is both
  // cut sheet and borderless is recorded as 2 here but looked up as 1 there.
  ticket_->setVQSetting(Value(static_cast<std::int32_t>(marginKindOfPaper(true))),
                        "KLVQDstSheetMarginType");
}

// --- groups B, E and F ----------------------------------------------------------------------

void QualityMediaPDE2::writePaperSourceSettings() {
  // 1. A printer with the paper allocation supply keeps the locale's
  // default size with the job.
  const auto supplies = printCapabilities_->defValuesForKey("KLVQMediaSupply");
  if (supplies && std::any_of(supplies->begin(), supplies->end(),
                              [](const Value& supply) { return supply.intValue() == 3300; }))
    ticket_->setVQSetting(Value(static_cast<std::int64_t>(paperAllocationDefaultSize())),
                          "KLVQDefSizeWithLocaleAndUnit");
  // 2. The cassette the paper goes to, for the device-mode interfaces.
  const Value cassette = upperOrLowerCassetteType();
  // A null cassette or a printer without the upper and lower pair leaves the setting unwritten.
  if (!cassette.isNull() && isUpAndLowCassetteSupported_)
    ticket_->setVQSetting(cassette, "kKLVQUpperOrLowerCassetteGuide");
}

void QualityMediaPDE2::writeProfilePath() {
  const auto dictionaryText = ticket_->profileDictionaryStr();
  // Without a dictionary the setting is left as it was. With one it is written in every case,
  // empty if the text does not parse, the printer has no ID or its entry is not a string.
  if (!dictionaryText) return;
  std::string path;
  const auto printerID = printer_ != nullptr ? printer_->printerID() : std::nullopt;
  // The span only refers to the bytes of dictionaryText and does not copy them, so that string has
  // to stay alive until the parsing is done.
  const std::span<const std::uint8_t> bytes(
      reinterpret_cast<const std::uint8_t*>(dictionaryText->data()), dictionaryText->size());
  if (auto parsed = platform::parsePropertyList(bytes, "profile dictionary");
      parsed.ok() && printerID)
    if (const auto* entry = (*parsed)[*printerID].asString()) path = *entry;
  ticket_->setVQStringSetting(path, "KLVQProfilePath");
}

void QualityMediaPDE2::writeClosingSettings() {
  // Also runs when a check has stopped the print, so these flags say that the print button was
  // handled, not that a job was sent.
  pushPrintButtonFlag_ = true;
  // Put back to 1 after writePreCheckSettings has tested it for 2, so free layout's bottom margin
  // rule holds for one print and has to be set again for the next.
  ticket_->setVQSetting(shortNumber(1), "KLVQNotPrintBtmMgnForFL");
  ticket_->setVQSetting(Value(true), "KLVQPrintFromPrintDialog");
  shouldPrintFinished_ = true;
}

// --- the sequence ----------------------------------------------------------------------------

bool QualityMediaPDE2::shouldPrint() {
  auto setting = [this](const char* key) { return currentSettings_->valueForKey(key); };
  ZEPPrintCapabilities2& model = *printCapabilities_;
  long result = kNoWarning;

  // 1. to 3. Settings before the checks; a panel never shown catches up.
  double sizeWidth = 0, sizeLength = 0;
  // Comes before the ticket's update because it changes the current settings, rotation among them.
  // The two sizes go on to the roll checks and are 0 for a model without roll output.
  writePreCheckSettings(&sizeWidth, &sizeLength);
  ticket_->updateFromCurrentSettings();
  // Margins, supply and validation are caught up here if the controls were not set up. They work
  // on settings after the ticket was updated, so the ticket is updated a second time.
  if (!controlsIsInited_) {
    synchronizeMargins();
    if (model.isOutputTypeRollSupported()) correctMediaSupply();
    currentSettings_->validateSettingsWithUpdatedID(0);
    ticket_->updateFromCurrentSettings();
  }
  writePaperSourceSettings();

  // 4. The clear coat and the paper rectangles.
  const Value coatArea = setting("KLVQClearCoatArea");
  // Read after the catch-up above, so that the checks and the clear-coat test see the validated
  // values.
  const Value customMode = setting("KLVQClearCustomMode");
  PMRect paperRect{}, documentRect{}, documentMargins{};
  ticket_->paperRect(&paperRect);
  // The roll checks measure the document by these two values. Scaled to fit, the document takes
  // the sheet's rectangle and margins; otherwise it keeps those of its own page format.
  if (isPageToPaperScaleToFit()) {
    ticket_->paperRect(&documentRect);
    ticket_->destinationPaperMargins(&documentMargins);
  } else {
    ticket_->documentPaperRect(&documentRect);
    ticket_->pageFormatMargins(&documentMargins);
  }

  // 5. The hidden service mode prints without any check or setting.
  if (isHiddenServiceModeRequested()) qualityprintdebugFlag_ = true;
  if (qualityprintdebugFlag_) {
    // Cleared at once, so the flag counts for a single print. Returning here skips
    // writeClosingSettings, so shouldPrintFinished_ is not set on this path.
    qualityprintdebugFlag_ = false;
    return true;
  }

  // 6. A clear-coat custom job prints without checks.
  const bool clearCoatCustom = coatArea.intValue() == 3 && customMode.intValue() == 2;
  // Needs coat area 3 together with custom mode 2. Such a job keeps the result 99 and therefore
  // prints, and it also gets no routing, page geometry or profile path.
  if (!clearCoatCustom) {
    result = runPrintTimeChecks(sizeWidth, sizeLength, paperRect, documentRect, documentMargins,
                                coatArea, customMode);
    // Does not depend on the result, so the path is written for a stopped print as well.
    writeProfilePath();
  }
  writeClosingSettings();
  return goesOn(result);
}

// 13. to 20. The roll checks, the routing and the page geometry, after the
// checks before them answered `result`.
long QualityMediaPDE2::runRollChecks(long result, double sizeWidth, double sizeLength,
                                     const PMRect& documentRect, const PMRect& documentMargins) {
  auto setting = [this](const char* key) { return currentSettings_->valueForKey(key); };
  auto number = [&](const char* key) { return setting(key).intValue(); };
  ZEPPrintCapabilities2& model = *printCapabilities_;
  ZEPAlert2& alert = *alert_;
  const bool enabled = !shouldDisablePDE_;
  // An earlier "print anyway" is enough to leave out the rotation and roll width checks: 1000 goes
  // straight to routing. A stop comes this way too, but is then not routed.
  bool toRouting = result != kNoWarning;
  // 14. Rotation.
  if (!toRouting && enabled && number("KLVQRotatePage90DegExecution") == 2 &&
      !model.isRotatePage90DegSupportedWithoutAlertAdaptSystemError(
          sizeLength, platform::currentLocale().usesMetricSystem)) {
    result = alert.runAlertIfNecessary_NotAvailableRotate90Deg();
    // A shown rotation warning, even one answered with "print anyway", spares the user the roll
    // width warnings.
    toRouting = result != kNoWarning;
  }
  if (!toRouting) {
    // 15. and 16. The roll width.
    const auto marginType = number("KLVQMarginType");
    const Value paperID = ticket_->paperID();
    const Value rollFit = setting("KLVQFitRollPaperWidth");
    const Value rollWidth = setting("KLVQRollPaperWidth");
    const auto rotation = number("KLVQRotatePage90DegExecution");
    const bool threeSided = number("KLVQThreeSidedBorderless") == 2;
    // True only for a roll supply and a page not scaled to the paper. Banner printing also turns
    // it off unless the margin type is 1: banner 1 with margin type 0 gives false.
    bool rollFitPopup = false;
    if (model.isCurrentMediaSupplyRollSupported() &&
        (number("KLVQBannerPrintingChkBox") != 1 || marginType == 1))
      rollFitPopup = !isPageToPaperScaleToFit();
    // This combination of a standard paper, roll width 256, fit 1 and margin type 1 is accepted
    // without comparing widths.
    if (paperID.intValue() != kCustomPaperID && rollWidth.intValue() == 256 &&
        rollFit.intValue() == 1 && marginType == 1) {
      result = kNoWarning;
    } else if (threeSided && marginType == 1) {
      result = model.isThreeSidedBorderlessSupportedWithoutAlert(sizeWidth, sizeLength,
                                                                 static_cast<int>(rotation))
                   ? alert.runAlert_NotAvailableBorderlessPrint()
                   : kNoWarning;
    } else {
      // Not guarded by enabled as the rotation check is; the alert gets shouldDisablePDE_ as an
      // argument instead.
      result = alert.runAlertIfPaperSizeDoNotMatchRollPaperWidth(
          static_cast<std::int16_t>(marginType), rollFit, rollFitPopup, paperID, rollWidth,
          rotation, shouldDisablePDE_);
    }
    // 17. and 18. The custom size's margins.
    if (enabled && result == kNoWarning && number("PageSize") == kCustomPaperID) {
      // Banner counts here only with output type 2 and margin type 0, a narrower test than the one
      // for rollFitPopup.
      const bool banner = number("KLVQBannerPrintingChkBox") == 1 &&
                          number("KLVQOutputType") == 2 && marginType == 0;
      // The document's rectangle is in points while the check takes hundredths, so both sides are
      // converted.
      const platform::geometry::Size documentSize = platform::rectOf(documentRect).size;
      result = alert.runAlertIfNecessary_CustomPaperSize(
          platform::units::hundredthsFromPoints(documentSize.width),
          platform::units::hundredthsFromPoints(documentSize.height),
          &documentMargins, banner);
    }
  }
  // 19. and 20.
  bool routed = false;
  // routeJob can turn a result that goes on into a stop, and the guide checks that follow then see
  // the stop.
  if (goesOn(result)) routed = routeJob(&result);
  // Runs for a stopped print too, with routed false, so the geometry settings are written whatever
  // the checks answered.
  writePageGeometrySettings(routed);
  return result;
}

// 23. The guides, each only while printing goes on.
long QualityMediaPDE2::runGuideChecks(long result, const PMRect& documentRect) {
  auto setting = [this](const char* key) { return currentSettings_->valueForKey(key); };
  auto number = [&](const char* key) { return setting(key).intValue(); };
  ZEPPrintCapabilities2& model = *printCapabilities_;
  ZEPAlert2& alert = *alert_;
  const Value ioCapability = model.ioCapability();
  // Values 2 and 3 take part in the gate below and select the disc check further down.
  const bool statusReported =
      !ioCapability.isNull() && (ioCapability.intValue() == 2 || ioCapability.intValue() == 3);
  // Closed when the capability is unknown, and also for 2 or 3 if the model supports report levels
  // and maintenance_ finds no marker attribute. So null gives false, 1 gives true, and 3 without
  // the attribute gives false.
  const bool guidesGate = !ioCapability.isNull() &&
                          !(statusReported && model.isReportLevelsSupported() &&
                            maintenance_ != nullptr && !maintenance_->isMarkerAttributeExists());
  // Each guide replaces the result of the one before, so a stop ends the row because no later
  // condition lets it through. This one needs a medium that converts to 0 and supply 36.
  if (goesOn(result) && model.convertMediaIDFromNumberToShort(setting("KLVQMediaType")) == 0 &&
      number("KLVQMediaSupply") == 36)
    result = alert.runAlertIfNecessary_AutoSelect(setting("PageSize"), &documentRect);
  if (goesOn(result))
    result = alert.runAlertIfNecessary_PostCard(setting("PageSize"), setting("KLVQMediaType"),
                                                setting("KLVQMediaSupply"), ticket_->orientation(),
                                                helpHasRegisterd_);
  if (goesOn(result)) {
    // Decides whether the front tray check follows. With capability 2 or 3 the disc check must
    // have shown nothing; with an unknown capability the guide before must have. For another
    // value, such as 1, it follows in either case.
    bool frontTray = true;
    if (statusReported) {
      result = alert.runAlertIfNecessary_CDR(model.procedureInfoForCDRPrint(),
                                             setting("KLVQMediaSupply"));
      // "Print anyway" on the disc warning leaves out the front tray check, but the guides after
      // it still run because 1000 goes on.
      frontTray = result == kNoWarning;
    } else if (ioCapability.isNull()) {
      frontTray = result == kNoWarning;
    }
    if (frontTray)
      result = alert.runAlertIfNecessary_SpecialPaperFromFrontTray(
          setting("PageSize"), setting("KLVQMediaSupply"), setting("KLVQMediaType"));
  }
  if (goesOn(result) && guidesGate)
    result =
        alert.runAlertIfNecessary_NoSidewaysSize(setting("PageSize"), setting("KLVQMediaSupply"));
  if (goesOn(result) && guidesGate)
    result = alert.runAlertIfNecessary_EnvNagagata(setting("PageSize"), setting("KLVQMediaSupply"));
  // The margin warning can be switched off by its setting, but only on a model that supports this;
  // on other models the setting has no effect.
  if (goesOn(result) && model.isCancelMarginRegulationSupported() &&
      !(model.isDisablePDEMarginAlertSupported() &&
        ticket_->vqSettingForKey("KLVQDisablePDEMarginAlert").intValue() != 0) &&
      guidesGate)
    result = alert.runAlertIfNecessary_NormalMarginWarning(
        setting("PageSize"), setting("KLVQMediaType"), number("KLVQCancelMarginRegulation"));
  return result;
}

long QualityMediaPDE2::runPrintTimeChecks(double sizeWidth, double sizeLength,
                                          const PMRect& paperRect, const PMRect& documentRect,
                                          const PMRect& documentMargins, const Value& coatArea,
                                          const Value& customMode) {
  auto setting = [this](const char* key) { return currentSettings_->valueForKey(key); };
  auto number = [&](const char* key) { return setting(key).intValue(); };
  ZEPPrintCapabilities2& model = *printCapabilities_;
  ZEPAlert2& alert = *alert_;
  const bool enabled = !shouldDisablePDE_;
  const bool roll = model.isOutputTypeRollSupported();
  long result = kNoWarning;
  // The paper checks take the address of this copy, so the caller's constant rectangle is not
  // touched.
  PMRect rect = paperRect;

  // A stop in step 7 or 8 passes over the checks up to step 12 but does not return, because the
  // roll step still has to write the page geometry.
  bool skipToRoll = false;  // step 13 with the result
  bool mediaCheck = true;
  // 7. The duplex paper check.
  if (enabled) {
    // Duplex type 1 also passes the system's own Duplex setting to its check; other types use the
    // panel's setting alone.
    result = model.pdeDuplexPrintingUIType().intValue() == 1
                 ? alert.runAlertIfNecessary_PaperNotAvailableForSystemDuplex(
                       setting("KLVQDuplexPrinting"), setting("Duplex"), &rect)
                 : alert.runAlertIfNecessary_PaperNotAvailableForAutoDuplex(
                       setting("KLVQDuplexPrinting"), &rect);
    if (!goesOn(result)) {
      skipToRoll = true;
      mediaCheck = false;
    }
  }
  // 8. The paper source size check (skipped after "print anyway").
  if (!skipToRoll && result == kNoWarning) {
    const Value reportsErrors = model.paperSourceSizeErrSupported();
    // The check is left out only if the model answers exactly 1. No answer means the panel has to
    // test the size itself.
    if (reportsErrors.isNull() || reportsErrors.intValue() != 1) {
      const auto id = modelID();
      // Five older models use the newer check along with 378 and above: 353 and 380 take it, 300
      // does not. The newer check also looks at the clear coat values.
      const bool newerCheck =
          id >= 378 || id == 281 || id == 282 || id == 352 || id == 353 || id == 354;
      result = newerCheck ? alert.runAlertIfNecessary_NotAvailablePaperSizeForMediaSupply2(
                                setting("KLVQMediaSupply"), setting("KLVQMediaType"), &rect,
                                coatArea, customMode)
                          : alert.runAlertIfNecessary_NotAvailablePaperSizeForMediaSupply(
                                setting("KLVQMediaSupply"), setting("KLVQMediaType"), &rect);
      if (!goesOn(result)) {
        skipToRoll = true;
        mediaCheck = false;
      }
    }
  }
  // Also entered after "print anyway" in step 7 or 8. Steps 10 to 12 require 99, so a warning
  // already shown keeps them from adding another.
  if (mediaCheck) {
    // 9. The media against the default supply.
    if (roll && !model.isProductTypeNimbraSeries() && !ticket_->isCutSheetPaperSize() &&
        ticket_->paperID().intValue() != kCustomPaperID)
      result = alert.runAlertIfNecessary_ChangeSize(setting("KLVQMediaType"),
                                                    model.defValueForKey("KLVQMediaSupply"));
    // 10. The title of a job kept in the printer's storage.
    if (enabled && result == kNoWarning && model.isHDDSupported() &&
        number("KLVQOutputMethod") == 2) {
      const Value title = currentSettings_->stringValueForKey("KLVQDocumentTitle");
      // A null title and an empty one are treated alike.
      if (title.isNull() || title.stringValue().empty()) result = alert.runAlert_NoDocumentTitle();
    }
    // 11. The PIN of a PIN job: not missing, not empty, not all zeros.
    if (enabled && result == kNoWarning && model.isPINPrintingSupported() &&
        number("KLVQOutputMethod") == 1 && number("KLVQPINPrinting") == 2) {
      const Value pin = currentSettings_->stringValueForKey("KLVQPINPrintingValue");
      // A missing PIN becomes an empty string, so one search covers the three cases: "" and "0000"
      // have no character other than 0 and are refused, while "0102" has one at index 1 and
      // passes.
      const std::string text = pin.isNull() ? std::string() : pin.stringValue();
      if (text.find_first_not_of('0') == std::string::npos) result = alert.runAlert_CorruptPIN();
    }
    // 12. At least one fluorescent spot colour.
    if (enabled && result == kNoWarning && model.isfluorescencePanelTypeSupported() &&
        isFluorescentSpotEffective() &&
        ticket_->colorMatchingMode() != std::optional<std::string>("AP_ApplicationColorMatching")) {
      static constexpr const char* kSpotColors[] = {
          "KLVQFluorescentSpotColorFF00FF", "KLVQFluorescentSpotColorFF55FF",
          "KLVQFluorescentSpotColorFFAAFF", "KLVQFluorescentSpotColorFF00AA",
          "KLVQFluorescentSpotColorFF55AA", "KLVQFluorescentSpotColorFFAAAA",
          "KLVQFluorescentSpotColorFF0055", "KLVQFluorescentSpotColorFF5555",
          "KLVQFluorescentSpotColorFFAA55", "KLVQFluorescentSpotColorFF5500",
          "KLVQFluorescentSpotColorFFAA00"};
      // The value 1 means that a colour is not chosen, so a single key with another value is
      // enough to pass.
      if (std::all_of(std::begin(kSpotColors), std::end(kSpotColors),
                      [&](const char* key) { return number(key) == 1; }))
        result = alert.runAlert_FluorescenceSpotNoSelect();
    }
  }

  // 13. to 20. The roll checks, the routing and the page geometry.
  if (roll) result = runRollChecks(result, sizeWidth, sizeLength, documentRect, documentMargins);

  // 21. Paper abrasion on a USB printer.
  if (result == kNoWarning && ::IsConnectionTypeUSB(model.deviceURI()))
    result = alert.runAlertIfNecessary_PaperAbrasion();

  // 22. Envelopes and grey scale.
  if (enabled && goesOn(result)) {
    // Grey scale is checked only if the envelope check showed nothing. An envelope warning
    // answered with "print anyway" skips it and goes on to the guides.
    result = alert.runAlertIfNecessary_Envelope(setting("PageSize"));
    if (result == kNoWarning && number("KLVQGrayScale") == 1)
      result = alert.runAlertIfNecessary_GrayscalePrinting();
  }

  // 23. The guides, each only while printing goes on.
  return runGuideChecks(result, documentRect);
}
