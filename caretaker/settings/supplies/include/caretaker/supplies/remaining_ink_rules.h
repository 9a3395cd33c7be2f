// The choices of the remaining-ink panel that depend on nothing but the
// model list and the printer's answers: which reset sheet shows, what a
// reset or a detection sheet reports, which radio row starts selected.
// Pure functions; the panel and its sheets call them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace caretaker::supplies {

inline constexpr std::string_view kResetInkCounter = "ZEPUtilityResetInkCounter";
inline constexpr std::string_view kSetInkDetection = "ZEPUtilitySetInkDetection";
inline constexpr std::string_view kResetAll = "ZEPUtilityResetInkCounter_All";
inline constexpr std::string_view kResetColour = "ZEPUtilityResetInkCounter_Color";
inline constexpr std::string_view kResetBlack = "ZEPUtilityResetInkCounter_Black";
inline constexpr std::string_view kInkRefillGuide = "inkRefillGuide";
// The radio item that switches detection on; the maintenance settings' key
// of the printer's detection setting.
inline constexpr std::string_view kDetectionEnable = "Enable";
inline constexpr std::string_view kInkDetectionSetting = "ZEPUtilityInkDetection";

enum class InkCounterResetSheet { MessageOnly, NotAvailable, CheckBox, None };

// A model that does not interlock the reset asks nothing first: the
// message-only sheet. An interlocking one whose ink levels cannot be
// checked: the not-available sheet; else by the sheet type (none or
// "Normal": message only; "CheckBox"; any other: no sheet).
InkCounterResetSheet inkCounterResetSheetFor(bool interlocking, bool inkLevelCheckAvailable,
                                             const std::optional<std::string>& sheetType);

// The reset group of the check-box sheet's ticks: both "_All", only colour
// "_Color", only black "_Black"; none ticked: none.
std::optional<std::string> inkCounterResetGroup(bool black, bool colour);

// The group a confirmed reset sheet sends: the check-box sheet's report,
// else (the message-only sheet reports none) "_All".
std::string inkCounterResetRequestGroup(const platform::Dictionary& guideInfo);

// The printer's detection setting for the radio sheet: -1 (unknown) when
// the printer cannot answer (simplex, not remote-interactive); else 1 when
// the maintenance settings hold a non-zero number under
// "ZEPUtilityInkDetection", else 0.
std::int64_t inkDetectionCurrentSetting(bool printerCannotAnswer,
                                        const platform::Value& maintenanceSettings);

// The radio row selected at first: with detection on the last "Enable"
// row, with it off the last row that is not "Enable"; row 0 when none
// matches. An unknown setting (-1) follows the model's default instead.
int inkDetectionRadioRow(const platform::Array& items, std::int64_t currentSetting,
                         std::int64_t modelDefault);

// The radio dictionary's entry naming a setting: "Enable" (1), "Disable"
// (0), "Unknown" (anything else).
std::string_view inkDetectionStateKey(std::int64_t currentSetting);

// What the radio sheet reports for the chosen item: detection on only for
// "Enable"; the refill guide only when that switches it on from off.
struct InkDetectionChoice {
  bool detect = false;
  bool refillGuide = false;
};
InkDetectionChoice inkDetectionRadioChoice(std::string_view chosenItem,
                                           std::int64_t currentSetting);

}  // namespace caretaker::supplies
