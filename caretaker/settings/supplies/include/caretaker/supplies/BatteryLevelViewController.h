// BatteryLevelViewController: the "BatteryLevel" panel. It asks the
// printer for its battery (request 8) each time the panel is shown and on
// its Update button, and hands the answer to the drawn battery (the
// panel's function view, a BatteryLevelView). While the printer runs on
// its power adapter, or its state is unknown, a message says that no
// battery is in use instead.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "caretaker/FunctionViewController.h"
#include "caretaker/supplies/BatteryLevelView.h"

namespace caretaker {
class VQUtilityBatteryLevelInformation;
class VQUtilityLocalizeBatteryLevel;
}  // namespace caretaker

namespace caretaker::supplies {

class BatteryLevelViewController
    : public FunctionViewController<VQUtilityBatteryLevelInformation, VQUtilityLocalizeBatteryLevel,
                                    BatteryLevelView> {
 public:
  BatteryLevelViewController(std::shared_ptr<VQUtilityInformation> viewInfo,
                             std::shared_ptr<VQPrinterInformation> printerInfo,
                             std::shared_ptr<VQUtilityLocalize> localize, View* mainView);

  void setupView() override;
  void update(const platform::Notification& notification) override;

  void updateBatteryLevel();
  // The four visibility rules: title, explanation, Update button,
  // no-battery message.
  void zepupdateMessageWithBatteryStatus(const std::optional<std::string>& status,
                                         const std::optional<std::int64_t>& level);
  // "Caution" for "LOW", "Stop" for "OUT", none otherwise.
  std::shared_ptr<platform::ui::Image> zepbatteryStatusImageWithStatus(
      const std::optional<std::string>& status) const;
  // The battery of debug mode 2: the override file's "BatteryLevel" and
  // "BatteryStatus", each only when given.
  platform::Value zepdebugBatteryLevels() const;
  // The maintenance object's answer read as status and level; none for an
  // answer that is no dictionary.
  static std::optional<BatteryInformation> batteryInformationOf(const platform::Value& answer);

  BatteryLevelView* batteryView() const {
    return static_cast<BatteryLevelView*>(zep_functionView().get());
  }
  TextField* zep_titleField() const { return titleField_; }
  TextField* zep_messageField() const { return messageField_; }
  TextField* zep_noBatteryMessageField() const { return noBatteryMessageField_; }
  Button* zep_updateButton() const { return updateButton_; }

 private:
  void zepCreateUI();

  TextField* titleField_ = nullptr;
  TextField* messageField_ = nullptr;
  TextField* noBatteryMessageField_ = nullptr;
  Button* updateButton_ = nullptr;
};

}  // namespace caretaker::supplies
