// Support and type queries: whether the printer offers a feature, and which
// panel controls its settings get.
#include <array>
#include <initializer_list>

#include "printmodel/print_capabilities.h"

using printmodel::listContains;
using printmodel::Number;
using printmodel::NumberList;

namespace {

// Only the first entry is examined, so a list 30, 5 fails while 5, 30 passes. A missing or empty
// list also fails.
bool firstIsNotNone(const NumberList& list) {
  return list && !list->empty() && printmodel::shortValue(list->front()) != 30;
}

// Unlike firstIsNotNone, this rejects 30 at any place in the list, and accepts a list that is
// present but empty.
bool existsWithoutNone(const NumberList& list) { return list && !listContains(list, 30); }

bool nonZero(const Number& n) { return !n.isNull() && n.intValue() != 0; }

// The models whose quality control is the three-position one.
constexpr std::array<std::int16_t, 11> kThreePositionQualityModels = {333, 334, 335, 336, 337, 338,
                                                                      339, 340, 341, 342, 346};

}  // namespace

// A single choice leaves the user nothing to pick, so two are needed. The choices come from
// defValuesForKey, so its fallback lists count as well.
bool ZEPPrintCapabilities2::offered(std::string_view key) const {
  const NumberList choices = defValuesForKey(key);
  return choices && choices->size() >= 2;
}

// listContains answers false for a missing list, so this and the similar queries below need no
// check of their own.
bool ZEPPrintCapabilities2::isBorderlessSupported() const {
  return listContains(defValuesForKey("KLVQMarginType"), 1);
}
bool ZEPPrintCapabilities2::isStapleSupported() const {
  return listContains(defValuesForKey("KLVQExtDDIStapleMarginSupport"), 1);
}
bool ZEPPrintCapabilities2::isCDRPrintSupported() const {
  return listContains(mediaSupplyList(), 26);
}
bool ZEPPrintCapabilities2::isMediaSupplyAutoSelectSupported() const {
  return listContains(mediaSupplyList(), 36);
}
bool ZEPPrintCapabilities2::isMediaSupplyCassetteAutoSupported() const {
  return listContains(mediaSupplyList(), 40);
}
// Both supplies, 74 and 7, must be present. The answer is stored only while the accessor reports a
// nonzero cache flag; otherwise, including without an accessor, the list is read again on each
// call.
bool ZEPPrintCapabilities2::isProductTypeNimbraSeries() const {
  if (productTypeNimbraSeries_) return *productTypeNimbraSeries_;
  const NumberList supplies = mediaSupplyList();
  const bool nimbra = listContains(supplies, 74) && listContains(supplies, 7);
  // The supply list of an accessor that keeps its answers is fixed.
  if (base_ != nullptr && base_->cacheFlag() != 0) productTypeNimbraSeries_ = nimbra;
  return nimbra;
}
bool ZEPPrintCapabilities2::isPrintMode2CustomSupported() const {
  return listContains(defValuesForKey("KLVQPrintMode2"), 5);
}
// Here a list entry works as a veto: value 10 anywhere in the choices means no support, whatever
// else is listed.
bool ZEPPrintCapabilities2::isMediaSenseSupported() const {
  const NumberList choices = defValuesForKey("KLVQMediaSense");
  return choices && !choices->empty() && !listContains(choices, 10);
}
bool ZEPPrintCapabilities2::isHalfToneSupported() const {
  const NumberList choices = defValuesForKey("KLVQDitherPattern");
  return choices && !choices->empty();
}
// Asks only whether a list exists; its contents do not matter, in contrast to isHalfToneSupported,
// which also requires an entry.
bool ZEPPrintCapabilities2::isPrintPurposeSupported() const {
  return defValuesForKey("KLVQPrintPurpose").has_value();
}
bool ZEPPrintCapabilities2::isAutoDuplexSupported() const {
  return listContains(getAvailableValues(38), 2);
}
bool ZEPPrintCapabilities2::isSpecialInkCustomModeSupported() const {
  return listContains(getAvailableValues(78), 1);
}
bool ZEPPrintCapabilities2::isCustomRollPaperWidthSupported() const {
  return listContains(getAvailableValues(107), 256);
}
// Item 111 is the list for roll supplies and item 110 the one for cut paper. The current-supply
// queries below search the same two lists.
bool ZEPPrintCapabilities2::isOutputTypeRollSupported() const {
  return firstIsNotNone(getAvailableValues(111));
}
bool ZEPPrintCapabilities2::isOutputTypeCutSupported() const {
  return firstIsNotNone(getAvailableValues(110));
}
// Without settings, setting() supplies 0, so the search is then for supply 0. The overload taking
// a Number answers false for null instead.
bool ZEPPrintCapabilities2::isCurrentMediaSupplyRollSupported() const {
  return listContains(getAvailableValues(111), setting(&ZEPPrintSettings2::mediaSupply));
}
bool ZEPPrintCapabilities2::isCurrentMediaSupplyRollSupported(const Number& supply) const {
  return !supply.isNull() && listContains(getAvailableValues(111), printmodel::shortValue(supply));
}
bool ZEPPrintCapabilities2::isCurrentMediaSupplyCutPaperSupported() const {
  return listContains(getAvailableValues(110), setting(&ZEPPrintSettings2::mediaSupply));
}
bool ZEPPrintCapabilities2::isCurrentMediaSupplyCutPaperSupported(const Number& supply) const {
  return !supply.isNull() && listContains(getAvailableValues(110), printmodel::shortValue(supply));
}
bool ZEPPrintCapabilities2::isAppPostCardAddressMediaSupported() const {
  return existsWithoutNone(mediaTypesAvailableForPostCardAddress());
}
bool ZEPPrintCapabilities2::isAppPostCardContentsMediaSupported() const {
  return existsWithoutNone(mediaTypesAvailableForPostCardContents());
}

// The null test comes first so that a key without a value reads as unsupported and is not mistaken
// for a number.
bool ZEPPrintCapabilities2::isBlackAdjustmentSupported() const {
  const Number value = defValueForKey("KLVQBlackAdjustment");
  return !value.isNull() && value.intValue() == 1;
}
bool ZEPPrintCapabilities2::isContrastSupported() const {
  const Number value = defValueForKey("KLVQColorAdjustMode");
  return !value.isNull() && value.intValue() >= 1;
}
// Reads the same key as isContrastSupported: 0 selects balance K, 1 or more selects contrast. The
// two can never both be true, and with no value both are false.
bool ZEPPrintCapabilities2::isBalanceKSupported() const {
  const Number value = defValueForKey("KLVQColorAdjustMode");
  return !value.isNull() && value.intValue() == 0;
}
bool ZEPPrintCapabilities2::isPatternPrintSupported() const {
  return nonZero(userCalibIDForPatternPrint());
}
// Two conditions: a nonzero customer type, and an SNMP type other than 1, which switches the
// feature off.
bool ZEPPrintCapabilities2::isLoyalCustomerSupported() const {
  return nonZero(loyalCustomerType()) && snmpType().intValue() != 1;
}
bool ZEPPrintCapabilities2::isSpecialInkTypeSupported() const { return nonZero(specialInkType()); }
bool ZEPPrintCapabilities2::isPaperInfoDisplaySupported() const {
  return nonZero(paperInfoDisplay());
}
bool ZEPPrintCapabilities2::isfluorescencePanelTypeSupported() const {
  return nonZero(fluorescencePanelType());
}
bool ZEPPrintCapabilities2::isAppFilterIDSupported() const {
  const Number type = paramModuleType();
  return !type.isNull() && type.intValue() == 2;
}
bool ZEPPrintCapabilities2::isNewBrightnessSupported() const {
  const Number type = imageProcessingType();
  return !type.isNull() && type.intValue() == 2;
}
bool ZEPPrintCapabilities2::isStatusTypeSupported() const {
  const Number type = statusType();
  return !type.isNull() && type.intValue() == 1;
}
bool ZEPPrintCapabilities2::isXrmpTypeSupported() const {
  const Number type = xrmpType();
  return !type.isNull() && type.intValue() == 1;
}
// True as soon as one of the six keys has at least two choices; the remaining keys are then not
// looked up.
bool ZEPPrintCapabilities2::isPaperDetailsSupported() const {
  for (const char* key :
       {"KLVQDryingTimePage", "KLVQHeadHeight", "KLVQPaperAdsorptionSetting", "KLVQUnidirPrint",
        "KLVQCalibrationSetting", "KLVQCancelMarginRegulation"}) {
    if (offered(key)) return true;
  }
  return false;
}

// Models 464 to 471 lie between the listed values and the open range, so they are excluded. Every
// number from 472 up is included, so a new model gets this feature without an edit here.
bool ZEPPrintCapabilities2::isPageProcessingSupported() const {
  const std::int16_t model = printmodel::shortValue(modelID());
  return model == 462 || model == 463 || model >= 472;
}
bool ZEPPrintCapabilities2::isMatchingMethodAtQMPanelSupported() const {
  const std::int16_t model = printmodel::shortValue(modelID());
  // A roll output type is enough by itself, whatever the model. The numbers matter only for
  // printers without one.
  return isOutputTypeRollSupported() || model == 462 || model == 463 || model >= 586;
}
// Two closed ranges qualify outright, while models from 538 up also need a roll output type.
// Models 480 to 500 and 509 to 537 never qualify; 540 does only with roll output.
bool ZEPPrintCapabilities2::isNoStapleMarginSupported() const {
  const std::int16_t model = printmodel::shortValue(modelID());
  return (model >= 472 && model <= 479) || (model >= 501 && model <= 508) ||
         (model >= 538 && isOutputTypeRollSupported());
}

// A default choice for the print mode key settles the answer as 1 before the model is considered.
// The model table serves printers without that choice.
Number ZEPPrintCapabilities2::pdePrintQualityUIType() const {
  if (!zepPrintInfo_->defChoiceForKey("KLVQPrintMode2").isNull()) return Number(1);
  const std::int16_t model = printmodel::shortValue(modelID());
  for (const auto listed : kThreePositionQualityModels) {
    if (listed == model) return Number(1);
  }
  return Number(0);
}
// The result is 0 or 16, not 0 or 1, so callers must not treat it as a flag.
Number ZEPPrintCapabilities2::pdeMonochromeUIType() const {
  return Number(zepPrintInfo_->defChoiceForKey("KLVQMonochromeType").isNull() ? 0 : 16);
}
// The sense is reversed from the neighbouring queries: a missing choice gives 1.
// validatePrintSettingsWithUpdatedID then runs changeSysDuplexPrinting in place of
// changeDuplexPrinting. The choice is read from zepPrintInfo_ directly because defValueForKey
// would try a fallback for this key and could hide that it is missing.
Number ZEPPrintCapabilities2::pdeDuplexPrintingUIType() const {
  return Number(zepPrintInfo_->defChoiceForKey("KLVQDuplexPrinting").isNull() ? 1 : 0);
}
Number ZEPPrintCapabilities2::changeSettingType() const {
  return Number(zepPrintInfo_->defChoiceForKey("KLVQPreviewSampleType").isNull() ? 0 : 1);
}
