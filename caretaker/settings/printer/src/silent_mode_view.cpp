// The quiet mode panel: the radio rows off / on / time range, the two time
// pickers, Send and Default, the stored and the printer's choice.
#include <ctime>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQUtilityPPDManager.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/answer_of.h"
#include "platform/core/system.h"
#include "platform/ui/button.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/matrix.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"
#include "printer_settings/SilentModeViewController.h"
#include "printer_settings/custom_setting_keys.h"
#include "printercore/settings.h"
#include "servicekit/Servicekit2.h"

namespace caretaker::settings {

namespace {

using platform::ui::Rect;

// This name is the key for the message texts and the model's default, and it also identifies the
// controls: the radio rows carry it as it is, the pickers with "Start" or "End" appended. Changing
// it changes all of these together.
constexpr std::string_view kSilentFunction = "ZEPUtilitySetSilentMode";
// The two layout types that get controls. The constructor and setupView() both test for this pair
// and have to agree, as a panel of another type has no rows or pickers to fill.
constexpr std::string_view kStandardLayout = "Silent20121";
constexpr std::string_view kMessageLayout = "Silent20113";
constexpr int kDefaultStartHour = 21;
constexpr int kDefaultEndHour = 7;
constexpr double kMargin = 20;
constexpr double kGap = 10;
constexpr double kRadioRowHeight = 18;

// The value of the model's default: 0 off, 1 on, anything else the range.
int modeOfDefault(std::int32_t value) {
  // The input is a model value, not a mode. A mode is the row's number plus one, so a default has
  // to pass through here before it can stand beside a stored "Mode".
  if (value == 0) return SilentModeViewController::kModeOff;
  if (value == 1) return SilentModeViewController::kModeOn;
  return SilentModeViewController::kModeTime;
}

// Both times of a dictionary, when both are present and valid.
struct Times {
  std::pair<int, int> start, end;
};
// Gives both times or neither, so a start from one source is not paired with an end left over from
// another. The keys are parameters because the stored, the server's and the printer's dictionaries
// name them differently. The times come back as written; conversion from UTC is left to the
// caller.
std::optional<Times> timesOf(const platform::Dictionary& settings, std::string_view startKey,
                             std::string_view endKey) {
  const platform::Value* start = settings.find(startKey);
  const platform::Value* end = settings.find(endKey);
  if (start == nullptr || end == nullptr) return std::nullopt;
  const auto startTime = hourAndMinuteOfTimeText(start->stringValue());
  const auto endTime = hourAndMinuteOfTimeText(end->stringValue());
  if (!startTime || !endTime) return std::nullopt;
  return Times{*startTime, *endTime};
}

}  // namespace

// Reads two digits of hour, then the minutes, which may be missing: "2130" gives 21:30 and "07"
// gives 7:00. "7" is too short, "7:30" fails at the colon and "2400" fails on the hour.
std::optional<std::pair<int, int>> hourAndMinuteOfTimeText(std::string_view text) {
  if (text.size() < 2) return std::nullopt;
  int hour = 0, minute = 0;
  for (char c : text.substr(0, 2)) {
    if (c < '0' || c > '9') return std::nullopt;
    hour = hour * 10 + (c - '0');
  }
  for (char c : text.substr(2)) {
    if (c < '0' || c > '9') return std::nullopt;
    minute = minute * 10 + (c - '0');
    // Tested after each digit, so a long run of digits ends early and cannot overflow the int: in
    // "21300" the minutes go 3, 30, 300 and the text is refused.
    if (minute > 59) return std::nullopt;
  }
  if (hour > 23) return std::nullopt;
  return std::pair{hour, minute};
}

// Puts the clock time on today's UTC date and reads that moment in the local zone, so the offset
// is the one in force today, daylight saving included. The day is dropped: nine hours ahead of
// UTC, 21:30 becomes 6:30.
std::pair<int, int> localTimeOfUTC(int hour, int minute) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  utc.tm_hour = hour;
  utc.tm_min = minute;
  // With whole minutes a successful result is a multiple of 60, which leaves -1 free to mean
  // failure below.
  utc.tm_sec = 0;
  const std::time_t at = timegm(&utc);
  std::tm local{};
  if (at == static_cast<std::time_t>(-1) || localtime_r(&at, &local) == nullptr)
    return {hour, minute};  // unchanged when the date cannot be made
  return {local.tm_hour, local.tm_min};
}

SilentModeViewController::SilentModeViewController(
    std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo, std::shared_ptr<VQUtilityLocalize> localize,
    View* mainView)
    : FunctionViewController(std::move(viewInfo), std::move(printerInfo), std::move(localize),
                             mainView) {
  // Without a printer or a layout type the panel is built without messages. A type that is neither
  // of the two builds nothing, and radio_ and the pickers stay null, which is why later methods
  // test them before use.
  const auto& printer = zep_printerInformation();
  const auto type = printer != nullptr ? printer->quietModeLayoutType() : std::nullopt;
  if (!type || *type == kStandardLayout)
    zepCreateUI(false);
  else if (*type == kMessageLayout)
    zepCreateUI(true);
}

SilentModeViewController::~SilentModeViewController() = default;

std::int64_t SilentModeViewController::featureLevel() const {
  const auto& printer = zep_printerInformation();
  return printer != nullptr ? printer->printerFeatureLevel() : 0;
}

// ---- Building the controls.

void SilentModeViewController::zepCreateUI(bool withMessages) {
  View* root = zep_functionView().get();
  if (root == nullptr) return;
  // Made only when the controller has no layout of its own. The pointer has to stay in scope for
  // the whole method, because rects refers to the object it owns.
  const auto installedLayout =
      layout() != nullptr ? nullptr : std::make_shared<VQUtilitySilentModeInformation>();
  const VQUtilitySilentModeInformation& rects = layout() ? *layout() : *installedLayout;
  const VQUtilityLocalizeSilentMode* words = texts();
  const std::int64_t level = featureLevel();
  const double width = root->frame().width();

  // Placed top-down; y follows once the height is known.
  std::vector<std::pair<View*, double>> placed;
  double bottom = 0;
  // Sets x at once but only notes the distance from the top, since y can be worked out only when
  // the panel's height is known. bottom keeps the lowest edge so far, so a short label beside a
  // taller picker does not pull the next row up.
  const auto place = [&](View& view, double x, double top) {
    Rect frame = view.frame();
    frame.origin.x = x;
    view.setFrame(frame);
    placed.emplace_back(&view, top);
    bottom = std::max(bottom, top + frame.height());
  };
  const auto wrapping = [&](std::optional<std::string> text, double fieldWidth) {
    auto field = textFieldWithfixedWidth(fieldWidth, {0, 0}, text);
    root->addSubview(field);
    // The caller gets a plain pointer, so the field has to be in root before the local shared
    // pointer goes away.
    return field.get();
  };

  double top = kMargin;
  if (withMessages) {
    topMessage_ = wrapping(answerOf(words,
                                    [&](const VQUtilityLocalizeSilentMode& asked) {
                                      return asked.zepLocalizeStringForFunction(kSilentFunction,
                                                                                "Message", "Top");
                                    }),
                           width - 2 * kMargin);
    place(*topMessage_, kMargin, top);
    top = bottom + kGap;
  }

  // The radio rows.
  const Rect radioRect = rects.radioButtonRectWithFeatureLevel(level);
  radio_ = std::make_shared<platform::ui::Matrix>(Rect{{0, 0}, radioRect.size}, 3, 1);
  radio_->setRadioMode(true);
  const auto titles = answerOf(words, &VQUtilityLocalizeSilentMode::radioTitles);
  double widest = radioRect.width();
  for (int row = 0; row < 3; ++row) {
    platform::ui::Cell* cell = radio_->cellAtRow(row, 0);
    if (cell == nullptr) continue;
    cell->setTitle(row < static_cast<int>(titles.size()) ? titles[row] : std::string());
    // The row's number (0 off, 1 on, 2 the time range), so that acts can
    // choose a row by its value.
    cell->setRepresentedObject(platform::Value(row));
  }
  radio_->setIdentifier(std::string(kSilentFunction));
  radio_->setCellSize({widest, kRadioRowHeight});
  radio_->setIntercellSpacing({0, kGap / 2});
  // Has to come before place(), which reads the frame's height to find where the start row begins.
  radio_->sizeToCells();
  // No row is chosen yet. loadSilent() makes the choice at the end of this method, once the
  // pickers it also fills exist.
  radio_->selectCellAtRow(-1, 0);
  radio_->setAction("zepQuietModeSelect:", [this](platform::ui::Object*) { zepQuietModeSelect(); });
  root->addSubview(radio_);
  const double radioX = withMessages ? kMargin : radioRect.origin.x;
  place(*radio_, radioX, top);

  // The start and end rows.
  const auto row = [&](std::shared_ptr<platform::ui::DatePicker>& picker, std::string_view name,
                       std::size_t titleIndex, std::optional<std::string> title,
                       std::optional<double> pickerX) {
    const Rect pickerRect = rects.datePickerRect(name, level);
    picker = std::make_shared<platform::ui::DatePicker>(Rect{{0, 0}, pickerRect.size});
    picker->setDrawsBackground(true);
    // Both pickers show 21:00 until loadSilent() sets them; without a printer it returns early and
    // this time stays.
    picker->setTime(kDefaultStartHour, 0);
    picker->setIdentifier(std::string(kSilentFunction) + std::string(name));
    root->addSubview(picker);
    // Taken before the picker is placed, because place() moves bottom. Each call therefore lands
    // under the previous one, and the order of the two calls below is the order on screen.
    const double rowTop = bottom + kGap;
    place(*picker, pickerX.value_or(pickerRect.origin.x), rowTop);
    auto label = platform::ui::TextField::labelWithString(title.value_or(""));
    label->sizeToFit();
    root->addSubview(label);
    const Rect labelRect = rects.titleRectAtIndex(titleIndex, level);
    // The label keeps at least kLabelIndent from the left edge of the radio rows and is centred on
    // its picker: beside a picker 24 high, a label 16 high starts 4 lower.
    place(*label, std::max(labelRect.origin.x, radioX + kLabelIndent),
          rowTop + (picker->frame().height() - label->frame().height()) / 2);
  };
  row(startPicker_, "Start", 0, answerOf(words, &VQUtilityLocalizeSilentMode::startTimeText),
      std::nullopt);
  // The end picker takes its x from the start picker, so the start row has to be made first. The x
  // is already final here; only y is still open.
  row(endPicker_, "End", 1, answerOf(words, &VQUtilityLocalizeSilentMode::endTimeText),
      startPicker_->frame().origin.x);

  if (withMessages) {
    const Rect messageRect = rects.messageRectWithFeatureLevel(level, "Bottom");
    bottomMessage_ = wrapping(answerOf(words,
                                       [&](const VQUtilityLocalizeSilentMode& asked) {
                                         return asked.zepLocalizeStringForFunction(
                                             kSilentFunction, "Message", "Bottom");
                                       }),
                              messageRect.width() > 0 ? messageRect.width() : width - 2 * kMargin);
    place(*bottomMessage_, messageRect.origin.x > 0 ? messageRect.origin.x : kMargin,
          bottom + kGap);
  }

  // Buttons.
  double buttonHeight = 0;
  // Without a list of names there are no buttons and buttonHeight stays 0. A name other than
  // "Send" and "Default" gets a button with an empty title and no action.
  if (const auto names = rects.buttonNamesArray()) {
    for (const std::string& name : *names) {
      const Rect rect = rects.buttonRect(name);
      std::string title;
      if (words != nullptr)
        title = (name == "Send"      ? words->okButtonText()
                 : name == "Default" ? words->defaultButtonText()
                                     : std::nullopt)
                    .value_or("");
      auto button = platform::ui::Button::pushButton(title, rect);
      button->setIdentifier(name);  // as the custom settings panel's buttons
      button->setBezelStyle(platform::ui::BezelStyle::Rounded);
      root->addSubview(button);
      buttonHeight = std::max(buttonHeight, rect.height());
      if (name == "Send") {
        sendButton_ = button.get();
        button->setAction("sendSettings", [this](platform::ui::Object*) { sendSettings(); });
      } else if (name == "Default") {
        defaultButton_ = button.get();
        button->setAction("defaultsButtonClick",
                          [this](platform::ui::Object*) { defaultsButtonClick(); });
      }
    }
  }

  Rect frame = root->frame();
  // With bottom at 200 and buttons 25 high this gives 200 + 10 + 25 + 20 = 255.
  frame.size.height = bottom + kGap + buttonHeight + kMargin;
  root->setFrame(frame);
  for (const auto& [view, viewTop] : placed) {
    Rect viewFrame = view->frame();
    // Turns the distance from the top into a y counted from the bottom: in a panel 255 high, a
    // view 18 high placed 20 from the top gets y = 217.
    viewFrame.origin.y = frame.height() - viewTop - viewFrame.height();
    view->setFrame(viewFrame);
  }
  // The buttons never went through place(); they are arranged here, after the root has its final
  // frame.
  applySettingButtonConstraintsWithApplyButton(sendButton_, defaultButton_, kMargin, kMargin);
  loadSilent();
}

// ---- Values.

std::optional<platform::Dictionary> SilentModeViewController::storedSettings() const {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return std::nullopt;
  // Before 10.7 the choice is looked up by model and device URI, for remote printers too. From
  // 10.7 on it comes from the queue's PPD, and a remote printer yields nothing here.
  // endSendSettingGuidance() draws the same line when it asks for the PPD to be saved.
  if (!platform::osVersionIsAtLeast(10, 7))
    return VQUtilsCopySilentSettingsWithDeviceURI(
        static_cast<std::int16_t>(printer->modelID()),
        printer->deviceURI() ? printer->deviceURI()->c_str() : nullptr);
  if (printer->isRemote()) return std::nullopt;
  const auto& ppd = printer->ppdFilePath();
  return VQUtilityPPDManager::loadInformationFromPPDWithKey(
      "KLVQUTILSilent", ppd ? std::optional<std::string_view>(*ppd) : std::nullopt);
}

// Works in layers: the model's default and 21:00 to 7:00 first, then the stored mode, then the
// stored times if both can be read. The mode and the times are independent, so a stored mode
// without times keeps the default range.
void SilentModeViewController::loadSilent() {
  const auto& printer = zep_printerInformation();
  if (radio_ == nullptr || printer == nullptr) return;
  int mode = modeOfDefault(printer->quietModeDefault(kSilentFunction));
  int startHour = kDefaultStartHour, startMinute = 0, endHour = kDefaultEndHour, endMinute = 0;
  if (const auto stored = storedSettings()) {
    if (const platform::Value* value = stored->find("Mode"))
      mode = static_cast<int>(value->intValue());
    if (const auto times = timesOf(*stored, "StartTime", "EndTime")) {
      // Stored times are in UTC and are converted for the pickers; the defaults are already clock
      // times and are not.
      std::tie(startHour, startMinute) = localTimeOfUTC(times->start.first, times->start.second);
      std::tie(endHour, endMinute) = localTimeOfUTC(times->end.first, times->end.second);
    }
  }
  // A stored mode outside the three rows selects none and keeps the value.
  if (mode >= kModeOff && mode <= kModeTime) {
    mode_ = mode;
    radio_->selectCellAtRow(mode - 1, 0);
  }
  // Set whatever the mode is, so the range is ready when the user turns to the third row.
  setDatePicker(startHour, startMinute, endHour, endMinute);
  updateUI();
}

void SilentModeViewController::setDatePicker(int startHour, int startMinute, int endHour,
                                             int endMinute) {
  if (startPicker_ != nullptr) startPicker_->setTime(startHour, startMinute);
  if (endPicker_ != nullptr) endPicker_->setTime(endHour, endMinute);
}

// Chooses a row from code and then runs the same step as a click, so that mode_ and the pickers
// follow. If the row cannot be selected, mode_ stays as it was.
void SilentModeViewController::selectRow(int row) {
  if (radio_ == nullptr || !radio_->selectCellAtRow(row, 0)) return;
  zepQuietModeSelect();
}

void SilentModeViewController::zepQuietModeSelect() {
  if (radio_ == nullptr) return;
  const int row = radio_->selectedRow();
  // With no row selected the old mode stays, and updateUI() still brings the pickers in line with
  // it.
  if (row >= 0 && row <= 2) mode_ = row + 1;
  updateUI();
}

void SilentModeViewController::updateUI() {
  const bool range = mode_ == kModeTime;
  if (startPicker_ != nullptr) startPicker_->setEnabled(range);
  if (endPicker_ != nullptr) endPicker_->setEnabled(range);
  // No picker keeps the keyboard focus while disabled.
  if (!range && zep_window() != nullptr) zep_window()->makeFirstResponder(nullptr);
}

// ---- Set-up and status.

void SilentModeViewController::setupView() {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  functionViewFit();
  // Loads again what the constructor loaded, so the panel shows the stored choice first and a
  // printer's answer can replace it later through update().
  loadSilent();
  DirectorLink* director = zep_director();
  const auto type = printer->quietModeLayoutType();
  if (type) {
    if (*type != kMessageLayout && *type != kStandardLayout) return;
    // A simplex printer is asked for its settings only when it is remote and interactive; any
    // other simplex printer gets the alert instead.
    if (!printer->isSimplex() || printerIsRemoteInteractive(director)) {
      if (const auto& kit = zep_printerMaintenance()) {
        // The job title has to be set before the request that uses it goes out.
        if (printer->controlType() == kPrinterControlTypeCommandFilter)
          kit->setJobTitle(getStatusJobName());
        kit->updatePrinterStatusWithRequests(kStatusRequestSettings);
      }
    } else {
      showSimplexAlert();
    }
  } else if (printerIsRemoteInteractive(director)) {
    updateRemotePPDSettings();
  } else if (printerIsRemote_10_7(director)) {
    showSimplexAlert();
  }
}

void SilentModeViewController::simplexAlertDidEnd(GuidanceSheetController*, long) {
  setZep_guidanceSheet(nullptr);
}

void SilentModeViewController::update(const platform::Notification& notification) {
  ViewController::update(notification);
  const auto& kit = zep_printerMaintenance();
  if (kit == nullptr) return;
  // Tested before the done state, so a printer whose ID is no longer valid brings up the sheet
  // even while a request is still open.
  if (!kit->isPrinterIDValid()) {
    showRemoveQueueSheet();
    return;
  }
  if (!kit->isPrinterDone() || isStatusRequestCancelled())
    return;
  // Only the entry at index 0 counts. After any other action the controls are left alone, so a
  // choice the user has not sent yet is not overwritten.
  const auto action = kit->printerHistoryActionAtIndex(0);
  if (action != "ZEPUtilityUpdatePrinterStatus" && action != "ZEPUtilityUpdateSetting") return;

  // Server settings are asked for only with a remote interactive printer. Otherwise the empty
  // value takes the place of a dictionary and only the printer's settings can count.
  const platform::Value server = printerIsRemoteInteractive(zep_director())
                                     ? kit->serverPPDSettings()
                                     : platform::Value();
  const platform::Value printerSettings = kit->maintenanceSettings();
  zepApplyStatusSettings(server.asDictionary(), printerSettings.asDictionary());
}

// The server's values go in first and the printer's after them, so the printer wins where both
// give a mode. Either pointer may be null. Times count only beside a mode from the same source.
void SilentModeViewController::zepApplyStatusSettings(const platform::Dictionary* server,
                                                      const platform::Dictionary* settings) {
  if (server != nullptr) {
    if (const platform::Value* mode = server->find("KLVQUTILSilentMode")) {
      // The server knows off (1) and the time range (anything else); its
      // times are UTC.
      if (const auto times = timesOf(*server, "KLVQUTILSilentStartTime", "KLVQUTILSilentEndTime")) {
        const auto start = localTimeOfUTC(times->start.first, times->start.second);
        const auto end = localTimeOfUTC(times->end.first, times->end.second);
        setDatePicker(start.first, start.second, end.first, end.second);
      }
      // 1 means off here but on in the printer's settings below. If both send 1, this selects row
      // 0 and the printer's value then moves the choice to row 1.
      selectRow(mode->intValue() == 1 ? 0 : 2);
    }
  }
  const platform::Value* mode =
      settings != nullptr ? settings->find("ZEPUtilitySilentMode") : nullptr;
  if (mode == nullptr) return;
  const std::int64_t value = mode->intValue();
  selectRow(value == 1 ? 1 : value == 0 ? 0 : 2);
  // The printer's own times, as they come.
  if (const auto times = timesOf(*settings, "ZEPUtilitySilentStartTime", "ZEPUtilitySilentEndTime"))
    setDatePicker(times->start.first, times->start.second, times->end.first, times->end.second);
}

// ---- Default and Send.

void SilentModeViewController::defaultsButtonClick() {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  const std::int32_t value = printer->quietModeDefault(kSilentFunction);
  // Unlike loadSilent(), which takes any other value as the time range, this leaves the row and
  // mode_ alone when the default is outside 0 to 2. The times are reset in either case.
  if (value >= 0 && value <= 2) {
    mode_ = value + 1;
    if (radio_ != nullptr) radio_->selectCellAtRow(value, 0);
  }
  setDatePicker(kDefaultStartHour, 0, kDefaultEndHour, 0);
  // Needed because selecting the cell directly skips zepQuietModeSelect(). Nothing goes to the
  // printer until Send.
  updateUI();
}

void SilentModeViewController::sendSettings() {
  const VQUtilityLocalizeSilentMode* words = texts();
  // Only opens the guidance sheet; the settings go out from endSendSettingGuidance() when it ends.
  // The callback holds this, so the controller has to outlive the sheet.
  GuidanceSheetRequest request = applyGuidanceRequest(words);
  request.didEnd = [this](GuidanceSheetController*, long code) { endSendSettingGuidance(code); };
  showGuidanceOfView(*this, std::move(request));
}

void SilentModeViewController::endSendSettingGuidance(long returnCode) {
  // The row and the pickers are read when the sheet ends, not when Send was pressed. Without radio
  // rows the row is -1.
  const int row = radio_ != nullptr ? radio_->selectedRow() : -1;
  const bool savePPD = platform::osVersionIsAtLeast(10, 7);
  // Comes before the cancel test so that the sheet is let go on both ways out.
  setZep_guidanceSheet(nullptr);
  if (returnCode == kGuidanceCancelCode) return;
  const auto& kit = zep_printerMaintenance();
  if (kit == nullptr) return;
  const auto& printer = zep_printerInformation();
  if (printer != nullptr && printer->controlType() == kPrinterControlTypeCommandFilter)
    kit->setJobTitle(applySettingJobName());
  const auto hhmm = [](const platform::ui::DatePicker& picker) {
    char text[16];
    // Two digits each, the form hourAndMinuteOfTimeText() reads: 7:05 becomes "0705", while "705"
    // would be read as hour 70 and refused. The picker's time is passed on without conversion to
    // UTC.
    std::snprintf(text, sizeof text, "%02d%02d", picker.hour(), picker.minute());
    return std::string(text);
  };
  // Times go along only with the range. No selected row, or a range without its pickers, ends in
  // the last branch and sends off.
  if (row == 1)
    kit->setSilentMode("ZEPUtilitySettingOn", std::nullopt, std::nullopt, savePPD);
  else if (row == 2 && startPicker_ != nullptr && endPicker_ != nullptr)
    kit->setSilentMode("ZEPUtilitySettingTime", hhmm(*startPicker_), hhmm(*endPicker_), savePPD);
  else
    kit->setSilentMode("ZEPUtilitySettingOff", std::nullopt, std::nullopt, savePPD);
}

}  // namespace caretaker::settings
