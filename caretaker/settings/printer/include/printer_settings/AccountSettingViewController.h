// The "AccountSetting" panel: the user at the console enters the account
// IDs the printer charges this user's jobs to (a model's fixed number of
// fields; each ID empty or 1 to 20 of 0-9, a-z, A-Z). The IDs are stored
// per user name in the queue's PPD by the maintenance object and read back
// from there.
//
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "caretaker/FunctionViewController.h"
#include "platform/ui/text_field_delegate.h"

namespace caretaker::settings {

// Empty, or at most 20 UTF-16 units each of 0-9, a-z, A-Z.
bool isAcceptableAccountID(std::string_view text);

class AccountSettingViewController
    : public FunctionViewController<VQUtilityViewInformation, VQUtilityLocalize>,
      public platform::ui::TextFieldDelegate {
 public:
  struct Row {
    platform::ui::TextField* inputField = nullptr;
    std::string accountID;
  };

  AccountSettingViewController(std::shared_ptr<VQUtilityInformation> viewInfo,
                               std::shared_ptr<VQPrinterInformation> printerInfo,
                               std::shared_ptr<VQUtilityLocalize> localize, View* mainView);
  ~AccountSettingViewController() override;

  const std::vector<Row>& zep_accountIDInfoArray() const { return rows_; }
  platform::ui::Button* zep_applyButton() const { return applyButton_; }

  void setupView() override;
  void update(const platform::Notification& notification) override;
  void controlTextDidChange(platform::ui::TextField& field) override;

  void zepSendSettings();
  // The console user's name; none when nobody is at the console.
  static std::optional<std::string> zepUserName();
  std::optional<std::vector<std::string>> zepLoadAccountIDArray() const;
  std::vector<std::string> zepAccountIDArray() const;
  void zepUpdateUI();

 private:
  void zepCreateUI();
  void endApplyAccountIDGuidance(long returnCode);
  std::vector<Row> rows_;
  platform::ui::Button* applyButton_ = nullptr;
};

}  // namespace caretaker::settings
