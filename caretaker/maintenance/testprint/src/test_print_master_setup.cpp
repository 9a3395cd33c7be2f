// The test-print view's master-setup head alignment: started by the
// launcher on a printer being set up, it runs the alignment pages with
// texts of their own and closes the main window when the alignment ends
// or is cancelled. A job that does not complete starts again at page 1.
#include "caretaker/GuidanceSheetController.h"
#include "caretaker/testprint/TestPrintViewController.h"
#include "caretaker/testprint/head_alignment_rules.h"
#include "servicekit/servicekit_keys.h"

namespace caretaker::testprint {


void TestPrintViewController::closeMainWindow() {
  if (zep_window() != nullptr) zep_window()->close();
}

void TestPrintViewController::startMasterSetUpAlignment(std::int64_t request) {
  masterSetUpFlag_ = true;
  const auto* info = zep_printerInformation().get();
  if (request == 2) {
    alignmentType_ = kAutoAlignment;
  } else if (request == 3) {
    alignmentType_ = kManualAlignment;
  } else if ((request == 1 || request == 4) && info != nullptr) {
    if (info->headAlignmentFunctionType(kAutoAlignment))
      alignmentType_ = kAutoAlignment;
    else if (info->headAlignmentFunctionType(kManualAlignment))
      alignmentType_ = kManualAlignment;
  }
  TestPrintMaintenance* kit = maintenance();
  if (kit == nullptr) return;
  const bool regi = kit->isRegiRequestSupported();
  std::int32_t value = regi ? kStatusRegiRequest : 0;
  if (kit->isFeederAvailable(std::string(kHeadAlignment), alignmentType_))
    value |= kStatusFeeder;
  else
    feeder_ = kGeneralFeeder;
  if (value != 0) {
    kit->updatePrinterStatusWithRequests(value);
    return;
  }
  if (alignmentType_ == kAutoAlignment && info != nullptr && info->headAlignmentSemiAuto())
    zepMasterSetUpAlignmentFroD();
  else
    zepMasterSetUpAlignmentWithPage(1);
}

void TestPrintViewController::zepMasterSetUpStatusAnswer(const platform::Dictionary& parameters) {
  const platform::Value* requested = parameters.find(servicekit::ZEPUtilityUpdatePrinterStatus);
  const std::int64_t bits = requested != nullptr && requested->isNumber() ? requested->intValue() : 0;
  if ((bits & kStatusRegiRequest) != 0) alignmentRRFWithReceiverObject();
  if ((bits & kStatusFeeder) != 0) feeder_ = plainPaperFeeder(false);
}

void TestPrintViewController::updateMasterSetUp(const platform::Notification& /*notification*/) {
  TestPrintMaintenance* kit = maintenance();
  printerDone_ = kit->isPrinterDone();
  const auto action = kit->printerHistoryActionAtIndex(0);
  if (!action) return;
  const platform::Value p0 = kit->printerHistoryParamAtIndex(0);
  const platform::Dictionary* parameters = p0.asDictionary();
  const auto* info = zep_printerInformation().get();
  const bool semiAuto = info != nullptr && info->headAlignmentSemiAuto();

  if (alignmentType_ == kManualAlignment) {
    if (*action == servicekit::ZEPUtilityUpdatePrinterStatus) {
      if (printerDone_ && parameters != nullptr) zepMasterSetUpStatusAnswer(*parameters);
      // A status query that did not complete leaves the feeder as it was:
      // the stored paper-source setting is not read by this view yet.
      zepMasterSetUpAlignmentWithPage(1);
    } else if (*action == kHeadAlignment) {
      // A printed page's values are entered on the value sheet; a page
      // that did not complete starts the alignment again.
      if (!printerDone_)
        zepMasterSetUpAlignmentWithPage(1);
      else if (parameters != nullptr)
        zepTestPrintSetHeadAlignmentWithPage(latestHistoryPage(0));
    } else if (*action == kSetHeadAlignment) {
      if (!printerDone_) {
        zepMasterSetUpAlignmentWithPage(1);
        return;
      }
      if (kit->printerHistoryActionAtIndex(1) != kHeadAlignment) return;
      const std::int64_t page = latestHistoryPage(1);
      if (page < 1) return;
      const std::int64_t count =
          info != nullptr
              ? info->headAlignmentManualSheetCountWithAlignmentType(alignmentType_, cartridgeType_)
              : 0;
      if (page < count)
        zepMasterSetUpAlignmentWithPage(page + 1);
      else
        closeMainWindow();
    }
    return;
  }
  if (alignmentType_ == kAutoAlignment || alignmentType_ == kSimpleAutoAlignment) {
    if (*action == servicekit::ZEPUtilityUpdatePrinterStatus) {
      if (parameters == nullptr) return;
      zepMasterSetUpStatusAnswer(*parameters);
      if (semiAuto)
        zepMasterSetUpAlignmentFroD();
      else
        zepMasterSetUpAlignmentWithPage(1);
    } else if (*action == kHeadAlignment) {
      if (printerDone_)
        closeMainWindow();
      else if (semiAuto)
        zepMasterSetUpAlignmentFroD();
      else
        zepMasterSetUpAlignmentWithPage(1);
    }
  }
}

void TestPrintViewController::zepMasterSetUpAlignmentWithPage(std::int64_t page) {
  currentPage_ = page;
  const bool manual = !alignmentType_ || *alignmentType_ == kManualAlignment;
  std::optional<std::string> word;
  if (manual)
    word = "Manual";
  else if (*alignmentType_ == kAutoAlignment)
    word = "Auto";
  else if (*alignmentType_ == kSimpleAutoAlignment)
    word = "SimpleAuto";
  const std::string number = std::to_string(page);
  auto path = [&](std::initializer_list<std::string> tail) {
    VQUtilityLocalize::KeyPath keys{kHeadAlignment};
    if (word) {
      keys.push_back(*word);
      keys.insert(keys.end(), tail);
    }
    return keys;
  };
  auto messagePath = path({kHeadAlignment, number, "MasterSetup", "GuideMsg"});
  auto informativePath = path({kHeadAlignment, number, "MasterSetup", "GuideExtra"});
  const std::int64_t lowByte = pthFlag_ & 0xff;
  if (page == 1 && lowByte != 0) {
    messagePath.push_back(kPthOption);
    informativePath.push_back(kPthOption);
  }
  OptionalText informative;
  if (page == 1 && manual) {
    informative = textForFeeder(informativePath);
  } else {
    informative = text(informativePath);
  }
  auto sheet = makeSheet(text(messagePath), informative,
                         text(path({kHeadAlignment, number, "MasterSetup", "GuideBtnOK"})),
                         text(path({kHeadAlignment, "GuideBtnCancel"})), std::nullopt);
  sheet->okButtonSetDefault();
  sheet->setHiddenExtraButton(true);
  showSheet(sheet, [this, lowByte](GuidanceSheetController& s, platform::Dictionary*) {
    setZep_guidanceSheet(nullptr);
    if (s.returnCode() == 2) {
      closeMainWindow();
      return;
    }
    TestPrintMaintenance* kit = maintenance();
    if (kit == nullptr) return;
    const OptionalText option =
        lowByte == 1 || lowByte == 2 ? OptionalText(kPthOption) : std::nullopt;
    if (isCommandFilterQueue()) setJobTitle(headAlignmentName_);
    const bool manualType = alignmentType_ == kManualAlignment;
    const bool toPPD = alignmentType_ && !manualType && isNeedWritingFirstRegiSettingsOnPPD();
    kit->headAlignment(alignmentType_, static_cast<std::int32_t>(currentPage_), feeder_,
                       std::nullopt, option, toPPD);
  });
}

void TestPrintViewController::zepMasterSetUpAlignmentFroD() {
  const auto* info = zep_printerInformation().get();
  // Only the allows-alignment form has a master-setup sheet; otherwise the
  // master setup waits.
  if (info == nullptr || info->testPrintFroDType() != "AllowsAlignment") return;
  const VQUtilityLocalize::KeyPath base{kHeadAlignment, "Auto", "ZEPUtilityHeadAlignment_SemiAuto",
                                        "MasterSetup"};
  auto sheet = makeSheet(text(base, "GuideMsg"), text(base, "GuideExtra"), text(base, "GuideBtnOK"),
                         text(base, "GuideBtnCancel"), std::nullopt);
  sheet->okButtonSetDefault();
  sheet->setHiddenExtraButton(true);
  showSheet(sheet, [this](GuidanceSheetController& s, platform::Dictionary*) {
    setZep_guidanceSheet(nullptr);
    if (s.returnCode() == 2) {
      closeMainWindow();
      return;
    }
    sendAutomaticAlignment();
  });
}

}  // namespace caretaker::testprint
