// CustomSettingViewController: the "CustomSetting" panel, the printer
// settings a model offers besides quiet mode and power: automatic power off
// and on, battery power off, the drying level, detection and delay
// switches.
//
// Two halves: the controls and their flows (set-up, status answers, Apply,
// Defaults, the two confirmation sheets) in custom_setting_view.cpp, and the
// values (where the current ones come from, what is sent, what is stored
// after an apply) in custom_setting_values.cpp. loadCustomSettingDictionary
// touches no control, so the test-print view can ask an instance whose
// controls were never built.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "caretaker/FunctionViewController.h"
#include "platform/core/notification_center.h"
#include "platform/core/value.h"
#include "platform/ui/view.h"

namespace caretaker {
class VQUtilityCustomSettingInformation;
class VQUtilityLocalizeCustomSetting;
}  // namespace caretaker

namespace caretaker::settings {

class CustomSettingViewController : public FunctionViewController<VQUtilityCustomSettingInformation,
                                                                  VQUtilityLocalizeCustomSetting> {
 public:
  using Controls = std::map<std::string, std::shared_ptr<platform::ui::View>, std::less<>>;

  // Builds the controls (buildControls = false leaves them out: the value
  // side alone, as the test-print view uses it).
  CustomSettingViewController(std::shared_ptr<VQUtilityInformation> viewInfo,
                              std::shared_ptr<VQPrinterInformation> printerInfo,
                              std::shared_ptr<VQUtilityLocalize> localize, View* mainView,
                              bool buildControls = true);
  ~CustomSettingViewController() override;

  // ---- Fields.
  const Controls& zep_controlsDictionary() const { return controls_; }
  const platform::Dictionary& zep_customSettingDictionary() const { return customSettings_; }
  void setZep_customSettingDictionary(platform::Dictionary settings) {
    customSettings_ = std::move(settings);
  }
  const std::optional<platform::Dictionary>& zep_reservationSettingDictionary() const {
    return reservation_;
  }
  platform::ui::Button* zep_sendButton() const { return sendButton_; }
  platform::ui::Button* zep_defaultButton() const { return defaultButton_; }

  // ---- Hooks.
  void setupView() override;
  platform::Dictionary reloadCustomSettings() override;
  void update(const platform::Notification& notification) override;
  void simplexAlertDidEnd(GuidanceSheetController* sheet, long returnCode) override;

  // ---- Actions.
  void applyButtonDidClicked();
  void defaultButtonDidClicked();
  void autoPowerOffAction();
  void clickSetPreventPaperJam();
  void clickSetPreventDoubleFeed();
  // The handler of the queue's "<queue>CustomSetting" notification.
  void showSimpleAlert();

  // Enables the check-box variant's minutes pop-up while its check box is on.
  void updateUI();
  // Puts the values into the controls; updateSecret hides the controls of
  // Invisible functions unless shiftFlag holds Shift (bit 17).
  void setSettingValueToControlsWithSettingDictionary(const platform::Dictionary* settings,
                                                      bool updateSecret, std::uint32_t shiftFlag);

  // ---- Values (custom_setting_values.cpp).
  // The current values of every supported function: stored values, else
  // the model's defaults. Touches no control.
  platform::Dictionary loadCustomSettingDictionary() const;
  // The values the PPD and the current user's per-queue settings hold,
  // by read-write key; none when neither gives anything.
  std::optional<platform::Dictionary> zepLoadCustomSettingsFromPPDAndContainer() const;
  // The dictionary Apply sends, read from the controls.
  platform::Dictionary settingsDictionary() const;
  // After a successful apply: the per-user value of function, when the
  // applied dictionary holds it.
  void zepSaveSettingsToContainerWithSettingDictionary(const platform::Dictionary& applied,
                                                       std::string_view function) const;
  // Legacy systems: the applied values into the shared per-printer object
  // "CustomSetting" (guide switches into the per-user disable-guide values).
  void saveCustomSettings(const platform::Dictionary& applied);
  // Legacy systems: the paper-management values into the shared print
  // settings.
  void savePMPreferences(const platform::Dictionary& stored) const;
  // The PPD keyword table (function key -> keyword), built once.
  const platform::Dictionary& zepPreparePPDKeyDictionary();
  // Its inverse, PPD keyword -> function key.
  platform::Dictionary zepSettingFunctionKeyDictionary();

  // The name of the notification that shows the simplex alert.
  std::string simplexNotificationName() const;

 private:
  // Builds the controls, block by block (ControlsBuilder).
  class ControlsBuilder;
  void zepCreateUI();
  void applyReservation(bool legacy);
  void zepEndApplySettingGuidance(long returnCode);
  void confirmRiskySwitch(std::string_view function);
  // The modifier flags of the event being handled (0 without one).
  static std::uint32_t currentModifierFlags();

  Controls controls_;
  platform::Dictionary customSettings_;
  std::optional<platform::Dictionary> reservation_;
  std::optional<platform::Dictionary> ppdKeys_;
  platform::ui::Button* sendButton_ = nullptr;
  platform::ui::Button* defaultButton_ = nullptr;
  platform::ScopedObserver simplexObserver_;
  // Lets a posted simplex notification that arrives after the view went
  // away do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace caretaker::settings
