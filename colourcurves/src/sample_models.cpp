// The sample previews' density and RGB models.
#include "colourcurves/sample_models.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace colourcurves {

// Rebuilds the preview curves from the adjustment values and runs bitmap pixels through them. Both
// models work in two steps: rebuild must have filled the curves before recolour reads them, since
// a fresh model's curves are all zero. The density model turns RGB into four densities through a
// shared table and back again. The RGB model looks each channel up directly, or passes a grey
// through a colour curve and then a tone curve. The RGB model's brightness step uses the same
// density tables.
const Curve& densityTable(int k) {
  static const std::array<Curve, 4> tables = [] {
    const double exponents[4] = {0.71, 1.00, 1.28, 1.57};
    std::array<Curve, 4> made{};
    for (int t = 0; t < 4; ++t)
      for (int v = 0; v < 256; ++v)
        made[static_cast<std::size_t>(t)][static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(
            std::floor(255.0 * (1.0 - std::pow(v / 255.0, exponents[t])) + 0.5));
    return made;
  }();
  return tables[static_cast<std::size_t>(std::clamp(k, 0, 3))];
}

int brightnessToGammaTableIndex(std::int64_t brightness) {
  switch (brightness) {
    case 14:
      return 1;
    case 18:
      return 2;
    case 22:
      return 3;
    default:
      return 0;
  }
}

// --- the density model -----------------------------------------------------------------

Curve DensityModel::balanceCurve(std::optional<std::int64_t> value) {
  Curve curve = identity();
  if (!value || *value == 0 || *value > 50 || *value < -50) return curve;
  // Value 50 gives q = 127 and takes entry 100 to 199; value -50 gives q = -127 and takes it to
  // 50. The negative case needs no limit, as its factor stays between 0 and 1.
  const std::int64_t q = 127 * *value / 50;  // C++ division truncates toward zero
  for (std::int64_t i = 0; i < 256; ++i) {
    const std::int64_t entry = *value > 0
                                   ? std::min<std::int64_t>(255, i * (16256 + 127 * q) / 16256)
                                   : i * (32640 + 127 * q) / 32640;
    curve[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(entry);
  }
  return curve;
}

void DensityModel::rebuild(std::uint32_t flags) {
  for (std::size_t c = 0; c < 4; ++c)
    if ((flags & (1u << c)) != 0) setIdentity(curves[c]);
  if (flags == 0) return;
  Curve intensityCurve = identity();
  updateMCTTableIntensity(
      &intensityCurve,
      intensity ? std::optional<double>(static_cast<double>(*intensity)) : std::nullopt);
  const std::optional<std::int64_t> balances[4] = {balanceC, balanceM, balanceY, balanceK};
  for (std::size_t c = 0; c < 4; ++c) {
    if ((flags & (1u << c)) == 0) continue;
    // Grey mode ignores the four balances, so the flagged curves come out identical.
    if (grayMode) {
      curves[c] = intensityCurve;
      continue;
    }
    const Curve balance = balanceCurve(balances[c]);
    // Intensity acts first and the balance is looked up at its result; swapping the two would
    // change the curve.
    for (std::size_t i = 0; i < 256; ++i) curves[c][i] = balance[intensityCurve[i]];
  }
}

void DensityModel::recolour(Bitmap& bitmap) const {
  const Curve& d = densityTable(brightness ? brightnessToGammaTableIndex(*brightness) : 0);
  const Curve &C = curves[0], &M = curves[1], &Y = curves[2], &K = curves[3];
  const bool grey = grayMode;
  forEachPixel(bitmap, [&](std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    // The weights add up to 16, so the shift by 4 divides by their sum and white stays 255.
    if (grey) r = g = b = static_cast<std::uint8_t>((2 * r + 9 * g + 5 * b) >> 4);
    const int c = d[r], m = d[g], y = d[b];
    // Taking the smallest density keeps the differences below within the curves' index range. With
    // table 1 and identity curves, (200, 100, 50) gives densities 55, 155, 205 and k = 55, and the
    // pixel comes back unchanged.
    const int k = std::min({c, m, y});
    // Raised curves can make colour and black exceed 255 together; without the floor at zero the
    // byte would wrap to a light value.
    r = static_cast<std::uint8_t>(
        std::max(0, 255 - C[static_cast<std::size_t>(c - k)] - K[static_cast<std::size_t>(k)]));
    g = static_cast<std::uint8_t>(
        std::max(0, 255 - M[static_cast<std::size_t>(m - k)] - K[static_cast<std::size_t>(k)]));
    b = static_cast<std::uint8_t>(
        std::max(0, 255 - Y[static_cast<std::size_t>(y - k)] - K[static_cast<std::size_t>(k)]));
  });
}

// --- the RGB model ----------------------------------------------------------------------

void RGBModel::buildColourBalance(std::uint32_t flags) {
  // The C, M and Y balances act on the R, G and B curves in that order.
  const std::optional<double> balances[3] = {balanceC, balanceM, balanceY};
  onFlagged(flags, [&](Curve& curve, std::size_t c) {
    if (balances[c]) applyColourBalance(curve, *balances[c]);
  });
}

void RGBModel::buildContrast(std::uint32_t flags) {
  if (!contrast) return;
  onFlagged(flags, [&](Curve& curve, std::size_t) { applyContrast(curve, *contrast); });
}

void RGBModel::buildIntensity(std::uint32_t flags) {
  if (!intensity) return;
  const double v = *intensity;
  // The branches meet at -25: the exponent here is 0.666, and the formula below would have c = 0
  // and k = 1.
  if (v >= -25) {
    const double e = threeDecimals(adjustmentExponent(v, 0.02));
    onFlagged(flags, [&](Curve& curve, std::size_t) { applyPower(curve, e); });
    return;
  }
  // Below -25 the darkest value is lifted to trunc(-c).
  const double c = std::trunc((v + 25) * 2.55 * 1000.0) / 1000.0;
  // k shrinks the span by the amount of the lift, so the formula still reaches 255 at the top. For
  // v = -50, c is about -63.75 and entry 0 becomes 63.
  const double k = (c + 255.0) / 255.0;
  onFlagged(flags, [&](Curve& curve, std::size_t) {
    for (auto& entry : curve) entry = truncToByte(255.0 * k * std::pow(entry / 255.0, 0.666) - c);
  });
}

void RGBModel::buildBrightness(std::uint32_t flags) {
  if (!brightness) return;
  const Curve& d = densityTable(brightnessToGammaTableIndex(*brightness));
  onFlagged(flags, [&](Curve& curve, std::size_t) {
    // Turns the density back into lightness. An unset brightness leaves the curve alone, whereas
    // an unlisted value uses table 0 and lightens the middle tones.
    for (auto& entry : curve) entry = static_cast<std::uint8_t>(255 - d[entry]);
  });
}

void RGBModel::buildBrightness2(std::uint32_t flags) {
  if (!brightness2) return;
  onFlagged(flags, [&](Curve& curve, std::size_t) { applySineBrightness(curve, *brightness2); });
}

void RGBModel::buildSingleTone() {
  if (!monochromeTone) return;
  const double e = adjustmentExponent(*monochromeTone, 0.004);
  for (int i = 0; i < 256; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // Tone 50 gives e = 1.2: at i = 128 blue falls to 111, and red and green rise to 129 to make
    // up for it.
    const std::uint8_t blue = truncToByte(255.0 * std::pow(i / 255.0, e));
    // Red and green keep 0.3 R + 0.6 G + 0.1 B equal to i.
    const std::uint8_t redGreen = truncToByte((i - 0.1 * blue) / 0.9);
    curves[3][at] = curves[4][at] = redGreen;
    curves[5][at] = blue;
  }
}

void RGBModel::buildTwoAxisTone() {
  // Both axes are needed; with one missing, the tone curves stay as rebuild reset them.
  if (!toneX || !toneY) return;
  const ToneCentre centre = toneCentre(*toneX, *toneY);
  if (imageProcessingType == 2) {
    sineToneCurves(centre, curves[3], curves[4], curves[5]);
    return;
  }
  // A curve through (0, 0), (0.5, c) and (1, 1): an arc.
  const double centres[3] = {centre.r, centre.g, centre.b};
  for (std::size_t channel = 0; channel < 3; ++channel) {
    Curve& curve = curves[3 + channel];
    const double c = centres[channel];
    const double a = c - 0.5;
    // A centre at 0.5 means no tint, and the division by 2a below would fail.
    if (std::fabs(a) < 1e-10) {
      setIdentity(curve);
      continue;
    }
    // Solves for the offset that takes the curve through (0.5, c). For c = 0.6, a = 0.1 and m =
    // -1.2; at t = 0.5, d = 1.3 and u = 0.6.
    const double m = (a * a - 0.25) / (2 * a);
    for (int i = 0; i < 256; ++i) {
      const double t = i / 255.0;
      const double d = std::sqrt(std::max(0.0, t - t * t + m * m));
      // The root is chosen by the side of the bend; the other one would miss (0, 0).
      const double u = c > 0.5 ? t + m + d : t + m - d;
      std::uint8_t entry = truncToByte(std::clamp(255.0 * u, 0.0, 255.0));
      // Rounding can leave u a hair under 1, which truncation would turn into 254.
      if (std::fabs(u - 1) < 1e-10) entry = 255;
      if (std::fabs(u) < 1e-10) entry = 0;
      curve[static_cast<std::size_t>(i)] = entry;
    }
  }
}

void RGBModel::rebuild(std::uint32_t flags) {
  // The builders work on current values, so without this reset a second rebuild would stack the
  // adjustments.
  for (std::size_t c = 0; c < 3; ++c)
    if ((flags & (1u << c)) != 0) setIdentity(curves[c]);
  // The flags do not cover the tone curves: a rebuild in grey mode resets all three, whatever the
  // flags.
  if (grayMode)
    for (std::size_t c = 3; c < 6; ++c) setIdentity(curves[c]);
  if (grayMode) {
    buildContrast(flags);
    if (imageProcessingType != 2) {
      buildIntensity(flags);
      buildBrightness(flags);
    } else {
      buildBrightness2(flags);
    }
    // If either condition fails, the tone curves stay identity and the grey is not tinted.
    if (blackAdjustment == 1 && curMediaBlackAdjustment) {
      if (monochromeAdjustment == 16)
        buildTwoAxisTone();
      else
        buildSingleTone();
    }
  } else if (imageProcessingType != 2) {
    buildColourBalance(flags);
    buildContrast(flags);
    buildIntensity(flags);
    buildBrightness(flags);
  } else {
    // Balance comes last here but first in the branch above; the steps are not interchangeable, so
    // keep each order.
    buildContrast(flags);
    buildBrightness2(flags);
    buildColourBalance(flags);
  }
}

void RGBModel::recolour(Bitmap& bitmap) const {
  const bool second = imageProcessingType == 2;
  // The second set of weights sums to exactly 1 in binary, so white stays 255.
  const double wR = second ? 0.29901123046875 : 0.3;
  const double wG = second ? 0.58697509765625 : 0.6;
  const double wB = second ? 0.114013671875 : 0.1;
  forEachPixel(bitmap, [&](std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    if (grayMode) {
      // Computed before any channel is written, since r, g and b refer to the pixel itself.
      const std::uint8_t grey = truncToByte(wR * r + wG * g + wB * b);
      r = curves[3][curves[0][grey]];
      g = curves[4][curves[1][grey]];
      b = curves[5][curves[2][grey]];
    } else {
      r = curves[0][r];
      g = curves[1][g];
      b = curves[2][b];
    }
  });
}

}  // namespace colourcurves
