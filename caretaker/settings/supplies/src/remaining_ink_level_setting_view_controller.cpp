// The remaining-ink panel: its two function rows, the status asked before
// a sheet where the model needs it, the choice of sheet, and the requests
// a confirmed sheet sends.
#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/answer_of.h"
#include "caretaker/supplies/RemainingInkLevelSettingViewController.h"
#include "caretaker/supplies/remaining_ink_rules.h"
#include "panel_support.h"
#include "platform/core/main_loop.h"
#include "platform/ui/image.h"
#include "servicekit/Servicekit2.h"
#include "text_compare.h"

namespace caretaker::supplies {

namespace {

// The status requests asked before a sheet: the ink levels for the reset,
// the printer's settings for the detection.
constexpr std::int32_t kInkLevelsRequest = 1;
// A row sends just one of these two values. When the answer arrives, update() picks the sheet by
// remainingFunction_, not by the request number.
constexpr std::int32_t kSettingsRequest = 2;

// One slot serves the whole process. As a function-local static it is built on first use, so an
// opener can be set before a panel exists.
HelpOpenerSlot& helpOpenerSlot() {
  static HelpOpenerSlot slot;
  return slot;
}

}  // namespace

// Touches no panel state: the opener set here is the one that zepShowInkDetectionHelp() uses,
// whichever panel the click came from.
void RemainingInkLevelSettingViewController::setHelpOpener(HelpOpener opener) {
  helpOpenerSlot().set(std::move(opener));
}

RemainingInkLevelSettingViewController::RemainingInkLevelSettingViewController(
    std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo, std::shared_ptr<VQUtilityLocalize> localize,
    View* mainView)
    : FunctionViewController(std::move(viewInfo), std::move(printerInfo), std::move(localize),
                             mainView) {
  // The rows are built during construction, which works because the base has already taken the
  // printer information, the texts and the main view. setupView() then has nothing left but the
  // fitting.
  zepCreateUI();
}

// Without printer information the answer is false, so no job title is set. The askPrinterStatus(),
// zepEndInkCounterReset() and sendInkDetection() methods consult it just before sending, because
// the title has to be on the maintenance object before the request goes out.
bool RemainingInkLevelSettingViewController::isCommandFilter() const {
  const auto& printer = zep_printerInformation();
  return printer != nullptr && printer->controlType() == kPrinterControlTypeCommandFilter;
}

// Turns the printer's list of function names into rows of button, title and text. Each row is
// constrained under the one before it, and the row heights are summed to size the function view.
void RemainingInkLevelSettingViewController::zepCreateUI() {
  const auto& printer = zep_printerInformation();
  const platform::Array* functions =
      printer != nullptr ? printer->remainingInkLevelSupportFunctions() : nullptr;
  // Without a printer, a list or a function view, no rows are made and the frame keeps its size.
  if (functions == nullptr || zep_functionView() == nullptr) return;
  const VQUtilityFunctionButtonInformation* layout = this->layout();
  const auto* words = texts();
  View* prevButton = nullptr;
  TextField *prevTitle = nullptr, *prevText = nullptr;
  double height = 0;
  for (std::size_t i = 0; i < functions->size(); ++i) {
    const std::string* function = (*functions)[i].asString();
    // An entry that is not a string gives no row, but i still advances, so later rows take their
    // rectangles by list position and not by the count of rows made.
    if (function == nullptr) continue;
    const auto title =
        answerOf(words, &VQUtilityLocalizeRemainingInkLevelSetting::buttonTitle, *function);
    // The test is two-way: a name that does not match kResetInkCounter, ignoring case, becomes a
    // detection row.
    const bool reset = equalIgnoringCase(*function, kResetInkCounter);
    platform::ui::Control::Action action;
    if (reset) {
      // The title is kept because it doubles as the job title when a command filter printer gets
      // the reset; detectionTitle_ does the same for the detection.
      resetTitle_ = title;
      action = [this](platform::ui::Object*) { inkCounterReset(); };
    } else {
      detectionTitle_ = title;
      action = [this](platform::ui::Object*) { remainingInkLevel(); };
    }
    const auto imageName =
        answerOf(layout, &VQUtilityFunctionButtonInformation::buttonImage, *function);
    Button* button = buttonToViewWithFrame(
        answerOf(layout, &VQUtilityFunctionButtonInformation::functionButtonRectAtIndex, i),
        imageName ? platform::ui::Image::named(*imageName) : nullptr, nullptr,
        reset ? "inkCounterReset:" : "remainingInkLevel:", std::move(action));
    // A missing button is left out of buttons_, yet the row's title and text are still made and
    // constrained.
    if (button != nullptr) {
      button->setIdentifier(*function);
      buttons_.push_back(button);
    }
    TextField* titleField = makeTextFieldWithFrame(
        answerOf(layout, &VQUtilityFunctionButtonInformation::buttonTitleRectAtIndex, i), title,
        std::nullopt);
    TextField* textField = makeTextFieldWithFrame(
        answerOf(layout, &VQUtilityFunctionButtonInformation::textRectAtIndex, i),
        answerOf(words, &VQUtilityLocalizeRemainingInkLevelSetting::buttonText, *function),
        std::nullopt);
    // The call returns what this row adds to the total height. For the first row the three
    // previous views are null, which marks the top of the column.
    height += applyFunctionButtonConstraintsWithButton(button, titleField, textField, prevButton,
                                                       prevTitle, prevText);
    prevButton = button, prevTitle = titleField, prevText = textField;
  }
  platform::ui::Rect frame = zep_functionView()->frame();
  // One margin above the rows and one below: rows summing to 150 give a view 190 high, since
  // kMargin is 20.
  frame.size.height = height + 2 * kMargin;
  zep_functionView()->setFrame(frame);
  // Laying out at once puts the rows in place for the new frame before the constructor returns.
  zep_functionView()->layoutSubtreeIfNeeded();
}

void RemainingInkLevelSettingViewController::setupView() { functionViewFit(); }

// ---- The rows.

void RemainingInkLevelSettingViewController::askPrinterStatus(std::int32_t requests) {
  // Without a maintenance object nothing is asked, so no notification follows and no sheet opens
  // for the click.
  const auto& kit = zep_printerMaintenance();
  if (kit == nullptr) return;
  if (isCommandFilter()) kit->setJobTitle(getStatusJobName());
  // The sheet does not open here. The answer comes back through update(), which opens the one that
  // belongs to remainingFunction_.
  kit->updatePrinterStatusWithRequests(requests);
}

void RemainingInkLevelSettingViewController::inkCounterReset() {
  // Recorded before the status is asked, since update() has nothing else to tell it which row is
  // waiting for the answer.
  remainingFunction_ = std::string(kResetInkCounter);
  const auto& printer = zep_printerInformation();
  // An interlocking model must first report its ink levels. Otherwise the sheet opens at once; a
  // missing printer also goes that way and is stopped by the sheet method's own check.
  if (printer != nullptr && printer->resetInkCounterIsInterlocking())
    askPrinterStatus(kInkLevelsRequest);
  else
    zepShowInkCounterResetSheet();
}

void RemainingInkLevelSettingViewController::remainingInkLevel() {
  remainingFunction_ = std::string(kSetInkDetection);
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  // The printer is asked when it is not simplex or when it is remote interactive. A simplex model
  // that is not remote interactive gets the sheet without asking, provided it supports detection;
  // if it does not, the click has no effect.
  if (!printer->isSimplex() || printerIsRemoteInteractive(zep_director()))
    askPrinterStatus(kSettingsRequest);
  else if (printer->inkDetectionIsSupportSimplex())
    zepShowSetInkDetectionSheet();
}

// ---- The reset sheets.

void RemainingInkLevelSettingViewController::zepShowInkCounterResetSheet() {
  // Reached straight from the row for a model that is not interlocking, and from update() once an
  // interlocking one has answered.
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  const auto& kit = zep_printerMaintenance();
  const bool interlocking = printer->resetInkCounterIsInterlocking();
  // Only an interlocking model has asked the printer; the answer is read
  // only then.
  const bool available = interlocking && kit != nullptr && kit->isInkLevelCheckAvailable();
  // For example, interlocking with the check unavailable gives NotAvailable whatever the sheet
  // type, while a model that is not interlocking gives MessageOnly.
  switch (inkCounterResetSheetFor(interlocking, available, printer->resetInkCounterSheetType())) {
    case InkCounterResetSheet::MessageOnly: zepShowInkCounterResetSheetTypeMessageOnly(); break;
    case InkCounterResetSheet::NotAvailable: zepShowInkCounterResetSheetNotAvailable(); break;
    case InkCounterResetSheet::CheckBox: zepShowInkCounterResetSheetTypeCheckBox(); break;
    case InkCounterResetSheet::None: break;
  }
}

void RemainingInkLevelSettingViewController::zepShowInkCounterResetSheetTypeMessageOnly() {
  const auto* words = texts();
  const std::string function(kResetInkCounter);
  GuidanceSheetRequest request;
  // Without the texts the sheet is still shown, with its strings left unset, so the reset stays
  // reachable.
  if (words != nullptr) {
    request.messageString = words->guideMessage(function);
    const auto explanations = words->guideExplanations(function);
    // Just the first explanation fits this form; the check box sheet is the one that shows a
    // second.
    if (!explanations.empty()) request.informativeString = explanations.front();
    request.okButtonTitle = words->guideOKButtonText(function);
    request.cancelButtonTitle = words->guideCancelButtonText(function);
  }
  // This sheet offers no choice of ink, so an empty dictionary is passed on, and
  // inkCounterResetRequestGroup() turns that into kResetAll.
  request.didEnd = [this](GuidanceSheetController*, long code) {
    zepEndInkCounterReset(code, platform::Dictionary{});
  };
  showGuidanceOfView(*this, std::move(request));
}

void RemainingInkLevelSettingViewController::zepShowInkCounterResetSheetNotAvailable() {
  const auto& words = zep_localizeInformation();
  // The lambda holds words by reference and must stay within this method. The texts sit under the
  // reset function, then the key, then "NotDisplay".
  const auto text = [&words](const char* key) {
    return answerOf(words, &VQUtilityLocalize::localizeStringWithKeyArray,
                    VQUtilityLocalize::KeyPath{std::string(kResetInkCounter), key, "NotDisplay"});
  };
  GuidanceSheetRequest request;
  request.messageString = text("GuideMsg");
  request.informativeString = text("GuideExtra");
  request.okButtonTitle = text("GuideBtnOK");
  request.hiddenCancelButton = true;
  // Closing it only lets it go.
  request.didEnd = [this](GuidanceSheetController*, long) { setZep_guidanceSheet(nullptr); };
  showGuidanceOfView(*this, std::move(request));
}

void RemainingInkLevelSettingViewController::zepShowInkCounterResetSheetTypeCheckBox() {
  auto sheet = std::make_shared<InkCounterResetSheetController>(
      zep_viewInformation(), zep_printerInformation(), zep_localizeInformation());
  // The main window has to be set before present(), which shows the sheet as its last step.
  sheet->setZep_mainWindow(zep_window());
  present(sheet, [this](long code, const platform::Dictionary& guideInfo) {
    zepEndInkCounterReset(code, guideInfo);
  });
}

void RemainingInkLevelSettingViewController::zepEndInkCounterReset(
    long returnCode, const platform::Dictionary& guideInfo) {
  // The sheet is dropped on every outcome, before the return code is looked at, so a cancelled
  // sheet is released too.
  setZep_guidanceSheet(nullptr);
  const auto& kit = zep_printerMaintenance();
  // Only code 1 confirms. Any other code ends here with nothing sent to the printer.
  if (returnCode != 1 || kit == nullptr) return;
  if (isCommandFilter()) kit->setJobTitle(resetTitle_);
  kit->resetInkCounter(inkCounterResetRequestGroup(guideInfo));
}

// ---- The detection sheets.

void RemainingInkLevelSettingViewController::zepShowSetInkDetectionSheet() {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  // A missing type, or one other than "Radio" in any letter case, gives the classic check box
  // form.
  const auto type = printer->inkDetectionType();
  if (type && equalIgnoringCase(*type, "Radio"))
    zepShowSetInkDetectionSheet_radio();
  else
    zepShowSetInkDetectionSheet_classic();
}

void RemainingInkLevelSettingViewController::zepShowSetInkDetectionSheet_classic() {
  const auto& kit = zep_printerMaintenance();
  // The last argument is the check box's starting state; without a maintenance object the box
  // starts off.
  auto sheet = std::make_shared<InkDetectionSheetController>(
      std::string(kSetInkDetection), zep_viewInformation(), zep_printerInformation(),
      zep_localizeInformation(), kit != nullptr && kit->isInkLevelCheckAvailable());
  sheet->setZep_mainWindow(zep_window());
  present(sheet, [this](long code, const platform::Dictionary& guideInfo) {
    zepEndSetInkDetection(code, guideInfo);
  });
}

void RemainingInkLevelSettingViewController::zepShowSetInkDetectionSheet_radio() {
  const auto& printer = zep_printerInformation();
  const auto& kit = zep_printerMaintenance();
  // The same condition under which remainingInkLevel() skips the status request: there is then no
  // answer to read. A missing printer does not count as unable to answer.
  const bool cannotAnswer = printer != nullptr && printer->isSimplex() &&
                            !printerIsRemoteInteractive(zep_director());
  // Gives -1 for a printer that cannot answer, otherwise 1 or 0 from its settings. Without a
  // maintenance object an empty value goes in, and the result is 0.
  const std::int64_t current = inkDetectionCurrentSetting(
      cannotAnswer, kit != nullptr && !cannotAnswer ? kit->maintenanceSettings() : platform::Value());
  auto sheet = std::make_shared<InkDetectionSheetController>(
      zep_viewInformation(), printer, zep_localizeInformation(), "Radio", current);
  sheet->setZep_mainWindow(zep_window());
  // The help action must be in place before the sheet is shown, because the sheet's help button
  // does nothing while it is unset.
  sheet->setHelpAction([this] { zepShowInkDetectionHelp(); });
  sheet->okButtonSetDefault();
  present(sheet, [this](long code, const platform::Dictionary& guideInfo) {
    zepEndSetInkDetection_radio(code, guideInfo);
  });
}

void RemainingInkLevelSettingViewController::zepShowInkDetectionHelp() {
  const auto& printer = zep_printerInformation();
  if (printer != nullptr) helpOpenerSlot().open(printer->inkDetectionAnchor(), *printer);
}

// The one place where the detection setting is sent. The classic end, the radio end and the refill
// guide all come through here, so the job title is handled alike.
void RemainingInkLevelSettingViewController::sendInkDetection(bool detect) {
  const auto& kit = zep_printerMaintenance();
  if (kit == nullptr) return;
  if (isCommandFilter()) kit->setJobTitle(detectionTitle_);
  kit->setInkDetection(detect);
}

void RemainingInkLevelSettingViewController::zepEndSetInkDetection(
    long returnCode, const platform::Dictionary& guideInfo) {
  setZep_guidanceSheet(nullptr);
  if (returnCode != 1) return;
  // A missing entry reads as off, so a confirmed sheet without a value sends false.
  const platform::Value* value = guideInfo.find(kSetInkDetection);
  sendInkDetection(value != nullptr && value->intValue() != 0);
}

void RemainingInkLevelSettingViewController::zepEndSetInkDetection_radio(
    long returnCode, const platform::Dictionary& guideInfo) {
  setZep_guidanceSheet(nullptr);
  if (returnCode != 1) return;
  // The refill guide takes precedence: when it is asked for, nothing is sent yet, and the setting
  // goes out only if that second sheet is confirmed.
  const platform::Value* refill = guideInfo.find(kInkRefillGuide);
  if (refill != nullptr && refill->boolValue()) {
    zepInkDetectionShowInkRefillGuide();
    return;
  }
  const platform::Value* value = guideInfo.find(kSetInkDetection);
  sendInkDetection(value != nullptr && value->intValue() != 0);
}

void RemainingInkLevelSettingViewController::zepInkDetectionShowInkRefillGuide() {
  const auto& words = zep_localizeInformation();
  const auto text = [&words](const char* key) {
    return answerOf(
        words, &VQUtilityLocalize::localizeStringWithKeyArray,
        VQUtilityLocalize::KeyPath{std::string(kSetInkDetection), "InkRefillGuide", key});
  };
  GuidanceSheetRequest request;
  request.messageString = text("GuideMsg");
  request.informativeString = text("GuideExtra");
  request.okButtonTitle = text("GuideBtnOK");
  request.cancelButtonTitle = text("GuideBtnCancel");
  // Confirming sends true without reading a value, because this sheet opens only when enabling was
  // chosen. Cancelling sends nothing, so the printer keeps its setting.
  request.didEnd = [this](GuidanceSheetController*, long code) {
    setZep_guidanceSheet(nullptr);
    if (code == 1) sendInkDetection(true);
  };
  showGuidanceOfView(*this, std::move(request));
}

// Shows a prepared sheet and runs the end handler with its return code and its entries. The check
// box and detection sheets go through here; the plain message sheets use showGuidanceOfView()
// instead.
void RemainingInkLevelSettingViewController::present(
    const std::shared_ptr<GuidanceSheetController>& sheet,
    std::function<void(long, const platform::Dictionary&)> end) {
  // Sharing the handler lets the end callback take a second hold on it cheaply, without copying
  // the function and what it captured.
  auto target = std::make_shared<const std::function<void(long, const platform::Dictionary&)>>(
      std::move(end));
  sheet->setEndGuidance(this, [this, target](GuidanceSheetController& ended,
                                             platform::Dictionary* context) {
    // The end handler drops the sheet while the sheet's own end runs: it
    // lives on until the main loop's next turn, and the handler runs on a
    // copy of its own.
    if (const auto& shown = zep_guidanceSheet())
      platform::MainLoop::main().post([shown] {});
    // The local hold keeps the handler alive even if the callback that owns target is destroyed
    // during the call. The dictionary is passed as a temporary copy, so it too stays valid until
    // the handler returns.
    const auto call = target;
    (*call)(ended.zep_returnCode(), context != nullptr ? *context : platform::Dictionary{});
  });
  // The panel takes hold of the sheet before showing it, because the end callback looks it up
  // through zep_guidanceSheet() to keep it alive.
  setZep_guidanceSheet(sheet);
  sheet->showGuidance();
}

// ---- The status notification.

void RemainingInkLevelSettingViewController::update(const platform::Notification& notification) {
  servicekit::Servicekit2* kit = maintenanceForStatus(*this, notification);
  if (kit == nullptr) return;
  // Waits until the printer is done, and opens no sheet for a request that was cancelled in the
  // meantime.
  if (!kit->isPrinterDone() || statusRequestCancelledOf(*this)) return;
  // Resets and detection settings also go through the maintenance object. Requiring a status
  // update as history entry 0 keeps another action from opening the sheet of the row clicked last.
  const auto action = kit->printerHistoryActionAtIndex(0);
  if (!action || !equalIgnoringCase(*action, kStatusAction)) return;
  // No row has been clicked yet, so the status was not asked for by this panel's rows.
  if (!remainingFunction_) return;
  // An exact comparison is enough here, since the row methods store these same constants and not
  // the printer's spelling.
  if (*remainingFunction_ == kResetInkCounter)
    zepShowInkCounterResetSheet();
  else if (*remainingFunction_ == kSetInkDetection)
    zepShowSetInkDetectionSheet();
}

}  // namespace caretaker::supplies
