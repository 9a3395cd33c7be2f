// The paper source and ink usage panels.
#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQUtilityPPDManager.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/answer_of.h"
#include "platform/core/system.h"
#include "platform/ui/button.h"
#include "platform/ui/matrix.h"
#include "platform/ui/text_field.h"
#include "printer_settings/PaperSourceAndInkUsage.h"
#include "printer_settings/custom_setting_keys.h"
#include "printercore/settings.h"
#include "servicekit/Servicekit2.h"

namespace caretaker::settings {

namespace {

namespace ui = platform::ui;

// The index is the row of the radio matrix: row 0 is Bin1 and row 1 is Bin2. Sending and reading
// the setting both rely on this order.
constexpr const char* kFeeders[] = {"ZEPUtilityFeeder_Bin1", "ZEPUtilityFeeder_Bin2"};
constexpr std::string_view kPaperSourceFunction = "ZEPUtilitySetPlainPaperFeeder";
// The keyword is used both for the PPD lookup and for the server's settings, while the next
// constant names the entry in the application settings.
constexpr std::string_view kPaperSourceKeyword = "KLVQUTILPaperSourceSetting";
constexpr std::string_view kPaperSourceSetting = "PaperSourceSetting";
constexpr std::string_view kLongLifeKeyword = "KLVQUTILLLMode";
constexpr std::string_view kEmergencyKeyword = "KLVQUTILEMGMode";

// The view points into the printer's own string, so it must not be kept longer than the printer
// information or past a change of its path.
std::optional<std::string_view> ppdPathOf(const VQPrinterInformation& printer) {
  const auto& path = printer.ppdFilePath();
  return path ? std::optional<std::string_view>(*path) : std::nullopt;
}
// Returns null when the printer has no device URI; otherwise the pointer belongs to the printer's
// string and is valid only as long as that is.
const char* uriOf(const VQPrinterInformation& printer) {
  return printer.deviceURI() ? printer.deviceURI()->c_str() : nullptr;
}

// The Default and Apply push buttons of the layout's list; the others stay
// untitled without an action.
template <class Layout, class Texts>
void addButtons(ViewController& view, const Layout* rects, const Texts* words,
                ui::Button*& defaultButton, ui::Button*& applyButton, ui::Control::Action onDefault,
                ui::Control::Action onApply) {
  // On an early return the two button references keep whatever value they had, so callers cannot
  // count on them being set here.
  if (rects == nullptr || view.zep_functionView() == nullptr) return;
  const auto names = rects->buttonNamesArray();
  if (!names) return;
  // The layout decides which buttons exist. Their names are compared literally and are not the
  // visible titles, which come from the translated texts.
  for (const std::string& name : *names) {
    auto button = ui::Button::pushButton("", rects->buttonRect(name));
    button->setBezelStyle(ui::BezelStyle::Rounded);
    button->setIdentifier(name);
    if (name == "Default") {
      if (words) button->setTitle(words->defaultButtonText().value_or(""));
      button->setAction("defaultsButtonClick", onDefault);
      // The raw pointer is for later positioning; the button itself is kept by the view it is
      // added to below.
      defaultButton = button.get();
    } else if (name == "Apply") {
      if (words) button->setTitle(words->okButtonText().value_or(""));
      button->setAction("applySettings", onApply);
      applyButton = button.get();
    }
    view.zep_functionView()->addSubview(button);
  }
}

// A wrapping label of width at x, top (measured from the top) given; its
// height.
ui::TextField* wrappingLabel(ViewController& view, double width, std::optional<std::string> text) {
  // The field starts at the origin because its wrapped height is not known beforehand; callers
  // read that height from the returned field and then move it with placeFromTop.
  auto field = view.textFieldWithfixedWidth(width, {0, 0}, text);
  view.zep_functionView()->addSubview(field);
  return field.get();
}

// Vertical positions count from the bottom edge, so a distance from the top has to be converted.
// In a root 300 high, a view 50 high with top 20 gets y = 300 - 20 - 50 = 230. The view must
// already have its final height, and a later change of the root's height is not followed.
void placeFromTop(ui::View& root, ui::View& view, double x, double top) {
  ui::Rect frame = view.frame();
  frame.origin = {x, root.frame().height() - top - frame.height()};
  view.setFrame(frame);
}

// Tells both update methods whether the results may be read: the request must be done and not
// cancelled. An invalid printer ID also brings up the remove-queue sheet, so this call is more
// than a query.
bool requestFinished(ViewController& view) {
  const auto& kit = view.zep_printerMaintenance();
  if (kit == nullptr) return false;
  if (!kit->isPrinterIDValid()) {
    view.showRemoveQueueSheet();
    return false;
  }
  return kit->isPrinterDone() && !view.isStatusRequestCancelled();
}

}  // namespace

// ---- Paper source.

PaperSourceSettingViewController::PaperSourceSettingViewController(
    std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo, std::shared_ptr<VQUtilityLocalize> localize,
    View* mainView)
    : FunctionViewController(std::move(viewInfo), std::move(printerInfo), std::move(localize),
                             mainView) {
  zepCreateUI();
}

void PaperSourceSettingViewController::zepCreateUI() {
  View& root = *zep_functionView();
  const auto* rects = layout();
  const auto* words = texts();
  // The actions capture this, so the controller must live as long as its buttons can be clicked.
  addButtons(*this, rects, words, defaultButton_, applyButton_,
             [this](ui::Object*) { defaultsButtonClick(); },
             [this](ui::Object*) { applySettings(); });
  // Leaves a margin of kPanelEdge on both sides; the labels wrap within what remains.
  const double width = root.frame().width() - 2 * kPanelEdge;
  ui::TextField* upper =
      wrappingLabel(*this, width, answerOf(words, &VQUtilityLocalizePaperSourceSetting::message));
  const auto extras = answerOf(words, &VQUtilityLocalizePaperSourceSetting::itemExtras);
  // Only the first extra text is shown, and the list is checked for being empty before it is
  // indexed.
  ui::TextField* lower = wrappingLabel(
      *this, width, extras.empty() ? std::nullopt : std::optional<std::string>(extras[0]));
  auto title = ui::TextField::labelWithString(
      answerOf(words, &VQUtilityLocalizePaperSourceSetting::paperSourceRadioText).value_or(""));
  title->sizeToFit();
  root.addSubview(title);

  // Two rows in one column, one per entry of kFeeders; radio mode keeps the choice to a single
  // row.
  matrix_ = std::make_shared<ui::Matrix>(
      answerOf(rects, &VQUtilityPaperSourceSettingInformation::radioButtonRect), 2, 1);
  matrix_->setRadioMode(true);
  const auto radios = answerOf(words, &VQUtilityLocalizePaperSourceSetting::radioTitles);
  // Fewer than two translated titles leave the remaining rows blank instead of reading past the
  // end of the list.
  for (int row = 0; row < 2; ++row)
    matrix_->cellAtRow(row, 0)->setTitle(row < static_cast<int>(radios.size()) ? radios[row] : "");
  // The cells are at least 160 wide even if the layout's rectangle is narrower; a frame 200 wide
  // keeps its 200. The two rows of 18 with a gap of 5 take up 41 in height.
  matrix_->setCellSize({std::max(matrix_->frame().width(), 160.0), 18});
  matrix_->setIntercellSpacing({0, 5});
  // The frame has to match the cells before placeFromTop reads its height further down.
  matrix_->sizeToCells();
  root.addSubview(matrix_);

  // Positions are added up from the top, since the height of each wrapped text decides where the
  // next item begins. With an edge of 20, an upper text 30 high and a spacing of 8, the lower text
  // would start at 58.
  const double lowerTop = kPanelEdge + upper->frame().height() + kStandardSpacing;
  const double rowTop = lowerTop + lower->frame().height() + kStandardSpacing;
  placeFromTop(root, *upper, kPanelEdge, kPanelEdge);
  placeFromTop(root, *lower, kPanelEdge, lowerTop);
  const double titleX = kPanelEdge + kLabelIndent;
  placeFromTop(root, *title, titleX, rowTop);
  // The radio buttons stand to the right of their title and share its top, so the title must have
  // been sized to its text by now.
  placeFromTop(root, *matrix_, titleX + title->frame().width() + kStandardSpacing, rowTop);
  applySettingButtonConstraintsWithApplyButton(applyButton_, defaultButton_, kPanelEdge, kPanelEdge);
  // Gives the matrix a selection from the start; setupView replaces it with the stored setting.
  defaultsButtonClick();
}

// Changes only the selection on screen. Nothing is sent or stored until the user applies it, which
// also makes this usable as the fallback of both loading methods.
void PaperSourceSettingViewController::defaultsButtonClick() {
  const auto& printer = zep_printerInformation();
  if (matrix_ == nullptr || printer == nullptr) return;
  matrix_->selectCellAtRow(static_cast<int>(printer->paperSourceDefault(kPaperSourceFunction)), 0);
}

// Used before 10.7. The stored value is the row number itself, as written by zepSaveSetting; no
// stored value means the printer's default.
void PaperSourceSettingViewController::zepLoadSetting() {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr || matrix_ == nullptr) return;
  const platform::Value stored = QKUtilsCopyAppSettingsObjectWithPrinterSpecifier(
      static_cast<std::int16_t>(printer->modelID()), printer->deviceURI().value_or(""),
      kPaperSourceSetting);
  if (stored.isNull())
    defaultsButtonClick();
  else
    matrix_->selectCellAtRow(static_cast<int>(stored.intValue()), 0);
}

// Used from 10.7 on. For a remote printer the PPD is not consulted, and the default stands until
// an answer arrives through update.
void PaperSourceSettingViewController::zepLoadSettingFromPPD() {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr || matrix_ == nullptr) return;
  const auto stored = printer->isRemote() ? std::nullopt
                                          : VQUtilityPPDManager::savedNumberFromPPDWithKey(
                                                kPaperSourceKeyword, ppdPathOf(*printer));
  if (stored)
    matrix_->selectCellAtRow(static_cast<int>(*stored), 0);
  else
    defaultsButtonClick();
}

// Stores the row as text, "0" or "1", under the model ID, device URI and name that zepLoadSetting
// uses.
void PaperSourceSettingViewController::zepSaveSetting() const {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr || matrix_ == nullptr) return;
  QKUtilsSetAppSettingsObjectWithPrinterSpecifier(
      static_cast<std::int16_t>(printer->modelID()), printer->deviceURI().value_or(""),
      kPaperSourceSetting, platform::Value(std::to_string(matrix_->selectedRow())));
}

void PaperSourceSettingViewController::setupView() {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  // The stored setting is shown first, so the panel has a sensible selection while the status
  // request is still under way.
  functionViewFit();
  if (platform::osVersionIsAtLeast(10, 7))
    zepLoadSettingFromPPD();
  else
    zepLoadSetting();
  // In this case the alert replaces the status request, so the selection stays as loaded above.
  if (printer->isSimplex() && !printerIsRemoteInteractive(zep_director())) {
    showSimplexAlert();
    return;
  }
  if (const auto& kit = zep_printerMaintenance()) {
    // The job title is set before the request that it is meant for, and only for printers driven
    // through the command filter.
    if (printer->controlType() == kPrinterControlTypeCommandFilter)
      kit->setJobTitle(getStatusJobName());
    kit->updatePrinterStatusWithRequests(kStatusRequestSettings);
  }
}

void PaperSourceSettingViewController::simplexAlertDidEnd(GuidanceSheetController*, long) {
  setZep_guidanceSheet(nullptr);
}

// Only opens the confirmation; the setting is sent from endSendSettingGuidance once the user has
// agreed.
void PaperSourceSettingViewController::applySettings() {
  const auto* words = texts();
  GuidanceSheetRequest request = applyGuidanceRequest(words);
  request.didEnd = [this](GuidanceSheetController*, long code) { endSendSettingGuidance(code); };
  showGuidanceOfView(*this, std::move(request));
}

void PaperSourceSettingViewController::endSendSettingGuidance(long returnCode) {
  // The sheet is released for every return code, before the early returns below.
  setZep_guidanceSheet(nullptr);
  if (returnCode != 1 || matrix_ == nullptr) return;
  const int row = matrix_->selectedRow();
  // One row is always selected; without one nothing is sent.
  if (row < 0 || row > 1) return;
  const auto& kit = zep_printerMaintenance();
  if (kit == nullptr) return;
  const auto& printer = zep_printerInformation();
  // As in setupView, the title has to be in place before the command is issued.
  if (printer != nullptr && printer->controlType() == kPrinterControlTypeCommandFilter)
    kit->setJobTitle(applySettingJobName());
  // On systems before 10.7 the choice is not saved here but in update, after the command has
  // finished.
  kit->setPlainPaperFeeder(std::string(kFeeders[row]), platform::osVersionIsAtLeast(10, 7));
}

// Merges two optional sources into one feeder name and selects its row. If the server says 1 and
// the printer reports ZEPUtilityFeeder_Bin1, row 0 is selected.
void PaperSourceSettingViewController::applyStatusSettings(const platform::Dictionary* server,
                                                           const platform::Dictionary* printer) {
  std::optional<std::string> feeder;
  // The server reports a number: 0 stands for the first feeder and other numbers for the second.
  if (server != nullptr)
    if (const platform::Value* value = server->find(kPaperSourceKeyword))
      feeder = kFeeders[value->intValue() == 0 ? 0 : 1];
  // The printer's answer wins, also when it names no feeder.
  if (printer != nullptr) {
    const platform::Value* value = printer->find("ZEPUtilityPlainPaperFeeder");
    feeder = value != nullptr ? std::optional(value->stringValue()) : std::nullopt;
  }
  // Without a feeder name the selection is left as it is, and so it is for a name that matches
  // neither entry below.
  if (matrix_ == nullptr || !feeder) return;
  if (*feeder == kFeeders[0])
    matrix_->selectCellAtRow(0, 0);
  else if (*feeder == kFeeders[1])
    matrix_->selectCellAtRow(1, 0);
}

void PaperSourceSettingViewController::update(const platform::Notification& notification) {
  // The base class handles the notification first, even when the request turns out not to be
  // finished.
  ViewController::update(notification);
  if (!requestFinished(*this)) return;
  const auto& kit = zep_printerMaintenance();
  // The action at index 0 tells which request this notification belongs to; the settings are read
  // only after a status update.
  const auto action = kit->printerHistoryActionAtIndex(0);
  if (action == "ZEPUtilityUpdatePrinterStatus") {
    // The server is asked only for a remote interactive printer. Both values are kept in local
    // variables because applyStatusSettings receives pointers to the dictionaries inside them.
    const platform::Value server =
        printerIsRemoteInteractive(zep_director()) ? kit->serverPPDSettings() : platform::Value();
    const platform::Value printer = kit->maintenanceSettings();
    applyStatusSettings(server.asDictionary(), printer.asDictionary());
  } else if (action == "ZEPUtilitySetPlainPaperFeeder" && !platform::osVersionIsAtLeast(10, 7)) {
    // Reached only when the command is done and not cancelled, so a row that was never sent is not
    // remembered.
    zepSaveSetting();
  }
}

// ---- Ink usage.

InkUsageControlViewController::InkUsageControlViewController(
    std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo, std::shared_ptr<VQUtilityLocalize> localize,
    View* mainView)
    : FunctionViewController(std::move(viewInfo), std::move(printerInfo), std::move(localize),
                             mainView) {
  zepCreateUI();
}

void InkUsageControlViewController::zepCreateUI() {
  View& root = *zep_functionView();
  const auto* rects = layout();
  const auto* words = texts();
  addButtons(*this, rects, words, defaultButton_, applyButton_,
             [this](ui::Object*) { defaultsButtonClick(); },
             [this](ui::Object*) { applySettings(); });
  const double width = root.frame().width() - 2 * kPanelEdge;
  // The check boxes are kept as raw pointers in members, because the loading, saving and update
  // methods all work directly on their state.
  saveBlackInk_ = checkBoxToViewWithFrame(
      answerOf(rects, &VQUtilityInkUsageControlInformation::checkBoxRectAtIndex, 0),
      answerOf(words, &VQUtilityLocalizeInkUsageControl::saveBlackInkTitle), nullptr);
  ui::TextField* blackText = wrappingLabel(
      *this, width, answerOf(words, &VQUtilityLocalizeInkUsageControl::saveBlackInkText));
  compositeBlack_ = checkBoxToViewWithFrame(
      answerOf(rects, &VQUtilityInkUsageControlInformation::checkBoxRectAtIndex, 1),
      answerOf(words, &VQUtilityLocalizeInkUsageControl::useCompositeBlackTitle), nullptr);
  ui::TextField* compositeText = wrappingLabel(
      *this, width, answerOf(words, &VQUtilityLocalizeInkUsageControl::useCompositeBlackText));
  // These identifiers are the same names that defaultsButtonClick passes to inkUsageDefault.
  saveBlackInk_->setIdentifier("ZEPUtilitySaveBlackInk");
  compositeBlack_->setIdentifier("ZEPUtilityUseCompositeBlack");

  // A running distance from the top: each box is followed by its explanation, and top then points
  // below the pair.
  double top = kPanelEdge;
  for (View* view : {static_cast<View*>(saveBlackInk_), static_cast<View*>(blackText)}) {
    placeFromTop(root, *view, kPanelEdge, top);
    top += view->frame().height() + kStandardSpacing;
  }
  // The loop has already added kStandardSpacing; exchanging it for kPanelEdge sets the two groups
  // further apart. With an edge of 20 and a spacing of 8, this adds 12 to make a gap of 20.
  top += kPanelEdge - kStandardSpacing;
  for (View* view : {static_cast<View*>(compositeBlack_), static_cast<View*>(compositeText)}) {
    placeFromTop(root, *view, kPanelEdge, top);
    top += view->frame().height() + kStandardSpacing;
  }
  applySettingButtonConstraintsWithApplyButton(applyButton_, defaultButton_, kPanelEdge, kPanelEdge);
  // Needs the check boxes created above. setupView makes the same choice again, so the values are
  // refreshed when the panel is set up.
  if (platform::osVersionIsAtLeast(10, 7))
    loadInkSavingFromPPD();
  else
    loadInkSaving();
}

// Sets the boxes on screen only; nothing is stored or sent. The loading methods call it first to
// have a starting state.
void InkUsageControlViewController::defaultsButtonClick() {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  saveBlackInk_->setState(printer->inkUsageDefault("ZEPUtilitySaveBlackInk") ? 1 : 0);
  compositeBlack_->setState(printer->inkUsageDefault("ZEPUtilityUseCompositeBlack") ? 1 : 0);
}

void InkUsageControlViewController::loadInkSaving() {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  // Defaults come first, so a setting that cannot be read keeps its default while the other is
  // still taken from the store.
  defaultsButtonClick();
  const auto modelID = static_cast<std::int16_t>(printer->modelID());
  std::int64_t value = 0;
  // value is shared by both reads and is looked at only after the call has succeeded. Only 1
  // switches the box on; a stored 2 shows as off.
  if (VQUtilsGetLongLifeModeSettingsWithDeviceURI(modelID, uriOf(*printer), &value))
    saveBlackInk_->setState(value == 1 ? 1 : 0);
  if (VQUtilsGetEmergencyModeSettingsWithDeviceURI(modelID, uriOf(*printer), &value))
    compositeBlack_->setState(value == 1 ? 1 : 0);
}

void InkUsageControlViewController::loadInkSavingFromPPD() {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  // Defaults go in before the remote test, so a remote printer shows them until
  // applyServerSettings brings the server's values.
  defaultsButtonClick();
  if (printer->isRemote()) return;
  // Only 1 is on.
  if (const auto value = VQUtilityPPDManager::savedNumberFromPPDWithKey(kLongLifeKeyword, ppdPathOf(*printer)))
    saveBlackInk_->setState(*value == 1 ? 1 : 0);
  if (const auto value = VQUtilityPPDManager::savedNumberFromPPDWithKey(kEmergencyKeyword, ppdPathOf(*printer)))
    compositeBlack_->setState(*value == 1 ? 1 : 0);
}

// Used before 10.7 and read back by loadInkSaving. A box state other than 1 is stored as 0, in
// keeping with the rule that only 1 is on.
void InkUsageControlViewController::saveInkSaving() const {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  const auto modelID = static_cast<std::int16_t>(printer->modelID());
  VQUtilsStoreLongLifeModeSettingsWithDeviceURI(modelID, uriOf(*printer),
                                                saveBlackInk_->state() == 1 ? 1 : 0);
  VQUtilsStoreEmergencyModeSettingsWithDeviceURI(modelID, uriOf(*printer),
                                                 compositeBlack_->state() == 1 ? 1 : 0);
}

// Both keywords are included even if only one box has changed, so the written pair always matches
// the panel. The values are text: with only the first box ticked they are "1" and "0".
platform::Dictionary InkUsageControlViewController::ppdKeywordsToSave() const {
  return platform::Dictionary{
      {std::string(kLongLifeKeyword), saveBlackInk_->state() == 1 ? "1" : "0"},
      {std::string(kEmergencyKeyword), compositeBlack_->state() == 1 ? "1" : "0"}};
}

void InkUsageControlViewController::setupView() {
  functionViewFit();
  if (platform::osVersionIsAtLeast(10, 7))
    loadInkSavingFromPPD();
  else {
    // Before 10.7 the local settings are the only source, so the remote checks below are skipped.
    loadInkSaving();
    return;
  }
  // The interactive case is tested first and fetches the server's values; the alert is left for
  // remote printers that do not qualify for it.
  if (printerIsRemoteInteractive(zep_director()))
    updateRemotePPDSettings();
  else if (printerIsRemote_10_7(zep_director()))
    showSimplexAlert();
}

void InkUsageControlViewController::simplexAlertDidEnd(GuidanceSheetController*, long) {
  setZep_guidanceSheet(nullptr);
}

// Asks for confirmation only; the boxes are read when the sheet ends, in endSendSettingGuidance.
void InkUsageControlViewController::applySettings() {
  const auto* words = texts();
  GuidanceSheetRequest request = applyGuidanceRequest(words);
  request.didEnd = [this](GuidanceSheetController*, long code) { endSendSettingGuidance(code); };
  showGuidanceOfView(*this, std::move(request));
}

void InkUsageControlViewController::endSendSettingGuidance(long returnCode) {
  setZep_guidanceSheet(nullptr);
  // Return codes other than 1 leave the stored settings alone, and the boxes keep the state the
  // user gave them.
  if (returnCode != 1) return;
  // Before 10.7 the values are stored directly without a request; from 10.7 on they go out as PPD
  // keywords through the maintenance object, and without that object nothing is written.
  if (!platform::osVersionIsAtLeast(10, 7)) {
    saveInkSaving();
    return;
  }
  if (const auto& kit = zep_printerMaintenance())
    kit->ppdWriteAttrAndValue(platform::Value(ppdKeywordsToSave()));
}

// A keyword missing from the answer leaves its box unchanged, so a partial answer does not reset
// the other setting.
void InkUsageControlViewController::applyServerSettings(const platform::Dictionary& server) {
  if (const platform::Value* value = server.find(kLongLifeKeyword))
    saveBlackInk_->setState(value->intValue() == 1 ? 1 : 0);
  if (const platform::Value* value = server.find(kEmergencyKeyword))
    compositeBlack_->setState(value->intValue() == 1 ? 1 : 0);
}

void InkUsageControlViewController::update(const platform::Notification& notification) {
  ViewController::update(notification);
  if (!requestFinished(*this)) return;
  const auto& kit = zep_printerMaintenance();
  // Notifications for other actions end here, so the boxes are not overwritten by unrelated
  // requests.
  if (kit->printerHistoryActionAtIndex(0) != "ZEPUtilityUpdateSetting") return;
  // The local value must stay alive while applyServerSettings runs, as the dictionary is reached
  // through a pointer into it. An answer that is not a dictionary is ignored.
  const platform::Value server = kit->serverPPDSettings();
  if (const auto* settings = server.asDictionary()) applyServerSettings(*settings);
}

}  // namespace caretaker::settings
