// The test-print view's master-setup head alignment: started by the
// launcher on a printer being set up, it runs the alignment pages with
// texts of their own and closes the main window when the alignment ends
// or is cancelled. A job that does not complete starts again at page 1.
#include "caretaker/GuidanceSheetController.h"
#include "caretaker/VQUtilityPPDManager.h"
#include "caretaker/testprint/TestPrintViewController.h"
#include "caretaker/testprint/head_alignment_rules.h"
#include "platform/core/system.h"
#include "printercore/settings.h"
#include "servicekit/servicekit_keys.h"

namespace caretaker::testprint {
namespace {

// The feeder of the paper source the user chose for the printer in its
// paper-source panel: kept in the shared per-printer settings before 10.7,
// in the queue's PPD from 10.7. Nothing stored means the second feeder.
std::string storedPaperSourceFeeder(const VQPrinterInformation* info) {
  // Stays empty when there is no printer information, no PPD path or device URI, or no saved
  // value; the return below turns that into the second feeder.
  std::optional<std::int64_t> stored;
  // The system version alone picks the store. From 10.7 a queue without a PPD path does not fall
  // back to the shared settings.
  if (info != nullptr && platform::osVersionIsAtLeast(10, 7)) {
    if (info->ppdFilePath())
      stored = VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQUTILPaperSourceSetting",
                                                             *info->ppdFilePath());
  } else if (info != nullptr && info->deviceURI()) {
    const platform::Value value = QKUtilsCopyAppSettingsObjectWithPrinterSpecifier(
        static_cast<std::int16_t>(info->modelID()), *info->deviceURI(), "PaperSourceSetting");
    if (!value.isNull()) stored = value.intValue();
  }
  // Only a stored 0 selects Bin1: 0 gives Bin1, while 1, another number or nothing stored gives
  // Bin2.
  return stored && *stored == 0 ? "ZEPUtilityFeeder_Bin1" : "ZEPUtilityFeeder_Bin2";
}

}  // namespace

// Does nothing when the view has no window, so the end of an alignment can call it without a
// check.
void TestPrintViewController::closeMainWindow() {
  if (zep_window() != nullptr) zep_window()->close();
}

// Settles the alignment type, then either asks the printer for its status or opens the first guide
// at once. Setting masterSetUpFlag_ makes zepUpdateWithNotificaiton() send later notifications to
// updateMasterSetUp(), so it has to be set before the status request goes out.
void TestPrintViewController::startMasterSetUpAlignment(std::int64_t request) {
  masterSetUpFlag_ = true;
  const auto* info = zep_printerInformation().get();
  if (request == 2) {
    alignmentType_ = kAutoAlignment;
  } else if (request == 3) {
    alignmentType_ = kManualAlignment;
  } else if ((request == 1 || request == 4) && info != nullptr) {
    // Requests 1 and 4 take what the printer supports, automatic before manual. If it supports
    // neither, or for another request number, alignmentType_ keeps the value it had.
    if (info->headAlignmentFunctionType(kAutoAlignment))
      alignmentType_ = kAutoAlignment;
    else if (info->headAlignmentFunctionType(kManualAlignment))
      alignmentType_ = kManualAlignment;
  }
  TestPrintMaintenance* kit = maintenance();
  if (kit == nullptr) return;
  const bool regi = kit->isRegiRequestSupported();
  std::int32_t value = regi ? kStatusRegiRequest : 0;
  // When the feeder can be asked for, its bit joins the request and feeder_ is filled from the
  // answer. Otherwise the general feeder is set now and the bit stays clear, so the answer will
  // not overwrite it.
  if (kit->isFeederAvailable(std::string(kHeadAlignment), alignmentType_))
    value |= kStatusFeeder;
  else
    feeder_ = kGeneralFeeder;
  // With a request under way no guide is opened here; updateMasterSetUp() opens it when the status
  // action arrives. Opening one now would show the guide twice and before the feeder is known.
  if (value != 0) {
    kit->updatePrinterStatusWithRequests(value);
    return;
  }
  if (alignmentType_ == kAutoAlignment && info != nullptr && info->headAlignmentSemiAuto())
    zepMasterSetUpAlignmentFroD();
  else
    zepMasterSetUpAlignmentWithPage(1);
}

// Reads back from the answer which bits were requested and handles just those. A missing or
// non-numeric entry counts as 0, which leaves feeder_ as startMasterSetUpAlignment() set it.
void TestPrintViewController::zepMasterSetUpStatusAnswer(const platform::Dictionary& parameters) {
  const platform::Value* requested = parameters.find(servicekit::ZEPUtilityUpdatePrinterStatus);
  const std::int64_t bits = requested != nullptr && requested->isNumber() ? requested->intValue() : 0;
  if ((bits & kStatusRegiRequest) != 0) alignmentRRFWithReceiverObject();
  if ((bits & kStatusFeeder) != 0) feeder_ = plainPaperFeeder(false);
}

// Moves the master setup on by one step according to the newest history entry. maintenance() must
// not be null here; update() has tested it before routing.
void TestPrintViewController::updateMasterSetUp(const platform::Notification& /*notification*/) {
  TestPrintMaintenance* kit = maintenance();
  printerDone_ = kit->isPrinterDone();
  const auto action = kit->printerHistoryActionAtIndex(0);
  if (!action) return;
  // parameters points into p0, so p0 has to stay alive as long as parameters is used.
  const platform::Value p0 = kit->printerHistoryParamAtIndex(0);
  const platform::Dictionary* parameters = p0.asDictionary();
  const auto* info = zep_printerInformation().get();
  const bool semiAuto = info != nullptr && info->headAlignmentSemiAuto();

  if (alignmentType_ == kManualAlignment) {
    if (*action == servicekit::ZEPUtilityUpdatePrinterStatus) {
      // A completed status gives the feeder through its answer; one that failed falls back to the
      // stored paper source. A completed one without a dictionary leaves feeder_ alone. In each
      // case page 1 follows.
      if (printerDone_ && parameters != nullptr)
        zepMasterSetUpStatusAnswer(*parameters);
      else if (!printerDone_)
        feeder_ = storedPaperSourceFeeder(info);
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
      // The set-values entry is newest, so the page it belongs to is taken from the print entry
      // just before it. If that entry is something else, the page is unknown and nothing moves on.
      if (kit->printerHistoryActionAtIndex(1) != kHeadAlignment) return;
      const std::int64_t page = latestHistoryPage(1);
      if (page < 1) return;
      // With a count of 3, page 1 leads to page 2 and page 3 closes the window. Without printer
      // information the count is 0, so a valid page closes it too.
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
      // Unlike the manual branch, this one needs the answer's dictionary and does not look at
      // printerDone_ before opening the guide.
      if (parameters == nullptr) return;
      zepMasterSetUpStatusAnswer(*parameters);
      if (semiAuto)
        zepMasterSetUpAlignmentFroD();
      else
        zepMasterSetUpAlignmentWithPage(1);
    } else if (*action == kHeadAlignment) {
      // The automatic alignment ends after one completed print, with no values to enter. A print
      // that did not complete shows the same guide again.
      if (printerDone_) {
        // Before 10.7 the first alignment is kept in the shared settings
        // (from 10.7 the print's PPD flag records it).
        if (!platform::osVersionIsAtLeast(10, 7) && kit->isRegiRequestSupported() &&
            !loadFirstHeadAlignment())
          saveFirstHeadAlignment();
        closeMainWindow();
      } else if (semiAuto)
        zepMasterSetUpAlignmentFroD();
      else
        zepMasterSetUpAlignmentWithPage(1);
    }
  }
}

// Shows the guide sheet for one page and sends that page's print when the sheet is confirmed. The
// page is kept in currentPage_ because the print is sent later, from the sheet's end handler.
void TestPrintViewController::zepMasterSetUpAlignmentWithPage(std::int64_t page) {
  currentPage_ = page;
  // An unset type uses the manual texts. A type that is none of the three known ones leaves word
  // empty, and the paths below then shrink to kHeadAlignment alone.
  const bool manual = !alignmentType_ || *alignmentType_ == kManualAlignment;
  std::optional<std::string> word;
  if (manual)
    word = "Manual";
  else if (*alignmentType_ == kAutoAlignment)
    word = "Auto";
  else if (*alignmentType_ == kSimpleAutoAlignment)
    word = "SimpleAuto";
  const std::string number = std::to_string(page);
  // For the manual alignment's page 2 the message path becomes kHeadAlignment, "Manual",
  // kHeadAlignment, "2", "MasterSetup", "GuideMsg".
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
  // Only the low byte counts: a flag of 0x0102 gives 2, and 0x0100 gives 0 and so the plain texts.
  // The end handler captures this value, so the option sent agrees with the guide shown even if
  // pthFlag_ changes while the sheet is open.
  const std::int64_t lowByte = pthFlag_ & 0xff;
  if (page == 1 && lowByte != 0) {
    messagePath.push_back(kPthOption);
    informativePath.push_back(kPthOption);
  }
  OptionalText informative;
  // The first manual page has a text per feeder, so feeder_ must be settled before this method
  // runs; with no feeder the informative text is left out.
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
    // Code 2 is the cancel and ends the whole master setup. Other codes go on to print.
    if (s.returnCode() == 2) {
      closeMainWindow();
      return;
    }
    TestPrintMaintenance* kit = maintenance();
    if (kit == nullptr) return;
    const OptionalText option =
        lowByte == 1 || lowByte == 2 ? OptionalText(kPthOption) : std::nullopt;
    if (isCommandFilterQueue()) setJobTitle(headAlignmentName_);
    // An unset type is not manual here, so toPPD tests for a set type as well; the PPD flag is
    // therefore passed only for a set, non-manual type.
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
    // The print's outcome comes back through updateMasterSetUp(), which closes the window on
    // success or returns to this guide.
    sendAutomaticAlignment();
  });
}

}  // namespace caretaker::testprint
