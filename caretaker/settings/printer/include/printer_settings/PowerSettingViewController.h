// The "PowerSetting" panel: one function row per power function of the
// model (switch the printer off; the automatic power settings), and the
// sheet in which the user picks after how many minutes the printer
// switches itself off (on mains and, for battery models, on battery) and
// when it switches itself on.
//
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "caretaker/FunctionViewController.h"
#include "caretaker/GuidanceSheetController.h"
#include "caretaker/LaunchRequestViews.h"
#include "platform/core/value.h"

namespace platform::ui {
class PopUpButton;
}

namespace caretaker {
class VQUtilityPowerSettingInformation;
}

namespace caretaker::settings {

// The auto power sheet. Input settings: "ZEPUtilityAutoPowerOff",
// "ZEPUtilityAutoPowerOffBattery", "ZEPUtilityAutoPowerOn" in minutes (a
// missing key: the model's default entry). At its end the selected
// minutes go into the guide-info dictionary under "ZEPUtilitySetAutoPowerOff",
// "ZEPUtilitySetAutoPowerOffBattery" and "ZEPUtilitySetAutoPowerOn".
class AutoPowerSheetController : public GuidanceSheetController {
 public:
  AutoPowerSheetController(std::shared_ptr<VQPrinterInformation> printerInfo,
                           std::shared_ptr<VQUtilityLocalize> localize,
                           platform::Dictionary settings);
  std::string className() const override { return "AutoPowerSheetController"; }

  platform::ui::PopUpButton* zep_autoPowerOffPopUp() const { return offPopUp_.get(); }
  platform::ui::PopUpButton* zep_autoPowerOnPopUp() const { return onPopUp_.get(); }
  platform::ui::PopUpButton* zep_autoPowerOffBatteryPopUp() const { return batteryPopUp_.get(); }
  const platform::Dictionary& zep_settingDictionary() const { return settings_; }

  void awakeFromNib() override;
  // Every shown pop-up back to the model's default entry.
  void defaultButtonDidClicked();
  void didEndGuide(platform::ui::Window* mainWindow, long code,
                   platform::Dictionary* context) override;

 private:
  bool offers(std::string_view function) const;
  std::shared_ptr<platform::ui::PopUpButton> popUpFor(std::string_view function,
                                                      bool batteryLayout);

  std::shared_ptr<VQPrinterInformation> printer_;
  std::shared_ptr<VQUtilityLocalize> localize_;
  platform::Dictionary settings_;
  std::shared_ptr<platform::ui::PopUpButton> offPopUp_, onPopUp_, batteryPopUp_;
};

class PowerSettingViewController
    : public FunctionViewController<VQUtilityPowerSettingInformation, VQUtilityLocalize>,
      public AutoPowerSettingStarter {
 public:
  PowerSettingViewController(std::shared_ptr<VQUtilityInformation> viewInfo,
                             std::shared_ptr<VQPrinterInformation> printerInfo,
                             std::shared_ptr<VQUtilityLocalize> localize, View* mainView);

  const std::optional<std::string>& zep_localizedPowerOffButtonName() const {
    return powerOffName_;
  }
  const std::optional<platform::Dictionary>& zep_settingDictionary() const { return applied_; }

  void setupView() override;
  void update(const platform::Notification& notification) override;
  void simplexAlertDidEnd(GuidanceSheetController* sheet, long returnCode) override;

  void powerOff();
  void autoPowerSetting();
  // An 'APWR' launch: the same as a press of the auto power button.
  void startFromAppAutoPowerSetting() { autoPowerSetting(); }
  // The launcher's 'APWR' request, handed on by the window's director.
  void startAutoPowerSetting() override { startFromAppAutoPowerSetting(); }

  void showAutoPowerSettingSheet();
  void showInteractiveAutoPowerSettingSheetWithSettingDic(platform::Dictionary settings);
  void showSimplexAutoPowerSettingSheet();
  // The stored settings by sheet input key: the shared "PowerSetting"
  // object before 10.7, else the queue's PPD (nothing for a remote queue).
  platform::Dictionary loadSettingDictionary() const;
  platform::Dictionary loadSettingDictionaryFromPPD() const;
  void saveSettingDictionary(const platform::Dictionary& applied) const;
  // The apply question for the sheet's result.
  void showApplySheetWithRepresentation(platform::Dictionary settings);

 private:
  void zepCreateUI();
  void showSheet(platform::Dictionary settings);
  void endAutoPowerSetting(GuidanceSheetController& sheet, platform::Dictionary* context);
  void endApplySheet(long returnCode, const platform::Dictionary& settings);

  std::optional<std::string> powerOffName_;
  std::optional<platform::Dictionary> applied_;
  std::shared_ptr<AutoPowerSheetController> autoPowerSheet_;
};

}  // namespace caretaker::settings
