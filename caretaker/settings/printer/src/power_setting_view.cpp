// The power panel: its function rows, power off, and the automatic power
// flow (status request or simplex alert, the sheet, the apply question,
// the request, the legacy store); and the auto power sheet itself.
#include <algorithm>

#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQUtilityAutoLayoutManager.h"
#include "caretaker/VQUtilityPPDManager.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/answer_of.h"
#include "platform/core/system.h"
#include "platform/ui/image.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/text_field.h"
#include "printer_settings/PowerSettingViewController.h"
#include "printer_settings/custom_setting_keys.h"
#include "printercore/settings.h"
#include "servicekit/Servicekit2.h"

namespace caretaker::settings {

namespace {

namespace ui = platform::ui;
using Layout = VQUtilityAutoLayoutManager;

constexpr std::string_view kPowerOff = "ZEPUtilityPowerOff";
// Both the row key that zepCreateUI compares with the printer's list and the function name under
// which the sheet looks up its texts and pop-up entries.
constexpr std::string_view kAutoPower = "ZEPUtilityAutoPower";
// loadSettingDictionary and saveSettingDictionary must use this same name. If it changes, values
// stored earlier are no longer found.
constexpr std::string_view kPowerSettingObject = "PowerSetting";

// One automatic power function: its model key (the sheet's input), its
// request key (the sheet's output) and its PPD keyword.
struct AutoPowerFunction {
  // A value changes key on its way through: minutes enter the sheet under
  // "ZEPUtilityAutoPowerOff", for example, and leave it under "ZEPUtilitySetAutoPowerOff".
  std::string_view model;
  std::string_view request;
  std::string_view ppdKeyword;
};
constexpr AutoPowerFunction kAutoPowerOff{"ZEPUtilityAutoPowerOff", "ZEPUtilitySetAutoPowerOff",
                                          "KLVQUTILAutoPowerOff"};
constexpr AutoPowerFunction kAutoPowerOffBattery{"ZEPUtilityAutoPowerOffBattery",
                                                 "ZEPUtilitySetAutoPowerOffBattery",
                                                 "KLVQUTILAutoPowerOffBattery"};
constexpr AutoPowerFunction kAutoPowerOn{"ZEPUtilityAutoPowerOn", "ZEPUtilitySetAutoPowerOn",
                                         "KLVQUTILAutoPowerOn"};
// The loops that load, save and collect values all run over this table. defaultButtonDidClicked
// and didEndGuide pick the pop-up with a chain that ends in onPopUp_, so a further entry needs its
// own branch in both.
constexpr AutoPowerFunction kAutoPowerFunctions[] = {kAutoPowerOff, kAutoPowerOffBattery,
                                                     kAutoPowerOn};

// Matches model keys only; a request key or PPD keyword gives null. The result points into the
// constant table, so it stays valid and nobody frees it.
const AutoPowerFunction* autoPowerFunctionOf(std::string_view modelKey) {
  for (const AutoPowerFunction& function : kAutoPowerFunctions)
    if (function.model == modelKey) return &function;
  return nullptr;
}

}  // namespace

// ---- The sheet.

AutoPowerSheetController::AutoPowerSheetController(std::shared_ptr<VQPrinterInformation> printerInfo,
                                                   std::shared_ptr<VQUtilityLocalize> localize,
                                                   platform::Dictionary settings)
    : GuidanceSheetController(true),
      printer_(std::move(printerInfo)),
      localize_(std::move(localize)),
      settings_(std::move(settings)) {
  // The name must equal the one awakeFromNib gives to setExtraSelector, because the extra button
  // is tied to this action by that string alone.
  addAction("defaultButtonDidClicked:", [this](ui::Object*) { defaultButtonDidClicked(); });
}

// A missing printer offers nothing. That keeps awakeFromNib from adding rows, and so from reaching
// popUpFor, which uses printer_ without a test.
bool AutoPowerSheetController::offers(std::string_view function) const {
  return printer_ != nullptr && printer_->autoPowerSettingIsSupportFunctions(function);
}

// Needs a printer and a model key from the table, as both are dereferenced unchecked. The calls in
// awakeFromNib ensure this by asking offers first.
std::shared_ptr<ui::PopUpButton> AutoPowerSheetController::popUpFor(std::string_view modelKey,
                                                                    bool batteryLayout) {
  const AutoPowerFunction& function = *autoPowerFunctionOf(modelKey);
  auto popup = std::make_shared<ui::PopUpButton>();
  // The titles come from the localization and the minutes from the printer. Only the index joins
  // them, so both lists must keep the same order.
  if (localize_ != nullptr)
    popup->addItemsWithTitles(
        localize_->zepLocalizeStringSetForFunction(kAutoPower, function.request, "Popup"));
  // As wide as its widest entry (a pop-up measures only the title it shows).
  ui::Size size = popup->intrinsicContentSize();
  for (long i = 0; i < popup->numberOfItems(); ++i) {
    // Measuring moves the selection, so the entry to show has to be selected after this loop.
    popup->selectItemAtIndex(i);
    size.width = std::max(size.width, popup->intrinsicContentSize().width);
  }
  // awakeFromNib reads this frame width back to find the widest pop-up of the column.
  popup->setFrameSize(size);
  popup->setIdentifier(std::string(function.request));
  // The stored minutes when there are some, else the model's default entry.
  long index = static_cast<long>(printer_->autoPowerSettingDefaultIndexPowerPanelWithFunction(modelKey));
  // With items 5, 10, 30 and stored minutes of 10, the index becomes 1. With stored minutes of 15,
  // or no item list, found stays -1, which gives 0 in the standard layout and -1 in the battery
  // layout. Without a stored value the default index stands.
  if (const platform::Value* minutes = settings_.find(modelKey)) {
    const platform::Array* items = printer_->autoPowerSettingPopupItemsWithFunction(modelKey);
    long found = -1;
    for (std::size_t i = 0; items != nullptr && i < items->size(); ++i)
      if ((*items)[i].intValue() == minutes->intValue()) {
        found = static_cast<long>(i);
        break;
      }
    // No entry holds them: the standard layout shows the first, the
    // battery layout none.
    index = found >= 0 ? found : batteryLayout ? -1 : 0;
  }
  popup->selectItemAtIndex(index);
  addControlObject(popup, std::string(function.request));
  return popup;
}

// Sets the texts and buttons, makes a label and pop-up for each function to show, then chains
// message, rows and OK button downwards through the constraints. A pop-up member stays null when
// its function gets no row, and the later methods test for that.
void AutoPowerSheetController::awakeFromNib() {
  const auto text = [this](std::string_view key) {
    return localize_ != nullptr ? localize_->zepLocalizeStringForFunction(kAutoPower, key)
                                : std::nullopt;
  };
  setMessage(text("GuideMsg"));
  setOkButtonTitle(text("GuideBtnOK"));
  setCancelButtonTitle(text("GuideBtnCancel"));
  setExtraButtonTitle(text("GuideBtnDefault"));
  setExtraTarget(this);
  setExtraSelector("defaultButtonDidClicked:");
  applyButtonConstraints();
  applyMessageConstraints();

  const auto functionTitle = [this](const AutoPowerFunction& function) {
    return localize_ != nullptr
               ? localize_->zepLocalizeStringForFunction(kAutoPower, function.request, "Title")
               : std::nullopt;
  };
  // The battery function alone decides the layout. A printer that offers all three functions gets
  // the rows for power off and battery power off, but none for power on.
  const bool batteryLayout = offers(kAutoPowerOffBattery.model);
  ui::View* above = zep_messageField();
  std::vector<std::pair<ui::TextField*, ui::PopUpButton*>> rows;
  // rows holds plain pointers for the constraint pass below and owns nothing, so each caller
  // stores the returned pop-up in a member. The order of the calls is the order of the rows from
  // top to bottom.
  const auto addRow = [&](const AutoPowerFunction& function, std::optional<std::string> title) {
    auto popup = popUpFor(function.model, batteryLayout);
    auto label = makeTextFieldHorizontalWithFrame(ui::Rect{}, title, std::nullopt);
    rows.emplace_back(label.get(), popup.get());
    return popup;
  };
  // Stays null in the standard layout, where the labels are indented from the message field
  // instead.
  ui::TextField* titleLine = nullptr;
  if (batteryLayout) {
    auto line = makeTextFieldHorizontalWithFrame(ui::Rect{}, text("GuideAutoPowerOffTitle"),
                                                 std::nullopt);
    titleLine = line.get();
    Layout::fixCurrentAlignmentRectWithView(titleLine);
    Layout::autoLayoutWithViewDictionary({{"above", above}, {"title", titleLine}},
                                         "V:[above]-[title]");
    Layout::autoLayoutSpaceWithItem(titleLine, above, ui::LayoutAttribute::Leading,
                                    ui::LayoutRelation::Equal, 0);
    // The first row now hangs below the title line rather than below the message.
    above = titleLine;
    if (offers(kAutoPowerOff.model)) offPopUp_ = addRow(kAutoPowerOff, functionTitle(kAutoPowerOff));
    batteryPopUp_ = addRow(kAutoPowerOffBattery, functionTitle(kAutoPowerOffBattery));
  } else {
    // A missing title stays missing instead of turning into a lone colon.
    const auto withColon = [](std::optional<std::string> title) {
      return title ? std::optional<std::string>(*title + ":") : std::nullopt;
    };
    if (offers(kAutoPowerOn.model)) onPopUp_ = addRow(kAutoPowerOn, withColon(functionTitle(kAutoPowerOn)));
    if (offers(kAutoPowerOff.model))
      offPopUp_ = addRow(kAutoPowerOff, withColon(functionTitle(kAutoPowerOff)));
  }

  // Labels indented from the message (or the title line), the pop-ups in
  // one column as wide as the widest, each label centred on its pop-up.
  double widestPopUp = 0;
  for (const auto& [label, popup] : rows)
    widestPopUp = std::max(widestPopUp, popup->frame().width());
  ui::TextField* firstLabel = nullptr;
  ui::PopUpButton* firstPopUp = nullptr;
  for (const auto& [label, popup] : rows) {
    Layout::fixCurrentAlignmentRectWithView(label);
    Layout::fixCurrentHeightWithView(popup);
    // The format string gets a whole number: a widest pop-up of 123.6 gives "H:[popup(123)]".
    Layout::autoLayoutWithViewDictionary({{"popup", popup}},
                                         "H:[popup(" + std::to_string(static_cast<int>(widestPopUp)) +
                                             ")]");
    Layout::autoLayoutWithViewDictionary({{"above", above}, {"popup", popup}}, "V:[above]-[popup]");
    Layout::autoLayoutWithViewDictionary({{"label", label}, {"popup", popup}},
                                         "H:[label]-(8)-[popup]");
    Layout::autoLayoutSpaceWithItem(label, popup, ui::LayoutAttribute::CenterY,
                                    ui::LayoutRelation::Equal, 0);
    // The relation is "at least" because each label is tied to its pop-up by the gap of 8, and the
    // pop-ups share one left edge. The longest label can sit at the indent while shorter ones
    // start further right.
    Layout::autoLayoutSpaceWithItem(label, titleLine != nullptr ? static_cast<ui::View*>(titleLine)
                                                                : zep_messageField(),
                                    ui::LayoutAttribute::Leading, ui::LayoutRelation::GreaterThanOrEqual,
                                    kLabelIndent);
    // The first row sets the column's left edge, and each later pop-up is aligned to it.
    if (firstPopUp != nullptr)
      Layout::autoLayoutSpaceWithItem(popup, firstPopUp, ui::LayoutAttribute::Leading,
                                      ui::LayoutRelation::Equal, 0);
    if (firstLabel == nullptr) firstLabel = label, firstPopUp = popup;
    above = popup;
  }
  // Without rows, above is still the message field, so the OK button is placed directly below the
  // message.
  if (ui::View* ok = zep_okButton())
    Layout::autoLayoutWithViewDictionary({{"above", above}, {"okButton", ok}}, "V:[above]-[okButton]");
}

// Only moves the selections. Nothing is stored or sent here; the new values leave the sheet
// through didEndGuide, like those the user picks.
void AutoPowerSheetController::defaultButtonDidClicked() {
  if (printer_ == nullptr) return;
  for (const AutoPowerFunction& function : kAutoPowerFunctions) {
    ui::PopUpButton* popup = function.model == kAutoPowerOff.model          ? offPopUp_.get()
                             : function.model == kAutoPowerOffBattery.model ? batteryPopUp_.get()
                                                                            : onPopUp_.get();
    if (popup != nullptr && offers(function.model))
      popup->selectItemAtIndex(static_cast<long>(
          printer_->autoPowerSettingDefaultIndexPowerPanelWithFunction(function.model)));
  }
}

// Turns the selected entries into minutes under the request keys. It does so for every return
// code; endAutoPowerSetting later drops the result unless the code is 1. The context must be
// filled before the base method receives it.
void AutoPowerSheetController::didEndGuide(ui::Window* mainWindow, long code,
                                           platform::Dictionary* context) {
  // Without a context from the caller, the values go into the sheet's own guide info.
  if (context == nullptr) context = &zep_guideInfo();
  for (const AutoPowerFunction& function : kAutoPowerFunctions) {
    const ui::PopUpButton* popup = function.model == kAutoPowerOff.model ? offPopUp_.get()
                                   : function.model == kAutoPowerOffBattery.model
                                       ? batteryPopUp_.get()
                                       : onPopUp_.get();
    // A function without a row adds no key, so the later steps can tell "not offered" from a value
    // of 0. Passing offers also proves that printer_ is set for the call below.
    if (popup == nullptr || !offers(function.model)) continue;
    const long index = popup->indexOfSelectedItem();
    if (index < 0) continue;  // the battery layout with nothing selected
    context->set(std::string(function.request),
                 printer_->autoPowerSettingsPopUpMinutesWithIndex(index, function.model));
  }
  GuidanceSheetController::didEndGuide(mainWindow, code, context);
}

// ---- The panel.

PowerSettingViewController::PowerSettingViewController(
    std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo, std::shared_ptr<VQUtilityLocalize> localize,
    View* mainView)
    : FunctionViewController(std::move(viewInfo), std::move(printerInfo), std::move(localize),
                             mainView) {
  // Runs during construction, so a class derived from this one could not replace the row building
  // by overriding zepCreateUI.
  zepCreateUI();
}

// Builds one row of button, title and text for each function the printer lists, in the printer's
// order. Without a printer, a list or a function view, the panel stays empty.
void PowerSettingViewController::zepCreateUI() {
  const auto& printer = zep_printerInformation();
  const auto* rects = layout();
  const platform::Array* functions = printer ? printer->powerSettingSupportFunctions() : nullptr;
  if (functions == nullptr || zep_functionView() == nullptr) return;
  const auto& words = zep_localizeInformation();
  View* prevButton = nullptr;
  TextField *prevTitle = nullptr, *prevText = nullptr;
  double height = 0;
  for (std::size_t i = 0; i < functions->size(); ++i) {
    const std::string function = (*functions)[i].stringValue();
    const auto title = answerOf(words, [&](const VQUtilityLocalize& asked) {
      return asked.zepLocalizeStringForFunction(function, "Title");
    });
    const auto text = answerOf(words, [&](const VQUtilityLocalize& asked) {
      return asked.zepLocalizeStringForFunction(function, "Text");
    });
    // Stays empty for a function other than the two below. Such a row still gets its button, but
    // with no action behind it.
    ui::Control::Action action;
    if (function == kPowerOff) {
      action = [this](ui::Object*) { powerOff(); };
      // Kept because powerOff later uses the row's title as the job title.
      powerOffName_ = title;
    } else if (function == kAutoPower) {
      action = [this](ui::Object*) { autoPowerSetting(); };
    }
    const auto imageName =
        answerOf(rects, &VQUtilityPowerSettingInformation::buttonImage, function);
    Button* button = buttonToViewWithFrame(
        answerOf(rects, &VQUtilityPowerSettingInformation::functionButtonRectAtIndex, i),
        imageName ? ui::Image::named(*imageName) : nullptr, nullptr, action ? function : "",
        std::move(action));
    if (button != nullptr) button->setIdentifier(function);
    TextField* titleField = makeTextFieldWithFrame(
        answerOf(rects, &VQUtilityPowerSettingInformation::buttonTitleRectAtIndex, i), title,
        std::nullopt);
    TextField* textField = makeTextFieldWithFrame(
        answerOf(rects, &VQUtilityPowerSettingInformation::textRectAtIndex, i), text, std::nullopt);
    // Each row is constrained against the previous one. The three pointers are null for the first
    // row, and the returned heights add up to the height of the view.
    height += applyFunctionButtonConstraintsWithButton(button, titleField, textField, prevButton,
                                                       prevTitle, prevText);
    prevButton = button, prevTitle = titleField, prevText = textField;
  }
  // The rows' height with 20 above and below; the constraints solved.
  ui::Rect frame = zep_functionView()->frame();
  // Two rows of 60 give 120 + 40 = 160. The frame has to be set before the layout pass, so that
  // the constraints are solved against the final height.
  frame.size.height = height + 40;
  zep_functionView()->setFrame(frame);
  zep_functionView()->layoutSubtreeIfNeeded();
}

void PowerSettingViewController::setupView() { functionViewFit(); }

// The code is ignored, so the flow goes on however the alert was closed. The alert is cleared
// first because the next sheet is stored in the same place.
void PowerSettingViewController::simplexAlertDidEnd(GuidanceSheetController*, long) {
  setZep_guidanceSheet(nullptr);
  showAutoPowerSettingSheet();
}

// Only asks the question. The printer is switched off in the didEnd callback, and only for return
// code 1 with a maintenance object present.
void PowerSettingViewController::powerOff() {
  const auto& words = zep_localizeInformation();
  GuidanceSheetRequest request;
  if (words != nullptr) {
    request.messageString = words->zepLocalizeStringForFunction(kPowerOff, "GuideMsg");
    request.okButtonTitle = words->zepLocalizeStringForFunction(kPowerOff, "GuideBtnOK");
    request.cancelButtonTitle = words->zepLocalizeStringForFunction(kPowerOff, "GuideBtnCancel");
  }
  request.didEnd = [this](GuidanceSheetController*, long code) {
    setZep_guidanceSheet(nullptr);
    const auto& kit = zep_printerMaintenance();
    if (code != 1 || kit == nullptr) return;
    const auto& printer = zep_printerInformation();
    // Only the command filter type gets a job title, and it must be set before the command it is
    // meant for.
    if (printer != nullptr && printer->controlType() == kPrinterControlTypeCommandFilter)
      kit->setJobTitle(powerOffName_);
    kit->powerOff();
  };
  showGuidanceOfView(*this, std::move(request));
}

// A simplex printer that is not remote interactive cannot take the status request path, so the
// user sees an alert first. Any other printer goes straight on.
void PowerSettingViewController::autoPowerSetting() {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  if (!printer->isSimplex() || printerIsRemoteInteractive(zep_director()))
    showAutoPowerSettingSheet();
  else
    showSimplexAlert();
}

void PowerSettingViewController::showAutoPowerSettingSheet() {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  // Tested again because simplexAlertDidEnd also comes through here; its printer must get the
  // sheet from saved values, not a status request.
  if (printer->isSimplex() && !printerIsRemoteInteractive(zep_director())) {
    showSimplexAutoPowerSettingSheet();
    return;
  }
  const auto& kit = zep_printerMaintenance();
  if (kit == nullptr) return;
  if (printer->controlType() == kPrinterControlTypeCommandFilter)
    kit->setJobTitle(getStatusJobName());
  // No sheet is opened here. update opens it when the finished action is
  // "ZEPUtilityUpdatePrinterStatus", using the values the request brought back.
  kit->updatePrinterStatusWithRequests(kStatusRequestSettings);
}

// The 10.7 limit also appears in endApplySheet and update. Before 10.7 the values are read from
// the app settings that update writes; from 10.7 on they come from the PPD. The three places must
// change together.
void PowerSettingViewController::showSimplexAutoPowerSettingSheet() {
  showSheet(platform::osVersionIsAtLeast(10, 7) ? loadSettingDictionaryFromPPD()
                                                : loadSettingDictionary());
}

void PowerSettingViewController::showInteractiveAutoPowerSettingSheetWithSettingDic(
    platform::Dictionary settings) {
  showSheet(std::move(settings));
}

// Translates the stored read/write keys back to model keys. A function without a stored value is
// left out, which makes popUpFor show the model's default. Each request key must have a read/write
// key, since the result is dereferenced unchecked.
platform::Dictionary PowerSettingViewController::loadSettingDictionary() const {
  platform::Dictionary settings;
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return settings;
  const platform::Value stored = QKUtilsCopyAppSettingsObjectWithPrinterSpecifier(
      static_cast<std::int16_t>(printer->modelID()), printer->deviceURI().value_or(""),
      kPowerSettingObject);
  if (const auto* dictionary = stored.asDictionary())
    for (const AutoPowerFunction& function : kAutoPowerFunctions)
      if (const platform::Value* value =
              dictionary->find(*zepReadWriteKeyWithSettingFunctionKey(function.request)))
        settings.set(std::string(function.model), value->intValue());
  return settings;
}

// A remote printer gives an empty dictionary without any look at the PPD, so its pop-ups show the
// model's defaults.
platform::Dictionary PowerSettingViewController::loadSettingDictionaryFromPPD() const {
  platform::Dictionary settings;
  const auto& printer = zep_printerInformation();
  if (printer == nullptr || printer->isRemote()) return settings;
  std::vector<std::string> keywords;
  for (const AutoPowerFunction& function : kAutoPowerFunctions)
    keywords.emplace_back(function.ppdKeyword);
  const auto& ppd = printer->ppdFilePath();
  const auto found = VQUtilityPPDManager::savedNumberDicFromPPDWithKeys(
      keywords, ppd ? std::optional<std::string_view>(*ppd) : std::nullopt);
  if (found)
    for (const AutoPowerFunction& function : kAutoPowerFunctions)
      if (const platform::Value* value = found->find(function.ppdKeyword))
        settings.set(std::string(function.model), value->intValue());
  return settings;
}

// The counterpart of loadSettingDictionary: model ID, device URI, object name and keys must match
// there. The dictionary starts empty and takes only the functions present in the applied values.
void PowerSettingViewController::saveSettingDictionary(const platform::Dictionary& applied) const {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  platform::Dictionary stored;
  for (const AutoPowerFunction& function : kAutoPowerFunctions)
    if (const platform::Value* value = applied.find(function.request))
      stored.set(*zepReadWriteKeyWithSettingFunctionKey(function.request), *value);
  QKUtilsSetAppSettingsObjectWithPrinterSpecifier(static_cast<std::int16_t>(printer->modelID()),
                                                  printer->deviceURI().value_or(""),
                                                  kPowerSettingObject, stored);
}

// Makes a new sheet each time, and autoPowerSheet_ keeps it alive after this method returns. The
// window and the end callback are set before showGuidance, so they are in place however soon the
// sheet ends.
void PowerSettingViewController::showSheet(platform::Dictionary settings) {
  autoPowerSheet_ = std::make_shared<AutoPowerSheetController>(
      zep_printerInformation(), zep_localizeInformation(), std::move(settings));
  autoPowerSheet_->setZep_mainWindow(zep_window());
  autoPowerSheet_->setEndGuidance(this, [this](GuidanceSheetController& sheet,
                                               platform::Dictionary* context) {
    endAutoPowerSetting(sheet, context);
  });
  autoPowerSheet_->okButtonSetDefault();
  setZep_guidanceSheet(autoPowerSheet_);
  autoPowerSheet_->showGuidance();
}

void PowerSettingViewController::endAutoPowerSetting(GuidanceSheetController& sheet,
                                                     platform::Dictionary* context) {
  const long code = sheet.zep_returnCode();
  setZep_guidanceSheet(nullptr);
  if (code != 1 || context == nullptr) return;
  // The dictionary is passed by value, so the apply question does not depend on the finished
  // sheet's context.
  showApplySheetWithRepresentation(*context);
}

void PowerSettingViewController::showApplySheetWithRepresentation(platform::Dictionary settings) {
  const auto& words = zep_localizeInformation();
  const platform::Value* off = settings.find(kAutoPowerOff.request);
  // Only the plain power off function counts. A value of 30 asks with "AlertMessage"; 0 or a
  // missing key asks with "GuideMsg", whatever the battery and power on values are.
  const bool switchesOff = off != nullptr && off->intValue() != 0;
  GuidanceSheetRequest request;
  if (words != nullptr) {
    request.messageString =
        words->zepLocalizeStringForFunction("Apply", switchesOff ? "AlertMessage" : "GuideMsg");
    request.okButtonTitle = words->zepLocalizeStringForFunction("Apply", "GuideBtnOK");
    request.cancelButtonTitle = words->zepLocalizeStringForFunction("Apply", "GuideBtnCancel");
  }
  // settings is captured as a copy, because the answer may come after this method has returned.
  request.didEnd = [this, settings](GuidanceSheetController*, long code) {
    endApplySheet(code, settings);
  };
  showGuidanceOfView(*this, std::move(request));
}

void PowerSettingViewController::endApplySheet(long returnCode, const platform::Dictionary& settings) {
  setZep_guidanceSheet(nullptr);
  if (returnCode != 1) return;
  // Remembered before the request starts, so that update can store the values once the printer has
  // accepted them.
  applied_ = settings;
  const auto& kit = zep_printerMaintenance();
  if (kit == nullptr) return;
  const auto& printer = zep_printerInformation();
  if (printer != nullptr && printer->controlType() == kPrinterControlTypeCommandFilter)
    kit->setJobTitle(applySettingJobName());
  kit->setAutoPowerSettings(platform::Value(settings), platform::osVersionIsAtLeast(10, 7));
}

// The order of the tests matters: an invalid printer ends the flow first, then a failed or
// cancelled request, and only a finished one is judged by its action.
void PowerSettingViewController::update(const platform::Notification& notification) {
  ViewController::update(notification);
  const auto& kit = zep_printerMaintenance();
  if (kit == nullptr) return;
  const auto action = kit->printerHistoryActionAtIndex(0);
  if (!kit->isPrinterIDValid()) {
    showRemoveQueueSheet();
    return;
  }
  if (!kit->isPrinterDone() || isStatusRequestCancelled()) {
    // Forgets the values of a request that did not go through, so a later successful action cannot
    // store them.
    applied_.reset();
    return;
  }
  if (!action) return;
  // Of the other actions, only a finished settings request before 10.7 matters here, as that is
  // when the app settings are the source for the next sheet.
  if (*action != "ZEPUtilityUpdatePrinterStatus") {
    if (*action == kSetCustomSettings && !platform::osVersionIsAtLeast(10, 7) && applied_)
      saveSettingDictionary(*applied_);
    return;
  }
  platform::Dictionary settings;
  if (printerIsRemoteInteractive(zep_director())) {
    const platform::Value server = kit->serverPPDSettings();
    if (const auto* dictionary = server.asDictionary())
      for (const AutoPowerFunction& function : kAutoPowerFunctions)
        if (const platform::Value* value = dictionary->find(function.ppdKeyword))
          settings.set(std::string(function.model), value->intValue());
  }
  // Read after the server's values so that the printer's own answer wins: server 10 and printer 30
  // give 30. The server uses PPD keywords and the printer model keys, but both end up under the
  // model key.
  const platform::Value printerSettings = kit->maintenanceSettings();
  if (const auto* dictionary = printerSettings.asDictionary())
    for (const AutoPowerFunction& function : kAutoPowerFunctions)
      if (const platform::Value* value = dictionary->find(function.model))
        settings.set(std::string(function.model), value->intValue());
  showInteractiveAutoPowerSettingSheetWithSettingDic(std::move(settings));
}

}  // namespace caretaker::settings
