// The older interface's printer information: its 16-bit choice numbers.
#include "print_info.h"

#include "shared/decimal_text.h"

using printmodel::Number;

// Creates the printer information for a print session, null when the common set-up fails, and
// converts PPD choices between text and 16-bit numbers for the shared base class.
std::shared_ptr<OptionhubCupsPrintInfo> OptionhubCupsPrintInfo::initWithPMPrintSession(
    PMPrintSession session) {
  std::shared_ptr<OptionhubCupsPrintInfo> info(new OptionhubCupsPrintInfo());
  if (!info->CupsPrintInfoCommon::initWithPMPrintSession(session)) return nullptr;
  return info;
}

Number OptionhubCupsPrintInfo::choiceNumber(std::string_view /*key*/, std::string_view text,
                                            bool /*list*/) const {
  // Text that does not parse as a 16-bit number gives a null Number, not 0.
  const auto value = optionhub::parseWhole<std::int16_t>(text);
  return value ? Number(*value) : Number();
}

std::string OptionhubCupsPrintInfo::choiceKeyword(std::string_view /*key*/,
                                                  const Number& value) const {
  // The cast keeps the low 16 bits, so 70000 would become "4464".
  return std::to_string(static_cast<std::int16_t>(value.intValue()));
}

std::int16_t OptionhubCupsPrintInfo::textNumber(std::string_view /*key*/,
                                                const Number& value) const {
  return static_cast<std::int16_t>(value.intValue());
}
