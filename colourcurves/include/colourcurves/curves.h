// Colour-adjustment curves: 256-entry lookup curves that carry intensity,
// colour balance, contrast, brightness and monochrome tone, shared by the
// print dialog's sample previews and the print preview's proof image (both
// simulate on screen what the driver's colour adjustments will do).
//
// Every builder changes the curve it is given in place (x = the entry's
// current value), so builders compose. Results are limited to 0..255: an
// adjustment value outside the dialog's range (from a job or a preset)
// still gives a valid byte, never a wrapped or undefined one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace colourcurves {

using Curve = std::array<std::uint8_t, 256>;

// Entry i = i.
Curve identity();
void setIdentity(Curve& curve);
// trunc(value) limited to 0..255.
std::uint8_t truncToByte(double value);

// The intensity curve of value v (the routine the proof image owns), with
// b = 127 v and q = trunc(b / 50):
//   b >= 50:  entry i = min(255, floor(i (21760 + 85 q) / 21760));
//   b <= -50: entry i = clamp(floor((2755 q + i (12800 + 14 q)) / 12800), 0, 255);
//   else the identity. A missing curve or value leaves the curve untouched.
void updateMCTTableIntensity(Curve* curve, std::optional<double> intensity);

// An exponent taken to three decimals: trunc(e * 1000) / 1000.
double threeDecimals(double exponent);
// 1 + step v for v >= 0, 1 / (1 - step v) for v < 0.
double adjustmentExponent(double value, double step);

// x -> trunc(255 (x / 255)^e).
void applyPower(Curve& curve, double exponent);
// Colour balance of value v: applyPower with e = adjustmentExponent(v, 0.01)
// to three decimals.
void applyColourBalance(Curve& curve, double value);
// Contrast of value v, e = adjustmentExponent(v, 0.02) to three decimals:
// x < 128 -> trunc(127.5 (x / 127.5)^e), else trunc(255 - 127.5 ((255 - x) / 127.5)^e).
void applyContrast(Curve& curve, double value);
// Sine brightness of value v: x -> trunc(x + 255 (v / 60 / pi) sin(pi x / 255)).
void applySineBrightness(Curve& curve, double value);

// The monochrome tone's centre colour around the mid level 0.5 for the two
// tone axes X and Y (0 degrees tints yellow, 60 green, 120 cyan, 180 blue,
// 240 magenta, 300 red; X = Y = 0 gives no tint).
struct ToneCentre {
  double r = 0.5, g = 0.5, b = 0.5;
};
ToneCentre toneCentre(double toneX, double toneY);
// Sine tone curves: entry i = trunc(i + 255 (c - 0.5) sin(pi i / 255)) for
// each channel's centre c.
void sineToneCurves(const ToneCentre& centre, Curve& red, Curve& green, Curve& blue);

}  // namespace colourcurves
