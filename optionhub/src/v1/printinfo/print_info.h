// The older interface's printer information (shared/cups_print_info.h for
// what it reads of the PPD) and the class its engine makes, whose display
// texts come from the localized strings framework
// (shared/framework_print_info.h). Every key's choices, defaults and
// display-text numbers are 16-bit values: the older interface knows no
// 32-bit media IDs and no "True"/"False" choices.
#pragma once

#include <memory>

#include "shared/cups_print_info.h"
#include "shared/framework_print_info.h"

class OptionhubCupsPrintInfo : public optionhub::CupsPrintInfoCommon {
 public:
  // Null when the session has no current printer with an identifier. A PPD
  // that cannot be had leaves the object without one.
  static std::shared_ptr<OptionhubCupsPrintInfo> initWithPMPrintSession(PMPrintSession session);

  printmodel::Number choiceNumber(std::string_view key, std::string_view text,
                                  bool list) const override;
  std::string choiceKeyword(std::string_view key, const printmodel::Number& value) const override;
  std::int16_t textNumber(std::string_view key, const printmodel::Number& value) const override;

 protected:
  OptionhubCupsPrintInfo() = default;
};

class OptionhubPrintInfo_LSfw final : public optionhub::FrameworkPrintInfo<OptionhubCupsPrintInfo> {
 public:
  static std::shared_ptr<OptionhubPrintInfo_LSfw> initWithPMPrintSession(PMPrintSession session) {
    return makeForSession<OptionhubPrintInfo_LSfw>(session);
  }

 private:
  friend class optionhub::FrameworkPrintInfo<OptionhubCupsPrintInfo>;
  OptionhubPrintInfo_LSfw() = default;
};
