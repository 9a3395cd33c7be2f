// The printer information of the device-mode interface, made from the
// caller's print session alone (shared/cups_print_info.h), and the class
// the engine makes, whose display texts come from the localized strings
// framework.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "shared/cups_print_info.h"
#include "shared/framework_texts.h"

class OptionhubCupsPrintInfo2 : public optionhub::CupsPrintInfoCommon {
 public:
  // Null when the session has no current printer with an identifier. A PPD
  // that cannot be had leaves the object without one.
  static std::shared_ptr<OptionhubCupsPrintInfo2> initWithPMPrintSession(PMPrintSession session);

 protected:
  OptionhubCupsPrintInfo2() = default;
};

class OptionhubPrintInfo_LSfw2 final : public OptionhubCupsPrintInfo2 {
 public:
  // Also keeps the model ID, fixed at creation: after the session's printer
  // changes, display texts are still looked up under the first printer's
  // model. The framework's bundle is found when the first text is asked
  // for, not at creation: finding it costs much of the first call,
  // and most calls ask for no text.
  static std::shared_ptr<OptionhubPrintInfo_LSfw2> initWithPMPrintSession(PMPrintSession session);

  std::optional<std::string> optionLocalizedNameForKey(std::string_view key) const override;
  // The number looked up is the value's 16-bit value; for KLVQMediaType the
  // 16-bit media ID the PPD pairs with the 32-bit one.
  std::optional<std::string> choiceLocalizedNameForKey(
      std::string_view key, const printmodel::Number& value) const override;
  // The texts of choicesForKey, values without one skipped; none when empty.
  printmodel::StringList choiceLocalizedNamesForKey(std::string_view key) const override;
  std::optional<std::string> choiceLocalizedPaperSizeNameForKey(
      std::string_view key, const printmodel::Number& value) const override;

 private:
  OptionhubPrintInfo_LSfw2() = default;
  const optionhub::FrameworkTexts& texts() const;
  std::int16_t textsModelID_ = 0;
  mutable std::optional<optionhub::FrameworkTexts> texts_;  // made by texts()
};
