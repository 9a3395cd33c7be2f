// Printer information whose option and choice names come from the localized
// strings framework.
#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "phrasebook/phrasebook.h"
#include "platform/core/paths.h"
#include "printercore/media_ids.h"
#include "printmodel/print_info.h"

using printmodel::Number;

namespace {

// Option keyword -> number of its title in the framework's "KLVQPDETitle"
// table, searched in this order; a check box shares its setting's title.
constexpr std::array<std::pair<std::string_view, std::int16_t>, 73> kOptionTitles = {{
    {"KLVQCartridge", 11},
    {"KLVQMediaType", 12},
    {"KLVQMediaSupply", 13},
    {"KLVQPrintMode", 15},
    {"KLVQPrintMode2", 64},
    {"KLVQPrintQuality", 16},
    {"KLVQDitherPattern", 19},
    {"KLVQPQualitySlider", 16},
    {"KLVQHalfToneRadio", 19},
    {"KLVQGrayScale", 20},
    {"KLVQGrayScaleCheckBox", 20},
    {"KLVQPreviewSampleType", 43},
    {"KLVQColorPatternCheckBox", 44},
    {"KLVQGamma2", 40},
    {"KLVQBalanceC", 25},
    {"KLVQBalanceM", 26},
    {"KLVQBalanceY", 27},
    {"KLVQBalanceK", 28},
    {"KLVQDensity", 31},
    {"KLVQPZIllustretch", 45},
    {"KLVQPZIllustretchLevel", 46},
    {"KLVQPZMonotone", 49},
    {"KLVQMonotoneCheckBox", 49},
    {"KLVQMSelectColor", 50},
    {"KLVQPZVividPosiProcess", 51},
    {"KLVQPZNoiseReduction", 52},
    {"KLVQAmountOfExtension", 53},
    {"KLVQDuplexPrinting", 56},
    {"KLVQAutoDuplexCheckBox", 56},
    {"KLVQDuplexPrintArea", 57},
    {"KLVQStapleSide", 58},
    {"KLVQStapleMargin", 61},
    {"KLVQIntent2", 23},
    {"KLVQMonochromeTone", 34},
    {"KLVQContrast", 37},
    {"KLVQClearCoatArea", 68},
    {"KLVQClearPatternType", 69},
    {"KLVQClearFormInvert", 70},
    {"KLVQClearFormApplyMode", 71},
    {"KLVQClearFormName", 72},
    {"KLVQDryingTimePage", 90},
    {"KLVQHeadHeight", 91},
    {"KLVQPaperAdsorptionSetting", 102},
    {"KLVQCalibrationSetting", 92},
    {"KLVQUnidirPrint", 93},
    {"KLVQCancelMarginRegulation", 103},
    {"KLVQPrintPreview", 301},
    {"KLVQPrintPreviewChkBox", 301},
    {"KLVQDryingTimeScan", 304},
    {"KLVQRollPaperSafetyMgn", 305},
    {"KLVQCutSpeed", 306},
    {"KLVQAutomaticCutting", 307},
    {"KLVQRollPaperWidth", 308},
    {"KLVQBannerPrinting", 309},
    {"KLVQBannerPrintingChkBox", 309},
    {"KLVQFitRollPaperWidth", 310},
    {"KLVQNoSpacesTopBtm", 311},
    {"KLVQNoSpacesTopBtmChkBox", 311},
    {"KLVQRotatePage90Deg", 312},
    {"KLVQRotatePage90DegChkBox", 312},
    {"KLVQPrintCentered", 313},
    {"KLVQPrintCenteredChkBox", 313},
    {"KLVQOutputMethod", 314},
    {"KLVQDocumentTitle", 315},
    {"KLVQJobBoxNumber", 316},
    {"KLVQPrintAfterReception", 317},
    {"KLVQPrintAfterReceptionChkBox", 317},
    {"KLVQPrintPurpose", 400},
    {"KLVQThreeSidedBorderless", 406},
    {"KLVQPINPrinting", 421},
    {"KLVQPINPrintingValue", 420},
    {"KLVQMediaOutput", 430},
    {"KLVQFluorescenceSpotColor", 432},
}};

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The localized strings framework's bundle: by its identifier among the
// bundles already opened, else at its installed place.
std::shared_ptr<const platform::Bundle> stringsFramework() {
  if (auto bundle = platform::Bundle::withIdentifier(kPhrasebookBundleIdentifier); bundle.ok()) {
    return std::move(bundle).value();
  }
  const auto path =
      platform::resolvePath("/Library/Printers/Kelvo/QKPrinter/Frameworks/Phrasebook2.framework");
  auto bundle = platform::Bundle::open(path);
  if (!bundle.ok() || (*bundle)->identifier() != kPhrasebookBundleIdentifier) return nullptr;
  return std::move(bundle).value();
}

}  // namespace

namespace printmodel {

std::optional<std::int16_t> optionTitleNumber(std::string_view keyword) {
  for (const auto& [key, number] : kOptionTitles) {
    if (equalIgnoringCase(key, keyword)) return number;
  }
  return std::nullopt;
}

}  // namespace printmodel

std::shared_ptr<ZEPPrintInfo_LSfw2> ZEPPrintInfo_LSfw2::initWithCallback(
    std::shared_ptr<const platform::ZEPPDEPluginCallback> callback) {
  if (callback == nullptr) return nullptr;
  std::shared_ptr<ZEPPrintInfo_LSfw2> info(new ZEPPrintInfo_LSfw2(std::move(callback)));
  if (!info->readChangeInfo()) return nullptr;
  info->modelID_ = printmodel::shortValue(info->modelID());
  info->fwBundle_ = stringsFramework();
  return info;
}

std::optional<std::string> ZEPPrintInfo_LSfw2::optionLocalizedNameForKey(
    std::string_view key) const {
  const auto title = printmodel::optionTitleNumber(key);
  if (!title || fwBundle_ == nullptr) return std::nullopt;
  return VQ_CopyLocalizedStringFromPPD(*fwBundle_, modelID_, "KLVQPDETitle", *title, ppd());
}

std::optional<std::string> ZEPPrintInfo_LSfw2::choiceLocalizedNameForKey(
    std::string_view key, const Number& value) const {
  if (value.isNull() || fwBundle_ == nullptr) return std::nullopt;
  std::int16_t number = printmodel::shortValue(value);
  if (key == "KLVQMediaType") {
    ZEPMediaID2Record record{};
    record.mediaID32 = static_cast<std::uint32_t>(value.intValue());
    number = ZEPUtilsConvertMediaID2(ppd(), &record, 0) == 0
                 ? record.mediaID16
                 : static_cast<std::int16_t>(record.mediaID32 & 0xFFFF);
  }
  return VQ_CopyLocalizedStringFromPPD(*fwBundle_, modelID_, key, number, ppd());
}

printmodel::StringList ZEPPrintInfo_LSfw2::choiceLocalizedNamesForKey(std::string_view key) const {
  const auto numbers = choicesForKey(key);
  if (!numbers) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& number : *numbers) {
    if (auto name = choiceLocalizedNameForKey(key, number)) names.push_back(std::move(*name));
  }
  if (names.empty()) return std::nullopt;
  return names;
}
