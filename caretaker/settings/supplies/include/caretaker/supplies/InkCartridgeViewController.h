// InkCartridgeViewController: the "InkCartridge" panel. A pop-up chooses
// which ink cartridge type the printer uses (one item per function of the
// model list) with an explanation of the chosen item under it; Apply asks
// for confirmation and then writes the type number into the queue's PPD
// ("KLVQUTILCartridgeSetting"), from where the panel reads it again next
// time. A remote queue whose server answers reads the printer's settings
// again and shows what they report.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "caretaker/FunctionViewController.h"
#include "platform/ui/popup_button.h"

namespace caretaker {
class VQUtilityInkCartridgeInformation;
class VQUtilityLocalizeCartridge;
}  // namespace caretaker

namespace caretaker::supplies {

class InkCartridgeViewController
    : public FunctionViewController<VQUtilityInkCartridgeInformation, VQUtilityLocalizeCartridge> {
 public:
  static constexpr std::string_view kSettingKey = "KLVQUTILCartridgeSetting";

  InkCartridgeViewController(std::shared_ptr<VQUtilityInformation> viewInfo,
                             std::shared_ptr<VQPrinterInformation> printerInfo,
                             std::shared_ptr<VQUtilityLocalize> localize, View* mainView);

  void setupView() override;
  void update(const platform::Notification& notification) override;

  // Shows the chosen item's explanation.
  void inkCartridgeSelect();
  void defaultsButtonClick();
  // The confirmation sheet; its OK stores the chosen type.
  void applySettings();
  // The stored type's item (a local queue's PPD), else the default item.
  void loadSettingFromPPD();
  // The type number of the chosen item.
  std::int32_t selectedCartridgeType() const;
  std::int64_t defaultIndex() const;

  platform::ui::PopUpButton* zep_cartridgePopUp() const { return popUp_; }
  // Null when the explanations do not match the items one to one.
  TextField* zep_messageField() const { return explanationField_; }
  Button* zep_applyButton() const { return applyButton_; }
  Button* zep_defaultButton() const { return defaultButton_; }

 private:
  void zepCreateUI();
  void endSendSettingGuidance(long returnCode);

  platform::ui::PopUpButton* popUp_ = nullptr;
  TextField* explanationField_ = nullptr;
  Button* applyButton_ = nullptr;
  Button* defaultButton_ = nullptr;
};

}  // namespace caretaker::supplies
