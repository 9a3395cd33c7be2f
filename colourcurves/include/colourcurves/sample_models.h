// The two colour models of the print dialog's sample previews: what their
// curves hold for a set of adjustment values and how a pixel goes through
// them. The dialog's preview views (dialogpane) keep the values and the
// update flags and call these to rebuild and recolour.
//
//   DensityModel: each RGB value becomes a cyan, magenta or yellow density
//   through a gamma table chosen by the brightness, the common part of the
//   three is taken out as black, the four densities go through four curves
//   (C, M, Y, K) and back to RGB; integer arithmetic only.
//
//   RGBModel: three RGB curves carry colour balance, contrast, intensity and
//   brightness; in monochrome mode the grey value goes through them and then
//   through three tone curves that tint the grey.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "colourcurves/bitmap.h"
#include "colourcurves/curves.h"

namespace colourcurves {

// Update flags: one per curve; all bits = every curve.
inline constexpr std::uint32_t kCurve1 = 1, kCurve2 = 2, kCurve3 = 4, kCurve4 = 8;
inline constexpr std::uint32_t kAllCurves = 0xFFFFFFFFu;

// Density table k (0..3): D_k(v) = floor(255 (1 - (v / 255)^e_k) + 0.5),
// e = 0.71, 1.00, 1.28, 1.57.
const Curve& densityTable(int k);
// Brightness 10, 14, 18, 22 -> table 0, 1, 2, 3; anything else 0.
int brightnessToGammaTableIndex(std::int64_t brightness);

struct DensityModel {
  std::optional<std::int64_t> balanceC, balanceM, balanceY, balanceK, intensity, brightness;
  bool grayMode = false;
  // C, M, Y, K.
  std::array<Curve, 4> curves{};

  // The balance curve of value v with q = trunc(127 v / 50): 1..50 ->
  // min(255, trunc(i (16256 + 127 q) / 16256)); -50..-1 -> trunc(i (32640 +
  // 127 q) / 32640); 0, beyond +-50 or none -> identity.
  static Curve balanceCurve(std::optional<std::int64_t> value);
  // Rebuilds the curves whose flags are set.
  void rebuild(std::uint32_t flags);
  void recolour(Bitmap& bitmap) const;
};

struct RGBModel {
  std::optional<double> balanceC, balanceM, balanceY, intensity, contrast, brightness2,
      monochromeTone, toneX, toneY;
  std::optional<std::int64_t> brightness;
  bool grayMode = false;
  std::int64_t blackAdjustment = 10;
  std::int64_t monochromeAdjustment = 0;
  bool curMediaBlackAdjustment = false;
  std::int64_t imageProcessingType = 1;
  // Colour curves R, G, B, then tone curves R, G, B.
  std::array<Curve, 6> curves{};

  void rebuild(std::uint32_t flags);
  void recolour(Bitmap& bitmap) const;

  // The single builders, each on the flagged colour curves (the tone
  // builders on all three tone curves).
  void buildColourBalance(std::uint32_t flags);
  void buildContrast(std::uint32_t flags);
  void buildIntensity(std::uint32_t flags);
  void buildBrightness(std::uint32_t flags);
  void buildBrightness2(std::uint32_t flags);
  void buildSingleTone();
  void buildTwoAxisTone();

 private:
  template <class F>
  void onFlagged(std::uint32_t flags, F&& f) {
    for (std::size_t c = 0; c < 3; ++c)
      if ((flags & (1u << c)) != 0) f(curves[c], c);
  }
};

}  // namespace colourcurves
