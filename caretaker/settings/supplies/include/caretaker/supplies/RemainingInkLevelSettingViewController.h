// The "RemainingInkLevelSetting" panel: two functions, resetting the
// printer's ink counter after a refill ("ZEPUtilityResetInkCounter") and
// switching its remaining-ink detection on or off
// ("ZEPUtilitySetInkDetection"). Where the model needs the printer's state
// first, a button asks for a status (request 1 for the reset, 2 for the
// detection) and the sheet follows when that status arrives; the sheet's
// answer goes out through the maintenance object.
//
// Its two sheets: InkCounterResetSheetController (tick the black and/or the
// colour tanks that were refilled) and InkDetectionSheetController (a check
// box, or a list of radio choices with the current setting under it).
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "caretaker/FunctionViewController.h"
#include "caretaker/GuidanceSheetController.h"
#include "caretaker/HelpOpener.h"

namespace caretaker {
class VQUtilityFunctionButtonInformation;
class VQUtilityLocalizeRemainingInkLevelSetting;
}

namespace caretaker::supplies {

// The reset sheet's check-box form. Its boxes are kept in the controls
// dictionary under "BK" (black) and "CL" (colour); OK is enabled only while
// one is ticked. At its end the guide info holds the group under
// "ZEPUtilityResetInkCounter" (none when nothing is ticked).
class InkCounterResetSheetController : public GuidanceSheetController {
 public:
  static constexpr const char* kBlackKey = "BK";
  static constexpr const char* kColourKey = "CL";

  InkCounterResetSheetController(std::shared_ptr<VQUtilityInformation> viewInfo,
                                 std::shared_ptr<VQPrinterInformation> printerInfo,
                                 std::shared_ptr<VQUtilityLocalize> localize);
  std::string className() const override { return "InkCounterResetSheetController"; }

  platform::ui::Button* checkBox(const char* key);
  platform::ui::TextField* zepCustomInformativeField() const { return secondText_.get(); }
  platform::ui::Box* separator() const { return separator_.get(); }

  void awakeFromNib() override;
  void didEndGuide(platform::ui::Window* mainWindow, long code,
                   platform::Dictionary* context) override;
  // The boxes' action: OK enabled while one is ticked.
  void updateUI();

 private:
  std::shared_ptr<platform::ui::Button> makeCheckBox(const std::optional<std::string>& title,
                                                     platform::ui::View* above, const char* key);

  std::shared_ptr<VQUtilityInformation> layout_;
  std::shared_ptr<VQPrinterInformation> printer_;
  std::shared_ptr<VQUtilityLocalize> localize_;
  std::shared_ptr<platform::ui::TextField> secondText_;
  std::shared_ptr<platform::ui::Box> separator_;
};

// The detection sheet. Check-box form: one box, initially as given, and a
// Default button that sets it to the model's default. Radio form: one radio
// row per item of the model list, the current setting under it, a help
// button. At its end the guide info holds the choice under
// "ZEPUtilitySetInkDetection" (1 detect, 0 not) and, in the radio form,
// "inkRefillGuide" YES when "Enable" was chosen while detection was off.
class InkDetectionSheetController : public GuidanceSheetController {
 public:
  static constexpr const char* kRadioKey = "Radio";

  // The check-box form.
  InkDetectionSheetController(std::string function, std::shared_ptr<VQUtilityInformation> viewInfo,
                              std::shared_ptr<VQPrinterInformation> printerInfo,
                              std::shared_ptr<VQUtilityLocalize> localize, bool state);
  // The radio form ("Radio") or, for any other control type, the check-box
  // form starting off; currentSetting 1 on, 0 off, -1 unknown.
  InkDetectionSheetController(std::shared_ptr<VQUtilityInformation> viewInfo,
                              std::shared_ptr<VQPrinterInformation> printerInfo,
                              std::shared_ptr<VQUtilityLocalize> localize, std::string controlType,
                              std::int64_t currentSetting);
  std::string className() const override { return "InkDetectionSheetController"; }

  bool isRadioForm() const;
  const std::string& zep_controlType() const { return controlType_; }
  std::int64_t zep_currentSetting() const { return currentSetting_; }
  platform::ui::Button* zep_buttonSetInkDetection() const { return checkBox_.get(); }
  platform::ui::Matrix* zep_inkDetectionMatrix() const { return matrix_.get(); }
  platform::ui::TextField* currentSettingLabel() const { return label_.get(); }
  // Called by the radio form's help button.
  void setHelpAction(std::function<void()> action) { help_ = std::move(action); }

  void awakeFromNib() override;
  void didEndGuide(platform::ui::Window* mainWindow, long code,
                   platform::Dictionary* context) override;
  // The check-box form's Default button.
  void defaultBtnClick();

 private:
  const VQUtilityLocalizeRemainingInkLevelSetting* texts() const;
  void zepPrepareUI_Classic();
  void zepPrepareUI_RadioType();
  std::shared_ptr<platform::ui::Matrix> zepMatrixWithPrinterInformation();

  std::string controlType_;
  std::string function_;
  std::shared_ptr<VQPrinterInformation> printer_;
  std::shared_ptr<VQUtilityInformation> layout_;
  std::shared_ptr<VQUtilityLocalize> localize_;
  bool checkBoxState_ = false;
  std::int64_t currentSetting_ = -1;
  std::shared_ptr<platform::ui::Button> checkBox_;
  std::shared_ptr<platform::ui::TextField> explanation_;
  std::shared_ptr<platform::ui::Matrix> matrix_;
  std::shared_ptr<platform::ui::TextField> label_;
  std::function<void()> help_;
};

class RemainingInkLevelSettingViewController
    : public FunctionViewController<VQUtilityFunctionButtonInformation,
                                    VQUtilityLocalizeRemainingInkLevelSetting> {
 public:
  RemainingInkLevelSettingViewController(std::shared_ptr<VQUtilityInformation> viewInfo,
                                         std::shared_ptr<VQPrinterInformation> printerInfo,
                                         std::shared_ptr<VQUtilityLocalize> localize,
                                         View* mainView);

  // The help pages of the radio sheet's help button, as the program opens
  // them (the manual at the anchor); none set: the button does nothing.
  using HelpOpener = caretaker::HelpOpener;
  static void setHelpOpener(HelpOpener opener);

  const std::optional<std::string>& zep_remainingFunction() const { return remainingFunction_; }
  const std::optional<std::string>& zep_inkCounterResetString() const { return resetTitle_; }
  const std::optional<std::string>& zep_remainingInkLevelString() const { return detectionTitle_; }
  // The function buttons made, in the model list's order.
  const std::vector<Button*>& functionButtons() const { return buttons_; }

  void setupView() override;
  void update(const platform::Notification& notification) override;

  // The row actions.
  void inkCounterReset();
  void remainingInkLevel();
  // The sheets.
  void zepShowInkCounterResetSheet();
  void zepShowInkCounterResetSheetTypeMessageOnly();
  void zepShowInkCounterResetSheetTypeCheckBox();
  void zepShowInkCounterResetSheetNotAvailable();
  void zepShowSetInkDetectionSheet();
  void zepShowSetInkDetectionSheet_classic();
  void zepShowSetInkDetectionSheet_radio();
  void zepInkDetectionShowInkRefillGuide();
  void zepShowInkDetectionHelp();

 private:
  void zepCreateUI();
  bool isCommandFilter() const;
  void askPrinterStatus(std::int32_t requests);
  void zepEndInkCounterReset(long returnCode, const platform::Dictionary& guideInfo);
  void zepEndSetInkDetection(long returnCode, const platform::Dictionary& guideInfo);
  void zepEndSetInkDetection_radio(long returnCode, const platform::Dictionary& guideInfo);
  void sendInkDetection(bool detect);
  void present(const std::shared_ptr<GuidanceSheetController>& sheet,
               std::function<void(long, const platform::Dictionary&)> end);

  std::optional<std::string> remainingFunction_;
  std::optional<std::string> resetTitle_;
  std::optional<std::string> detectionTitle_;
  std::vector<Button*> buttons_;
};

}  // namespace caretaker::supplies
