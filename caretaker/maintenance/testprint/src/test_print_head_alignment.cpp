// The test-print view's head alignment: the alignment type, the start with
// its optional status query (feeder, alignment request), the PTH step of a
// printer's first alignment, and the paged alignment prints with their
// guidance sheets. The decisions themselves are in head_alignment_rules.cpp.
#include "caretaker/GuidanceSheetController.h"
#include "caretaker/SelectFeederSheetController.h"
#include "caretaker/VQUtilityPPDManager.h"
#include "caretaker/testprint/TestPrintViewController.h"
#include "caretaker/testprint/head_alignment_rules.h"
#include "caretaker/windows/ui_check_overrides.h"
#include "platform/core/system.h"
#include "platform/ui/application.h"
#include "printercore/settings.h"
#include "servicekit/servicekit_keys.h"

namespace caretaker::testprint {

namespace {

// Chooses how to align, settles the feeder and the PTH step, and prints page by page through
// guidance sheets. headAlignment fixes the type first; zepHeadAlignment then opens a sheet
// directly or asks the printer, in which case zepHeadAlignmentStatusAnswer takes up the thread.
// The page sheet's callback sends the page, opens a cartridge choice or turns to the alignment
// check. alignmentType_, feeder_, pthFlag_ and currentPage_ carry the state between these
// callbacks. The record of a first alignment sits in the PPD or the application settings,
// depending on the system version.
constexpr std::uint32_t kShiftModifier = 1u << 17;
constexpr unsigned long kPushButtonBezelStyle = 1;
constexpr std::string_view kFirstRegiSetting = "ZEPUtilityFirstRegi";

// The key-path word of an alignment type: Manual for none or manual.
std::optional<std::string> typeWord(const std::optional<std::string>& type) {
  // An unset type reads as manual. An unknown one gives nothing, and the key paths built from it
  // then stop after their first word.
  if (!type || *type == kManualAlignment) return std::string("Manual");
  if (*type == kSimpleAutoAlignment) return std::string("SimpleAuto");
  if (*type == kAutoAlignment) return std::string("Auto");
  return std::nullopt;
}

}  // namespace

// ---- Start.

void TestPrintViewController::headAlignment() {
  alignmentType_ = zepHeadAlignmentType();
  testPrintFunction_ = kHeadAlignment;
  // A check that was given up while waiting for its feeder would leave this flag set, and the next
  // status answer could open the check instead of the alignment.
  autoPrintAlignmentFlag_ = false;
  zepHeadAlignment();
}

std::string TestPrintViewController::zepHeadAlignmentType() const {
  // The Custom Setting view of the same window keeps the user's choice
  // ("align the print head by hand"); it reads its settings again first.
  // Without that view the dictionary is empty.
  platform::Dictionary customSettings;
  if (const DirectorLink* director = zep_director())
    if (ViewController* customSetting = director->viewControllerOfPanel("CustomSetting"))
      customSettings = customSetting->reloadCustomSettings();
  const auto* info = zep_printerInformation().get();
  return chooseAlignmentType(info != nullptr ? info->headAlignmentSupportFunctions() : nullptr,
                             customSettings,
                             info != nullptr && info->headAlignmentFunctionType(kSimpleAutoAlignment));
}

TestPrintViewController::OptionalText TestPrintViewController::plainPaperFeeder(
    bool withDebugOverride) const {
  // Stays empty when the kit has no settings or the entry is not a string. A non-empty debug value
  // wins over the printer's, and an empty debug value counts as none.
  OptionalText feeder;
  if (TestPrintMaintenance* kit = maintenance()) {
    const platform::Value settings = kit->maintenanceSettings();
    if (const platform::Dictionary* d = settings.asDictionary())
      if (const platform::Value* plain = d->find("ZEPUtilityPlainPaperFeeder");
          plain != nullptr && plain->isString())
        feeder = *plain->asString();
  }
  if (withDebugOverride)
    if (auto debugFeeder = debugString("Feeder"); debugFeeder && !debugFeeder->empty())
      feeder = debugFeeder;
  return feeder;
}

TestPrintViewController::OptionalText TestPrintViewController::debugString(const char* type) const {
  const DirectorLink* director = zep_director();
  // Debug texts exist in debug mode 2 alone; in other modes plainPaperFeeder therefore keeps the
  // printer's answer.
  if (director == nullptr || director->debugMode() != 2) return std::nullopt;
  return debugStringWithType(director->modelNumber(), type);
}

void TestPrintViewController::zepHeadAlignment() {
  TestPrintMaintenance* kit = maintenance();
  const auto* info = zep_printerInformation().get();
  if (kit == nullptr || info == nullptr) return;
  // A copy, because setPthFlagSupportFirstRegiWithAlignmentType may change alignmentType_ below,
  // while the feeder questions are still asked for the type chosen at the start.
  const OptionalText type = alignmentType_;
  const bool regi = kit->isRegiRequestSupported();
  const bool first = info->firstRegiFlag();
  const platform::ui::Event* event = platform::ui::Application::shared().currentEvent();
  // The shift key is read from the event being handled now, so this must happen before a sheet or
  // a status query comes between. Printer information can switch the key off.
  shiftFlag_ = !info->headAlignmentPTHInvalidShiftKey() && event != nullptr &&
               (event->modifierFlags & kShiftModifier) != 0;

  const bool semiAuto = type == kAutoAlignment && info->headAlignmentSemiAuto();
  if (isLocalSimplexPrinter()) {
    if (semiAuto) {
      zepTestPrintHeadAlignmentFroD();
      return;
    }
    // Without a status query the PTH step is worked out here, from what is recorded about a first
    // alignment, and not from a request by the printer.
    if (regi || first) setPthFlagSupportFirstRegiWithAlignmentType(type);
    // The printer tells nothing: with several feeders for the type the user
    // chooses one (the automatic alignment prints on the general feeder).
    const platform::Array* feeders =
        type != kAutoAlignment ? info->testPrintFeederSheetSelectableFeederArrayWithFunction(type)
                               : nullptr;
    if (feeders != nullptr && feeders->size() > 1) {
      zepHeadAlignmentSelectFeederWithFeederArray(*feeders);
      return;
    }
    feeder_ = kGeneralFeeder;
    zepTestPrintHeadAlignmentWithPage(1);
    return;
  }
  if (semiAuto) {
    // The semi-automatic sheet, after the printer's feeder when it has one
    // to tell.
    const bool allows = info->testPrintFroDType() == "AllowsAlignment";
    // The question follows what the later sheet's OK prints: the alignment itself for
    // "AllowsAlignment", the check otherwise.
    const bool feeder =
        allows ? kit->isFeederAvailable(std::string(kHeadAlignment), type)
               : kit->isFeederAvailable(std::string("ZEPUtilityHeadAlignmentCheck"), std::nullopt);
    if (!feeder) {
      feeder_ = kGeneralFeeder;
      zepTestPrintHeadAlignmentFroD();
      return;
    }
    if (isCommandFilterQueue()) setJobTitle(getStatusJobName());
    kit->updatePrinterStatusWithRequests(kStatusFeeder);
    return;
  }
  // Both questions go out in one request. With feeder and alignment request available both bits
  // are set; with neither the value stays 0 and page 1 opens without waiting.
  std::int32_t value = 0;
  if (kit->isFeederAvailable(std::string(kHeadAlignment), type))
    value = kStatusFeeder;
  else
    feeder_ = kGeneralFeeder;
  // A printer that can say what it needs is asked, and its answer sets pthFlag_ later in
  // alignmentRRFWithReceiverObject. Otherwise, for a first alignment, the step is decided at once.
  if (regi) {
    value |= kStatusRegiRequest;
  } else if (first) {
    // A remote printer gets its flag from the type and shift key alone; the record of a first
    // alignment is not consulted.
    if (printerIsRemoteInteractive(zep_director()))
      setRemotePthFlagWithAlignmentType(type);
    else
      setPthFlagSupportFirstRegiWithAlignmentType(type);
  }
  if (value == 0) {
    zepTestPrintHeadAlignmentWithPage(1);
    return;
  }
  if (isCommandFilterQueue()) setJobTitle(getStatusJobName());
  kit->updatePrinterStatusWithRequests(value);
}

void TestPrintViewController::zepHeadAlignmentStatusAnswer(const platform::Dictionary& parameters) {
  const platform::Value* requested = parameters.find(servicekit::ZEPUtilityUpdatePrinterStatus);
  // A missing entry, or one that is not a number, gives 0: feeder_ and pthFlag_ stay as they are
  // and a sheet is shown all the same.
  const std::int64_t bits = requested != nullptr && requested->isNumber() ? requested->intValue() : 0;
  // The alignment request comes first, as it may replace alignmentType_, on which the branches
  // below depend.
  if ((bits & kStatusRegiRequest) != 0) alignmentRRFWithReceiverObject();
  if ((bits & kStatusFeeder) != 0) feeder_ = plainPaperFeeder(true);
  // An automatic alignment's check asked for the feeder first.
  if (alignmentType_ == kAutoAlignment && autoPrintAlignmentFlag_) {
    // Good for one answer. Cleared before the sheet, so the next status answer is again taken for
    // an alignment.
    autoPrintAlignmentFlag_ = false;
    zepTestPrintPrintHeadAlignmentWithPage(1);
    return;
  }
  const auto* info = zep_printerInformation().get();
  if (alignmentType_ == kAutoAlignment && info != nullptr && info->headAlignmentSemiAuto()) {
    zepTestPrintHeadAlignmentFroD();
    return;
  }
  zepTestPrintHeadAlignmentWithPage(1);
}

void TestPrintViewController::alignmentRRFWithReceiverObject() {
  std::optional<RegiRequest> request;
  if (const DirectorLink* director = zep_director();
      director != nullptr && director->debugMode() == 2)
    request = debugRegiRequest(debugString("RRF"));
  else
    request = regiRequestFrom(maintenance()->regiRequest());
  // Without a request both the PTH flag and the alignment type stay as they were.
  if (!request) return;
  const AlignmentStep step = stepForRegiRequest(alignmentType_.value_or(""), *request, shiftFlag_);
  pthFlag_ = step.pthFlag;
  // A step without a type leaves the current one in place; copying it unchecked would wipe the
  // type out.
  if (step.alignmentType) alignmentType_ = step.alignmentType;
}

// ---- First alignment and PTH step.

bool TestPrintViewController::isLocalQueue() const {
  const auto* info = zep_printerInformation().get();
  // A queue reached through "smb" counts as not local, even when the printer information does not
  // call it remote.
  return info != nullptr && !info->isRemote() && info->interface() != "smb";
}

bool TestPrintViewController::isFirstAlignmentDone() const {
  return platform::osVersionIsAtLeast(10, 7) ? loadFirstHeadAlignmentFromPPD()
                                             : loadFirstHeadAlignment();
}

bool TestPrintViewController::loadFirstHeadAlignmentFromPPD() const {
  const auto* info = zep_printerInformation().get();
  if (info == nullptr || !info->ppdFilePath()) return false;
  const auto saved =
      VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQUTILFirstRegi", *info->ppdFilePath());
  // Nothing saved and a saved 0 both mean not done yet; 1, or another number, means done.
  return saved.has_value() && *saved != 0;
}

bool TestPrintViewController::loadFirstHeadAlignment() const {
  const auto* info = zep_printerInformation().get();
  if (info == nullptr || !info->deviceURI()) return false;
  // The record belongs to model and device URI together, so the same model at another URI has its
  // own. saveFirstHeadAlignment must write with the same three keys, and exactly the text "YES".
  const platform::Value stored = QKUtilsCopyAppSettingsObjectWithPrinterSpecifier(
      static_cast<std::int16_t>(info->modelID()), *info->deviceURI(), kFirstRegiSetting);
  return stored.isString() && *stored.asString() == "YES";
}

void TestPrintViewController::saveFirstHeadAlignment() const {
  const auto* info = zep_printerInformation().get();
  if (info == nullptr || !info->deviceURI()) return;
  QKUtilsSetAppSettingsObjectWithPrinterSpecifier(static_cast<std::int16_t>(info->modelID()),
                                                  *info->deviceURI(), kFirstRegiSetting,
                                                  platform::Value("YES"));
}

void TestPrintViewController::recordFirstHeadAlignmentOnLegacySystem(bool needsRegi) {
  if (platform::osVersionIsAtLeast(10, 7)) return;  // the PPD records it
  // With needsRegi the record is made just for printers that have the alignment request or the
  // first-alignment flag; without it this test is left out.
  if (needsRegi) {
    TestPrintMaintenance* kit = maintenance();
    const auto* info = zep_printerInformation().get();
    const bool regi = kit != nullptr && kit->isRegiRequestSupported();
    const bool first = info != nullptr && info->firstRegiFlag();
    if (!regi && !first) return;
  }
  if (!loadFirstHeadAlignment()) saveFirstHeadAlignment();
}

void TestPrintViewController::setPthFlagSupportFirstRegiWithAlignmentType(const OptionalText& type) {
  // The old flag goes even when there is no type, so a PTH step of an earlier alignment is not
  // carried over.
  pthFlag_ = 0;
  if (!type) return;
  const AlignmentStep step =
      stepForFirstAlignment(type, isFirstAlignmentDone(), isLocalQueue(), shiftFlag_);
  pthFlag_ = step.pthFlag;
  if (step.alignmentType) alignmentType_ = step.alignmentType;
}

void TestPrintViewController::setRemotePthFlagWithAlignmentType(const OptionalText& type) {
  pthFlag_ = remoteStep(type, shiftFlag_);
}

bool TestPrintViewController::isNeedWritingFirstRegiSettingsOnPPD() {
  TestPrintMaintenance* kit = maintenance();
  const auto* info = zep_printerInformation().get();
  if (kit == nullptr || info == nullptr || !platform::osVersionIsAtLeast(10, 7)) return false;
  // Holds until the first alignment is recorded, and just for a local queue on a printer that has
  // the alignment request or the first-alignment flag. After that isFirstAlignmentDone turns it
  // off.
  return (kit->isRegiRequestSupported() || info->firstRegiFlag()) && isLocalQueue() &&
         !isFirstAlignmentDone();
}

// ---- Page guide.

void TestPrintViewController::zepTestPrintHeadAlignmentWithPage(std::int64_t page) {
  // sendHeadAlignmentPage takes the page from here, since the sheet's callback gets no number.
  currentPage_ = page;
  const auto word = typeWord(alignmentType_);
  const std::string number = std::to_string(page);
  auto path = [&](std::initializer_list<std::string> tail) {
    VQUtilityLocalize::KeyPath keys{kHeadAlignment};
    if (word) {
      keys.push_back(*word);
      keys.insert(keys.end(), tail);
    }
    return keys;
  };
  auto messagePath = path({kHeadAlignment, number, "GuideMsg"});
  auto informativePath = path({kHeadAlignment, number, "GuideExtra"});
  // Page 1 with a PTH step has its own texts, one word deeper. For manual the message path is then
  // kHeadAlignment, "Manual", kHeadAlignment, "1", "GuideMsg", kPthOption; on page 2 it ends at
  // "GuideMsg".
  if (page == 1 && pthFlag_ != 0) {
    messagePath.push_back(kPthOption);
    informativePath.push_back(kPthOption);
  }
  const bool manual = !alignmentType_ || *alignmentType_ == kManualAlignment;
  OptionalText informative;
  // Flag 3 takes the plain text even on manual page 1. The other branch picks its text by the
  // paper source, so feeder_ has to be settled before page 1 is shown.
  if (page != 1 || !manual || pthFlag_ == 3) {
    informative = text(informativePath);
  } else {
    // Manual page 1: the text for the paper source.
    informative = textForFeeder(informativePath);
  }
  auto sheet = makeSheet(text(messagePath), informative,
                         text(path({kHeadAlignment, number, "GuideBtnOK"})),
                         text(path({kHeadAlignment, "GuideBtnCancel"})),
                         text(path({kHeadAlignment, "GuideBtnPrintAlignment"})));
  sheet->setExtraBezelStyleNumber(kPushButtonBezelStyle);
  sheet->okButtonSetDefault();
  const auto* info = zep_printerInformation().get();
  // The check is offered on page 1 at most; from page 2 on the extra button is hidden on every
  // printer, and cancel may be too.
  if (page < 2) {
    if (info != nullptr && info->headAlignmentManualExtraBtnHideWithAlignmentType(alignmentType_))
      sheet->setHiddenExtraButton(true);
  } else {
    sheet->setHiddenExtraButton(true);
    if (info != nullptr && info->bandRegiCancelBtnHideWithPage(page))
      sheet->setHiddenCancelButton(info->headAlignmentManualCancelBtnHide());
  }
  showSheet(sheet, [this](GuidanceSheetController& s, platform::Dictionary*) {
    endHeadAlignmentGuidance(s);
  });
}

void TestPrintViewController::endHeadAlignmentGuidance(GuidanceSheetController& sheet) {
  setZep_guidanceSheet(nullptr);
  const long code = sheet.returnCode();
  if (code == 2) return;
  // The extra button: the alignment check.
  if (code == 3) {
    if (isLocalSimplexPrinter())
      zepSimplexHeadAlignmentCheckButtonDidClicked();
    else
      zepHeadAlignmentCheckButtonDidClicked();
    return;
  }
  // A local simplex printer with several cartridges asks which one the
  // page is for.
  const auto* info = zep_printerInformation().get();
  const platform::Array* cartridges =
      isLocalSimplexPrinter() && info != nullptr
          ? info->testPrintInkCartridgeSheetSelectableCartridgeArrayWithFunction(alignmentType_)
          : nullptr;
  // This branch sends nothing itself. pthFlag_ is still untouched for what follows, because the
  // option is taken after it.
  if (cartridges != nullptr && cartridges->size() >= 2) {
    zepManualHeadAlignmentSelectInkCartridgeWithCartridgeArray(*cartridges);
    return;
  }
  const OptionalText option = takeFirstPagePthOption();
  if (isCommandFilterQueue()) setJobTitle(headAlignmentName_);
  sendHeadAlignmentPage(option);
}

TestPrintViewController::OptionalText TestPrintViewController::takeFirstPagePthOption() {
  // Flags 1 and 2 are spent on a single page: with 2, page 1 goes out with the option and page 2
  // without. Flag 3 stays for zepSetHeadAlignmentFinished, which offers the PTH pattern after the
  // last page.
  if (pthFlag_ != 1 && pthFlag_ != 2) return std::nullopt;
  pthFlag_ = 0;
  return std::string(kPthOption);
}

bool TestPrintViewController::headAlignmentPPDFlag() {
  // Manual alignments never record the first alignment in the PPD.
  return alignmentType_ && *alignmentType_ != kManualAlignment &&
         isNeedWritingFirstRegiSettingsOnPPD();
}

void TestPrintViewController::sendHeadAlignmentPage(const OptionalText& option) {
  TestPrintMaintenance* kit = maintenance();
  if (kit == nullptr) return;
  const bool toPPD = headAlignmentPPDFlag();
  kit->headAlignment(alignmentType_, static_cast<std::int32_t>(currentPage_), feeder_,
                     std::nullopt, option, toPPD);
}

// ---- Alignment check.

void TestPrintViewController::sendHeadAlignmentCheck(const char* titleWord) {
  // The check's job title, filled on first use.
  if (!printHeadAlignmentName_)
    printHeadAlignmentName_ =
        text({kHeadAlignment, titleWord, kHeadAlignment, "GuideBtnPrintAlignment"});
  if (isCommandFilterQueue()) setJobTitle(printHeadAlignmentName_);
  if (TestPrintMaintenance* kit = maintenance()) kit->headAlignmentCheck(feeder_);
}

namespace {
const char* checkTitleWord(const std::optional<std::string>& type) {
  if (type == kManualAlignment) return "Manual";
  return type == kAutoAlignment ? "Auto" : "SimpleAuto";
}
}  // namespace

void TestPrintViewController::zepHeadAlignmentCheckButtonDidClicked() {
  TestPrintMaintenance* kit = maintenance();
  const auto* info = zep_printerInformation().get();
  if (kit == nullptr || info == nullptr) return;
  if (kit->isFeederAvailable(std::string("ZEPUtilityHeadAlignmentCheck"), std::nullopt)) {
    if (alignmentType_ == kManualAlignment) {
      zepTestPrintPrintHeadAlignmentWithPage(1);
    } else if (alignmentType_ == kAutoAlignment) {
      if (isCommandFilterQueue()) setJobTitle(getStatusJobName());
      // Raised before the query, so that the answer leads to the check's sheet. Without it
      // zepHeadAlignmentStatusAnswer would go back to the alignment.
      autoPrintAlignmentFlag_ = true;
      kit->updatePrinterStatusWithRequests(kStatusFeeder);
    }
    return;
  }
  if (info->feederGuidance()) {
    zepTestPrintPrintHeadAlignmentWithPage(1);
    return;
  }
  // The printer neither tells its feeder nor has feeder guidance here, so the general feeder is
  // used and the check goes out without another sheet.
  feeder_ = kGeneralFeeder;
  sendHeadAlignmentCheck(checkTitleWord(alignmentType_));
}

void TestPrintViewController::zepSimplexHeadAlignmentCheckButtonDidClicked() {
  const auto* info = zep_printerInformation().get();
  if (info == nullptr) return;
  const platform::Array* feeders =
      info->testPrintFeederSheetSelectableFeederArrayWithFunction("ZEPUtilityHeadAlignmentCheck");
  // From two feeders on the user chooses, and the choice replaces feeder_ in the sheet's callback.
  // With one feeder or none listed the general feeder is set before the guidance, whose text
  // depends on it.
  if (feeders != nullptr && feeders->size() > 1) {
    zepPrintHeadAlignmentSelectFeederWithFeederArray(*feeders);
    return;
  }
  feeder_ = kGeneralFeeder;
  if (info->feederGuidance())
    zepTestPrintPrintHeadAlignmentWithPage(1);
  else
    sendHeadAlignmentCheck(checkTitleWord(alignmentType_));
}

void TestPrintViewController::zepPrintHeadAlignmentSelectFeederWithFeederArray(
    const platform::Array& feeders) {
  constexpr const char* kCheck = "ZEPUtilityPrintHeadAlignment";
  platform::Dictionary messages, titles;
  putText(messages, SelectFeederSheetController::kMessageKey,
          text({kHeadAlignment, "Auto", kCheck, "SelectFeederSheet", "GuideMsg"}));
  putText(messages, SelectFeederSheetController::kInformativeKey,
          text({kHeadAlignment, "Auto", kCheck, "SelectFeederSheet", "GuideExtra"}));
  putText(titles, SelectFeederSheetController::kOKTitleKey,
          text({kHeadAlignment, "Auto", kCheck, "GuideBtnOK"}));
  putText(titles, SelectFeederSheetController::kCancelTitleKey,
          text({kHeadAlignment, "Auto", kCheck, "GuideBtnCancel"}));
  auto sheet = makeChoiceSheet(
      std::move(messages), std::move(titles), feeders,
      {kHeadAlignment, "Auto", kCheck, "SelectFeederSheet", "Radio"},
      zep_printerInformation()->testPrintFeederSheetDefaultFeederWithFunction(kManualAlignment),
      "ZEPUtilityHeadAlignmentCheck", std::nullopt);
  sheet->okButtonSetDefault();
  sheet->setHiddenExtraButton(true);
  showSheet(sheet, [this](GuidanceSheetController& s, platform::Dictionary* context) {
    setZep_guidanceSheet(nullptr);
    if (s.returnCode() != 1) return;
    // If the sheet brings no choice, feeder_ keeps its former value.
    if (OptionalText chosen = chosenItem(context, "ZEPUtilityHeadAlignmentCheck")) feeder_ = chosen;
    zepTestPrintPrintHeadAlignmentWithPage(1);
  });
}

// The page number picks the text and nothing else: sendHeadAlignmentCheck prints without one. An
// unset type uses the manual texts through typeWord, while the message changes with feeder_, which
// therefore has to be set before the call.
void TestPrintViewController::zepTestPrintPrintHeadAlignmentWithPage(std::int64_t page) {
  const auto word = typeWord(alignmentType_);
  auto path = [&](std::initializer_list<std::string> tail) {
    VQUtilityLocalize::KeyPath keys{kHeadAlignment};
    if (word) {
      keys.push_back(*word);
      keys.insert(keys.end(), tail);
    }
    return keys;
  };
  // The message is the text for the current paper source; none without one.
  const OptionalText message =
      textForFeeder(path({"ZEPUtilityPrintHeadAlignment", std::to_string(page), "GuideMsg"}));
  auto sheet = makeSheet(message, std::nullopt,
                         text(path({"ZEPUtilityPrintHeadAlignment", "GuideBtnOK"})),
                         text(path({"ZEPUtilityPrintHeadAlignment", "GuideBtnCancel"})),
                         std::nullopt);
  sheet->okButtonSetDefault();
  sheet->setHiddenExtraButton(true);
  showSheet(sheet, [this](GuidanceSheetController& s, platform::Dictionary*) {
    setZep_guidanceSheet(nullptr);
    if (s.returnCode() != 1) return;
    sendHeadAlignmentCheck(alignmentType_ == kManualAlignment ? "Manual" : "Auto");
  });
}

}  // namespace caretaker::testprint
