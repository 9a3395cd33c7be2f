/*
 * Translates between the spellings of a custom setting: the function key ("ZEPUtilitySet..."), the
 * PPD keyword ("KLVQUTIL..."), the printer's own key ("ZEPUtility...") and the short key used in
 * stored dictionaries. PPD keywords go through one fixed table, scanned row by row in either
 * direction, while the other forms are derived by cutting and adding prefixes. The tables are
 * built on first use and stay constant, so the lookups share no changing state and can be called
 * in any order.
 */
#include "printer_settings/custom_setting_keys.h"

namespace caretaker::settings {

namespace {
constexpr std::string_view kSetPrefix = "ZEPUtilitySet";
// Also the beginning of kSetPrefix, so finding it in a key does not tell a printer key from a
// function key.
constexpr std::string_view kPrinterPrefix = "ZEPUtility";
}  // namespace

const std::vector<CustomSettingKey>& customSettingKeyTable() {
  // The keywords cannot be computed from the function names: EdgeDetection pairs with
  // PEdgeDetection, PaperLevel with PlainPaperLevel. Both columns must stay free of duplicates,
  // because the lookups return the first match.
  static const std::vector<CustomSettingKey> table = {
      {"ZEPUtilitySetAutoPowerOff", "KLVQUTILAutoPowerOff", true, false},
      {"ZEPUtilitySetAutoPowerOffBattery", "KLVQUTILAutoPowerOffBattery", true, false},
      {"ZEPUtilitySetAutoPowerOn", "KLVQUTILAutoPowerOn", true, false},
      {"ZEPUtilitySetScanDelayMode", "KLVQUTILScanDelayMode", false, false},
      {"ZEPUtilitySetPageDelayMode", "KLVQUTILPageDelayMode", false, false},
      {"ZEPUtilitySetSmearDelayMode", "KLVQUTILSmearDelayMode", false, false},
      {"ZEPUtilitySetPaperLevel", "KLVQUTILPlainPaperLevel", false, true},
      {"ZEPUtilitySetPaperGap", "KLVQUTILPaperGap", true, false},
      {"ZEPUtilitySetDryLevel", "KLVQUTILDryLevel", true, false},
      {"ZEPUtilitySetMediaDetection", "KLVQUTILMediaDetection", false, true},
      {"ZEPUtilitySetEdgeDetection", "KLVQUTILPEdgeDetection", false, true},
      {"ZEPUtilitySetCTDependencies", "KLVQUTILCTDependencies", false, true},
      {"ZEPUtilitySetAutoAgitation", "KLVQUTILAutoAgitation", true, false},
      {"ZEPUtilitySetPaperSizeDetection", "KLVQUTILPaperSizeDetection", true, false},
      {"ZEPUtilitySetPreventPaperJam", "KLVQUTILPreventPaperJam", true, false},
      {"ZEPUtilitySetMediaSense", "KLVQUTILMediaSense", false, false},
      {"ZEPUtilitySetPreventDoubleFeed", "KLVQUTILPreventDoubleFeed", true, false},
      {"ZEPUtilitySetHeadAlignmentManual", "KLVQUTILAlignHeadsManually", false, false},
      {"ZEPUtilitySetPaperWidthDetectionPC", "KLVQUTILForcePWDetection", false, true},
      {"ZEPUtilitySetMismatchDetectionOffPC", "KLVQUTILForcePMDetection", false, true},
      {"ZEPUtilitySetCheckA3PlusArtSize", "KLVQUTILCheckA3PlusArtSize", false, false},
      {"ZEPUtilitySetPaperWidthDetectionOffPC", "KLVQUTILPaperWidthDetection", false, true},
  };
  return table;
}

const std::vector<std::string>& informationFromPrinter() {
  // The same nine functions have true as their first flag in customSettingKeyTable. Nothing
  // enforces this, so keep the two lists in step.
  static const std::vector<std::string> functions = {
      "ZEPUtilitySetAutoPowerOff",    "ZEPUtilitySetAutoPowerOffBattery",
      "ZEPUtilitySetAutoPowerOn",     "ZEPUtilitySetDryLevel",
      "ZEPUtilitySetPreventPaperJam", "ZEPUtilitySetPaperGap",
      "ZEPUtilitySetPreventDoubleFeed", "ZEPUtilitySetPaperSizeDetection",
      "ZEPUtilitySetAutoAgitation"};
  return functions;
}

const std::vector<GuideSwitch>& guideSwitches() {
  // The second string names a user setting that holds "Yes" when the guide is turned off, the
  // opposite sense of the function's own 0 or 1.
  static const std::vector<GuideSwitch> switches = {
      {"ZEPUtilitySetGuideRearTrayPrint", "DisableGuide01"},
      {"ZEPUtilitySetHagakiPrint", "DisableGuide02"},
      {"ZEPUtilitySetFrontTrayPaperSet", "DisableGuide03"},
      {"ZEPUtilitySetNoSidewaysSizePaperSet", "DisableGuide06"},
  };
  return switches;
}

bool isGuideSwitch(std::string_view function) {
  for (const GuideSwitch& guide : guideSwitches())
    if (guide.function == function) return true;
  return false;
}

std::optional<std::string> zepReadWriteKeyWithSettingFunctionKey(
    std::optional<std::string_view> function) {
  if (!function) return std::nullopt;
  // "ZEPUtilitySetDryLevel" gives "DryLevel". A key without the prefix comes back unchanged, so
  // the result is empty only for an absent argument, and callers that pass a key dereference it
  // directly.
  if (function->starts_with(kSetPrefix)) return std::string(function->substr(kSetPrefix.size()));
  return std::string(*function);
}

std::optional<std::string> zepSettingFunctionKeyWithFunctionKey(std::string_view printerKey) {
  const auto at = printerKey.find(kPrinterPrefix);
  if (at == std::string_view::npos) return std::nullopt;
  // "ZEPUtilityDryLevel" becomes "ZEPUtilitySetDryLevel"; anything in front of the prefix is
  // dropped.
  return std::string(kSetPrefix) + std::string(printerKey.substr(at + kPrinterPrefix.size()));
}

std::optional<std::string> ppdKeywordOfFunction(std::string_view function) {
  for (const CustomSettingKey& key : customSettingKeyTable())
    if (key.function == function) return std::string(key.ppdKeyword);
  return std::nullopt;
}

std::optional<std::string> functionOfPPDKeyword(std::string_view keyword) {
  for (const CustomSettingKey& key : customSettingKeyTable())
    if (key.ppdKeyword == keyword) return std::string(key.function);
  return std::nullopt;
}

}  // namespace caretaker::settings
