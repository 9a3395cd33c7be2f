// The printer information the engines make: a library's printer
// information whose display texts come from the localized strings framework
// (framework_texts.h) rather than the PPD's translations, looked up under
// the model ID kept at creation (after the session's printer changes, texts
// are still looked up under the first printer's model). The framework's
// bundle is found when the first text is asked for, not at creation:
// finding it costs much of the first call, and most calls ask for no text.
// The numbers looked up are the base class's textNumber.
//
// A choice's text is kept once found, for as long as the PPD stays open: a
// text the PPD lacks is looked up under the queue (a paper size's name in
// the queue's paper list), which asks the scheduler and reads the PPD again
// each time, and a name list asks for every value.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/framework_texts.h"

namespace optionhub {

template <class Base>
class FrameworkPrintInfo : public Base {
 public:
  std::optional<std::string> optionLocalizedNameForKey(std::string_view key) const override {
    return texts().optionName(key, this->ppd(), this->printerID());
  }
  // None when the value is missing or neither table has a text.
  std::optional<std::string> choiceLocalizedNameForKey(
      std::string_view key, const printmodel::Number& value) const override {
    if (value.isNull()) return std::nullopt;
    const std::int16_t number = this->textNumber(key, value);
    if (this->ppd() == nullptr) {
      return texts().choiceName(key, number, nullptr, this->printerID());
    }
    if (choiceNamesPPD_ != this->ppdOpenings()) {
      choiceNames_.clear();
      choiceNamesPPD_ = this->ppdOpenings();
    }
    auto known = choiceNames_.find({std::string(key), number});
    if (known == choiceNames_.end()) {
      known = choiceNames_
                  .emplace(std::make_pair(std::string(key), number),
                           texts().choiceName(key, number, this->ppd(), this->printerID()))
                  .first;
    }
    return known->second;
  }
  // The texts of choicesForKey, values without one skipped; none when empty.
  printmodel::StringList choiceLocalizedNamesForKey(std::string_view key) const override {
    const auto values = this->choicesForKey(key);
    if (!values) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& value : *values) {
      if (auto name = choiceLocalizedNameForKey(key, value)) names.push_back(std::move(*name));
    }
    if (names.empty()) return std::nullopt;
    return names;
  }
  std::optional<std::string> choiceLocalizedPaperSizeNameForKey(
      std::string_view key, const printmodel::Number& value) const override {
    if (value.isNull()) return std::nullopt;
    return texts().paperSizeName(key, this->textNumber(key, value), this->ppd());
  }

 protected:
  // Made by the library's class: Base made from the session, then this.
  template <class Derived>
  static std::shared_ptr<Derived> makeForSession(PMPrintSession session) {
    std::shared_ptr<Derived> info(new Derived());
    if (!info->CupsPrintInfoCommon::initWithPMPrintSession(session)) return nullptr;
    info->textsModelID_ = static_cast<std::int16_t>(info->modelID().intValue());
    return info;
  }

 private:
  const FrameworkTexts& texts() const {
    if (!texts_) texts_ = FrameworkTexts::forModel(textsModelID_);
    return *texts_;
  }
  std::int16_t textsModelID_ = 0;
  mutable std::optional<FrameworkTexts> texts_;  // made by texts()
  // Choice texts found for (key, number) while the PPD of ppdOpenings()
  // choiceNamesPPD_ was open.
  mutable std::map<std::pair<std::string, std::int16_t>, std::optional<std::string>, std::less<>>
      choiceNames_;
  mutable std::uint64_t choiceNamesPPD_ = 0;
};

}  // namespace optionhub
