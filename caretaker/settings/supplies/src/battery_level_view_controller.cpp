// The battery panel: its controls, the status request and its answer.
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/answer_of.h"
#include "caretaker/supplies/BatteryLevelViewController.h"
#include "caretaker/windows/ui_check_overrides.h"
#include "panel_support.h"
#include "servicekit/Servicekit2.h"

namespace caretaker::supplies {

namespace {

using platform::ui::Rect;

// Builds the battery panel in the constructor, asks the printer for its battery status and shows
// the answer. Opening the panel and clicking Update both send the same request and change nothing
// yet; the answer arrives later as a notification to update. There it becomes a
// BatteryInformation, which decides the hidden texts and is then handed to the drawn battery. The
// control fields are plain pointers, so they rely on the function view keeping the subviews it was
// given.
constexpr std::int32_t kRequestBattery = 0x08;

}  // namespace

BatteryLevelViewController::BatteryLevelViewController(
    std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo, std::shared_ptr<VQUtilityLocalize> localize,
    View* mainView)
    : FunctionViewController(std::move(viewInfo), std::move(printerInfo), std::move(localize),
                             mainView) {
  zepCreateUI();
}

void BatteryLevelViewController::zepCreateUI() {
  const VQUtilityBatteryLevelInformation* layout = this->layout();
  const VQUtilityLocalizeBatteryLevel* texts = this->texts();
  View& view = *zep_functionView();
  const double width = view.frame().width();
  const double height = view.frame().height();

  const auto names = answerOf(layout, &VQUtilityBatteryLevelInformation::buttonNamesArray);
  for (const std::string& name : names.value_or(std::vector<std::string>{})) {
    auto button = Button::pushButton("", layout->buttonRect(name));
    button->setFont(platform::ui::Font::systemFont(
        platform::ui::Font::systemFontSizeForControlSize(platform::ui::ControlSize::Regular)));
    view.addSubview(button);
    // A button of another name is added at its listed place, but gets no title or action here.
    if (name != "Update") continue;
    button->setTitle(
        answerOf(texts, &VQUtilityLocalizeBatteryLevel::updateButtonTitle).value_or(""));
    button->setAction("updateBatteryLevel:",
                      [this](platform::ui::Object*) { updateBatteryLevel(); });
    // At the bottom right, 20 from both edges.
    button->setFrameOrigin({width - kMargin - button->frame().width(), kMargin});
    updateButton_ = button.get();
  }

  // The title, centred, its bottom where its listed rectangle has it.
  const Rect titleRect = answerOf(layout, &VQUtilityBatteryLevelInformation::titleRectAtIndex, 0);
  auto title = platform::ui::TextField::labelWithString(
      answerOf(texts, &VQUtilityLocalizeBatteryLevel::batteryTitle).value_or(""), titleRect);
  title->sizeToFit();
  // Fitted first, because centring needs the final width: a 100-point title in a 400-point view
  // starts at 150.
  title->setFrameOrigin({(width - title->frame().width()) / 2, titleRect.minY()});
  // Stays hidden until an answer shows that there is a battery to head.
  title->setHidden(true);
  titleField_ = title.get();
  view.addSubview(title);

  // The message stands above the Update button, so the button loop has to run first; without that
  // button it moves down to the margin.
  const double buttonTop = kMargin + (updateButton_ ? updateButton_->frame().height() : 0);
  auto message =
      textFieldWithfixedWidth(width - 2 * kMargin, {kMargin, buttonTop + kStandardSpacing},
                              answerOf(texts, &VQUtilityLocalizeBatteryLevel::message));
  messageField_ = message.get();
  view.addSubview(message);

  auto noBattery =
      textFieldWithfixedWidth(width - 2 * kMargin, {kMargin, 0},
                              answerOf(texts, &VQUtilityLocalizeBatteryLevel::guideMessage));
  // The height is known only once the text has been wrapped to the width, so the field is made at
  // 0 and centred afterwards.
  noBattery->setFrameOrigin({kMargin, (height - noBattery->frame().height()) / 2});
  noBattery->setHidden(true);
  noBatteryMessageField_ = noBattery.get();
  view.addSubview(noBattery);
}

void BatteryLevelViewController::setupView() {
  functionViewFit();
  updateBatteryLevel();
}

// Only sends the request. Without a maintenance object nothing is sent and the panel keeps what it
// shows.
void BatteryLevelViewController::updateBatteryLevel() {
  const auto& maintenance = zep_printerMaintenance();
  if (maintenance == nullptr) return;
  // The job title has to be set before the request below, and only for a printer controlled
  // through the command filter.
  if (zep_printerInformation() != nullptr &&
      zep_printerInformation()->controlType() == kCommandFilter)
    maintenance->setJobTitle(getStatusJobName());
  maintenance->updatePrinterStatusWithRequests(kRequestBattery);
}

void BatteryLevelViewController::zepupdateMessageWithBatteryStatus(
    const std::optional<std::string>& status, const std::optional<std::int64_t>& level) {
  const bool noBattery = BatteryLevelView::runsWithoutBattery(status);
  // With no answer only the title goes; the message and Update stay, so the user can ask again.
  // Status "AC" or "UK" hides title, message and button and shows the no-battery text instead. A
  // level of -1 hides the title, matching the view, which then draws no battery.
  const bool nothingKnown = !status && !level;
  if (titleField_) titleField_->setHidden(nothingKnown || noBattery || level.value_or(0) < 0);
  if (messageField_) messageField_->setHidden(noBattery);
  if (updateButton_) updateButton_->setHidden(noBattery);
  if (noBatteryMessageField_) noBatteryMessageField_->setHidden(!noBattery);
}

std::shared_ptr<platform::ui::Image> BatteryLevelViewController::zepbatteryStatusImageWithStatus(
    const std::optional<std::string>& status) const {
  // A missing status differs from both texts and returns here, so the dereference below has a
  // value.
  if (status != "LOW" && status != "OUT") return nullptr;
  return VQPrinterInformation::batteryStatusImageWithStatusString(*status);
}

// Uses the same keys as the printer's answer, so batteryInformationOf reads either one. A debug
// string that is not set leaves its key out.
platform::Value BatteryLevelViewController::zepdebugBatteryLevels() const {
  const std::int64_t model = printerModelID();
  platform::Dictionary battery;
  if (const auto level = debugStringWithType(model, "BatteryLevel"))
    battery.set("ZEPPrinterBatteryLevel", uiCheckIntegerOfValue(*level));
  if (const auto status = debugStringWithType(model, "BatteryStatus"))
    battery.set("ZEPPrinterBatteryStatus", *status);
  return platform::Value(std::move(battery));
}

std::optional<BatteryInformation> BatteryLevelViewController::batteryInformationOf(
    const platform::Value& answer) {
  const platform::Dictionary* entries = answer.asDictionary();
  // No dictionary means no information, and the view draws nothing. A dictionary without either
  // entry still gives an information object, whose missing level the view draws as 0.
  if (entries == nullptr) return std::nullopt;
  BatteryInformation information;
  if (const platform::Value* status = entries->find("ZEPPrinterBatteryStatus");
      status != nullptr && !status->isNull())
    information.status = status->stringValue();
  if (const platform::Value* level = entries->find("ZEPPrinterBatteryLevel");
      level != nullptr && !level->isNull())
    information.level = level->intValue();
  return information;
}

void BatteryLevelViewController::update(const platform::Notification& notification) {
  servicekit::Servicekit2* maintenance = maintenanceForStatus(*this, notification);
  if (maintenance == nullptr) return;
  std::optional<BatteryInformation> information;
  // A failed or cancelled request skips this block with the information empty, which clears the
  // old battery below. A finished action of another kind returns instead and leaves the panel as
  // it was.
  if (maintenance->isPrinterDone() && !statusRequestCancelledOf(*this)) {
    if (maintenance->printerHistoryActionAtIndex(0) != kStatusAction) return;
    information = batteryInformationOf(debugModeOf(*this) == 2 ? zepdebugBatteryLevels()
                                                               : maintenance->batteryLevel());
    if (information)
      information->statusImage = zepbatteryStatusImageWithStatus(information->status);
  }
  // Reads the information before the move below gives it away.
  zepupdateMessageWithBatteryStatus(information ? information->status : std::nullopt,
                                    information ? information->level : std::nullopt);
  batteryView()->setBatteryInformation(std::move(information));
  batteryView()->setNeedsDisplay(true);
}

}  // namespace caretaker::supplies
