// ZEPFLUnitUtility (ZEPFLUnitUtility.h).
#include "pagearranger/preferences/ZEPFLUnitUtility.h"

#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <cmath>

#include "platform/core/bundle.h"

namespace pagearranger {

namespace {

// Converts lengths between points, millimetres and inches, and produces localized preference text.
// Results in millimetres are rounded to one decimal and in inches to two, while results in points
// stay unrounded. Numbers are first written with a full stop and can then be adapted to the
// locale's separator.
constexpr float kMillimetersPerInch = 25.4f;
constexpr float kPointsPerInch = 72.0f;

// value x 10^n + 0.5, truncated toward zero, / 10^n, in floats.
float roundedTo(float value, float scale) { return std::trunc(value * scale + 0.5f) / scale; }

}  // namespace

float ZEPFLUnitUtility::millimeterToPoint(float millimeters) {
  return millimeters / kMillimetersPerInch * kPointsPerInch;
}
// For 10 mm: 0.3937 x 100 + 0.5 = 39.87, truncated to 39, gives 0.39 inch.
float ZEPFLUnitUtility::millimeterToInch(float millimeters) {
  return roundedTo(millimeters / kMillimetersPerInch, 100);
}
// Rounding hides the float error of a round trip: 50 mm is about 141.73 points, which returns as
// 50.0.
float ZEPFLUnitUtility::pointToMillimeter(float points) {
  return roundedTo(points * kMillimetersPerInch / kPointsPerInch, 10);
}
float ZEPFLUnitUtility::pointToInch(float points) { return roundedTo(points / kPointsPerInch, 100); }
float ZEPFLUnitUtility::inchToMillimeter(float inches) {
  return roundedTo(inches * kMillimetersPerInch, 10);
}
float ZEPFLUnitUtility::inchToPoint(float inches) { return inches * kPointsPerInch; }

char ZEPFLUnitUtility::localeDecimalSeparator() {
  // A locale of its own from the environment: the process's locale stays
  // as it is (a toolkit may have set it, or not).
  locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (numeric == static_cast<locale_t>(nullptr)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
  // Separators other than a comma are treated as a full stop. The character is copied before
  // freelocale because radix belongs to the locale object.
  const char separator = radix != nullptr && radix[0] == ',' ? ',' : '.';
  freelocale(numeric);
  return separator;
}

// Replaces every full stop, so the text must not use one for anything but decimals.
std::string ZEPFLUnitUtility::withLocaleDecimalSeparator(std::string text) {
  if (localeDecimalSeparator() != ',') return text;
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

std::string ZEPFLUnitUtility::fixed(double value, int decimals) {
  char text[64];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  // A value too long for the 64 characters yields "0". to_chars writes no terminator, hence the
  // end pointer below.
  if (result.ec != std::errc()) return "0";
  return std::string(text, result.ptr);
}

std::string preferenceText(std::string_view key) {
  auto bundle = platform::Bundle::mainBundle();
  if (!bundle.ok()) return std::string(key);
  return (*bundle)->localizedString(key);
}

std::string labelText(std::string_view key) {
  return preferenceText(key) + preferenceText("TITLE_COLON");
}

}  // namespace pagearranger
