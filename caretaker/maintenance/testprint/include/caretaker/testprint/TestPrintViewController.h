// TestPrintViewController: the function view of the "TestPrint" panel: one
// button per test-print function of the model (nozzle check, head
// alignment, ink quality, feed adjustment), each a chain of a status query,
// a guidance or selection sheet, the maintenance request and, when the
// request's status notification arrives, the next step or a result sheet.
//
// The view does not poll. The director hands it every status notification
// of the queue (update), and the view reads from the maintenance object's
// action history what the notification ends. A finished nozzle check whose
// result sheet asks for a cleaning goes to the director, which starts the
// Cleaning view; a finished cleaning may in turn ask this view for a nozzle
// check (zepHandleEvent).
//
// Terms: a *local simplex printer* is simplex and not a remote printer that
// answers status queries (the view asks the user instead of the printer);
// a *command-filter queue* runs maintenance as CUPS command jobs, whose
// titles the view sets where a flow says so.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "caretaker/FunctionViewController.h"
#include "caretaker/HelpOpener.h"
#include "caretaker/LaunchRequestViews.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/testprint/TestPrintMaintenance.h"

namespace caretaker {
class SelectFeederSheetController;
}

namespace caretaker::testprint {

class TestPrintViewController
    : public FunctionViewController<VQUtilityTestPrintInformation, VQUtilityLocalizeTestPrint>,
      public MasterSetUpAlignmentStarter {
 public:
  using OptionalText = std::optional<std::string>;
  // Opens the web manual at a help anchor (the application's help); none:
  // nothing opens.
  using HelpOpener = caretaker::HelpOpener;

  static constexpr const char* kNozzleCheck = "ZEPUtilityNozzleCheck";
  static constexpr const char* kHeadAlignment = "ZEPUtilityHeadAlignment";
  static constexpr const char* kInkQuality = "ZEPUtilityInkQuality";
  static constexpr const char* kFeedAdjustment = "ZEPUtilityFeedAdjustment";
  static constexpr const char* kGeneralFeeder = "ZEPUtilityFeeder_General";
  // The status request that re-reads the media parameters.
  static constexpr std::int32_t kMediaStatusRequest = 0x20;

  TestPrintViewController(std::shared_ptr<VQUtilityInformation> viewInfo,
                          std::shared_ptr<VQPrinterInformation> printerInfo,
                          std::shared_ptr<VQUtilityLocalize> localize, View* mainView);
  ~TestPrintViewController() override;

  // The maintenance requests go here; without one set, to the base's
  // maintenance object (nothing is sent when there is neither).
  void setMaintenance(std::shared_ptr<TestPrintMaintenance> maintenance) {
    maintenance_ = std::move(maintenance);
  }
  static void setHelpOpener(HelpOpener opener);

  // ---- Hooks.
  void setupView() override;
  void update(const platform::Notification& notification) override;
  void zepHandleEvent(const platform::Notification* event) override;
  std::optional<std::string> panelNameString() const override { return testPrintFunction_; }
  void initialCheckHelpOpen() override;
  void nozzleCheckInitialCheckHelpOpen();

  // ---- Button actions.
  void nozzleCheck();
  void headAlignment();
  void inkQuality();
  void zepFeedAjustment();  // spelled as the panel's data names it

  // Forgets the feeder and cartridge chosen for the nozzle check of a local
  // simplex printer (the Cleaning view calls it too).
  void resetSelectedInfo() override;

  // Master setup: runs the head alignment of request 2 (automatic), 3
  // (manual) or 1 and 4 (the model's automatic, else its manual type) and
  // closes the main window at its end or on Cancel.
  void startMasterSetUpAlignment(std::int64_t request);
  // The launcher's master-setup request, handed on by the window's director.
  void startMasterSetUpAlignmentWithFunction(int function) override {
    startMasterSetUpAlignment(function);
  }
  bool zep_masterSetUPFlag() const { return masterSetUpFlag_; }

  // ---- State (read by tests and the alignment flows).
  const OptionalText& zep_alignmentType() const { return alignmentType_; }
  std::int64_t zep_pthFlag() const { return pthFlag_; }
  std::int64_t zep_currentPage() const { return currentPage_; }
  bool zep_shiftFlag() const { return shiftFlag_; }
  const OptionalText& zep_testPrintFunction() const { return testPrintFunction_; }
  const OptionalText& zep_feeder() const { return feeder_; }
  const OptionalText& zep_cartridgeType() const { return cartridgeType_; }
  const OptionalText& nozzleCheckSelectedFeeder() const { return selectedFeeder_; }
  const OptionalText& nozzleCheckSelectedInkCartridge() const { return selectedCartridge_; }
  std::int64_t zep_printNumber() const { return printNumber_; }
  bool zep_printerDone() const { return printerDone_; }
  bool zep_autoPrintAlignmentFlag() const { return autoPrintAlignmentFlag_; }
  const OptionalText& zep_nozzleCheckName() const { return nozzleCheckName_; }
  const OptionalText& zep_headAlignmentName() const { return headAlignmentName_; }
  const OptionalText& zep_inkQualityName() const { return inkQualityName_; }
  const OptionalText& zep_feedAdjustmentName() const { return feedAdjustmentName_; }

  // ---- Terms of the flows.
  bool isLocalSimplexPrinter() const;
  bool isCommandFilterQueue() const;

 private:
  // Building the buttons.
  void createUI();

  // Routing of a status notification.
  bool takesMediaRoute() const;
  void zepUpdateWithNotificaiton(const platform::Notification& notification);
  void zepUpdateMediaSelectionWithNotificaiton(const platform::Notification& notification);

  // Nozzle check.
  void zepNozzleCheckPaperSource();
  bool nozzleCheckHasNoExtra() const;
  void configureNozzleCheckExtraButton(GuidanceSheetController& sheet);
  void zepNozzleCheckGuidance();
  void endNozzleCheckGuidance(GuidanceSheetController& sheet);
  void zepNozzleCheckPatternSelectFeederWithFeederArray(const platform::Array& feeders);
  void endNozzleCheckSelectFeederGuidance(GuidanceSheetController& sheet,
                                          platform::Dictionary* context);
  void zepNozzleCheckPatternSelectInkCartridgeWithCartridgeArray(const platform::Array& cartridges);
  void endNozzleCheckSelectInkCartridgeGuidance(GuidanceSheetController& sheet,
                                                platform::Dictionary* context);
  void zepNozzleCheckResult();
  void zepTestPrintCheckNozzleCheckPattern();
  void endNozzleCheckFinishing(GuidanceSheetController& sheet);

  // Media route (nozzle check by media, feed adjustment).
  void zepStartMediaRoute();
  void zepMediaSelectionSheetWithMediaParamArray(const platform::Value& media);
  void endMediaSelectionSheetGuidance(GuidanceSheetController& sheet,
                                      platform::Dictionary* context);
  void zepMediaErrSheetWithErr(std::int64_t err);

  // Ink quality.
  void endInkQualityAlignmentGuidance(GuidanceSheetController& sheet);

  // Head alignment (test_print_head_alignment.cpp).
  std::string zepHeadAlignmentType() const;
  void zepHeadAlignment();
  void zepHeadAlignmentStatusAnswer(const platform::Dictionary& parameters);
  void alignmentRRFWithReceiverObject();
  void setPthFlagSupportFirstRegiWithAlignmentType(const OptionalText& type);
  void setRemotePthFlagWithAlignmentType(const OptionalText& type);
  bool isFirstAlignmentDone() const;
  // The first-alignment record: before 10.7 the shared per-printer setting
  // "ZEPUtilityFirstRegi" of the model and device URI, from 10.7 the
  // queue's PPD (which the printing side writes).
  bool loadFirstHeadAlignment() const;
  bool loadFirstHeadAlignmentFromPPD() const;
  void saveFirstHeadAlignment() const;
  // Before 10.7, after a completed automatic alignment (needsRegi: only
  // when the printer asks for alignments or the model flags a first one)
  // or paper-thickness job: the record, once.
  void recordFirstHeadAlignmentOnLegacySystem(bool needsRegi);
  bool isLocalQueue() const;
  bool isNeedWritingFirstRegiSettingsOnPPD();
  void zepTestPrintHeadAlignmentWithPage(std::int64_t page);
  void endHeadAlignmentGuidance(GuidanceSheetController& sheet);
  // The first page's PTH option (the step 1 or 2 is then spent) and the
  // PPD flag of a page's request.
  OptionalText takeFirstPagePthOption();
  bool headAlignmentPPDFlag();
  void sendHeadAlignmentPage(const OptionalText& option);
  // A local simplex printer's feeder and cartridge sheets and the page
  // guide after a feeder choice (test_print_simplex_alignment.cpp).
  void zepHeadAlignmentSelectFeederWithFeederArray(const platform::Array& feeders);
  void simplexTestPrintHeadAlignmentWithPage(std::int64_t page);
  void zepManualHeadAlignmentSelectInkCartridgeWithCartridgeArray(
      const platform::Array& cartridges);
  void zepHeadAlignmentFinished();
  // The value sheet and what follows its values (test_print_alignment_values.cpp).
  std::int64_t latestHistoryPage(std::size_t index) const;
  void zepTestPrintSetHeadAlignmentWithPage(std::int64_t page);
  void endHeadAlignmentFinishing(GuidanceSheetController& sheet, platform::Dictionary* context);
  void zepSetHeadAlignmentFinished();
  void zepTestPrintPthGuideSheet();
  void zepSimpleHeadGuideSheet();
  // The semi-automatic variant.
  void zepTestPrintHeadAlignmentFroD();
  void zepTestPrintHeadAlignmentSemiAuto();
  void zepTestPrintHeadAlignmentSemiAutoTypeAllowsAlignment();
  std::shared_ptr<GuidanceSheetController> makeSemiAutoSheet();
  void endSemiAutoSheet(GuidanceSheetController& sheet);
  void showHelpDialogSemiAuto();
  // The automatic alignment's one page, as the simple guide and the
  // allows-alignment sheets send it.
  void sendAutomaticAlignment();
  // The alignment check.
  void zepHeadAlignmentCheckButtonDidClicked();
  void zepSimplexHeadAlignmentCheckButtonDidClicked();
  void zepPrintHeadAlignmentSelectFeederWithFeederArray(const platform::Array& feeders);
  void zepTestPrintPrintHeadAlignmentWithPage(std::int64_t page);
  void sendHeadAlignmentCheck(const char* titleWord);
  // Master setup (test_print_master_setup.cpp).
  void updateMasterSetUp(const platform::Notification& notification);
  void zepMasterSetUpAlignmentWithPage(std::int64_t page);
  void zepMasterSetUpAlignmentFroD();
  void zepMasterSetUpStatusAnswer(const platform::Dictionary& parameters);
  void closeMainWindow();
  // The printer's plain-paper feeder setting ("ZEPUtilityPlainPaperFeeder"
  // of its settings); with the override, the developer's "Feeder" text in
  // debug mode 2 when not empty.
  OptionalText plainPaperFeeder(bool withDebugOverride) const;
  // The developer's override of a printer answer in debug mode 2.
  OptionalText debugString(const char* type) const;

  // Shared steps.
  TestPrintMaintenance* maintenance();
  // (The forwarder over the base's maintenance object is made on first use.)
  TestPrintMaintenance* maintenance() const {
    return const_cast<TestPrintViewController*>(this)->maintenance();
  }
  OptionalText text(const VQUtilityLocalize::KeyPath& path) const;
  // The text at base / key.
  OptionalText text(VQUtilityLocalize::KeyPath base, const char* key) const;
  // The entry for the current feeder (zep_feeder) of the text dictionary at
  // path; none without one.
  OptionalText textForFeeder(const VQUtilityLocalize::KeyPath& path) const;
  // A guidance sheet as the flows make it: printer image shown, the view's
  // window, OK default unless told otherwise.
  std::shared_ptr<GuidanceSheetController> makeSheet(OptionalText message, OptionalText informative,
                                                     OptionalText okTitle, OptionalText cancelTitle,
                                                     OptionalText extraTitle);
  // A sheet choosing one of items (feeders or cartridges), each titled by
  // the text dictionary at radioPath; its end answers the choice in its
  // context under answerKey (read back with chosenItem).
  std::shared_ptr<SelectFeederSheetController> makeChoiceSheet(
      platform::Dictionary messages, platform::Dictionary titles, const platform::Array& items,
      const VQUtilityLocalize::KeyPath& radioPath, const platform::Value* defaultItem,
      const char* answerKey, OptionalText label) const;
  static OptionalText chosenItem(const platform::Dictionary* context, const char* answerKey);
  // Puts a choice sheet's text under key when there is one.
  static void putText(platform::Dictionary& texts, const char* key, const OptionalText& value);
  void showSheet(const std::shared_ptr<GuidanceSheetController>& sheet,
                 std::function<void(GuidanceSheetController&, platform::Dictionary*)> end);
  void setJobTitle(const OptionalText& title);
  void openHelp(const OptionalText& anchor) const;

  // The target of the sheets' help buttons: the view's help openers by
  // name.
  std::shared_ptr<platform::ui::Responder> helpActions_;
  std::shared_ptr<TestPrintMaintenance> maintenance_;
  std::shared_ptr<GuidanceSheetController> endedSheet_;
  std::shared_ptr<TestPrintMaintenance> kitMaintenance_;  // over the base's maintenance object
  const void* kitOfMaintenance_ = nullptr;

  OptionalText nozzleCheckName_, headAlignmentName_, inkQualityName_, feedAdjustmentName_;
  OptionalText printHeadAlignmentName_;
  bool shiftFlag_ = false;
  bool autoPrintAlignmentFlag_ = false;
  bool printerDone_ = false;
  bool masterSetUpFlag_ = false;
  std::int64_t currentPage_ = 0;
  OptionalText feeder_;
  OptionalText testPrintFunction_;
  OptionalText cartridgeType_;
  OptionalText alignmentType_;
  std::int64_t pthFlag_ = 0;
  std::int64_t printNumber_ = -1;
  OptionalText selectedFeeder_, selectedCartridge_;
};

}  // namespace caretaker::testprint
