// The cleaning view's sheet ends, the roller cleaning's pages, the end of a
// request and the hand-over from the director.
#include "caretaker/SelectFeederSheetController.h"
#include "caretaker/maintenance/CleaningViewController.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/servicekit_keys.h"

namespace caretaker {

namespace ui = platform::ui;

namespace {

// Decides what follows when a sheet of the cleaning view ends or a request comes back. OK leads to
// a request, a confirmation or the next sheet. Head cleanings carry a group from the opening
// sheet, through a confirmation where one is needed, to the service object. Roller cleaning goes
// round in a loop: a sheet sends a request, update compares the finished count with the printer's
// sheet count, and the next sheet opens while some are left. feederString_ and currentPage_ carry
// the state of that loop between the calls.
constexpr long kOK = 1;
constexpr long kCancel = 2;  // the other codes end a sheet without a step
constexpr const char* kRoller = "ZEPUtilityRollerCleaning";
// Names a step in the text keys as well as the option for the printer's QKL number and sheet
// count.
constexpr const char* kManualFeederOption = "ManualFeederRollerCleaning";
// The feeder sheet reports the choice under this key and endSelectFeederOpening reads it there; it
// is also a step in the key path of the radio titles.
constexpr const char* kFeederReturnKey = "SelectFeederRollerCleaning";

// The group a sheet reported, if any.
std::optional<std::string> reportedGroup(const platform::Dictionary* context) {
  const platform::Value* group = context != nullptr ? context->find(kCleaningGroupKey) : nullptr;
  const std::string* text = group != nullptr ? group->asString() : nullptr;
  return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
}

// Takes null so that the result of a lookup can be passed straight in. A value that is not a
// string counts as no group.
std::optional<std::string> groupOf(const platform::Value* value) {
  const std::string* text = value != nullptr ? value->asString() : nullptr;
  return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
}

}  // namespace

// ---- Head cleanings (cleaning, deep and system cleaning).

bool CleaningViewController::headCleaningSheetEnded(GuidanceSheetController& sheet) {
  // Parks the sheet in endedSheets_, so the reference stays valid for the return codes read next.
  clearGuidanceSheet();
  // A cancel also drops the selection of the test print panel. Codes other than OK and cancel do
  // neither that nor the next step.
  if (sheet.returnCode() == kCancel) resetNozzleCheckSelectedInfo();
  return sheet.returnCode() == kOK;
}

void CleaningViewController::endConfirmation(GuidanceSheetController& sheet,
                                             const std::optional<std::string>& title,
                                             bool (servicekit::Servicekit2::*request)(
                                                 const servicekit::Text& group)) {
  // Shared end of the deep and system confirmations; the member pointer picks the request to send.
  // The group is the one showConfirmation put on the sheet.
  if (!headCleaningSheetEnded(sheet)) return;
  applyJobTitle(title);
  if (maintenance() != nullptr) (maintenance()->*request)(groupOf(&sheet.representedObject()));
}

// ---- Cleaning.

void CleaningViewController::endCleaningOpening(GuidanceSheetController& sheet,
                                                platform::Dictionary* context) {
  if (!headCleaningSheetEnded(sheet)) return;
  std::optional<std::string> group = reportedGroup(context);
  applyJobTitle(cleaningName_);
  if (!group) {
    // With a sheet type the user had groups to choose from, so no reported group means no request.
    // Without a type the printer's default group is cleaned.
    if (zep_printerInformation()->cleaningSheetTypeWithFunction("ZEPUtilityCleaning")) return;
    group = groupOf(zep_printerInformation()->cleaningGroupDefaultWithFunction("ZEPUtilityCleaning"));
  }
  if (maintenance() != nullptr) maintenance()->cleaning(group);
}

// ---- Deep cleaning.

void CleaningViewController::endDeepCleaningOpening(GuidanceSheetController& sheet,
                                                    platform::Dictionary* context) {
  if (!headCleaningSheetEnded(sheet)) return;
  const std::optional<std::string> group = reportedGroup(context);
  // Level 20110 sends the request at once, 20111 and above ask for a confirmation first. In both
  // cases the group may be missing.
  if (zep_printerInformation()->printerFeatureLevel() < 20111) {
    applyJobTitle(deepCleaningName_);
    if (maintenance() != nullptr) maintenance()->deepCleaning(group);
    return;
  }
  deepCleaningConfirmationWithInkGroup(group);
}

void CleaningViewController::deepCleaningConfirmationWithInkGroup(
    const std::optional<std::string>& group) {
  showConfirmation("ZEPUtilityDeepCleaning", group,
                   &CleaningViewController::endDeepCleaningConfirmation);
}

void CleaningViewController::endDeepCleaningConfirmation(GuidanceSheetController& sheet,
                                                         platform::Dictionary*) {
  endConfirmation(sheet, deepCleaningName_, &servicekit::Servicekit2::deepCleaning);
}

// ---- System cleaning.

void CleaningViewController::endSystemCleaningOpening(GuidanceSheetController& sheet,
                                                      platform::Dictionary* context) {
  if (!headCleaningSheetEnded(sheet)) return;
  const std::optional<std::string> group = reportedGroup(context);
  // A chosen group has to be confirmed first. The default group further down is sent without that
  // question, and only when the printer names no sheet type.
  if (group) {
    systemCleaningConfirmationWithInkGroup(group);
    return;
  }
  const auto& printer = *zep_printerInformation();
  if (printer.cleaningSheetTypeWithFunction("ZEPUtilitySystemCleaning")) return;
  // Like every other request of this view, the default group's system
  // cleaning carries its title on command-filter queues.
  applyJobTitle(systemCleaningName_);
  if (maintenance() != nullptr)
    maintenance()->systemCleaning(
        groupOf(printer.cleaningGroupDefaultWithFunction("ZEPUtilitySystemCleaning")));
}

void CleaningViewController::systemCleaningConfirmationWithInkGroup(
    const std::optional<std::string>& group) {
  showConfirmation("ZEPUtilitySystemCleaning", group,
                   &CleaningViewController::endSystemCleaningConfirmation);
}

void CleaningViewController::endSystemCleaningConfirmation(GuidanceSheetController& sheet,
                                                           platform::Dictionary*) {
  endConfirmation(sheet, systemCleaningName_, &servicekit::Servicekit2::systemCleaning);
}

// ---- Platen and sheet cleaning.

void CleaningViewController::endPlatenCleaningOpening(GuidanceSheetController& sheet,
                                                      platform::Dictionary*) {
  // Does not go through headCleaningSheetEnded, so a cancel leaves the test print selection
  // untouched. The same holds for sheet cleaning below.
  clearGuidanceSheet();
  if (sheet.returnCode() != kOK) return;
  applyJobTitle(platenCleaningName_);
  if (maintenance() != nullptr) maintenance()->platenCleaning();
}

void CleaningViewController::endSheetCleaningOpening(GuidanceSheetController& sheet,
                                                     platform::Dictionary*) {
  clearGuidanceSheet();
  if (sheet.returnCode() != kOK) return;
  applyJobTitle(sheetCleaningName_);
  if (maintenance() != nullptr) maintenance()->sheetCleaning();
}

// ---- Roller cleaning.

void CleaningViewController::zepSelectFeederSheetOpen() {
  // rollerCleaning calls this after reading the feeder type from the printer information, so the
  // pointer is set on that path.
  const auto& printer = *zep_printerInformation();
  platform::Dictionary messages, buttonTitles;
  // Leaves the key out when there is no text, so the sheet sees a missing entry and not an empty
  // one.
  auto setIfAny = [](platform::Dictionary& into, const char* key,
                     const std::optional<std::string>& text) {
    if (text) into.set(key, *text);
  };
  platform::Dictionary radioTitles;
  if (texts_ != nullptr) {
    setIfAny(messages, SelectFeederSheetController::kMessageKey, texts_->guideMessage(kRoller));
    const auto explanations = texts_->guideExplanations(kRoller);
    if (!explanations.empty())
      messages.set(SelectFeederSheetController::kInformativeKey, explanations.front());
    setIfAny(buttonTitles, SelectFeederSheetController::kOKTitleKey,
             texts_->guideOKButtonText(kRoller));
    setIfAny(buttonTitles, SelectFeederSheetController::kCancelTitleKey,
             texts_->guideCancelButtonText(kRoller));
    radioTitles = texts_->localizeStringDicWithKeyArray({kRoller, kFeederReturnKey, "Radio"})
                      .value_or(platform::Dictionary{});
  }
  // Keeps the printer's order and passes over entries that are not strings.
  std::vector<std::string> feeders;
  if (const platform::Array* radio = printer.rollerCleaningSelectFeederRadioArray())
    for (const platform::Value& feeder : *radio)
      if (const std::string* text = feeder.asString()) feeders.push_back(*text);
  auto sheet = std::make_shared<SelectFeederSheetController>(
      messages, buttonTitles, std::move(feeders), std::move(radioTitles),
      printer.rollerCleaningDefaultFeeder(), kFeederReturnKey, std::nullopt);
  sheet->setZep_mainWindow(zep_window());
  sheet->okButtonSetDefault();
  present(sheet, &CleaningViewController::endSelectFeederOpening);
}

void CleaningViewController::endSelectFeederOpening(GuidanceSheetController& sheet,
                                                    platform::Dictionary* context) {
  clearGuidanceSheet();
  // A choice counts only with OK, a context and a string under the return key; otherwise the
  // roller cleaning ends here and feederString_ keeps its old value.
  if (sheet.returnCode() != kOK || context == nullptr) return;
  const platform::Value* feeder = context->find(kFeederReturnKey);
  if (feeder == nullptr || !feeder->isString()) return;
  // Must be stored before the first page opens, since its message and explanation depend on the
  // feeder.
  feederString_ = *feeder->asString();
  zepRollerCleaning(1);
}

void CleaningViewController::zepRollerCleaning(std::int32_t page) {
  // Remembered because sendRollerCleaning puts the page into the request after the sheet has
  // ended.
  currentPage_ = page;
  std::optional<std::string> message, informative, okTitle, cancelTitle;
  if (texts_ != nullptr) {
    message = texts_->guideMessage(kRoller, page, feederString_);
    informative = texts_->guideExplanation(kRoller, page, feederString_);
    okTitle = texts_->guideOKButtonText(kRoller, page);
    cancelTitle = texts_->guideCancelButtonText(kRoller);
  }
  auto sheet = std::make_shared<GuidanceSheetController>(
      false, ui::Size{}, message, informative, okTitle, cancelTitle, std::nullopt, 0, std::nullopt);
  sheet->setZep_mainWindow(zep_window());
  sheet->setHiddenExtraButton(true);
  sheet->okButtonSetDefault();
  present(sheet, &CleaningViewController::endRollerCleaningOpening);
}

// With a manual feeder "Rear", no chosen feeder or "Rear" gives true and "Cassette" gives false. A
// printer that names no manual feeder always gives false.
bool CleaningViewController::usesManualFeeder() const {
  const std::optional<std::string> manual = zep_printerInformation()->rollerCleaningManualFeeder();
  return manual && (!feederString_ || *feederString_ == *manual);
}

// A null option asks for the ordinary QKL number, kManualFeederOption for that of the manual
// feeder. Feeder and page come from the members, so both must be set before this call.
void CleaningViewController::sendRollerCleaning(const char* option) {
  applyJobTitle(rollerCleaningName_);
  if (maintenance() == nullptr) return;
  maintenance()->rollerCleaning(
      feederString_, currentPage_,
      zep_printerInformation()->rollerCleaningQKLNumberWithOption(
          option != nullptr ? VQPrinterInformation::Text(option) : std::nullopt));
}

void CleaningViewController::endRollerCleaningOpening(GuidanceSheetController& sheet,
                                                      platform::Dictionary*) {
  clearGuidanceSheet();
  if (sheet.returnCode() != kOK) return;
  // The manual feeder needs a second sheet before anything is sent; its own end then sends the
  // request with the manual option.
  if (usesManualFeeder())
    zepRollerCleaningManualFeeder();
  else
    sendRollerCleaning(nullptr);
}

// Leaves currentPage_ alone: after the first page it is still 1, and on later rounds update has
// already raised it.
void CleaningViewController::zepRollerCleaningManualFeeder() {
  std::optional<std::string> message, okTitle, cancelTitle;
  if (texts_ != nullptr) {
    message = texts_->localizeStringWithKeyArray({kRoller, kManualFeederOption, "GuideMsg"});
    okTitle = texts_->localizeStringWithKeyArray({kRoller, kManualFeederOption, "GuideBtnOK"});
    cancelTitle = texts_->guideCancelButtonText(kRoller);
  }
  auto sheet = std::make_shared<GuidanceSheetController>(
      false, ui::Size{}, message, std::nullopt, okTitle, cancelTitle, std::nullopt, 0,
      std::nullopt);
  sheet->setZep_mainWindow(zep_window());
  sheet->setHiddenExtraButton(true);
  sheet->okButtonSetDefault();
  present(sheet, &CleaningViewController::endRollerCleaningManualFeeder);
}

void CleaningViewController::endRollerCleaningManualFeeder(GuidanceSheetController& sheet,
                                                           platform::Dictionary*) {
  clearGuidanceSheet();
  if (sheet.returnCode() == kOK) sendRollerCleaning(kManualFeederOption);
}

// ---- End of a request.

void CleaningViewController::update(const platform::Notification& notification) {
  // Runs when the service object reports on a request. The checks go from general to special: a
  // valid queue, a finished request, then the action at index 0 of the history. Roller cleaning
  // and the status request are dealt with here; other finished actions are passed on.
  ViewController::update(notification);
  endedSheets_.clear();
  servicekit::Servicekit2* kit = maintenance();
  if (kit == nullptr) return;
  // A queue that is no longer valid leads to the sheet for removing it, whatever the request was.
  if (!kit->isPrinterIDValid()) {
    showRemoveQueueSheet();
    return;
  }
  // A request that did not finish also clears the test print selection, as a cancelled head
  // cleaning does, and is not passed on.
  if (!kit->isPrinterDone()) {
    resetNozzleCheckSelectedInfo();
    return;
  }
  const std::optional<std::string> action = kit->printerHistoryActionAtIndex(0);
  if (!action) return;
  const auto& printer = *zep_printerInformation();
  if (*action == kRoller) {
    // Held in a local because values points into it; the same goes for settings further down.
    const platform::Value params = kit->printerHistoryParamAtIndex(0);
    const platform::Dictionary* values = params.asDictionary();
    if (values == nullptr) return;
    const platform::Value* counted = values->find(servicekit::ZEPUtilityCleaningCount);
    // A missing count is taken as no sheet done.
    const std::int64_t done = counted != nullptr ? counted->intValue() : 0;
    if (usesManualFeeder()) {
      // With 3 sheets and 1 done, the page goes from 1 to 2 and the manual sheet opens again; with
      // 3 done the run is over. The page is counted up here, as that sheet does not set it.
      if (done < printer.rollerCleaningSheetCountWithOption(kManualFeederOption)) {
        ++currentPage_;
        zepRollerCleaningManualFeeder();
      }
      return;
    }
    // Here the page follows from the count: 1 of 3 done opens page 2, 3 of 3 opens nothing.
    if (done < printer.rollerCleaningSheetCountWithOption(std::nullopt))
      zepRollerCleaning(static_cast<std::int32_t>(done + 1));
    return;  // a roller cleaning is not passed on
  }
  if (*action == servicekit::ZEPUtilityUpdatePrinterStatus) {
    const platform::Value settings = kit->maintenanceSettings();
    const platform::Dictionary* values = settings.asDictionary();
    const platform::Value* detection =
        values != nullptr ? values->find(servicekit::ZEPUtilityInkDetection) : nullptr;
    // Completes systemCleaning, which asked for the status and opened no sheet. Just the value 1
    // counts as on; another value or a missing entry gives 0, so -1 never comes from here.
    zepSystemCleaningOpeningWithInkDetection(detection != nullptr && detection->intValue() == 1 ? 1
                                                                                               : 0);
    return;
  }
  notifyEvent(&notification);
}

// ---- Hand-over.

void CleaningViewController::zepHandleEvent(const platform::Notification* event) {
  // The null test on the sender matters when there is no service object: without it a null sender
  // would equal a null maintenance() and be taken for a report.
  if (event != nullptr && event->sender != nullptr && event->sender == maintenance()) {
    update(*event);
    return;
  }
  const platform::Value* request =
      event != nullptr ? event->userInfo.find("ZEPJUtilityRequest") : nullptr;
  // No event, no request entry, a null entry or the cleaning request all open the cleaning sheet.
  // A different request is ignored.
  if (request == nullptr || request->isNull() ||
      (request->isString() && *request->asString() == servicekit::ZEPUtilityCleaning))
    cleaning();
}

// Applies to simplex printers alone. The director finds the test print panel by name, and without
// a director or that panel nothing happens.
void CleaningViewController::resetNozzleCheckSelectedInfo() {
  if (zep_printerInformation() == nullptr || !zep_printerInformation()->isSimplex()) return;
  const DirectorLink* director = zep_director();
  if (director == nullptr) return;
  if (ViewController* testPrint = director->viewControllerOfPanel("TestPrint"))
    testPrint->resetSelectedInfo();
}

}  // namespace caretaker
