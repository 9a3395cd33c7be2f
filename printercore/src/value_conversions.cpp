// Conversions between PPD value strings and numbers.
#include <charconv>
#include <string>

#include "platform/core/value.h"
#include "printercore/ppd.h"
#include "text.h"

bool VQUtilsGetVQShortValueWithPPDCharValue(ppd_file_t* ppd, const char* value,
                                            std::int16_t* result) {
  if (ppd == nullptr || value == nullptr || result == nullptr) return false;
  // A number outside 16 bits is refused, never wrapped.
  const auto number = printercore::parseLeadingNumberOf<std::int16_t>(value);
  if (!number) return false;
  *result = *number;
  return true;
}

bool VQUtilsGetVQShortValueWithPPDCFValue(ppd_file_t* ppd, std::optional<std::string_view> value,
                                          std::int16_t* result) {
  if (ppd == nullptr || !value || result == nullptr) return false;
  const auto number = printercore::parseLeadingNumberOf<std::int16_t>(*value);
  if (!number) return false;
  *result = *number;
  return true;
}

bool VQUtilsGetVQLongValueWithPPDCFValue(std::optional<std::string_view> value,
                                         std::uint32_t* result) {
  if (!value || result == nullptr) return false;
  *result = printercore::parseLeadingUnsigned32(*value);
  return true;
}

bool VQUtilsGetVQDoubleValueWithPPDCFValue(std::optional<std::string_view> value, double* result) {
  if (!value || result == nullptr) return false;
  // The leading decimal number, read in the C locale.
  *result = platform::Value(*value).doubleValue();
  return true;
}

bool VQUtilsCreatePPDCFValueFromVQShortValue(ppd_file_t* ppd, std::int16_t value,
                                             std::string* result) {
  if (ppd == nullptr || result == nullptr) return false;
  *result = std::to_string(value);
  return true;
}

bool VQUtilsCreatePPDCFValueFromVQLongValue(std::uint32_t value, std::string* result) {
  if (result == nullptr) return false;
  *result = std::to_string(value);
  return true;
}

bool VQUtilsCreatePPDCFValueFromVQDoubleValue(double value, std::string* result) {
  if (result == nullptr) return false;
  // "%.10f" in the C locale: printf would write a decimal comma once a
  // user interface sets a German or French locale.
  char buffer[400];  // ten decimals of the largest double fit
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 10);
  *result = std::string(buffer, written.ptr);
  return true;
}

bool VQUtilsCreatePPDResolutionCFValue(std::int16_t x, std::int16_t y, std::string* result) {
  if (result == nullptr) return false;
  *result = std::to_string(x) + "x" + std::to_string(y) + "dpi";
  return true;
}

int VQUtilsGetPPDCharValueFromVQShortValue(ppd_file_t*, std::int16_t, char*) { return 0; }
