// Two small settings panels of one shape (controls, Default, Apply with a
// confirmation sheet):
// - "PaperSourceSetting": which of two feeders takes plain paper; Apply
//   sends it to the printer (from 10.7 with the PPD-save flag, so the
//   command filter keeps KLVQUTILPaperSourceSetting).
// - "InkUsageControl": the driver switches save black ink and composite
//   black; Apply stores them for the queue (both PPD keywords in one write
//   from 10.7, the shared "LLMode"/"EMGMode" before), the printer is not
//   told.
//
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "caretaker/FunctionViewController.h"
#include "platform/core/value.h"

namespace platform::ui {
class Matrix;
}

namespace caretaker {
class VQUtilityPaperSourceSettingInformation;
class VQUtilityLocalizePaperSourceSetting;
class VQUtilityInkUsageControlInformation;
class VQUtilityLocalizeInkUsageControl;
}  // namespace caretaker

namespace caretaker::settings {

class PaperSourceSettingViewController
    : public FunctionViewController<VQUtilityPaperSourceSettingInformation,
                                    VQUtilityLocalizePaperSourceSetting> {
 public:
  PaperSourceSettingViewController(std::shared_ptr<VQUtilityInformation> viewInfo,
                                   std::shared_ptr<VQPrinterInformation> printerInfo,
                                   std::shared_ptr<VQUtilityLocalize> localize, View* mainView);

  platform::ui::Matrix* zep_radioMatrix() const { return matrix_.get(); }
  platform::ui::Button* zep_applyButton() const { return applyButton_; }
  platform::ui::Button* zep_defaultButton() const { return defaultButton_; }

  void setupView() override;
  void update(const platform::Notification& notification) override;
  void simplexAlertDidEnd(GuidanceSheetController* sheet, long returnCode) override;

  void defaultsButtonClick();
  void applySettings();
  // A status answer: the server's settings (PPD keywords) and the
  // printer's; either may be null.
  void applyStatusSettings(const platform::Dictionary* server, const platform::Dictionary* printer);
  void zepLoadSetting();
  void zepLoadSettingFromPPD();
  void zepSaveSetting() const;

 private:
  void zepCreateUI();
  void endSendSettingGuidance(long returnCode);
  std::shared_ptr<platform::ui::Matrix> matrix_;
  platform::ui::Button* applyButton_ = nullptr;
  platform::ui::Button* defaultButton_ = nullptr;
};

class InkUsageControlViewController
    : public FunctionViewController<VQUtilityInkUsageControlInformation,
                                    VQUtilityLocalizeInkUsageControl> {
 public:
  InkUsageControlViewController(std::shared_ptr<VQUtilityInformation> viewInfo,
                                std::shared_ptr<VQPrinterInformation> printerInfo,
                                std::shared_ptr<VQUtilityLocalize> localize, View* mainView);

  platform::ui::Button* zep_saveBlackInkButton() const { return saveBlackInk_; }
  platform::ui::Button* zep_useCompositeBlackButton() const { return compositeBlack_; }
  platform::ui::Button* zep_applyButton() const { return applyButton_; }
  platform::ui::Button* zep_defaultButton() const { return defaultButton_; }

  void setupView() override;
  void update(const platform::Notification& notification) override;
  void simplexAlertDidEnd(GuidanceSheetController* sheet, long returnCode) override;

  void defaultsButtonClick();
  void applySettings();
  void applyServerSettings(const platform::Dictionary& server);
  void loadInkSaving();
  void loadInkSavingFromPPD();
  void saveInkSaving() const;
  // The keywords Apply writes into the queue's PPD from 10.7.
  platform::Dictionary ppdKeywordsToSave() const;

 private:
  void zepCreateUI();
  void endSendSettingGuidance(long returnCode);
  platform::ui::Button* saveBlackInk_ = nullptr;
  platform::ui::Button* compositeBlack_ = nullptr;
  platform::ui::Button* applyButton_ = nullptr;
  platform::ui::Button* defaultButton_ = nullptr;
};

}  // namespace caretaker::settings
