// The custom settings panel's controls and flows: building the controls
// top to bottom from the model's offered functions, set-up with the status
// request, the status answer, Apply, Defaults and the two confirmation
// sheets of the risky switches.
#include <algorithm>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/answer_of.h"
#include "platform/core/main_loop.h"
#include "platform/core/system.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_field.h"
#include "printer_settings/CustomSettingViewController.h"
#include "printer_settings/custom_setting_keys.h"
#include "servicekit/Servicekit2.h"

namespace caretaker::settings {

namespace {

using platform::ui::Button;
using platform::ui::PopUpButton;
using platform::ui::Rect;
using platform::ui::Slider;
using platform::ui::TextField;
using platform::ui::View;

// Gaps of the panel's layout, in points.
constexpr double kTopMargin = 20;
constexpr double kBlockGap = 10;
constexpr double kScaleTextGap = 8;
constexpr double kBottomMargin = 20;

// The four guide switches have no control of their own on this panel.
bool isShownAsCheckBox(std::string_view function) {
  if (isGuideSwitch(function)) return false;
  if (function == kSetCheckA3PlusArtSize && !platform::osVersionIsAtLeast(10, 9)) return false;
  return true;
}

// Controls are placed top-down: each remembers its distance from the
// function view's top; the y coordinates follow once the view's height is
// known.
struct TopDownLayout {
  struct Placed {
    View* view;
    double top;
  };
  std::vector<Placed> placed;
  double bottom = 0;  // the lowest edge so far, from the top

  void place(View& view, double x, double top) {
    placed.push_back({&view, top});
    Rect frame = view.frame();
    frame.origin.x = x;
    view.setFrame(frame);
    bottom = std::max(bottom, top + frame.height());
  }
  // Next block's top: 20 below the top for the first, else 10 under the
  // last one.
  double nextTop() const { return placed.empty() ? kTopMargin : bottom + kBlockGap; }
  void apply(double height) const {
    for (const Placed& item : placed) {
      Rect frame = item.view->frame();
      frame.origin.y = height - item.top - frame.height();
      item.view->setFrame(frame);
    }
  }
};

}  // namespace

CustomSettingViewController::CustomSettingViewController(
    std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo, std::shared_ptr<VQUtilityLocalize> localize,
    View* mainView, bool buildControls)
    : FunctionViewController(std::move(viewInfo), std::move(printerInfo), std::move(localize),
                             mainView) {
  auto& center = platform::NotificationCenter::defaultCenter();
  std::weak_ptr<bool> alive = alive_;
  simplexObserver_ = platform::ScopedObserver(
      center, center.addObserver(
                  simplexNotificationName(), nullptr,
                  [this, alive](const platform::Notification&) {
                    if (alive.lock()) showSimpleAlert();
                  },
                  this));
  if (buildControls) zepCreateUI();
}

CustomSettingViewController::~CustomSettingViewController() { *alive_ = false; }

std::string CustomSettingViewController::simplexNotificationName() const {
  const auto& printer = zep_printerInformation();
  return (printer != nullptr ? printer->cueName().value_or("") : std::string()) +
         std::string(kCustomSettingTable);
}

std::uint32_t CustomSettingViewController::currentModifierFlags() {
  const platform::ui::Event* event = platform::ui::Application::shared().currentEvent();
  return event != nullptr ? event->modifierFlags : 0;
}

// ---- Building the controls.

void CustomSettingViewController::zepCreateUI() {
  const auto& printer = zep_printerInformation();
  View* root = zep_functionView().get();
  if (printer == nullptr || root == nullptr) return;
  // Without a layout list of its own the panel reads the installed one.
  const auto installedLayout =
      layout() != nullptr ? nullptr : std::make_shared<VQUtilityCustomSettingInformation>();
  const VQUtilityCustomSettingInformation& rects = layout() ? *layout() : *installedLayout;
  const VQUtilityLocalizeCustomSetting* words = texts();
  const auto text = [](std::optional<std::string> value) { return value.value_or(""); };
  const auto offered = [&](std::string_view function) {
    return printer->customSettingSupportFunc(function);
  };

  customSettings_ = loadCustomSettingDictionary();
  TopDownLayout layoutDown;

  const auto label = [&](std::string title) {
    auto field = TextField::labelWithString(std::move(title));
    field->sizeToFit();
    root->addSubview(field);
    return field.get();
  };
  const auto popup = [&](std::string_view function, Rect rect) {
    auto control = std::make_shared<PopUpButton>(Rect{{0, 0}, rect.size});
    if (words != nullptr) control->addItemsWithTitles(words->popupItemTitles(function));
    root->addSubview(control);
    return control;
  };
  const auto checkBox = [&](std::string title, Rect rect, platform::ui::Control::Action action) {
    Button* box = checkBoxToViewWithFrame(Rect{{0, 0}, rect.size}, title, nullptr,
                                          action ? "action" : "", std::move(action));
    return box;
  };
  // A row of a label (or check box) and its pop-up: the label indented
  // from the block's title, the pop-up at its layout position or right of
  // the label when the label runs longer, the label centred on the pop-up.
  const auto popUpRow = [&](View& labelView, Rect labelRect, double titleX, PopUpButton& control,
                            double popupX, double rowTop) {
    const double labelX = std::max(labelRect.origin.x, titleX + kLabelIndent);
    const double x = std::max(popupX, labelX + labelView.frame().width() + kScaleTextGap);
    layoutDown.place(control, x, rowTop);
    layoutDown.place(labelView, labelX,
                     rowTop + (control.frame().height() - labelView.frame().height()) / 2);
  };

  // Auto power.
  if (offered(kSetAutoPowerOn) || offered(kSetAutoPowerOff) || offered(kSetAutoPowerOffBattery)) {
    TextField* title =
        label(text(answerOf(words, &VQUtilityLocalizeCustomSetting::autoPowerTitle)));
    const double titleX = rects.autoPowerTextRect().origin.x;
    layoutDown.place(*title, titleX, layoutDown.nextTop());
    const double titleBottom = layoutDown.bottom;
    PopUpButton* acPopup = nullptr;
    if (offered(kSetAutoPowerOff)) {
      const double rowTop = titleBottom + kBlockGap;
      if (printer->supportAutoPowerOff()) {
        const Rect rect = rects.popupRectAtIndex(1);
        auto control = popup(kSetAutoPowerOff, rect);
        popUpRow(*label(text(answerOf(words, &VQUtilityLocalizeCustomSetting::autoPowerOffTitle))),
                 rects.popuUpTitleRectAtIndex(1), titleX, *control, rect.origin.x, rowTop);
        controls_[std::string(kSetAutoPowerOff)] = control;
        acPopup = control.get();
      } else {
        const Rect rect = rects.popupRectAtIndex(0);
        auto control = popup(kSetAutoPowerOff, rect);
        Button* box =
            checkBox(text(answerOf(words, &VQUtilityLocalizeCustomSetting::autoPowerOffTitle)),
                     rects.autoPowerButtonRectAtIndex(0),
                     [this](platform::ui::Object*) { autoPowerOffAction(); });
        if (box != nullptr) {
          popUpRow(*box, rects.autoPowerButtonRectAtIndex(0), titleX, *control, rect.origin.x,
                   rowTop);
          controls_[std::string(kSetAutoPowerOff)] = box->shared_from_this();
        }
        controls_[std::string(kSetAutoPower)] = control;
      }
    }
    if (offered(kSetAutoPowerOn)) {
      // Below whatever the block holds so far (the title alone, or a
      // pop-up row), so the rows never overlap.
      const Rect rect = rects.autoPowerButtonRectAtIndex(1);
      Button* box = checkBox(
          text(answerOf(words, &VQUtilityLocalizeCustomSetting::autoPowerOnTitle)), rect, {});
      if (box != nullptr) {
        layoutDown.place(*box, std::max(rect.origin.x, titleX + kLabelIndent),
                         layoutDown.bottom + kBlockGap);
        controls_[std::string(kSetAutoPowerOn)] = box->shared_from_this();
      }
    }
    if (offered(kSetAutoPowerOffBattery)) {
      // Under the AC pop-up with its left edge, else under the block.
      const Rect rect = rects.popupRectAtIndex(2);
      auto control = popup(kSetAutoPowerOffBattery, rect);
      const double x = acPopup != nullptr ? acPopup->frame().origin.x : rect.origin.x;
      popUpRow(
          *label(text(answerOf(words, &VQUtilityLocalizeCustomSetting::autoPowerOffTitleForFunction,
                               kSetAutoPowerOffBattery))),
          rects.popuUpTitleRectAtIndex(2), titleX, *control, x, layoutDown.bottom + kBlockGap);
      controls_[std::string(kSetAutoPowerOffBattery)] = control;
    }
  }

  // Dry level.
  if (offered(kSetDryLevel)) {
    TextField* title = label(text(answerOf(words, &VQUtilityLocalizeCustomSetting::dryLevelTitle)));
    layoutDown.place(*title, rects.sliderTextRect().origin.x, layoutDown.nextTop());
    const Rect rect = rects.sliderRect();
    auto slider = std::make_shared<Slider>(Rect{{0, 0}, rect.size});
    const int minimum = printer->customSettingMin(kSetDryLevel);
    const int maximum = printer->customSettingMax(kSetDryLevel);
    slider->sliderCell().setMinValue(minimum);
    slider->sliderCell().setMaxValue(maximum);
    slider->sliderCell().setNumberOfTickMarks(std::max(0, maximum - minimum + 1));
    slider->sliderCell().setAllowsTickMarkValuesOnly(true);
    slider->sliderCell().setTickMarkPosition(platform::ui::TickMarkPosition::Above);
    const platform::Value* current = customSettings_.find(kSetDryLevel);
    slider->setIntegerValue(current != nullptr ? current->intValue()
                                               : printer->customSettingDefault(kSetDryLevel));
    root->addSubview(slider);
    const double sliderTop = layoutDown.bottom + kBlockGap;
    layoutDown.place(*slider, rect.origin.x, sliderTop);
    const auto scale = answerOf(words, &VQUtilityLocalizeCustomSetting::dryLevelScaleTexts);
    // Left and right of the slider, in the application's layout direction.
    const bool rightToLeft =
        platform::currentLocale().direction == platform::LayoutDirection::RightToLeft;
    for (std::size_t side = 0; side < 2; ++side) {
      TextField* field = label(side < scale.size() ? scale[side] : std::string());
      const bool onLeft = (side == 0) != rightToLeft;
      const double x = onLeft ? rect.origin.x - kScaleTextGap - field->frame().width()
                              : rect.origin.x + rect.width() + kScaleTextGap;
      layoutDown.place(*field, x,
                       sliderTop + (slider->frame().height() - field->frame().height()) / 2);
    }
    controls_[std::string(kSetDryLevel)] = slider;
  }

  // Check boxes.
  if (const auto functions = printer->customSettingSupportCheckBoxes()) {
    for (std::size_t index = 0; index < functions->size(); ++index) {
      const std::string& function = (*functions)[index];
      if (!isShownAsCheckBox(function)) continue;
      platform::ui::Control::Action action;
      if (function == kSetPreventPaperJam)
        action = [this](platform::ui::Object*) { clickSetPreventPaperJam(); };
      else if (function == kSetPreventDoubleFeed)
        action = [this](platform::ui::Object*) { clickSetPreventDoubleFeed(); };
      const Rect rect = rects.checkBoxRectAtIndex(index);
      Button* box =
          checkBox(text(answerOf(words, &VQUtilityLocalizeCustomSetting::checkBoxTitle, function)),
                   rect, std::move(action));
      if (box == nullptr) continue;
      const platform::Value* current = customSettings_.find(function);
      const std::int64_t value =
          current != nullptr ? current->intValue() : printer->customSettingDefault(function);
      box->setState(value != 0 ? 1 : 0);
      // Hidden, it still takes its place.
      box->setHidden(printer->customSettingInvisible(function));
      layoutDown.place(*box, rect.origin.x, layoutDown.nextTop());
      controls_[function] = box->shared_from_this();
    }
  }

  // Buttons.
  double buttonHeight = 0;
  if (const auto names = rects.buttonNamesArray()) {
    for (const std::string& name : *names) {
      const Rect rect = rects.buttonRect(name);
      std::string title;
      if (words != nullptr)
        title = text(name == "Send"      ? words->okButtonText()
                     : name == "Default" ? words->defaultButtonText()
                                         : std::nullopt);
      auto button = Button::pushButton(title, rect);
      button->setBezelStyle(platform::ui::BezelStyle::Rounded);
      root->addSubview(button);
      buttonHeight = std::max(buttonHeight, rect.height());
      if (name == "Send") {
        sendButton_ = button.get();
        button->setAction("applyButtonDidClicked",
                          [this](platform::ui::Object*) { applyButtonDidClicked(); });
      } else if (name == "Default") {
        defaultButton_ = button.get();
        button->setAction("defaultButtonDidClicked",
                          [this](platform::ui::Object*) { defaultButtonDidClicked(); });
      }
    }
  }

  // Named by their function keys, for the acts of "Caretaker --do".
  for (const auto& [key, control] : controls_) control->setIdentifier(key);
  if (sendButton_ != nullptr) sendButton_->setIdentifier("Send");
  if (defaultButton_ != nullptr) defaultButton_->setIdentifier("Default");

  Rect frame = root->frame();
  frame.size.height = layoutDown.bottom + kBlockGap + buttonHeight + kBottomMargin;
  root->setFrame(frame);
  layoutDown.apply(frame.height());
  applySettingButtonConstraintsWithApplyButton(sendButton_, defaultButton_, kBottomMargin,
                                               kBottomMargin);
  updateUI();
}

void CustomSettingViewController::updateUI() {
  const auto popup = controls_.find(kSetAutoPower);
  const auto box = controls_.find(kSetAutoPowerOff);
  if (popup == controls_.end() || box == controls_.end()) return;
  auto* minutes = dynamic_cast<PopUpButton*>(popup->second.get());
  const auto* check = dynamic_cast<const Button*>(box->second.get());
  if (minutes != nullptr && check != nullptr) minutes->setEnabled(check->state() == 1);
}

// ---- Values into the controls.

void CustomSettingViewController::setSettingValueToControlsWithSettingDictionary(
    const platform::Dictionary* settings, bool updateSecret, std::uint32_t shiftFlag) {
  const auto& printer = zep_printerInformation();
  if (settings == nullptr || printer == nullptr) return;
  const bool shiftHeld = (shiftFlag & platform::ui::ModifierFlag::Shift) != 0;
  for (const auto& [key, control] : controls_) {
    const platform::Value* entry = settings->find(key);
    const std::int64_t value = entry != nullptr ? entry->intValue() : 0;
    View* setControl = control.get();
    if (key == kSetAutoPowerOff) {
      if (auto* popup = dynamic_cast<PopUpButton*>(control.get())) {
        popup->selectItemAtIndex(printer->autoPowerPopUpIndexWithMinutes(value, kCustomSettingTable));
      } else if (auto* box = dynamic_cast<Button*>(control.get())) {
        box->setState(value != 0 ? 1 : 0);
        const auto minutes = controls_.find(kSetAutoPower);
        if (minutes != controls_.end()) {
          if (auto* popup = dynamic_cast<PopUpButton*>(minutes->second.get()))
            popup->selectItemAtIndex(
                value != 0 ? printer->autoPowerPopUpIndexWithMinutes(value, kCustomSettingTable) : 0);
          setControl = minutes->second.get();
        }
      }
    } else if (key == kSetAutoPowerOffBattery) {
      if (auto* popup = dynamic_cast<PopUpButton*>(control.get()))
        popup->selectItemAtIndex(printer->autoPowerOffBatteryPopUpIndexWithMinutes(value));
    } else if (key == kSetAutoPower) {
      continue;  // set with its check box
    } else if (auto* box = dynamic_cast<Button*>(control.get())) {
      box->setState(value != 0 ? 1 : 0);
    } else if (auto* slider = dynamic_cast<Slider*>(control.get())) {
      slider->setIntegerValue(static_cast<long>(value));
    }
    if (updateSecret && printer->customSettingInvisible(key)) setControl->setHidden(!shiftHeld);
  }
}

// ---- Set-up and status.

void CustomSettingViewController::setupView() {
  const std::uint32_t flags = currentModifierFlags();
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  functionViewFit();
  customSettings_ = loadCustomSettingDictionary();
  bool printerDependent = false;
  for (const std::string& function : informationFromPrinter())
    if (customSettings_.contains(function)) printerDependent = true;
  setSettingValueToControlsWithSettingDictionary(&customSettings_, true, flags);

  DirectorLink* director = zep_director();
  const auto& kit = zep_printerMaintenance();
  if ((printerDependent && !printer->isSimplex()) || printerIsRemoteInteractive(director)) {
    if (kit != nullptr) {
      if (printer->controlType() == kPrinterControlTypeCommandFilter)
        kit->setJobTitle(getStatusJobName());
      kit->updatePrinterStatusWithRequests(kStatusRequestSettings);
    }
  } else if (printerIsRemote_10_7(director) || printerDependent) {
    // As soon as the main loop is free: the panel is on screen first.
    const std::string name = simplexNotificationName();
    platform::MainLoop::main().post(
        [name] { platform::NotificationCenter::defaultCenter().post(name); });
  }
  updateUI();
}

void CustomSettingViewController::showSimpleAlert() { showSimplexAlert(); }

void CustomSettingViewController::simplexAlertDidEnd(GuidanceSheetController*, long) {
  setZep_guidanceSheet(nullptr);
}

void CustomSettingViewController::update(const platform::Notification& notification) {
  ViewController::update(notification);
  const auto& kit = zep_printerMaintenance();
  if (kit == nullptr) return;
  if (!kit->isPrinterIDValid()) {
    showRemoveQueueSheet();
    return;
  }
  if (!kit->isPrinterDone() || isStatusRequestCancelled()) {
    reservation_.reset();
    return;
  }
  const auto action = kit->printerHistoryActionAtIndex(0);
  if (action == kSetCustomSettings) {
    if (reservation_) applyReservation(!platform::osVersionIsAtLeast(10, 7));
  } else if (action == "ZEPUtilityUpdatePrinterStatus" || action == "ZEPUtilityUpdateSetting") {
    if (printerIsRemoteInteractive(zep_director())) {
      const platform::Value server = kit->serverPPDSettings();
      if (const auto* settings = server.asDictionary())
        for (const auto& [keyword, value] : *settings)
          if (const auto function = functionOfPPDKeyword(keyword))
            customSettings_.set(*function, value.intValue());
    }
    const platform::Value printerSettings = kit->maintenanceSettings();
    if (const auto* settings = printerSettings.asDictionary())
      for (const auto& [key, value] : *settings)
        if (const auto function = zepSettingFunctionKeyWithFunctionKey(key))
          customSettings_.set(*function, value.intValue());
    setSettingValueToControlsWithSettingDictionary(&customSettings_, false, 0);
  }
  updateUI();
}

void CustomSettingViewController::applyReservation(bool legacy) {
  if (legacy)
    saveCustomSettings(*reservation_);
  else
    zepSaveSettingsToContainerWithSettingDictionary(*reservation_, kSetAlignHeadsManually);
}

// ---- Apply and Defaults.

void CustomSettingViewController::applyButtonDidClicked() {
  const VQUtilityLocalizeCustomSetting* words = texts();
  GuidanceSheetRequest request = applyGuidanceRequest(words);
  request.didEnd = [this](GuidanceSheetController*, long code) {
    zepEndApplySettingGuidance(code);
  };
  showGuidanceOfView(*this, std::move(request));
}

void CustomSettingViewController::zepEndApplySettingGuidance(long returnCode) {
  setZep_guidanceSheet(nullptr);
  if (returnCode == kGuidanceCancelCode) return;
  reservation_ = settingsDictionary();
  const auto& kit = zep_printerMaintenance();
  if (kit == nullptr) return;
  const auto& printer = zep_printerInformation();
  if (printer != nullptr && printer->controlType() == kPrinterControlTypeCommandFilter)
    kit->setJobTitle(applySettingJobName());
  kit->setCustomSettings(platform::Value(*reservation_), platform::osVersionIsAtLeast(10, 7));
}

void CustomSettingViewController::defaultButtonDidClicked() {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  for (const auto& [key, control] : controls_) {
    const std::int32_t value = printer->customSettingDefault(key);
    if (auto* popup = dynamic_cast<PopUpButton*>(control.get()))
      popup->selectItemAtIndex(value);
    else if (auto* box = dynamic_cast<Button*>(control.get()))
      box->setState(value != 0 ? 1 : 0);
    else if (auto* slider = dynamic_cast<Slider*>(control.get()))
      slider->setIntegerValue(value);
  }
  updateUI();
}

void CustomSettingViewController::autoPowerOffAction() { updateUI(); }

// ---- Risky switches.

void CustomSettingViewController::clickSetPreventPaperJam() {
  confirmRiskySwitch(kSetPreventPaperJam);
}
void CustomSettingViewController::clickSetPreventDoubleFeed() {
  confirmRiskySwitch(kSetPreventDoubleFeed);
}

void CustomSettingViewController::confirmRiskySwitch(std::string_view function) {
  const auto found = controls_.find(function);
  auto* box = found != controls_.end() ? dynamic_cast<Button*>(found->second.get()) : nullptr;
  if (box == nullptr || box->state() != 1) return;  // only when just switched on
  const VQUtilityLocalizeCustomSetting* words = texts();
  GuidanceSheetRequest request;
  request.hidePrinterImage = false;
  if (words != nullptr) {
    request.messageString = words->zepLocalizeStringForFunction(function, "GuideMsg");
    request.okButtonTitle = words->zepLocalizeStringForFunction(function, "GuideBtnOK");
    request.cancelButtonTitle = words->guideCancelButtonText();
  }
  request.didEnd = [this, box](GuidanceSheetController*, long code) {
    setZep_guidanceSheet(nullptr);
    if (code == kGuidanceCancelCode) box->setState(0);
  };
  showGuidanceOfView(*this, std::move(request));
}

}  // namespace caretaker::settings
