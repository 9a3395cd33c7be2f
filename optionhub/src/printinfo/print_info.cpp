// The printer information made from a print session.
#include "print_info.h"

std::shared_ptr<OptionhubCupsPrintInfo2> OptionhubCupsPrintInfo2::initWithPMPrintSession(
    PMPrintSession session) {
  std::shared_ptr<OptionhubCupsPrintInfo2> info(new OptionhubCupsPrintInfo2());
  if (!info->CupsPrintInfoCommon::initWithPMPrintSession(session)) return nullptr;
  return info;
}
