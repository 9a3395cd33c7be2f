// What the job settings learn of the printer: the PPD stage of the intake
// (capability accessor, custom roll width, roll choices, profile list,
// custom-size limits, margins, extension amounts, fluorescent spot colours)
// and the accessor queries.
#include <array>
#include <string>

#include "accessors/capacities.h"
#include "accessors/common_accessor_factory.h"
#include "accessors/items.h"
#include "job_values.h"
#include "platform/core/system.h"
#include "platform/core/text_format.h"
#include "printercore/model.h"
#include "printercore/paper.h"
#include "proofsheet/job_settings/cups_option.h"

namespace proofsheet {

using namespace job_values;

namespace {

constexpr int kNoDeviceRecord = -10003;
constexpr std::int16_t kPrintPurposeFluorescent = 4;

// The label of a custom roll width from the localized formats (two values
// each: whole and fraction), in millimetres or inches.
std::string customRollLabel(JobSettingsHost* host, double hundredths, bool metric) {
  const Text number = fixed(metric ? hundredths / 100 : hundredths / 2540, metric ? 1 : 2);
  if (!number) return {};
  const auto dot = number->find('.');
  if (dot == std::string::npos) return {};
  const std::string whole = std::to_string(integerOf(number->substr(0, dot)));
  const std::string fraction = number->substr(dot + 1);
  const char* key = metric ? "MW_TXT_CUSTOMROLLWIDTH" : "MW_TXT_CUSTOMROLLWIDTH_INCH";
  std::string format = host != nullptr ? host->localizedString(key) : std::string();
  if (format.empty()) format = metric ? "%@.%@ mm" : "%@.%@ in";
  // Millimetres lose a leading zero of the fraction, inches keep it.
  return platform::fillTextFormat(format,
                                  {whole, metric ? std::to_string(integerOf(fraction)) : fraction});
}

}  // namespace

std::optional<std::int16_t> ZEPPVCupsOption::modelID(ppd_file_t* ppd) {
  if (ppd == nullptr) return std::nullopt;
  ppd_attr_t* product = platform::ppd::findAttr(ppd, "Product", nullptr);
  if (product == nullptr || product->value == nullptr) return std::nullopt;
  const std::int16_t id = VQUtilsGetModleIDFromProduct(product->value);
  if (id == 0) return std::nullopt;
  return id;
}

std::optional<std::int64_t> ZEPPVCupsOption::defValueForKey(std::string_view key, ppd_file_t* ppd) {
  if (key == "PageSize") {
    const Text name = defPaperName(ppd);
    if (!name) return std::nullopt;
    const bool borderless = startsWith(name, "DMSIZE_MINUS") || endsWith(name, ".FullBreed") ||
                            endsWith(name, ".FullBleed");
    QKPaper paper{};
    if (QKPaperFindWithPaperName(name->c_str(), &paper, borderless) != 0) return std::nullopt;
    return paper.ID;
  }
  if (key != "Duplex")
    if (auto choice = defChoiceForKey(key, ppd)) return choice;
  if (key == "KLVQDuplexPrinting") return getCmcmDefValueForDuplexPrinting();
  if (key == "KLVQDuplexPrintArea") return 1;
  if (key == "KLVQAutoDuplexCheckBox") return 0;
  return std::nullopt;
}

std::optional<std::int64_t> ZEPPVCupsOption::getDefaultValue(std::int16_t item) {
  if (base_ == nullptr) return std::nullopt;
  std::int16_t value = -1;
  if (base_->GetDefaultValue(item, &value) != 0) return std::nullopt;
  return value;
}

std::optional<std::int64_t> ZEPPVCupsOption::getCmcmDefValueForDuplexPrinting() {
  return getDefaultValue(accessors::kItemDuplexPrinting);
}

bool ZEPPVCupsOption::isFluorescenceSpotSupported() {
  if (base_ == nullptr) return false;
  accessors::ValueList list{};
  if (base_->GetAvailableValues(accessors::kItemFluorescentSpotColor, list, nullptr) != 0)
    return false;
  return list[0] > 0 && list[1] != 0;
}

int ZEPPVCupsOption::getAvailablePurpose(std::int16_t* list) {
  if (base_ == nullptr || base_->GetLPQKDEVICE2() == nullptr) return kNoDeviceRecord;
  if (list == nullptr) return 0;
  const auto mediaType = static_cast<std::int16_t>(integerOf(mediatype_));
  const auto grayScale = static_cast<std::int16_t>(integerOf(monochrome_));
  const auto marginType = static_cast<std::int16_t>(integerOf(noMarginStr_));
  accessors::SettingsVector settings{};
  settings[accessors::kSlotMediaType] = &mediaType;
  settings[accessors::kSlotGrayScale] = &grayScale;
  settings[accessors::kSlotMarginType] = &marginType;
  return base_->GetMenuLinkInfo(settings, accessors::kItemMarginType, accessors::kItemPrintPurpose,
                                list);
}

void ZEPPVCupsOption::setCustomRollWidth(const Text& wholeMillimetres) {
  if (wholeMillimetres) customRollWidth_ = *wholeMillimetres + "00";
}

void ZEPPVCupsOption::runPPDStage(const JobOptionDictionary& options, ppd_file_t* ppd) {
  readCustomRollWidth(options, ppd);
  readRollChoices(ppd);
  readProfileList(ppd);
  // Step 19: the paper names the printer offers.
  choiceNames_.reset();
  if (ppd_option_t* pageSize = platform::ppd::findOption(ppd, "PageSize");
      pageSize != nullptr && pageSize->num_choices > 0) {
    choiceNames_.emplace();
    for (int i = 0; i < pageSize->num_choices; ++i)
      choiceNames_->push_back(pageSize->choices[i].choice);
  }
  readCustomSizeLimits(ppd);
  readExtensionAmounts(options, ppd);
  decideFluorescentSpotColours();
}

void ZEPPVCupsOption::readCustomRollWidth(const JobOptionDictionary& options, ppd_file_t* ppd) {
  choiceRollPapers_.clear();
  choiceRollPapersList_.clear();
  base_ = CommonAccessorFactory::newInstance(modelID(ppd).value_or(0), ppd);

  const auto usePPDDefault = [&] {
    setCustomRollWidth(textOf(defChoiceForKey("KLVQCustomRollWidth", ppd)));
    writeSetting("KLVQCustomRollWidth", customRollWidth_);
  };
  customRollWidth_ = stringValueFromOptions(options, "KLVQCustomRollWidth", std::nullopt);
  if (!customRollWidth_) {
    if (integerOf(rollPaperWidth_) == 256) usePPDDefault();
  } else if (contains(customRollWidth_, "Custom.")) {
    std::string& text = *customRollWidth_;
    for (char& c : text)
      if (c == ',') c = '.';
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
      const auto dot = text.find('.', start);
      parts.push_back(text.substr(start, dot - start));
      if (dot == std::string::npos) break;
      start = dot + 1;
    }
    const std::string wholePart = parts.size() > 1 ? parts[1] : std::string();
    if (parts.size() >= 3 && !parts[2].empty()) {
      customRollWidth_ = wholePart + parts[2].substr(0, 1) + "0";
    } else if (!wholePart.empty()) {
      setCustomRollWidth(wholePart);
    }
    tagQKPaperSize limits{};
    if (base_ != nullptr && base_->GetPrinterSupportUserDefSize(&limits) == 0 &&
        integerOf(customRollWidth_) < limits.customMinWidth)
      customRollWidth_ = std::to_string(limits.customMinWidth);
    if (parts.size() < 3 && wholePart.empty()) usePPDDefault();
  } else {
    const std::string& text = *customRollWidth_;
    const bool digitsOnly =
        !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (text.size() < 5 || !digitsOnly) usePPDDefault();
  }
}

void ZEPPVCupsOption::readRollChoices(ppd_file_t* ppd) {
  ppd_option_t* rolls = platform::ppd::findOption(ppd, "KLVQRollPaperWidth");
  if (rolls == nullptr) return;
  const bool customRoll = integerOf(rollPaperWidth_) == 256;
  for (int i = 0; i < rolls->num_choices; ++i) {
    const std::string keyword = rolls->choices[i].choice;
    std::string text = rolls->choices[i].text;
    if (keyword == "256") {
      if (!customRoll) continue;
      const std::string label = customRollLabel(host_, doubleOf(customRollWidth_),
                                                platform::currentLocale().usesMetricSystem);
      if (!label.empty()) text = label;
    }
    choiceRollPapers_.push_back(keyword);
    choiceRollPapersList_.push_back(text);
  }
}

void ZEPPVCupsOption::readProfileList(ppd_file_t* ppd) {
  if (!isColorSyncMode() || (profilePath_ && !profilePath_->empty())) return;
  const std::string model = defStringValueForKey("ColorModel", ppd).value_or("RGB16");
  std::vector<std::string> profiles;
  for (int i = 1; i <= 1023; ++i) {
    const std::string selector = model + "." + std::to_string(i) + ".";
    ppd_attr_t* profile = platform::ppd::findAttr(ppd, "cupsICCProfile", selector.c_str());
    if (profile == nullptr || profile->value == nullptr) break;
    profiles.push_back(profile->value);
  }
  const std::int64_t index = integerOf(profileId_);
  if (index >= 1 && index <= static_cast<std::int64_t>(profiles.size()))
    profilePath_ = profiles[static_cast<std::size_t>(index - 1)];
}

void ZEPPVCupsOption::readCustomSizeLimits(ppd_file_t* ppd) {
  hwMarginSize_ = {ppd->custom_margins[3], ppd->custom_margins[0], ppd->custom_margins[1],
                   ppd->custom_margins[2]};
  maxCustomPaperWidth_ = ppd->custom_max[0];
  maxCustomPaperHeight_ = ppd->custom_max[1];
  minCustomPaperWidth_ = ppd->custom_min[0];
  minCustomPaperHeight_ = ppd->custom_min[1];
  // Step 21: the printable area of an A4 cut sheet.
  const char* a4 = getCutPaperMediaSupplyID() == 70 ? "A4.Sheet" : "A4";
  if (ppd_size_t* size = platform::ppd::pageSize(ppd, a4)) {
    cutPaperMargins_ = {size->length - size->top, size->left, size->bottom,
                        size->width - size->right};
  }
  // Step 22: the safety margins, points in the PPD.
  const auto margin = [&](const char* keyword, double& field) {
    ppd_attr_t* attr = platform::ppd::findAttr(ppd, keyword, nullptr);
    if (attr == nullptr) {
      field = 300;
    } else if (attr->value != nullptr && attr->value[0] != '\0') {
      field = toHundredths(doubleOf(Text(attr->value)));
    }
  };
  margin("KLVQRevisionDataB", safeMargin_);
  margin("KLVQRevisionDataA", thresholdMargin_);
}

void ZEPPVCupsOption::readExtensionAmounts(const JobOptionDictionary& options, ppd_file_t* ppd) {
  if (hamidashiryoTop_ || hamidashiryoBtm_ || hamidashiryoLeft_ || hamidashiryoRight_) return;
  const auto value = [&](const char* key, const Text& given) -> std::int16_t {
    if (given) return static_cast<std::int16_t>(integerOf(given));
    return static_cast<std::int16_t>(defValueForKey(key, ppd).value_or(0));
  };
  const std::int16_t duplex =
      value("KLVQDuplexPrinting", stringValueFromOptions(options, "KLVQDuplexPrinting", {}));
  const std::int16_t roll = value("KLVQRollPaperWidth", rollPaperWidth_);
  const std::int16_t amount =
      value("KLVQAmountOfExtension", stringValueFromOptions(options, "KLVQAmountOfExtension", {}));
  PMRect margin{0, 0, 0, 0};
  if (base_ == nullptr || base_->GetOverMarginRoll(duplex, roll, amount, &margin) != 0) return;
  hamidashiryoTop_ = fixed(margin.top, 10);
  hamidashiryoBtm_ = fixed(margin.bottom, 10);
  hamidashiryoLeft_ = fixed(margin.left, 10);
  hamidashiryoRight_ = fixed(margin.right, 10);
}

void ZEPPVCupsOption::decideFluorescentSpotColours() {
  if (!isFluorescenceSpotSupported() ||
      equalsIgnoringCase(apColorMatchingMode_, "AP_ApplicationColorMatching") ||
      !equalsIgnoringCase(fluorescenceSpotColor_, "true") ||
      integerOf(printPurpose_) != kPrintPurposeFluorescent ||
      availableFluorescenceSpotColorKeyList_.empty() || integerOf(monochrome_) != 0)
    return;
  accessors::ValueList purposes{};
  if (getAvailablePurpose(purposes) != 0) return;
  for (int i = 1; i <= purposes[0] && i < static_cast<int>(accessors::kValueListElements); ++i)
    if (purposes[i] == kPrintPurposeFluorescent) isFluorescenceSpotColor_ = true;
}

}  // namespace proofsheet
