// CleaningViewController: the function view of the utility's "Cleaning"
// panel. One button per cleaning function the model lists; each runs a
// short dialogue of guidance sheets that ends in one request to the
// queue's maintenance object:
//
//   function key               button action         request
//   ZEPUtilityCleaning         cleaning:             cleaning(group)
//   ZEPUtilityDeepCleaning     deepCleaning:         deepCleaning(group)
//   ZEPUtilitySystemCleaning   systemCleaning:       systemCleaning(group)
//   ZEPUtilityPlatenCleaning   inkPlatenCleaning:    platenCleaning()
//   ZEPUtilityRollerCleaning   rollerCleaning:       rollerCleaning(feeder, page, number)
//   ZEPUtilitySheetCleaning    doSheetCleaning:      sheetCleaning()
//
// When a request's job has ended the director calls update: a multi-page
// roller cleaning shows its next page, the system cleaning's status
// request opens the sheet with the printer's ink-detection setting, any
// other finished request goes back to the director (notifyEvent), which
// may ask the test print view for a nozzle check. The other way round, the
// director's zepHandleEvent may start a cleaning after a nozzle check.
//
// Command-filter queues get each request's job titled with the function's
// button title. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "caretaker/HelpOpener.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/ViewController.h"
#include "caretaker/maintenance/CleaningSheets.h"
#include "platform/ui/object.h"

namespace caretaker {

class CleaningViewController : public ViewController, public platform::ui::Responder {
 public:
  // Opens the web manual at an anchor (none when the model has none); set
  // by the program, null: the help is not available.
  using HelpOpener = caretaker::HelpOpener;
  static void setHelpOpener(HelpOpener opener);

  // The view's button, title and text per function; the function view as
  // large as mainView at origin 0, 0 (none without a main view).
  CleaningViewController(std::shared_ptr<VQUtilityCleaningInformation> viewInfo,
                         std::shared_ptr<VQPrinterInformation> printerInfo,
                         std::shared_ptr<VQUtilityLocalizeCleaning> localize, View* mainView);
  std::string className() const override { return "CleaningViewController"; }

  // ---- Fields.
  std::int32_t zep_currentPage() const { return currentPage_; }
  const std::optional<std::string>& zep_feederString() const { return feederString_; }
  const std::optional<std::string>& zep_cleaningName() const { return cleaningName_; }
  const std::optional<std::string>& zep_deepCleaningName() const { return deepCleaningName_; }
  const std::optional<std::string>& zep_systemCleaningName() const { return systemCleaningName_; }
  const std::optional<std::string>& zep_platenCleaningName() const { return platenCleaningName_; }
  const std::optional<std::string>& zep_rollerCleaningName() const { return rollerCleaningName_; }
  const std::optional<std::string>& zep_sheetCleaningName() const { return sheetCleaningName_; }
  // The function buttons in display order (their actions are named as in
  // the table above).
  const std::vector<Button*>& functionButtons() const { return buttons_; }

  // ---- Hooks.
  void setupView() override;
  void update(const platform::Notification& notification) override;
  void zepHandleEvent(const platform::Notification* event) override;
  std::optional<std::string> panelNameString() const override { return "ZEPUtilityCleaning"; }
  void initialCheckHelpOpen() override;
  void deepCleaningInitialCheckHelpOpen();
  void systemCleaningInitialCheckHelpOpen();

  // ---- Button actions.
  void cleaning(platform::ui::Object* sender = nullptr);
  void deepCleaning(platform::ui::Object* sender = nullptr);
  void systemCleaning(platform::ui::Object* sender = nullptr);
  void inkPlatenCleaning(platform::ui::Object* sender = nullptr);
  void rollerCleaning(platform::ui::Object* sender = nullptr);
  void doSheetCleaning(platform::ui::Object* sender = nullptr);

  // ---- Sheet steps and their ends (each end: the sheet and its context).
  void endCleaningOpening(GuidanceSheetController& sheet, platform::Dictionary* context);
  void endDeepCleaningOpening(GuidanceSheetController& sheet, platform::Dictionary* context);
  void deepCleaningConfirmationWithInkGroup(const std::optional<std::string>& group);
  void endDeepCleaningConfirmation(GuidanceSheetController& sheet, platform::Dictionary* context);
  void zepSystemCleaningOpening();
  // inkDetection: 1 enabled, 0 disabled, -1 unknown.
  void zepSystemCleaningOpeningWithInkDetection(std::int64_t inkDetection);
  void endSystemCleaningOpening(GuidanceSheetController& sheet, platform::Dictionary* context);
  void systemCleaningConfirmationWithInkGroup(const std::optional<std::string>& group);
  void endSystemCleaningConfirmation(GuidanceSheetController& sheet,
                                     platform::Dictionary* context);
  void endPlatenCleaningOpening(GuidanceSheetController& sheet, platform::Dictionary* context);
  void zepSelectFeederSheetOpen();
  void endSelectFeederOpening(GuidanceSheetController& sheet, platform::Dictionary* context);
  void zepRollerCleaning(std::int32_t page);
  void endRollerCleaningOpening(GuidanceSheetController& sheet, platform::Dictionary* context);
  void zepRollerCleaningManualFeeder();
  void endRollerCleaningManualFeeder(GuidanceSheetController& sheet,
                                     platform::Dictionary* context);
  void endSheetCleaningOpening(GuidanceSheetController& sheet, platform::Dictionary* context);
  // On simplex printers the test print view forgets the feeder and ink
  // cartridge chosen for its nozzle check.
  void resetNozzleCheckSelectedInfo();

 private:
  using EndMethod = void (CleaningViewController::*)(GuidanceSheetController&,
                                                     platform::Dictionary*);
  void createUI();
  // The opening sheet of the cleaning, deep or system cleaning by the
  // function's sheet type; helpOpener names the extra button's action.
  void showOpeningSheet(std::string_view function, const char* helpOpener, EndMethod end);
  // A plain guidance sheet (printer image shown) for the group's
  // confirmation; the group rides along as represented object.
  void showConfirmation(std::string_view function, const std::optional<std::string>& group,
                        EndMethod end);
  // Attaches sheet to the window, sets its end method, shows it and keeps
  // it as the current guidance sheet.
  void present(const std::shared_ptr<GuidanceSheetController>& sheet, EndMethod end);
  // The end of a head cleaning's sheet: the sheet cleared, Cancel forgets
  // the nozzle check's choice; true for OK.
  bool headCleaningSheetEnded(GuidanceSheetController& sheet);
  // The confirmation's OK sends the request with the group it carries.
  void endConfirmation(GuidanceSheetController& sheet, const std::optional<std::string>& title,
                       bool (servicekit::Servicekit2::*request)(const std::optional<std::string>& group));
  // The job title rule: command-filter queues only.
  void applyJobTitle(const std::optional<std::string>& title);
  // The roller cleaning's manual feeder is the chosen one (an unset feeder
  // counts as the manual one).
  bool usesManualFeeder() const;
  void sendRollerCleaning(const char* option);
  void openHelp(const std::optional<std::string>& anchor) const;
  servicekit::Servicekit2* maintenance() const { return zep_printerMaintenance().get(); }
  // Clears the current guidance sheet. A sheet ends by calling its end
  // method, so it is kept until the next user action or status.
  void clearGuidanceSheet();

  std::shared_ptr<VQUtilityCleaningInformation> layout_;
  std::shared_ptr<VQUtilityLocalizeCleaning> texts_;
  std::int32_t currentPage_ = 0;
  std::optional<std::string> feederString_;
  std::optional<std::string> cleaningName_, deepCleaningName_, systemCleaningName_,
      platenCleaningName_, rollerCleaningName_, sheetCleaningName_;
  std::vector<Button*> buttons_;
  std::vector<std::shared_ptr<GuidanceSheetController>> endedSheets_;
};

// Registers the "Cleaning" panel's view with the view creator.
void registerCleaningViews();

}  // namespace caretaker
