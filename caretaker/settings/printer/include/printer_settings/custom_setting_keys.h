// The vocabulary of the custom settings panel: function keys
// ("ZEPUtilitySetDryLevel"), their read-write keys ("DryLevel"), the keys
// the printer reports ("ZEPUtilityDryLevel") and the PPD keywords the
// command filter keeps the applied values under ("KLVQUTILDryLevel").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace caretaker::settings {

inline constexpr std::string_view kSetAutoPower = "ZEPUtilitySetAutoPower";
inline constexpr std::string_view kSetAutoPowerOff = "ZEPUtilitySetAutoPowerOff";
inline constexpr std::string_view kSetAutoPowerOn = "ZEPUtilitySetAutoPowerOn";
inline constexpr std::string_view kSetAutoPowerOffBattery = "ZEPUtilitySetAutoPowerOffBattery";
inline constexpr std::string_view kSetDryLevel = "ZEPUtilitySetDryLevel";
inline constexpr std::string_view kSetPreventPaperJam = "ZEPUtilitySetPreventPaperJam";
inline constexpr std::string_view kSetPreventDoubleFeed = "ZEPUtilitySetPreventDoubleFeed";
inline constexpr std::string_view kSetCTDependencies = "ZEPUtilitySetCTDependencies";
inline constexpr std::string_view kSetDataSizePort = "ZEPUtilitySetDataSizePort";
inline constexpr std::string_view kSetAlignHeadsManually = "ZEPUtilitySetAlignHeadsManually";
inline constexpr std::string_view kSetCheckA3PlusArtSize = "ZEPUtilitySetCheckA3PlusArtSize";
inline constexpr std::string_view kSetCustomSettings = "ZEPUtilitySetCustomSettings";
// The panel: its shared per-printer object, its auto power table and its
// notification suffix.
inline constexpr std::string_view kCustomSettingTable = "CustomSetting";

// What the settings panels share: the Cancel code of a guidance sheet, the
// status request bit of the printer's settings, the indent of a row's
// label from its block.
inline constexpr long kGuidanceCancelCode = 2;
inline constexpr std::int32_t kStatusRequestSettings = 2;
inline constexpr double kLabelIndent = 12;
// The margin of a panel's controls to its edges, and the standard spacing
// between neighbouring controls.
inline constexpr double kPanelEdge = 20;
inline constexpr double kStandardSpacing = 8;

// One row of the function key table.
struct CustomSettingKey {
  std::string_view function;
  std::string_view ppdKeyword;
  // Only the printer knows the current value (informationFromPrinter).
  bool fromPrinter;
  // The legacy store also writes it into the shared print settings.
  bool printSetting;
};

// Every function key that has a PPD keyword, in the table's order.
const std::vector<CustomSettingKey>& customSettingKeyTable();

// The nine functions whose value only the printer knows, in the order the
// status answer is applied: auto power off, battery auto power off, auto
// power on, dry level, prevent paper jam, paper gap, prevent double feed,
// paper size detection, auto agitation.
const std::vector<std::string>& informationFromPrinter();

// The guide switches and the per-user disable-guide values the legacy store
// keeps them under ("Yes": the guide is not shown).
struct GuideSwitch {
  std::string_view function;
  std::string_view disableGuideKey;
};
const std::vector<GuideSwitch>& guideSwitches();
bool isGuideSwitch(std::string_view function);

// "ZEPUtilitySetDryLevel" -> "DryLevel"; none for none. A key without the
// prefix is kept as it is.
std::optional<std::string> zepReadWriteKeyWithSettingFunctionKey(
    std::optional<std::string_view> function);
// "ZEPUtilityDryLevel" -> "ZEPUtilitySetDryLevel": the text after the first
// "ZEPUtility" behind "ZEPUtilitySet"; none without "ZEPUtility".
std::optional<std::string> zepSettingFunctionKeyWithFunctionKey(std::string_view printerKey);
// The PPD keyword of a function key; none for a function without one.
std::optional<std::string> ppdKeywordOfFunction(std::string_view function);
// The function key of a PPD keyword; none for another keyword.
std::optional<std::string> functionOfPPDKeyword(std::string_view keyword);

}  // namespace caretaker::settings
