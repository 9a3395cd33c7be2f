// The head alignment on a local simplex printer, which cannot tell its
// paper source or cartridges: the user picks the feeder on a sheet (its
// extra button prints the alignment check instead), the page guide then
// speaks of that feeder, and a page guide of a printer with several
// cartridges asks for the cartridge the page is printed for.
#include "caretaker/SelectFeederSheetController.h"
#include "caretaker/testprint/TestPrintViewController.h"
#include "caretaker/testprint/head_alignment_rules.h"

namespace caretaker::testprint {

namespace {

// The key paths' word of the manual alignment.
constexpr const char* kManualWord = "Manual";

}  // namespace

void TestPrintViewController::zepHeadAlignmentSelectFeederWithFeederArray(
    const platform::Array& feeders) {
  const VQUtilityLocalize::KeyPath sheetPath{kHeadAlignment, kManualWord, "SelectFeederSheet"};
  const VQUtilityLocalize::KeyPath guidePath{kHeadAlignment, kManualWord, kHeadAlignment};
  platform::Dictionary messages, titles;
  putText(messages, SelectFeederSheetController::kMessageKey,
          text({kHeadAlignment, kManualWord, kHeadAlignment, "1", "GuideMsg"}));
  putText(messages, SelectFeederSheetController::kInformativeKey, text(sheetPath, "GuideExtra"));
  putText(titles, SelectFeederSheetController::kOKTitleKey,
          text({kHeadAlignment, kManualWord, kHeadAlignment, "1", "GuideBtnOK"}));
  putText(titles, SelectFeederSheetController::kCancelTitleKey, text(guidePath, "GuideBtnCancel"));
  putText(titles, SelectFeederSheetController::kExtraTitleKey,
          text(guidePath, "GuideBtnPrintAlignment"));
  auto sheet = makeChoiceSheet(
      std::move(messages), std::move(titles), feeders,
      {kHeadAlignment, kManualWord, "SelectFeederSheet", "Radio"},
      zep_printerInformation()->testPrintFeederSheetDefaultFeederWithFunction(kManualAlignment),
      kHeadAlignment, std::nullopt);
  sheet->okButtonSetDefault();
  sheet->setHiddenExtraButton(false);
  showSheet(sheet, [this](GuidanceSheetController& s, platform::Dictionary* context) {
    setZep_guidanceSheet(nullptr);
    const long code = s.returnCode();
    if (code != 1 && code != 3) return;
    feeder_ = chosenItem(context, kHeadAlignment);
    // The extra button prints the alignment check, whose guide starts at
    // its second page here.
    if (code == 1)
      simplexTestPrintHeadAlignmentWithPage(1);
    else
      zepTestPrintPrintHeadAlignmentWithPage(2);
  });
}

void TestPrintViewController::simplexTestPrintHeadAlignmentWithPage(std::int64_t page) {
  currentPage_ = page;
  const VQUtilityLocalize::KeyPath pagePath{kHeadAlignment, kManualWord, kHeadAlignment,
                                            std::to_string(page), "Simplex"};
  // The informative text is the one for the chosen feeder.
  VQUtilityLocalize::KeyPath extraPath = pagePath;
  extraPath.push_back("GuideExtra");
  const OptionalText informative = textForFeeder(extraPath);
  auto sheet = makeSheet(text(pagePath, "GuideMsg"), informative, text(pagePath, "GuideBtnOK"),
                         text({kHeadAlignment, kManualWord, kHeadAlignment, "GuideBtnCancel"}),
                         std::nullopt);
  sheet->okButtonSetDefault();
  sheet->setHiddenExtraButton(true);
  showSheet(sheet, [this](GuidanceSheetController& s, platform::Dictionary*) {
    setZep_guidanceSheet(nullptr);
    if (s.returnCode() != 1) return;
    const OptionalText option = takeFirstPagePthOption();
    setJobTitle(headAlignmentName_);
    sendHeadAlignmentPage(option);
  });
}

void TestPrintViewController::zepManualHeadAlignmentSelectInkCartridgeWithCartridgeArray(
    const platform::Array& cartridges) {
  const VQUtilityLocalize::KeyPath sheetPath{kHeadAlignment, kManualWord,
                                             "SelectInkCartridgeSheet"};
  platform::Dictionary messages, titles;
  putText(messages, SelectFeederSheetController::kMessageKey, text(sheetPath, "GuideMsg"));
  putText(titles, SelectFeederSheetController::kOKTitleKey, text(sheetPath, "GuideBtnOK"));
  putText(titles, SelectFeederSheetController::kCancelTitleKey, text(sheetPath, "GuideBtnCancel"));
  auto sheet = makeChoiceSheet(
      std::move(messages), std::move(titles), cartridges,
      {kHeadAlignment, kManualWord, "SelectInkCartridgeSheet", "Radio"},
      zep_printerInformation()->testPrintInkCartridgeSheetDefaultCartridgeWithFunction(
          kManualAlignment),
      kHeadAlignment, text(sheetPath, "Title"));
  sheet->okButtonSetDefault();
  sheet->setHiddenExtraButton(true);
  showSheet(sheet, [this](GuidanceSheetController& s, platform::Dictionary* context) {
    setZep_guidanceSheet(nullptr);
    if (s.returnCode() != 1) return;
    cartridgeType_ = chosenItem(context, kHeadAlignment);
    setJobTitle(headAlignmentName_);
    if (TestPrintMaintenance* kit = maintenance())
      kit->headAlignment(alignmentType_, static_cast<std::int32_t>(currentPage_), feeder_,
                         cartridgeType_, std::nullopt, false);
  });
}

}  // namespace caretaker::testprint
