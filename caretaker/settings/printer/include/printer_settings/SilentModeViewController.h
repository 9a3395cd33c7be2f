// SilentModeViewController: the "SilentMode" panel. The printer's quiet
// mode off, on, or on during a daily time range, from the stored settings
// (the queue's PPD from 10.7 on, the shared "Silent Settings" before) or
// from the printer, and sent back on Send.
//
// Times: the stored ones are UTC and shown in local time; the printer's
// are shown as they come; sent ones are the pickers' local times.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "caretaker/FunctionViewController.h"
#include "platform/core/value.h"

namespace platform::ui {
class DatePicker;
class Matrix;
}  // namespace platform::ui

namespace caretaker {
class VQUtilitySilentModeInformation;
class VQUtilityLocalizeSilentMode;
}  // namespace caretaker

namespace caretaker::settings {

// A four-digit time "HHMM" as hour and minute; none for fewer than two
// characters, no digits or an hour or minute outside the day.
std::optional<std::pair<int, int>> hourAndMinuteOfTimeText(std::string_view text);
// A UTC hour and minute of today as local hour and minute.
std::pair<int, int> localTimeOfUTC(int hour, int minute);

class SilentModeViewController
    : public FunctionViewController<VQUtilitySilentModeInformation, VQUtilityLocalizeSilentMode> {
 public:
  static constexpr int kModeOff = 1;
  static constexpr int kModeOn = 2;
  static constexpr int kModeTime = 3;

  SilentModeViewController(std::shared_ptr<VQUtilityInformation> viewInfo,
                           std::shared_ptr<VQPrinterInformation> printerInfo,
                           std::shared_ptr<VQUtilityLocalize> localize, View* mainView);
  ~SilentModeViewController() override;

  // ---- Fields (null when the layout type builds no controls).
  int zep_mSilentModeValue() const { return mode_; }
  platform::ui::Matrix* zep_radioButton() const { return radio_.get(); }
  platform::ui::DatePicker* zep_startTimePicker() const { return startPicker_.get(); }
  platform::ui::DatePicker* zep_endTimePicker() const { return endPicker_.get(); }
  platform::ui::Button* zep_sendButton() const { return sendButton_; }
  platform::ui::Button* zep_defaultButton() const { return defaultButton_; }
  platform::ui::TextField* zep_topMessage() const { return topMessage_; }
  platform::ui::TextField* zep_bottomMessage() const { return bottomMessage_; }

  // ---- Hooks.
  void setupView() override;
  void update(const platform::Notification& notification) override;
  void simplexAlertDidEnd(GuidanceSheetController* sheet, long returnCode) override;

  // ---- Actions.
  void zepQuietModeSelect();
  void sendSettings();
  void defaultsButtonClick();

  // A status answer: the server's settings of a remote queue (PPD
  // keywords, times in UTC) and the printer's ("ZEPUtilitySilentMode" 0 off,
  // 1 on, else the range; its own times); either may be null.
  void zepApplyStatusSettings(const platform::Dictionary* serverSettings,
                              const platform::Dictionary* printerSettings);
  void loadSilent();
  void updateUI();
  void setDatePicker(int startHour, int startMinute, int endHour, int endMinute);

 private:
  void zepCreateUI(bool withMessages);
  void selectRow(int row);
  void endSendSettingGuidance(long returnCode);
  // The stored quiet-mode dictionary; none when nothing is stored.
  std::optional<platform::Dictionary> storedSettings() const;
  std::int64_t featureLevel() const;

  int mode_ = 0;
  std::shared_ptr<platform::ui::Matrix> radio_;
  std::shared_ptr<platform::ui::DatePicker> startPicker_, endPicker_;
  platform::ui::Button* sendButton_ = nullptr;
  platform::ui::Button* defaultButton_ = nullptr;
  platform::ui::TextField* topMessage_ = nullptr;
  platform::ui::TextField* bottomMessage_ = nullptr;
};

}  // namespace caretaker::settings
