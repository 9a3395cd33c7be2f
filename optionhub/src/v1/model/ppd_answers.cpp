// What the model answers from the PPD alone (choices, defaults, names, the
// user-interface types) and the support predicates.
#include <algorithm>
#include <string>

#include "printercore/paper.h"
#include "v1/model/list_reading.h"
#include "v1/model/print_capabilities_ddi.h"

using namespace optionhub::v1;

namespace {

// "DMSIZE_MINUS…", "….FullBreed" and "….FullBleed" name borderless papers.
bool isBorderlessPaperName(std::string_view name) {
  return name.starts_with("DMSIZE_MINUS") || name.ends_with(".FullBreed") ||
         name.ends_with(".FullBleed");
}

// The paper-size ID of a PPD paper name; none when the tables do not know it.
printmodel::Number paperSizeID(const std::string& name, bool borderless) {
  QKPaper paper{};
  // Any status but 0 counts as not found and gives none, so callers test isNull before using the
  // ID.
  if (QKPaperFindWithPaperName(name.c_str(), &paper, borderless) != 0) return {};
  return printmodel::Number(static_cast<std::int16_t>(paper.ID));
}

}  // namespace

// Two sources are tried in order: the PPD's own default, then the duplex fallbacks. "Duplex" skips
// the first and matches no fallback, so it answers none here; defValueForSystemDuplex gives that
// default as text instead.
printmodel::Number ZEPPrintCapabilities_ddi::defValueForKey(std::string_view key) const {
  if (key == "PageSize") {
    const std::optional<std::string> name = zepPrintInfo_->defPaperName();
    if (!name) return {};
    // A borderless default paper is looked up as borderless and answered, although defValuesForKey
    // leaves such names out of its list.
    return paperSizeID(*name, isBorderlessPaperName(*name));
  }
  if (key != "Duplex") {
    // The test is for null, not for 0: a PPD default of 0 is a real answer and stops the
    // fallbacks.
    if (Number choice = zepPrintInfo_->defChoiceForKey(key); !choice.isNull()) return choice;
  }
  if (key == "KLVQDuplexPrinting") return getCmcmDefValueForDuplexPrinting();
  if (key == "KLVQDuplexPrintArea") return Number(1);
  if (key == "KLVQAutoDuplexCheckBox") return Number(0);
  return {};
}

printmodel::NumberList ZEPPrintCapabilities_ddi::defValuesForKey(std::string_view key) const {
  if (key == "PageSize") {
    std::vector<Number> sizes;
    // value_or hands the vector back by value, so the loop keeps it alive after the temporary
    // optional is gone; without paper names the loop runs zero times.
    for (const std::string& name :
         zepPrintInfo_->paperNames().value_or(std::vector<std::string>{})) {
      if (isBorderlessPaperName(name)) continue;
      // Names the tables do not know are dropped, so positions in this list need not match those
      // in paperNames.
      if (Number id = paperSizeID(name, false); !id.isNull()) sizes.push_back(id);
    }
    return nonEmpty(std::move(sizes));
  }
  if (key != "Duplex") {
    // An empty PPD list is treated like a missing one, so the duplex fallbacks still get their
    // turn.
    if (NumberList choices = zepPrintInfo_->choicesForKey(key); choices && !choices->empty()) {
      return choices;
    }
  }
  if (key == "KLVQDuplexPrinting") return getCmcmDefValuesForDuplexPrinting();
  if (key == "KLVQDuplexPrintArea") return std::vector<Number>{Number(1)};
  if (key == "KLVQAutoDuplexCheckBox") return std::vector<Number>{Number(0), Number(1)};
  return std::nullopt;
}

printmodel::StringList ZEPPrintCapabilities_ddi::defValueNamesForKey(std::string_view key) const {
  if (key == "PageSize") return zepPrintInfo_->paperLocalizedNames();
  // The duplex fallbacks have no counterpart here: a key can have values from defValuesForKey and
  // still no names.
  return zepPrintInfo_->choiceLocalizedNamesForKey(key);
}

bool ZEPPrintCapabilities_ddi::checkAvailableValue(std::string_view key,
                                                   const Number& value) const {
  return !value.isNull() && choicesContain(key, printmodel::shortValue(value));
}

bool ZEPPrintCapabilities_ddi::choicesContain(std::string_view key, std::int16_t value) const {
  return listContains(defValuesForKey(key), value);
}

bool ZEPPrintCapabilities_ddi::offered(std::string_view key) const {
  const NumberList choices = defValuesForKey(key);
  // A single choice leaves the user nothing to pick. The fallback list {1} of KLVQDuplexPrintArea
  // gives NO, the list {0, 1} of KLVQAutoDuplexCheckBox gives YES.
  return choices && choices->size() > 1;
}

printmodel::Number ZEPPrintCapabilities_ddi::pdePrintQualityUIType() const {
  const int model = modelID().intValue();
  // A PPD default for KLVQPrintMode2 is enough, whatever its value; otherwise the model decides.
  // Without that default, 342 and 346 give 1, while 343 gives 0.
  const bool threePosition = !zepPrintInfo_->defChoiceForKey("KLVQPrintMode2").isNull() ||
                             (model >= 333 && model <= 342) || model == 346;
  return Number(threePosition ? 1 : 0);
}

printmodel::Number ZEPPrintCapabilities_ddi::pdeMonochromeUIType() const {
  return Number(zepPrintInfo_->defChoiceForKey("KLVQMonochromeType").isNull() ? 0 : 16);
}

printmodel::Number ZEPPrintCapabilities_ddi::pdeDuplexPrintingUIType() const {
  // Reversed from the other UI types: a missing PPD default gives 1. The printer information is
  // asked directly because defValueForKey would fill the gap with the table's value.
  return Number(zepPrintInfo_->defChoiceForKey("KLVQDuplexPrinting").isNull() ? 1 : 0);
}

printmodel::Number ZEPPrintCapabilities_ddi::changeSettingType() const {
  return Number(zepPrintInfo_->defChoiceForKey("KLVQPreviewSampleType").isNull() ? 0 : 1);
}

// --- support predicates ----------------------------------------------------------------

bool ZEPPrintCapabilities_ddi::isBorderlessSupported() const {
  return choicesContain("KLVQMarginType", 1);
}
bool ZEPPrintCapabilities_ddi::isAutoDuplexSupported() const {
  // Reads the rows the last command left and sends none itself, so the answer depends on which
  // command ran before.
  return listContains(fullListValues(38), 2);
}
bool ZEPPrintCapabilities_ddi::isStapleSupported() const {
  return choicesContain("KLVQExtDDIStapleMarginSupport", 1);
}
bool ZEPPrintCapabilities_ddi::isCDRPrintSupported() const {
  return choicesContain("KLVQMediaSupply", 26);
}
bool ZEPPrintCapabilities_ddi::isMediaSupplyAutoSelectSupported() const {
  return choicesContain("KLVQMediaSupply", 36);
}
bool ZEPPrintCapabilities_ddi::isMediaSupplyCassetteAutoSupported() const {
  return choicesContain("KLVQMediaSupply", 40);
}
bool ZEPPrintCapabilities_ddi::isPrintMode2CustomSupported() const {
  return choicesContain("KLVQPrintMode2", 5);
}
bool ZEPPrintCapabilities_ddi::isAutoToneControlSupported() const {
  return offered("KLVQPZAutoToneControl");
}
bool ZEPPrintCapabilities_ddi::isThreeDSupported() const { return offered("KLVQThreeDPrint"); }
bool ZEPPrintCapabilities_ddi::isVividSupported() const {
  return offered("KLVQPZVividPosiProcess");
}
bool ZEPPrintCapabilities_ddi::isNoiseReductionSupported() const {
  return offered("KLVQDCNoiseReduction");
}
bool ZEPPrintCapabilities_ddi::isMediaSenseSupported() const {
  const NumberList choices = defValuesForKey("KLVQMediaSense");
  // The value 10 among the choices rules the option out: {0, 1} gives YES, {0, 10} gives NO, and
  // so does a key without choices.
  return choices && !listContains(choices, 10);
}
bool ZEPPrintCapabilities_ddi::isBlackAdjustmentSupported() const {
  const Number adjustment = zepPrintInfo_->defChoiceForKey("KLVQBlackAdjustment");
  return !adjustment.isNull() && adjustment.intValue() == 1;
}
bool ZEPPrintCapabilities_ddi::isContrastSupported() const {
  // Shares its key with isBalanceKSupported: a default of 1 or more means contrast, 0 means
  // balance K, and none means neither, so the two are never both YES.
  const Number mode = zepPrintInfo_->defChoiceForKey("KLVQColorAdjustMode");
  return !mode.isNull() && mode.intValue() >= 1;
}
bool ZEPPrintCapabilities_ddi::isBalanceKSupported() const {
  const Number mode = zepPrintInfo_->defChoiceForKey("KLVQColorAdjustMode");
  return !mode.isNull() && mode.intValue() == 0;
}
bool ZEPPrintCapabilities_ddi::isPatternPrintSupported() const {
  // The ID comes from the last command's rows; a missing row and an ID of 0 both mean NO.
  return nonZero(userCalibIDForPatternPrint());
}
bool ZEPPrintCapabilities_ddi::isLoyalCustomerSupported() const {
  return nonZero(loyalCustomerType());
}
bool ZEPPrintCapabilities_ddi::isSpecialInkTypeSupported() const {
  return nonZero(specialInkType());
}
bool ZEPPrintCapabilities_ddi::isPaperInfoDisplaySupported() const {
  return nonZero(paperInfoDisplay());
}
bool ZEPPrintCapabilities_ddi::isAppPostCardAddressMediaSupported() const {
  const NumberList media = mediaTypesAvailableForPostCardAddress();
  // A list holding 30 means NO, even when it has other media too.
  return media && !listContains(media, 30);
}
bool ZEPPrintCapabilities_ddi::isAppPostCardContentsMediaSupported() const {
  const NumberList media = mediaTypesAvailableForPostCardContents();
  return media && !listContains(media, 30);
}
bool ZEPPrintCapabilities_ddi::isAvailableCustomPaper() {
  // The mode set must come first, as the list is read from its rows; when it fails, && keeps the
  // rows of an earlier command from being read. Sending it replaces the rows that later table
  // answers use, which is why this predicate is not const.
  return comcomMODESET(35) && listContains(getCapabilitiesListFromCMCM(std::nullopt, 10), 256);
}
