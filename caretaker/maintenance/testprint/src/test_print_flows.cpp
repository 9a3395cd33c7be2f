// The test-print view's flows: the nozzle check (paper source, guidance,
// feeder and cartridge sheets of a local simplex printer, the result
// sheet), the media route that the nozzle check by media and the feed
// adjustment take (status query, media sheet, request or error alert) and
// the ink quality.
#include "caretaker/GuidanceSheetController.h"
#include "caretaker/SelectFeederSheetController.h"
#include "caretaker/answer_of.h"
#include "caretaker/testprint/NozzleCheckFinishingSheetController.h"
#include "caretaker/testprint/SelectMediaTypeRadioSheetController.h"
#include "caretaker/testprint/TestPrintViewController.h"
#include "platform/ui/alert.h"
#include "platform/ui/sheet.h"
#include "servicekit/servicekit_keys.h"

namespace caretaker::testprint {

namespace ui = platform::ui;

namespace {

// Runs a nozzle check from the request to the judged result, and starts feed adjustment and ink
// quality jobs. nozzleCheck either takes the media route, where the answer to a status query opens
// the media sheet, or settles feeder_ and shows the guidance. Sheet callbacks read the return
// code, store a choice and hand the job to the kit. testPrintFunction_ must be set before the
// media route starts, since its later steps read it to tell the nozzle check from the feed
// adjustment. A stored feeder or cartridge choice lets a later check skip that sheet.
constexpr const char* kGuidance = "ZEPUtilityNozzleCheckGuidance";
// Tested against the request number in the history: 0x21 & 0x20 leaves 0x20 and the media sheet
// opens, 0x10 leaves 0 and the answer is ignored.
constexpr std::int32_t kStatusBitMedia = 0x20;
constexpr std::int64_t kErrNoMedia = 2;
// Models from this feature level on have the nozzle check's own help page.
constexpr std::int64_t kNozzleCheckHelpFeatureLevel = 20153;

}  // namespace

// ---- Nozzle check.

void TestPrintViewController::nozzleCheck() {
  testPrintFunction_ = kNozzleCheck;
  if (zep_printerInformation() != nullptr &&
      zep_printerInformation()->testPrintSelectMediaSheetInfoWithFunction(kNozzleCheck)) {
    zepStartMediaRoute();
    return;
  }
  zepNozzleCheckPaperSource();
}

void TestPrintViewController::zepNozzleCheckPaperSource() {
  const platform::Array* feeders =
      zep_printerInformation() != nullptr
          ? zep_printerInformation()->testPrintFeederSheetSelectableFeederArrayWithFunction(
                kNozzleCheck)
          : nullptr;
  // A choice is needed from two feeders on. The first time the feeder sheet opens, and its OK
  // prints at once; with a stored selectedFeeder_ the normal guidance follows instead. With one
  // feeder, or on other printers, the general feeder is taken.
  if (isLocalSimplexPrinter() && feeders != nullptr && feeders->size() > 1) {
    if (!selectedFeeder_) {
      zepNozzleCheckPatternSelectFeederWithFeederArray(*feeders);
      return;
    }
    feeder_ = selectedFeeder_;
  } else {
    feeder_ = kGeneralFeeder;
  }
  zepNozzleCheckGuidance();
}

bool TestPrintViewController::nozzleCheckHasNoExtra() const {
  const auto type = zep_printerInformation() != nullptr
                        ? zep_printerInformation()->nozzleCheckPatternType()
                        : std::nullopt;
  // An unknown pattern type compares unequal to both words, so the extra button and its text stay.
  return type == "ImageLess" || type == "None";
}

void TestPrintViewController::configureNozzleCheckExtraButton(GuidanceSheetController& sheet) {
  sheet.setExtraBezelStyleNumber(GuidanceSheetController::kHelpButtonBezelStyle);
  if (nozzleCheckHasNoExtra()) {
    sheet.setHiddenExtraButton(true);
    return;
  }
  // Level 20152 opens the older help, 20153 the nozzle check's own page. Without printer
  // information the newer one is used.
  const bool older = zep_printerInformation() != nullptr &&
                     zep_printerInformation()->printerFeatureLevel() < kNozzleCheckHelpFeatureLevel;
  sheet.setExtraTarget(helpActions_.get());
  sheet.setExtraSelector(older ? "initialCheckHelpOpen" : "nozzleCheckInitialCheckHelpOpen");
}

void TestPrintViewController::zepNozzleCheckGuidance() {
  const bool noExtra = nozzleCheckHasNoExtra();
  OptionalText informative;
  if (!noExtra) informative = textForFeeder({kNozzleCheck, kGuidance, "GuideExtra"});
  auto sheet = makeSheet(text({kNozzleCheck, kGuidance, "GuideMsg"}), informative,
                         text({kNozzleCheck, kGuidance, "GuideBtnOK"}),
                         text({kNozzleCheck, kGuidance, "GuideBtnCancel"}),
                         text({kNozzleCheck, kGuidance, "GuideBtnInitialCheck"}));
  configureNozzleCheckExtraButton(*sheet);
  sheet->okButtonSetDefault();
  showSheet(sheet, [this](GuidanceSheetController& s, platform::Dictionary*) {
    endNozzleCheckGuidance(s);
  });
}

void TestPrintViewController::endNozzleCheckGuidance(GuidanceSheetController& sheet) {
  setZep_guidanceSheet(nullptr);
  const long code = sheet.returnCode();
  // Code 2 is cancel. The nozzle check stores choices just for a local simplex printer, so
  // resetSelectedInfo runs for that kind alone.
  if (code == 2) {
    if (isLocalSimplexPrinter()) resetSelectedInfo();
    return;
  }
  if (code != 1) return;
  if (isCommandFilterQueue()) setJobTitle(nozzleCheckName_);
  const platform::Array* cartridges =
      zep_printerInformation() != nullptr
          ? zep_printerInformation()
                ->testPrintInkCartridgeSheetSelectableCartridgeArrayWithFunction(kNozzleCheck)
          : nullptr;
  // From two cartridges on the print needs one named. Without a stored choice the cartridge sheet
  // takes over and its own callback sends the print; a stored one is used straight away. With one
  // cartridge or none listed, the kit gets no cartridge.
  if (isLocalSimplexPrinter() && cartridges != nullptr && cartridges->size() >= 2) {
    if (!selectedCartridge_) {
      zepNozzleCheckPatternSelectInkCartridgeWithCartridgeArray(*cartridges);
      return;
    }
    setJobTitle(nozzleCheckName_);
    if (TestPrintMaintenance* kit = maintenance()) kit->nozzleCheck(feeder_, selectedCartridge_);
    return;
  }
  if (TestPrintMaintenance* kit = maintenance()) kit->nozzleCheck(feeder_, std::nullopt);
}

// This sheet stands in for the guidance: it takes the guidance's message and button texts, and its
// OK sends the print. The printer information is used below without a test for null, which relies
// on the feeder list having come from there.
void TestPrintViewController::zepNozzleCheckPatternSelectFeederWithFeederArray(
    const platform::Array& feeders) {
  const bool noExtra = nozzleCheckHasNoExtra();
  platform::Dictionary messages, titles;
  putText(messages, SelectFeederSheetController::kMessageKey,
          text({kNozzleCheck, kGuidance, "GuideMsg"}));
  if (!noExtra)
    putText(messages, SelectFeederSheetController::kInformativeKey,
            text({kNozzleCheck, "SelectFeederSheet", "GuideExtra"}));
  putText(titles, SelectFeederSheetController::kOKTitleKey,
          text({kNozzleCheck, kGuidance, "GuideBtnOK"}));
  putText(titles, SelectFeederSheetController::kCancelTitleKey,
          text({kNozzleCheck, kGuidance, "GuideBtnCancel"}));
  auto sheet = makeChoiceSheet(
      std::move(messages), std::move(titles), feeders,
      {kNozzleCheck, "SelectFeederSheet", "Radio"},
      zep_printerInformation()->testPrintFeederSheetDefaultFeederWithFunction(kNozzleCheck),
      kNozzleCheck, std::nullopt);
  configureNozzleCheckExtraButton(*sheet);
  sheet->okButtonSetDefault();
  showSheet(sheet, [this](GuidanceSheetController& s, platform::Dictionary* context) {
    endNozzleCheckSelectFeederGuidance(s, context);
  });
}

void TestPrintViewController::endNozzleCheckSelectFeederGuidance(GuidanceSheetController& sheet,
                                                                 platform::Dictionary* context) {
  setZep_guidanceSheet(nullptr);
  if (sheet.returnCode() != 1) {
    resetSelectedInfo();
    return;
  }
  const auto chosen = chosenItem(context, kNozzleCheck);
  // feeder_ serves this print, selectedFeeder_ the next ones: zepNozzleCheckPaperSource finds it
  // set and leaves this sheet out.
  selectedFeeder_ = chosen;
  feeder_ = chosen;
  setJobTitle(nozzleCheckName_);
  if (TestPrintMaintenance* kit = maintenance()) kit->nozzleCheck(feeder_, std::nullopt);
}

// Follows the guidance's OK, so feeder_ is already settled and the cartridge alone is asked for.
// As with the feeder sheet, the list must come from existing printer information.
void TestPrintViewController::zepNozzleCheckPatternSelectInkCartridgeWithCartridgeArray(
    const platform::Array& cartridges) {
  constexpr const char* kSheet = "SelectInkCartridgeSheet";
  platform::Dictionary messages, titles;
  putText(messages, SelectFeederSheetController::kMessageKey,
          text({kNozzleCheck, kSheet, "GuideMsg"}));
  putText(titles, SelectFeederSheetController::kOKTitleKey,
          text({kNozzleCheck, kSheet, "GuideBtnOK"}));
  putText(titles, SelectFeederSheetController::kCancelTitleKey,
          text({kNozzleCheck, kSheet, "GuideBtnCancel"}));
  auto sheet = makeChoiceSheet(
      std::move(messages), std::move(titles), cartridges, {kNozzleCheck, kSheet, "Radio"},
      zep_printerInformation()->testPrintInkCartridgeSheetDefaultCartridgeWithFunction(
          kNozzleCheck),
      kNozzleCheck, text({kNozzleCheck, kSheet, "Title"}));
  sheet->okButtonSetDefault();
  sheet->setHiddenExtraButton(true);
  showSheet(sheet, [this](GuidanceSheetController& s, platform::Dictionary* context) {
    endNozzleCheckSelectInkCartridgeGuidance(s, context);
  });
}

void TestPrintViewController::endNozzleCheckSelectInkCartridgeGuidance(
    GuidanceSheetController& sheet, platform::Dictionary* context) {
  setZep_guidanceSheet(nullptr);
  if (sheet.returnCode() != 1) {
    resetSelectedInfo();
    return;
  }
  // Stored for more than this print: the result sheet reads it, and a repeated check uses it
  // without asking again.
  selectedCartridge_ = chosenItem(context, kNozzleCheck);
  setJobTitle(nozzleCheckName_);
  if (TestPrintMaintenance* kit = maintenance()) kit->nozzleCheck(feeder_, selectedCartridge_);
}

void TestPrintViewController::zepNozzleCheckResult() {
  TestPrintMaintenance* kit = maintenance();
  if (zep_printerInformation() == nullptr || kit == nullptr) return;
  // The count is fetched before the sheet is built, since the sheet takes it in its constructor.
  // It stays -1 for a local simplex printer and when the kit has no total to give.
  if (zep_printerInformation()->updatePrintNumber()) {
    printNumber_ = -1;
    if (!isLocalSimplexPrinter() && kit->isTotalPrintNumberAvailable())
      printNumber_ = static_cast<std::int64_t>(kit->totalPrintNumber());
  }
  // Placed after the count, so a printer without a pattern still has printNumber_ renewed although
  // no sheet is shown.
  if (zep_printerInformation()->nozzleCheckPatternType() == "None") return;
  zepTestPrintCheckNozzleCheckPattern();
}

void TestPrintViewController::zepTestPrintCheckNozzleCheckPattern() {
  OptionalText cartridge;
  if (isLocalSimplexPrinter()) {
    cartridge = selectedCartridge_;
  } else {
    cartridge = maintenance()->cartridgeType();
    // Kept beyond this sheet, because the head alignment reads cartridgeType_ for its page count
    // and sends it with the values.
    cartridgeType_ = cartridge;
  }
  const bool imageLess = zep_printerInformation()->nozzleCheckPatternType() == "ImageLess";
  auto sheet = std::make_shared<NozzleCheckFinishingSheetController>(
      zep_viewInformation(), zep_printerInformation(), zep_localizeInformation(), cartridge,
      imageLess, printNumber_);
  sheet->setZep_mainWindow(zep_window());
  // The default button is the answer that starts no cleaning. For "ImageLess" cancel (2) asks for
  // a cleaning, so OK is the default; for other types OK (1) asks for it, so cancel is.
  // endNozzleCheckFinishing relies on the same mapping.
  if (imageLess)
    sheet->okButtonSetDefault();
  else
    sheet->cancelButtonSetDefault();
  showSheet(sheet, [this](GuidanceSheetController& s, platform::Dictionary*) {
    endNozzleCheckFinishing(s);
  });
}

void TestPrintViewController::endNozzleCheckFinishing(GuidanceSheetController& sheet) {
  setZep_guidanceSheet(nullptr);
  const long code = sheet.returnCode();
  const bool imageLess = zep_printerInformation()->nozzleCheckPatternType() == "ImageLess";
  const long asksForCleaning = imageLess ? 2 : 1;
  if (code == asksForCleaning) {
    // This view never keeps a notified event: the director reads the empty
    // event as "start a cleaning".
    notifyEvent(nullptr);
    return;
  }
  // Not reached when a cleaning is asked for, so the feeder and cartridge stay stored for a later
  // check.
  if (!imageLess && isLocalSimplexPrinter()) resetSelectedInfo();
}

// ---- Media route.

void TestPrintViewController::zepStartMediaRoute() {
  if (isLocalSimplexPrinter()) return;
  // Nothing is shown yet. The answer is taken up in zepUpdateMediaSelectionWithNotificaiton, which
  // opens the sheet.
  if (TestPrintMaintenance* kit = maintenance())
    kit->updatePrinterStatusWithRequests(kMediaStatusRequest);
}

void TestPrintViewController::zepUpdateMediaSelectionWithNotificaiton(
    const platform::Notification& /*notification*/) {
  TestPrintMaintenance* kit = maintenance();
  if (!kit->isPrinterDone()) return;
  if (isStatusRequestCancelled()) return;
  const auto action = kit->printerHistoryActionAtIndex(0);
  // The nozzle check printed on the chosen media ends on its result sheet
  // as any nozzle check does; without this the media route would never
  // show it.
  if (action == kNozzleCheck && testPrintFunction_ == kNozzleCheck) {
    zepNozzleCheckResult();
    return;
  }
  if (action != servicekit::ZEPUtilityUpdatePrinterStatus) return;
  // Head alignment queries the status too, for its feeder, and leaves the same kind of action in
  // the history. The function test here and the media bit below keep such an answer from opening
  // the media sheet.
  if (testPrintFunction_ != kNozzleCheck && testPrintFunction_ != kFeedAdjustment) return;
  const platform::Value parameters = kit->printerHistoryParamAtIndex(0);
  const platform::Dictionary* d = parameters.asDictionary();
  const platform::Value* requested =
      d != nullptr ? d->find(servicekit::ZEPUtilityUpdatePrinterStatus) : nullptr;
  if (requested == nullptr || !requested->isNumber() ||
      (requested->intValue() & kStatusBitMedia) == 0)
    return;
  zepMediaSelectionSheetWithMediaParamArray(kit->mediaParametersArray());
}

void TestPrintViewController::zepMediaSelectionSheetWithMediaParamArray(
    const platform::Value& media) {
  auto sheet = std::make_shared<SelectMediaTypeRadioSheetController>(zep_localizeInformation(),
                                                                     testPrintFunction_, media);
  sheet->setZep_mainWindow(zep_window());
  sheet->okButtonSetDefault();
  showSheet(sheet, [this](GuidanceSheetController& s, platform::Dictionary* context) {
    endMediaSelectionSheetGuidance(s, context);
  });
}

void TestPrintViewController::endMediaSelectionSheetGuidance(GuidanceSheetController& sheet,
                                                             platform::Dictionary* context) {
  if (sheet.returnCode() != 1) return;
  // OK can still carry an error: an "Err" entry goes before the chosen media, and nothing is
  // printed.
  const platform::Value* err = context != nullptr ? context->find("Err") : nullptr;
  if (err != nullptr) {
    zepMediaErrSheetWithErr(static_cast<std::int16_t>(err->intValue()));
    return;
  }
  // Either entry may be missing; the kit then gets an empty value in its place.
  const platform::Value* bin = context != nullptr ? context->find("INPUTBINID") : nullptr;
  const platform::Value* mediaID = context != nullptr ? context->find("MediaID16") : nullptr;
  const platform::Value none;
  TestPrintMaintenance* kit = maintenance();
  if (kit == nullptr) return;
  if (testPrintFunction_ == kFeedAdjustment) {
    setJobTitle(feedAdjustmentName_);
    kit->feedAdjustmentWithInputBin(bin ? *bin : none, mediaID ? *mediaID : none);
  } else {
    setJobTitle(nozzleCheckName_);
    kit->nozzleCheckWithInputBin(bin ? *bin : none, mediaID ? *mediaID : none);
  }
}

void TestPrintViewController::zepMediaErrSheetWithErr(std::int64_t err) {
  // The window of the function view is preferred and the view's own is the fallback; with neither
  // there is nothing to attach the alert to.
  ui::Window* window = zep_functionView() != nullptr ? zep_functionView()->window() : nullptr;
  if (window == nullptr) window = zep_window();
  if (window == nullptr) return;
  // Error 2 gives the no-media text on every printer. Another number, say 5, gives the remote text
  // on a remote printer and the unknown one elsewhere, also without printer information.
  const char* reason = err == kErrNoMedia ? "NoMedia"
                       : zep_printerInformation() != nullptr && zep_printerInformation()->isRemote()
                           ? "Remote"
                           : "Unknown";
  const std::string function =
      testPrintFunction_ == kFeedAdjustment ? kFeedAdjustment : kNozzleCheck;
  const VQUtilityLocalize common(printerModelID());
  auto alert = std::make_shared<ui::Alert>();
  alert->setMessageText(text({function, "SelectMediaSheet", "AlertMessage", reason}).value_or(""));
  alert->setInformativeText("");
  alert->addButtonWithTitle(
      common.localizeStringWithKeyArray({"NotificationSheet", "BtnOK"}).value_or(""));
  // The handler is empty, so the route ends with this alert and the user has to start the function
  // again.
  beginSheetModalForWindow(alert, *window, [](long) {});
}

// ---- Feed adjustment and ink quality.

void TestPrintViewController::zepFeedAjustment() {
  // Set first, because the media answer is dropped unless this names the nozzle check or the feed
  // adjustment, and it also picks which print is sent.
  testPrintFunction_ = kFeedAdjustment;
  zepStartMediaRoute();
}

void TestPrintViewController::inkQuality() {
  const auto* t = texts();
  auto sheet = makeSheet(
      answerOf(
          t,
          [&](const VQUtilityLocalizeTestPrint& asked) { return asked.guideMessage(kInkQuality); }),
      std::nullopt,
      answerOf(t,
               [&](const VQUtilityLocalizeTestPrint& asked) {
                 return asked.guideOKButtonText(kInkQuality);
               }),
      answerOf(t, &VQUtilityLocalizeTestPrint::guideCancelButtonText, kInkQuality), std::nullopt);
  sheet->okButtonSetDefault();
  sheet->setHiddenExtraButton(true);
  showSheet(sheet, [this](GuidanceSheetController& s, platform::Dictionary*) {
    endInkQualityAlignmentGuidance(s);
  });
}

void TestPrintViewController::endInkQualityAlignmentGuidance(GuidanceSheetController& sheet) {
  setZep_guidanceSheet(nullptr);
  // Codes other than 1 send nothing. OK starts the job without a feeder or cartridge, so no
  // further sheet is needed.
  if (sheet.returnCode() != 1) return;
  if (isCommandFilterQueue()) setJobTitle(inkQualityName_);
  if (TestPrintMaintenance* kit = maintenance()) kit->agitation();
}

}  // namespace caretaker::testprint
