// Points (1/72 inch) and hundredths of a millimetre (2540 to the inch), the
// two units of paper sizes and margins: PPDs, CUPS and the print dialog give
// points, the printers' tables hundredths of a millimetre. One conversion
// per rounding the suite uses; each caller names the one it needs.
#pragma once

#include <cmath>
#include <cstdint>

namespace platform::units {

inline constexpr double kPointsPerInch = 72;
inline constexpr double kHundredthsOfMillimetrePerInch = 2540;

// Points from hundredths of a millimetre, in double precision:
// hundredths × 72 / 2540.
constexpr double pointsFromHundredths(double hundredthsOfMillimetre) {
  return hundredthsOfMillimetre * kPointsPerInch / kHundredthsOfMillimetrePerInch;
}

// The same in single precision, from whole hundredths: the product is
// exact in integers, the quotient a float (how PPD sizes are written).
constexpr float pointsFromHundredthsSingle(std::int64_t hundredthsOfMillimetre) {
  return static_cast<float>(hundredthsOfMillimetre * 72) / 2540.0f;
}

// Hundredths of a millimetre from points, unrounded: points × 2540 / 72.
constexpr double hundredthsFromPoints(double points) {
  return points * kHundredthsOfMillimetrePerInch / kPointsPerInch;
}

// Hundredths of a millimetre from points as a truncated integer:
// trunc(points × 2540) divided by 72 in integers (1 point gives 35,
// 72 points 2540).
constexpr std::int64_t hundredthsFromPointsTruncated(double points) {
  return static_cast<std::int64_t>(points * 2540) / 72;
}

// Hundredths of a millimetre from points rounded to the nearest (halves
// away from zero): 1.5 points give 53.
inline std::int64_t hundredthsFromPointsRounded(double points) {
  return std::llround(hundredthsFromPoints(points));
}

}  // namespace platform::units
