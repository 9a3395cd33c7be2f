// The printer information of the device-mode interface, made from the
// caller's print session alone (shared/cups_print_info.h), and the class
// the engine makes, whose display texts come from the localized strings
// framework.
#pragma once

#include <memory>

#include "shared/cups_print_info.h"
#include "shared/framework_print_info.h"

class OptionhubCupsPrintInfo2 : public optionhub::CupsPrintInfoCommon {
 public:
  // Null when the session has no current printer with an identifier. A PPD
  // that cannot be had leaves the object without one.
  static std::shared_ptr<OptionhubCupsPrintInfo2> initWithPMPrintSession(PMPrintSession session);

 protected:
  OptionhubCupsPrintInfo2() = default;
};

class OptionhubPrintInfo_LSfw2 final
    : public optionhub::FrameworkPrintInfo<OptionhubCupsPrintInfo2> {
 public:
  // The number looked up is the value's 16-bit value; for KLVQMediaType the
  // 16-bit media ID the PPD pairs with the 32-bit one.
  static std::shared_ptr<OptionhubPrintInfo_LSfw2> initWithPMPrintSession(PMPrintSession session) {
    return makeForSession<OptionhubPrintInfo_LSfw2>(session);
  }

 private:
  friend class optionhub::FrameworkPrintInfo<OptionhubCupsPrintInfo2>;
  OptionhubPrintInfo_LSfw2() = default;
};
