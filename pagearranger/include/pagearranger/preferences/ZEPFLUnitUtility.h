// ZEPFLUnitUtility: the conversions between points (the unit every length
// is kept in), millimetres and inches that the unit fields show, and the
// texts shared by the preferences window and the Formatting dialog.
//
// Conversions to millimetres are rounded to one decimal and to inches to
// two; conversions to points are not rounded. Rounding to n decimals works
// in single precision: value x 10^n + 0.5, truncated toward zero, / 10^n.
#pragma once

#include <string>
#include <string_view>

namespace pagearranger {

class ZEPFLUnitUtility {
 public:
  static float millimeterToPoint(float millimeters);
  static float millimeterToInch(float millimeters);
  static float pointToMillimeter(float points);
  static float pointToInch(float points);
  static float inchToMillimeter(float inches);
  static float inchToPoint(float inches);

  // The decimal separator of the user's numeric locale (LC_ALL, else
  // LC_NUMERIC, else LANG), read without changing the process's locale;
  // '.' when the locale is unknown.
  static char localeDecimalSeparator();
  // Every "." of text as "," when the user's locale writes decimals with
  // a comma; text as it is otherwise.
  static std::string withLocaleDecimalSeparator(std::string text);
  // value with that many decimals, always with a "." (the C locale's text,
  // whatever locale the process runs in).
  static std::string fixed(double value, int decimals);
};

// The text of key in the application's strings (the main bundle's
// Localizable table); the key itself when there is none.
std::string preferenceText(std::string_view key);

// A label's text: its key's text directly followed by the text of
// "TITLE_COLON".
std::string labelText(std::string_view key);

}  // namespace pagearranger
