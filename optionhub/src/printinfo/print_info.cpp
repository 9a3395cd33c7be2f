// The engine's printer information and its framework texts.
#include "print_info.h"

using printmodel::Number;

std::shared_ptr<OptionhubCupsPrintInfo2> OptionhubCupsPrintInfo2::initWithPMPrintSession(
    PMPrintSession session) {
  std::shared_ptr<OptionhubCupsPrintInfo2> info(new OptionhubCupsPrintInfo2());
  if (!info->CupsPrintInfoCommon::initWithPMPrintSession(session)) return nullptr;
  return info;
}

std::shared_ptr<OptionhubPrintInfo_LSfw2> OptionhubPrintInfo_LSfw2::initWithPMPrintSession(
    PMPrintSession session) {
  std::shared_ptr<OptionhubPrintInfo_LSfw2> info(new OptionhubPrintInfo_LSfw2());
  if (!info->CupsPrintInfoCommon::initWithPMPrintSession(session)) return nullptr;
  info->textsModelID_ = static_cast<std::int16_t>(info->modelID().intValue());
  return info;
}

const optionhub::FrameworkTexts& OptionhubPrintInfo_LSfw2::texts() const {
  if (!texts_) texts_ = optionhub::FrameworkTexts::forModel(textsModelID_);
  return *texts_;
}

std::optional<std::string> OptionhubPrintInfo_LSfw2::optionLocalizedNameForKey(
    std::string_view key) const {
  return texts().optionName(key, ppd(), printerID());
}

std::optional<std::string> OptionhubPrintInfo_LSfw2::choiceLocalizedNameForKey(
    std::string_view key, const Number& value) const {
  if (value.isNull()) return std::nullopt;
  return texts().choiceName(key, optionhub::textLookupNumber(ppd(), key, value), ppd(),
                            printerID());
}

printmodel::StringList OptionhubPrintInfo_LSfw2::choiceLocalizedNamesForKey(
    std::string_view key) const {
  const auto values = choicesForKey(key);
  if (!values) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& value : *values) {
    if (auto name = choiceLocalizedNameForKey(key, value)) names.push_back(std::move(*name));
  }
  if (names.empty()) return std::nullopt;
  return names;
}

std::optional<std::string> OptionhubPrintInfo_LSfw2::choiceLocalizedPaperSizeNameForKey(
    std::string_view key, const Number& value) const {
  if (value.isNull()) return std::nullopt;
  return texts().paperSizeName(key, optionhub::textLookupNumber(ppd(), key, value), ppd());
}
