// The defaults both engines write into the job ticket for the keys the
// caller's job has no value for (setAllKeysToJobTicket): the keys, in the
// order both write them, and the fixed or model-derived default of the
// keys with a rule of their own. Every other key takes the PPD's default
// (the capability model's defValueForKey). The newer engine adds keys and
// rules of its own after and beside these.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "printmodel/number.h"

namespace optionhub {

// Keys whose default is 0 whatever the printer.
inline constexpr std::array<std::string_view, 15> kZeroDefaultKeys = {
    "KLVQBalanceC",        "KLVQBalanceM",        "KLVQBalanceY",
    "KLVQBalanceK",        "KLVQDensity",         "KLVQMonochromeTone",
    "KLVQMonochromeC",     "KLVQMonochromeM",     "KLVQMonochromeY",
    "KLVQMonochromeXAxis", "KLVQMonochromeYAxis", "KLVQContrast",
    "KLVQStapleMargin",    "KLVQChartPrintMode",  "KLVQLoyalCustomerPrintMode"};

// The default of a key with a rule of its own, from the capability model;
// nullopt for a key without one (it takes the PPD's default). A default
// that is none writes nothing.
template <class Capabilities>
std::optional<printmodel::Number> sharedDefaultForKey(Capabilities& caps, std::string_view key) {
  using printmodel::Number;
  for (std::string_view zero : kZeroDefaultKeys) {
    if (zero == key) return Number(0);
  }
  if (key == "KLVQCOAppSettingEnable") return Number(1);
  if (key == "kKLVQUpperOrLowerCassetteGuide") return Number(1000);
  if (key == "KLVQClearInkMode") {
    // Two or more clear-coat areas: ink mode 1; one: 0; none: nothing.
    const auto areas = caps.capabilityValuesForKey("KLVQClearCoatArea");
    if (!areas) return Number();
    return Number(areas->size() == 1 ? 0 : 1);
  }
  if (key == "kKLVQPaperSizeSettingForExtDDI") return caps.defValueForKey("PageSize");
  if (key == "kKLVQMonochromeAdjustment") return caps.pdeMonochromeUIType();
  if (key == "KLVQDuplexPrinting" || key == "KLVQDuplexPrintArea" ||
      key == "KLVQAutoDuplexCheckBox") {
    // With the system's duplex control the dialog's keys stay unset.
    const Number type = caps.pdeDuplexPrintingUIType();
    if (!type.isNull() && type.intValue() == 1) return Number();
    return caps.defValueForKey(key);
  }
  return std::nullopt;
}

// Writes the defaults of the keys both engines fill, in their order, through
// set (the engine's setToJobTicketForKey); the keys of a feature the model
// does not offer are left out.
template <class Capabilities, class Set>
void setSharedKeysToJobTicket(Capabilities& caps, const std::string& printModeKey, Set&& set) {
  const auto each = [&](std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) set(key);
  };
  const auto eachWhen = [&](bool offered, std::initializer_list<std::string_view> keys) {
    if (offered) each(keys);
  };
  each({"KLVQPDEEnable", "KLVQCartridge", "KLVQMediaType", "KLVQMediaSupply", printModeKey,
        "KLVQPrintQuality", "KLVQDitherPattern", "KLVQGrayScale", "KLVQIntent2", "KLVQProfileID",
        "KLVQGamma2", "KLVQBalanceC", "KLVQBalanceM", "KLVQBalanceY"});
  eachWhen(caps.isBalanceKSupported(), {"KLVQBalanceK"});
  each({"KLVQDensity",
        "KLVQPZIllustretch",
        "KLVQPZIllustretchLevel",
        "KLVQPZMonotone",
        "KLVQMonotoneColor",
        "KLVQMSelectColor",
        "KLVQPZMonotoneDegree",
        "KLVQPZVividPosiProcess",
        "KLVQDCNoiseReduction",
        "KLVQDCNoiseReductionLevel",
        "KLVQPZNoiseReduction",
        "KLVQPZEdgeEnhancement",
        "KLVQPZAutoToneControl",
        "KLVQPZPhotoOptimizer2",
        "KLVQThrougoutPage",
        "KLVQAmountOfExtension",
        "KLVQGrayScaleCheckBox",
        "KLVQPQualitySlider",
        "KLVQHalfToneRadio",
        "KLVQMonotoneCheckBox",
        "KLVQMediaSupplyMenuItem",
        "KLVQModelID",
        "KLVQMarginType",
        "KLVQPaperGapCommand",
        "KLVQDiscTrayForm",
        "KLVQBanner",
        "KLVQDuplexPrinting",
        "KLVQStapleSide",
        "KLVQStapleMargin",
        "KLVQDuplexPrintArea",
        "KLVQMediaSense",
        "KLVQAutoDuplexCheckBox"});
  eachWhen(caps.isBlackAdjustmentSupported(), {"KLVQMonochromeTone"});
  eachWhen(caps.isContrastSupported(), {"KLVQContrast"});
  each({"KLVQThreeDPrint", "KLVQTableFormatType", "KLVQMediaGroup", "KLVQDuplexSurface",
        "KLVQDataDirection", "KLVQSpecialMode", "KLVQManualSelectSupply"});
  eachWhen(caps.isBlackAdjustmentSupported(),
           {"KLVQRGB2GrayConvert", "KLVQMonochromeC", "KLVQMonochromeM", "KLVQMonochromeY"});
  each({"KLVQChartPrintMode", "KLVQCOAppSettingEnable", "KLVQLoyalCustomerPrintMode",
        "KLVQClearCoatArea", "KLVQClearInkMode", "KLVQClearCustomMode", "KLVQClearPatternType",
        "KLVQClearPatternSize", "KLVQClearFormInvert", "KLVQClearFormApplyMode",
        "kKLVQPaperSizeSettingForExtDDI", "kKLVQUpperOrLowerCassetteGuide", "KLVQMonochromeXAxis",
        "KLVQMonochromeYAxis", "KLVQMonochromeType", "kKLVQMonochromeAdjustment"});
}

}  // namespace optionhub
