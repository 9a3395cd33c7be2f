// The localized strings framework's display texts for the device-mode
// libraries.
#include "framework_texts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "phrasebook/phrasebook.h"
#include "platform/core/paths.h"

namespace optionhub {

namespace {

// Option key -> number of its title in "KLVQPDETitle", searched in order; a
// check box shares its setting's title.
constexpr std::array<std::pair<std::string_view, std::int16_t>, 40> kOptionNames = {{
    {"KLVQCartridge", 11},         {"KLVQMediaType", 12},
    {"KLVQMediaSupply", 13},       {"KLVQPrintMode", 15},
    {"KLVQPrintMode2", 64},        {"KLVQPrintQuality", 16},
    {"KLVQDitherPattern", 19},     {"KLVQPQualitySlider", 16},
    {"KLVQHalfToneRadio", 19},     {"KLVQGrayScale", 20},
    {"KLVQGrayScaleCheckBox", 20}, {"KLVQPreviewSampleType", 43},
    {"KLVQColorPatternCheckBox", 44}, {"KLVQGamma2", 40},
    {"KLVQBalanceC", 25},          {"KLVQBalanceM", 26},
    {"KLVQBalanceY", 27},          {"KLVQBalanceK", 28},
    {"KLVQDensity", 31},           {"KLVQPZIllustretch", 45},
    {"KLVQPZIllustretchLevel", 46}, {"KLVQPZMonotone", 49},
    {"KLVQMonotoneCheckBox", 49},  {"KLVQMSelectColor", 50},
    {"KLVQPZVividPosiProcess", 51}, {"KLVQPZNoiseReduction", 52},
    {"KLVQAmountOfExtension", 53}, {"KLVQDuplexPrinting", 56},
    {"KLVQAutoDuplexCheckBox", 56}, {"KLVQDuplexPrintArea", 57},
    {"KLVQStapleSide", 58},        {"KLVQStapleMargin", 61},
    {"KLVQIntent2", 23},           {"KLVQMonochromeTone", 34},
    {"KLVQContrast", 37},          {"KLVQClearCoatArea", 68},
    {"KLVQClearPatternType", 69},  {"KLVQClearFormInvert", 70},
    {"KLVQClearFormApplyMode", 71}, {"KLVQClearFormName", 72},
}};

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<std::string> nonEmpty(std::string text) {
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

std::optional<std::int16_t> optionNameNumber(std::string_view key) {
  for (const auto& [name, number] : kOptionNames) {
    if (equalIgnoringCase(name, key)) return number;
  }
  return std::nullopt;
}

FrameworkTexts FrameworkTexts::forModel(std::int16_t modelID) {
  FrameworkTexts texts;
  texts.modelID_ = modelID;
  if (auto bundle = platform::Bundle::withIdentifier(kPhrasebookBundleIdentifier); bundle.ok()) {
    texts.bundle_ = std::move(bundle).value();
    return texts;
  }
  const auto path =
      platform::resolvePath("/Library/Printers/Kelvo/QKPrinter/Frameworks/Phrasebook2.framework");
  auto bundle = platform::Bundle::open(path);
  if (bundle.ok() && (*bundle)->identifier() == kPhrasebookBundleIdentifier) {
    texts.bundle_ = std::move(bundle).value();
  }
  return texts;
}

std::optional<std::string> FrameworkTexts::optionName(
    std::string_view key, ppd_file_t* ppd, const std::optional<std::string>& printerID) const {
  const auto number = optionNameNumber(key);
  if (!number) return std::nullopt;
  return choiceName("KLVQPDETitle", *number, ppd, printerID);
}

std::optional<std::string> FrameworkTexts::choiceName(
    std::string_view key, std::int16_t number, ppd_file_t* ppd,
    const std::optional<std::string>& printerID) const {
  if (bundle_ == nullptr) return std::nullopt;
  if (ppd != nullptr) {
    if (auto text = VQ_CopyLocalizedStringFromPPD(*bundle_, modelID_, key, number, ppd)) {
      if (!text->empty()) return text;
    }
  }
  return nonEmpty(VQ_CopyLocalizedStringWithPrinterID(
      *bundle_, modelID_, key, number,
      printerID ? std::optional<std::string_view>(*printerID) : std::nullopt));
}

std::optional<std::string> FrameworkTexts::paperSizeName(std::string_view key, std::int16_t number,
                                                         ppd_file_t* ppd) const {
  if (bundle_ == nullptr) return std::nullopt;
  if (ppd != nullptr) {
    if (auto text = VQ_CopyLocalizedStringFromPPD(*bundle_, modelID_, key, number, ppd)) {
      if (!text->empty()) return text;
    }
  }
  return nonEmpty(VQ_CFBundleCopyLocalizedStringWithModelID(*bundle_, modelID_, key, number));
}

}  // namespace optionhub
