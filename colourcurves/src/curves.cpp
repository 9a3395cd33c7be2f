// The shared colour-adjustment curve builders.
#include "colourcurves/curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace colourcurves {

// Builds and reshapes 256-entry byte curves by intensity, power, contrast, sine brightness and
// tone. The power, contrast and sine brightness steps read an entry's current value and write the
// result back, so they can be chained and their order matters. The intensity and sine tone
// builders compute from the entry's index and replace what was there. Floating-point results go
// through truncToByte, which keeps them in byte range.
Curve identity() {
  Curve curve{};
  setIdentity(curve);
  return curve;
}

void setIdentity(Curve& curve) {
  for (int i = 0; i < 256; ++i) curve[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
}

std::uint8_t truncToByte(double value) {
  if (!(value > 0)) return 0;  // NaN too
  // The limits are tested before the cast because converting a double beyond the byte's range is
  // undefined.
  if (value >= 255) return 255;
  return static_cast<std::uint8_t>(std::trunc(value));
}

void updateMCTTableIntensity(Curve* curve, std::optional<double> intensity) {
  if (curve == nullptr || !intensity) return;
  const double b = 127.0 * *intensity;
  // Intensity 50 gives b = 6350 and q = 127, so entry 100 becomes 149; intensity -50 gives q =
  // -127 and entry 100 becomes 58.
  const auto q = static_cast<std::int64_t>(std::trunc(b / 50.0));
  for (std::int64_t i = 0; i < 256; ++i) {
    std::int64_t entry = i;
    if (b >= 50) {
      entry = i * (21760 + 85 * q) / 21760;  // both factors non-negative: floor
    } else if (b <= -50) {
      const std::int64_t numerator = 2755 * q + i * (12800 + 14 * q);
      entry = numerator < 0 ? 0 : numerator / 12800;
    }
    (*curve)[static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(std::clamp<std::int64_t>(entry, 0, 255));
  }
}

double threeDecimals(double exponent) { return std::trunc(exponent * 1000.0) / 1000.0; }

// Equal steps up and down give reciprocal exponents: with step 0.02, 25 gives 1.5 and -25 gives 1
// / 1.5. For a positive step the divisor stays above 1.
double adjustmentExponent(double value, double step) {
  return value >= 0 ? 1.0 + step * value : 1.0 / (1.0 - step * value);
}

void applyPower(Curve& curve, double exponent) {
  for (auto& entry : curve) entry = truncToByte(255.0 * std::pow(entry / 255.0, exponent));
}

void applyColourBalance(Curve& curve, double value) {
  applyPower(curve, threeDecimals(adjustmentExponent(value, 0.01)));
}

void applyContrast(Curve& curve, double value) {
  const double e = threeDecimals(adjustmentExponent(value, 0.02));
  for (auto& entry : curve) {
    const double x = entry;
    // The upper half mirrors the lower: with e = 2, 64 drops to 32 and 191 rises to 222.
    entry = x < 128 ? truncToByte(127.5 * std::pow(x / 127.5, e))
                    : truncToByte(255.0 - 127.5 * std::pow((255.0 - x) / 127.5, e));
  }
}

void applySineBrightness(Curve& curve, double value) {
  const double pi = std::numbers::pi;
  for (auto& entry : curve) {
    const double x = entry;
    // The sine is strongest mid-curve: value 60 takes 128 to 209.
    entry = truncToByte(x + 255.0 * (value / 60.0 / pi) * std::sin(pi * x / 255.0));
  }
}

ToneCentre toneCentre(double toneX, double toneY) {
  const double x = 0.1 * toneX / 255.0;
  const double y = 0.1 * toneY / 255.0;
  const double r = std::sqrt(x * x + y * y);
  double h = std::atan2(y, x) * 180.0 / std::numbers::pi;
  if (h < 0) h += 360.0;
  // An angle within 1e-10 of a sector's start belongs to that sector.
  int sector = static_cast<int>(std::floor((h + 1e-10) / 60.0));
  // An angle just short of 360 can round up to sector 6, which belongs to sector 5.
  sector = std::clamp(sector, 0, 5);
  // The tolerance can place an angle slightly below its sector's start, hence the floor at zero.
  const double f = std::max(0.0, (h - 60.0 * sector) / 60.0);
  const double up = 0.5 + r, down = 0.5 - r;
  const double falling = 0.5 + r - 2 * r * f, rising = 0.5 - r + 2 * r * f;
  switch (sector) {
    case 0:
      return {falling, up, down};
    case 1:
      return {down, up, rising};
    case 2:
      return {down, falling, up};
    case 3:
      return {rising, down, up};
    case 4:
      return {up, down, falling};
    default:
      return {up, rising, down};
  }
}

void sineToneCurves(const ToneCentre& centre, Curve& red, Curve& green, Curve& blue) {
  const double pi = std::numbers::pi;
  for (int i = 0; i < 256; ++i) {
    const double s = std::sin(pi * i / 255.0);
    const auto at = static_cast<std::size_t>(i);
    red[at] = truncToByte(i + (centre.r - 0.5) * s * 255.0);
    green[at] = truncToByte(i + (centre.g - 0.5) * s * 255.0);
    blue[at] = truncToByte(i + (centre.b - 0.5) * s * 255.0);
  }
}

}  // namespace colourcurves
