// The localized strings framework's display texts for the device-mode
// libraries.
#include "framework_texts.h"

#include "phrasebook/phrasebook.h"
#include "printmodel/option_titles.h"

namespace optionhub {

namespace {

// Turns an empty lookup result into none, so callers have a single "no text" case to test.
std::optional<std::string> nonEmpty(std::string text) {
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

std::optional<std::int16_t> optionNameNumber(std::string_view key) {
  return printmodel::optionTitleNumber(key, printmodel::kDeviceModeOptionTitleRows);
}

FrameworkTexts FrameworkTexts::forModel(std::int16_t modelID) {
  FrameworkTexts texts;
  texts.modelID_ = modelID;
  // May be null; the lookups test it before dereferencing, so the object is usable either way.
  texts.bundle_ = printmodel::stringsFrameworkBundle();
  return texts;
}

std::optional<std::string> FrameworkTexts::optionName(
    std::string_view key, ppd_file_t* ppd, const std::optional<std::string>& printerID) const {
  const auto number = optionNameNumber(key);
  if (!number) return std::nullopt;
  // The title is fetched as if it were a choice: the key's row number becomes the choice number,
  // so the null-bundle test and the PPD-then-queue order of choiceName apply here too.
  return choiceName("KLVQPDETitle", *number, ppd, printerID);
}

std::optional<std::string> FrameworkTexts::choiceName(
    std::string_view key, std::int16_t number, ppd_file_t* ppd,
    const std::optional<std::string>& printerID) const {
  if (bundle_ == nullptr) return std::nullopt;
  if (ppd != nullptr) {
    if (auto text = VQ_CopyLocalizedStringFromPPD(*bundle_, modelID_, key, number, ppd)) {
      // An empty PPD text counts as missing and falls through to the queue lookup.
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
  if (key == "PageSize") {
    const auto known = pageSizeNames_->find(number);
    // A stored none is also a hit, so a number without a text is not looked up again.
    if (known != pageSizeNames_->end()) return known->second;
    auto text =
        nonEmpty(VQ_CFBundleCopyLocalizedStringWithModelID(*bundle_, modelID_, key, number));
    // Only the pointer is const in this method, not the map it points to, so the entry can be
    // added and every copy of this object sees it.
    pageSizeNames_->emplace(number, text);
    return text;
  }
  if (ppd != nullptr) {
    if (auto text = VQ_CopyLocalizedStringFromPPD(*bundle_, modelID_, key, number, ppd)) {
      if (!text->empty()) return text;
    }
  }
  // Takes no printer ID, unlike the last step of choiceName.
  return nonEmpty(VQ_CFBundleCopyLocalizedStringWithModelID(*bundle_, modelID_, key, number));
}

}  // namespace optionhub
