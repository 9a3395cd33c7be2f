// The test-print view's head alignment after a page was printed: the value
// sheet of manual and simple-automatic alignments, the values sent, the
// next page or the end (the paper-thickness guide, the simple-automatic
// guide), and the semi-automatic variant of the automatic alignment.
#include "caretaker/GuidanceSheetController.h"
#include "caretaker/testprint/AlignmentFinishingSheetController.h"
#include "caretaker/testprint/TestPrintViewController.h"
#include "caretaker/testprint/head_alignment_rules.h"
#include "servicekit/servicekit_keys.h"

namespace caretaker::testprint {

namespace {
// Carries an alignment on from the moment its page is out. The page number is read back from the
// kit's history, a sheet collects the values for that page, and the values go to the kit; then
// comes the next page or, after the last one, the PTH pattern or an automatic alignment. The steps
// are joined by the history and by alignmentType_, cartridgeType_ and pthFlag_, which must keep
// their values between two prints. The semi-automatic sheets lead to an automatic alignment or to
// the alignment check.
constexpr const char* kSemiAutoKey = "ZEPUtilityHeadAlignment_SemiAuto";
}  // namespace

// Answers 0 for a missing kit, entry or page and for a page that is not a number; callers treat
// values below 1 as nothing to do.
std::int64_t TestPrintViewController::latestHistoryPage(std::size_t index) const {
  TestPrintMaintenance* kit = maintenance();
  if (kit == nullptr) return 0;
  const platform::Value parameters = kit->printerHistoryParamAtIndex(index);
  const platform::Dictionary* d = parameters.asDictionary();
  if (d == nullptr) return 0;
  const platform::Value* page = d->find(servicekit::ZEPUtilityHeadAlignmentPage);
  return page != nullptr && page->isNumber() ? page->intValue() : 0;
}

// ---- After an alignment page was printed.

void TestPrintViewController::zepHeadAlignmentFinished() {
  const auto* info = zep_printerInformation().get();
  // Manual pages need values, simple-automatic ones just on printers whose information says so. An
  // unset type matches neither, so the method then returns without recording a first alignment.
  const bool valuesEntered =
      alignmentType_ == kManualAlignment ||
      (alignmentType_ == kSimpleAutoAlignment && info != nullptr &&
       info->headAlignmentFunctionType(kSimpleAutoAlignment));
  if (!valuesEntered) {
    // Automatic alignments end here: from 10.7 the printing side records
    // the first alignment in the PPD, before it this view does.
    if (alignmentType_ == kAutoAlignment || alignmentType_ == kSimpleAutoAlignment)
      recordFirstHeadAlignmentOnLegacySystem(true);
    return;
  }
  const std::int64_t page = latestHistoryPage(0);
  if (page < 1) return;
  zepTestPrintSetHeadAlignmentWithPage(page);
}

void TestPrintViewController::zepTestPrintSetHeadAlignmentWithPage(std::int64_t page) {
  const auto* info = zep_printerInformation().get();
  // Pages run from 1 to the sheet count for this type and cartridge: with a count of 2, page 3
  // shows no sheet.
  if (info == nullptr || page < 1 ||
      page > info->headAlignmentManualSheetCountWithAlignmentType(alignmentType_, cartridgeType_))
    return;
  // A local simplex printer keeps the cartridge already in cartridgeType_. For others the kit is
  // asked before the sheet is built, because the sheet and the later setHeadAlignment both take
  // this member.
  if (!isLocalSimplexPrinter())
    if (TestPrintMaintenance* kit = maintenance()) cartridgeType_ = kit->cartridgeType();
  auto sheet = std::make_shared<AlignmentFinishingSheetController>(
      static_cast<std::int32_t>(page), zep_viewInformation(), zep_printerInformation(),
      zep_localizeInformation(), alignmentType_, cartridgeType_);
  sheet->setZep_mainWindow(zep_window());
  sheet->okButtonSetDefault();
  if (page > 1) sheet->setHiddenCancelButton(info->headAlignmentManualCancelBtnHide());
  showSheet(sheet, [this](GuidanceSheetController& s, platform::Dictionary* context) {
    endHeadAlignmentFinishing(s, context);
  });
}

void TestPrintViewController::endHeadAlignmentFinishing(GuidanceSheetController& sheet,
                                                        platform::Dictionary* context) {
  setZep_guidanceSheet(nullptr);
  if (sheet.returnCode() == 2) {
    // In master setup a cancelled page starts the alignment again.
    if (masterSetUpFlag_) zepMasterSetUpAlignmentWithPage(1);
    return;
  }
  TestPrintMaintenance* kit = maintenance();
  if (kit == nullptr || context == nullptr) return;
  // The page number travels in the same dictionary as the values. It is taken out of a copy, so
  // the kit gets the values alone and the sheet's own dictionary stays as it was; a missing page
  // is sent as 0.
  platform::Dictionary values = *context;
  const platform::Value* pageValue = values.find("page");
  const std::int64_t page = pageValue != nullptr && pageValue->isNumber() ? pageValue->intValue() : 0;
  values.erase("page");
  if (isCommandFilterQueue()) setJobTitle(applySettingJobName());
  kit->setHeadAlignment(platform::Value(std::move(values)), static_cast<std::int32_t>(page),
                        cartridgeType_);
}

void TestPrintViewController::zepSetHeadAlignmentFinished() {
  TestPrintMaintenance* kit = maintenance();
  const auto* info = zep_printerInformation().get();
  if (kit == nullptr || info == nullptr) return;
  // The page is looked up one entry further back than after a print, where entry 0 is read. If
  // entry 1 is not an alignment print, there is no page to go on from.
  if (kit->printerHistoryActionAtIndex(1) != kHeadAlignment) return;
  const std::int64_t page = latestHistoryPage(1);
  if (page < 1) return;
  const std::int64_t count =
      info->headAlignmentManualSheetCountWithAlignmentType(alignmentType_, cartridgeType_);
  // With three pages, page 1 leads to page 2 and page 3 falls through to the end; a page above the
  // count does neither.
  if (page < count) {
    zepTestPrintHeadAlignmentWithPage(page + 1);
    return;
  }
  if (page != count) return;
  // Flag 3 goes first, so a simple-automatic alignment with this flag ends on the PTH guide and
  // not on its own. takeFirstPagePthOption clears 1 and 2 but leaves 3 standing, which is how it
  // lasts until the final page.
  if (pthFlag_ == 3)
    zepTestPrintPthGuideSheet();
  else if (alignmentType_ == kSimpleAutoAlignment)
    zepSimpleHeadGuideSheet();
}

void TestPrintViewController::zepTestPrintPthGuideSheet() {
  const VQUtilityLocalize::KeyPath base{kHeadAlignment, "Manual", kHeadAlignment, kPthOption};
  auto sheet = makeSheet(text(base, "GuideMsg"), text(base, "GuideExtra"), text(base, "GuideBtnOK"),
                         std::nullopt, std::nullopt);
  sheet->okButtonSetDefault();
  sheet->setHiddenExtraButton(true);
  sheet->setHiddenCancelButton(true);
  showSheet(sheet, [this](GuidanceSheetController& s, platform::Dictionary*) {
    setZep_guidanceSheet(nullptr);
    if (s.returnCode() == 1) {
      if (isCommandFilterQueue()) setJobTitle(headAlignmentName_);
      if (TestPrintMaintenance* kit = maintenance())
        kit->pthPattern(feeder_, isNeedWritingFirstRegiSettingsOnPPD());
    }
    // Cleared after a cancel too, so that a leftover flag does not bring this guide up again at
    // the end of a later alignment.
    pthFlag_ = 0;
  });
}

void TestPrintViewController::zepSimpleHeadGuideSheet() {
  const VQUtilityLocalize::KeyPath base{kHeadAlignment, "SimpleAuto", kHeadAlignment};
  auto sheet = makeSheet(text(base, "GuideMsg"), text(base, "GuideExtra"), text(base, "GuideBtnOK"),
                         text(base, "GuideBtnCancel"), std::nullopt);
  sheet->okButtonSetDefault();
  sheet->setHiddenExtraButton(true);
  showSheet(sheet, [this](GuidanceSheetController& s, platform::Dictionary*) {
    setZep_guidanceSheet(nullptr);
    if (s.returnCode() != 1) return;
    // The type changes before the print is sent, so when that page is done
    // zepHeadAlignmentFinished sees an automatic alignment and asks for no values. Left at
    // simple-automatic, it could open the value sheet again.
    alignmentType_ = kAutoAlignment;
    sendAutomaticAlignment();
  });
}

void TestPrintViewController::sendAutomaticAlignment() {
  if (isCommandFilterQueue()) setJobTitle(headAlignmentName_);
  if (TestPrintMaintenance* kit = maintenance())
    kit->headAlignment(std::string(kAutoAlignment), 1, feeder_, std::nullopt, std::nullopt, false);
}

// ---- Semi-automatic variant.

void TestPrintViewController::zepTestPrintHeadAlignmentFroD() {
  const auto* info = zep_printerInformation().get();
  if (info != nullptr && info->testPrintFroDType() == "AllowsAlignment")
    zepTestPrintHeadAlignmentSemiAutoTypeAllowsAlignment();
  else
    zepTestPrintHeadAlignmentSemiAuto();
}

std::shared_ptr<GuidanceSheetController> TestPrintViewController::makeSemiAutoSheet() {
  const VQUtilityLocalize::KeyPath base{kHeadAlignment, "Auto", kSemiAutoKey};
  // An untitled help button opens the semi-automatic instructions.
  auto sheet = makeSheet(text(base, "GuideMsg"), text(base, "GuideExtra"), text(base, "GuideBtnOK"),
                         text({kHeadAlignment, "Auto", kHeadAlignment, "GuideBtnCancel"}),
                         std::string());
  sheet->setExtraBezelStyleNumber(GuidanceSheetController::kHelpButtonBezelStyle);
  sheet->setExtraTarget(helpActions_.get());
  sheet->setExtraSelector("showHelpDialogSemiAuto");
  return sheet;
}

void TestPrintViewController::zepTestPrintHeadAlignmentSemiAuto() {
  auto sheet = makeSemiAutoSheet();
  sheet->okButtonSetDefault();
  showSheet(sheet, [this](GuidanceSheetController& s, platform::Dictionary*) { endSemiAutoSheet(s); });
}

void TestPrintViewController::zepTestPrintHeadAlignmentSemiAutoTypeAllowsAlignment() {
  auto sheet = makeSemiAutoSheet();
  sheet->setExtra2ButtonTitle(text({kHeadAlignment, "Auto", kSemiAutoKey}, "GuideBtnPrintAlignment"));
  sheet->okButtonSetDefault();
  sheet->setHiddenExtra2Button(false);
  showSheet(sheet, [this](GuidanceSheetController& s, platform::Dictionary*) {
    setZep_guidanceSheet(nullptr);
    const long code = s.returnCode();
    // Code 4 is the second extra button and prints the alignment check; OK prints the automatic
    // alignment itself. On the plain semi-automatic sheet, by contrast, OK leads to the check.
    if (code == 4) {
      if (isLocalSimplexPrinter())
        zepSimplexHeadAlignmentCheckButtonDidClicked();
      else
        zepHeadAlignmentCheckButtonDidClicked();
      return;
    }
    if (code != 1) return;
    // zepHeadAlignment opens this sheet for a local simplex printer before it has chosen a feeder,
    // so it is set here. For other printers feeder_ was set earlier, from the status answer or to
    // the general feeder.
    if (isLocalSimplexPrinter()) feeder_ = kGeneralFeeder;
    sendAutomaticAlignment();
  });
}

void TestPrintViewController::endSemiAutoSheet(GuidanceSheetController& sheet) {
  setZep_guidanceSheet(nullptr);
  if (sheet.returnCode() != 1) return;
  if (isLocalSimplexPrinter()) {
    zepSimplexHeadAlignmentCheckButtonDidClicked();
    return;
  }
  TestPrintMaintenance* kit = maintenance();
  const auto* info = zep_printerInformation().get();
  if (kit == nullptr || info == nullptr) return;
  if (kit->isFeederAvailable(std::string("ZEPUtilityHeadAlignmentCheck"), std::nullopt) ||
      info->feederGuidance()) {
    zepTestPrintPrintHeadAlignmentWithPage(1);
    return;
  }
  sendHeadAlignmentCheck("Auto");
}

void TestPrintViewController::showHelpDialogSemiAuto() {
  if (zep_printerInformation() != nullptr)
    openHelp(zep_printerInformation()->frodInstructionAnchor());
}

}  // namespace caretaker::testprint
