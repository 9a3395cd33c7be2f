// The remaining-ink panel's decisions.
#include "caretaker/supplies/remaining_ink_rules.h"

namespace caretaker::supplies {

// The tests run from the strongest condition down: the sheet type counts only for an interlocking
// model whose ink levels can be checked. The type is compared with its letter case, so "checkbox"
// gives None and no sheet.
InkCounterResetSheet inkCounterResetSheetFor(bool interlocking, bool inkLevelCheckAvailable,
                                             const std::optional<std::string>& sheetType) {
  if (!interlocking) return InkCounterResetSheet::MessageOnly;
  if (!inkLevelCheckAvailable) return InkCounterResetSheet::NotAvailable;
  if (!sheetType || *sheetType == "Normal") return InkCounterResetSheet::MessageOnly;
  if (*sheetType == "CheckBox") return InkCounterResetSheet::CheckBox;
  return InkCounterResetSheet::None;
}

std::optional<std::string> inkCounterResetGroup(bool black, bool colour) {
  // Both must be tested first; otherwise the colour test would answer for the pair and black would
  // be lost.
  if (black && colour) return std::string(kResetAll);
  if (colour) return std::string(kResetColour);
  if (black) return std::string(kResetBlack);
  return std::nullopt;
}

// Without a string entry the group is kResetAll, which is how the message-only sheet resets
// everything.
std::string inkCounterResetRequestGroup(const platform::Dictionary& guideInfo) {
  const platform::Value* group = guideInfo.find(kResetInkCounter);
  if (group != nullptr && group->asString() != nullptr) return *group->asString();
  return std::string(kResetAll);
}

// Returns -1 for unknown, 1 for on, 0 for off. A setting of 3 gives 1; a missing or non-numeric
// one gives 0.
std::int64_t inkDetectionCurrentSetting(bool printerCannotAnswer,
                                        const platform::Value& maintenanceSettings) {
  if (printerCannotAnswer) return -1;
  const platform::Dictionary* settings = maintenanceSettings.asDictionary();
  const platform::Value* setting = settings != nullptr ? settings->find(kInkDetectionSetting) : nullptr;
  return setting != nullptr && setting->isNumber() && setting->intValue() != 0 ? 1 : 0;
}

// With the enabling item first, another second and setting 0, row 1 is chosen. The last match
// wins; without a match it is row 0.
int inkDetectionRadioRow(const platform::Array& items, std::int64_t currentSetting,
                         std::int64_t modelDefault) {
  const bool on = currentSetting == -1 ? modelDefault != 0 : currentSetting != 0;
  int row = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string* key = items[i].asString();
    const bool enable = key != nullptr && *key == kDetectionEnable;
    if (enable == on) row = static_cast<int>(i);
  }
  return row;
}

std::string_view inkDetectionStateKey(std::int64_t currentSetting) {
  if (currentSetting == 1) return kDetectionEnable;
  if (currentSetting == 0) return "Disable";
  return "Unknown";
}

InkDetectionChoice inkDetectionRadioChoice(std::string_view chosenItem,
                                           std::int64_t currentSetting) {
  InkDetectionChoice choice;
  choice.detect = chosenItem == kDetectionEnable;
  // Only a change from a known off to on needs the guide; with -1 it is skipped.
  choice.refillGuide = choice.detect && currentSetting == 0;
  return choice;
}

}  // namespace caretaker::supplies
