// The sample previews' two colour models: tables, curve rebuilds and pixel
// passes on small bitmaps, against hand-computed pixels. Run under the
// sanitizers too (SUITE_SANITIZE): the padded-row bitmaps must be walked
// without touching a byte outside the visible pixels.
#include "colourcurves/sample_models.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace colourcurves;

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Pixel& p) {
  return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// A one-row 24-bit bitmap of the pixels, rows unpadded.
Bitmap rowOf(std::initializer_list<Pixel> pixels) {
  Bitmap bitmap;
  bitmap.width = static_cast<int>(pixels.size());
  bitmap.height = 1;
  bitmap.bytesPerRow = pixels.size() * 3;
  for (const Pixel& p : pixels)
    for (int v : {p.r, p.g, p.b}) bitmap.bytes.push_back(static_cast<std::uint8_t>(v));
  return bitmap;
}
Pixel at(const Bitmap& bitmap, int row, int column) {
  const std::size_t start = static_cast<std::size_t>(row) * bitmap.bytesPerRow +
                            static_cast<std::size_t>(column * bitmap.bytesPerPixel()) +
                            (bitmap.alphaFirst ? 1 : 0);
  return {bitmap.bytes[start], bitmap.bytes[start + 1], bitmap.bytes[start + 2]};
}

TEST(DensityTables, FirstEntriesAndEnds) {
  // D_0(1) = floor(255 (1 - (1/255)^0.71) + 0.5) = floor(250.5) = 250, ...
  const int table0[] = {255, 250, 247, 244, 242};
  for (int v = 0; v < 5; ++v) EXPECT_EQ(densityTable(0)[static_cast<std::size_t>(v)], table0[v]);
  const int table3[] = {255, 255, 255, 255, 255, 254};
  for (int v = 0; v < 6; ++v) EXPECT_EQ(densityTable(3)[static_cast<std::size_t>(v)], table3[v]);
  for (int v = 0; v < 256; ++v) EXPECT_EQ(densityTable(1)[static_cast<std::size_t>(v)], 255 - v);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(densityTable(k)[0], 255);
    EXPECT_EQ(densityTable(k)[255], 0);
  }
  const std::pair<int, int> indices[] = {{10, 0}, {14, 1}, {18, 2}, {22, 3}, {12, 0}, {-1, 0}};
  for (auto [brightness, index] : indices)
    EXPECT_EQ(brightnessToGammaTableIndex(brightness), index);
}

TEST(DensityModel, BalanceCurves) {
  // v = 50: q = 127, factor 32385 / 16256 = 1.9922: 0, 1, 3, 5, 7; 128 -> 255.
  const Curve plus = DensityModel::balanceCurve(50);
  const int start[] = {0, 1, 3, 5, 7};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(plus[static_cast<std::size_t>(i)], start[i]);
  EXPECT_EQ(plus[127], 253);  // 127 x 1.9922 = 253.01
  EXPECT_EQ(plus[128], 255);
  // v = -50: factor 16511 / 32640: 255 -> 128.99 -> 128.
  EXPECT_EQ(DensityModel::balanceCurve(-50)[255], 128);
  // 0, +-51 and no value: the identity (no effect outside -50..50).
  for (auto value : {std::optional<std::int64_t>(0), std::optional<std::int64_t>(51),
                     std::optional<std::int64_t>(-51), std::optional<std::int64_t>()})
    EXPECT_EQ(DensityModel::balanceCurve(value), identity());
}

TEST(DensityModel, PixelsThroughTheCurves) {
  struct Case {
    const char* what;
    DensityModel model;
    Pixel in, out;
  };
  DensityModel plain;
  DensityModel table1;
  table1.brightness = 14;
  DensityModel grey = table1;
  grey.grayMode = true;
  grey.intensity = 10;
  DensityModel cyan = table1;
  cyan.balanceC = 50;
  const Case cases[] = {
      // No brightness: table 0. D_0(128) = floor(255 (1 - 0.50196^0.71) + 0.5) = 99;
      // c = m = y = k = 99: 255 - C[0] - K[99] = 156.
      {"absent brightness uses table 0", plain, {128, 128, 128}, {156, 156, 156}},
      // Table 1 is 255 - v: with identity curves the pixel comes back.
      {"brightness 14 is the identity", table1, {200, 100, 50}, {200, 100, 50}},
      // Grey: (400 + 900 + 250) >> 4 = 96; D_1(96) = 159; I(159) with
      // intensity 10 = floor(159 x 23885 / 21760) = 174; 255 - 174 = 81.
      {"grey mode", grey, {200, 100, 50}, {81, 81, 81}},
      // Cyan 50 on (100, 200, 200): c = 155, m = y = 55, k = 55; C[100] =
      // floor(100 x 1.9922) = 199; R = 255 - 199 - 55 = 1; G = B = 255 - 0 - 55.
      {"cyan balance", cyan, {100, 200, 200}, {1, 200, 200}},
      // Cyan 50 on (0, 255, 255): c = 255, k = 0: C[255] = 255: R = max(0, 0).
      {"cyan balance floors at 0", cyan, {0, 255, 255}, {0, 255, 255}},
  };
  for (auto c : cases) {
    c.model.rebuild(kAllCurves);
    Bitmap bitmap = rowOf({c.in});
    c.model.recolour(bitmap);
    EXPECT_EQ(at(bitmap, 0, 0), c.out) << c.what;
  }
}

TEST(DensityModel, OnlyFlaggedCurvesAreRebuilt) {
  DensityModel model;
  model.rebuild(kAllCurves);
  model.balanceC = 50;
  model.balanceM = 50;
  model.rebuild(kCurve1);
  EXPECT_EQ(model.curves[0], DensityModel::balanceCurve(50));
  EXPECT_EQ(model.curves[1], identity());  // magenta not flagged: kept
}

TEST(RGBModel, IdentityCasesAndSingleBuilders) {
  RGBModel model;
  model.rebuild(kAllCurves);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(model.curves[static_cast<std::size_t>(c)], identity());
  model.brightness = 14;  // 255 - D_1(x) = x
  model.rebuild(kAllCurves);
  EXPECT_EQ(model.curves[0], identity());
  // Intensity -50: c = trunc(-25 x 2.55 x 1000) / 1000 = -63.75, k = 0.75:
  // entry 0 = trunc(63.75) = 63; entry 255 = trunc(191.25 + 63.75) = 255.
  model.intensity = -50;
  model.rebuild(kCurve2);
  EXPECT_EQ(model.curves[1][0], 63);
  EXPECT_EQ(model.curves[1][255], 255);
  EXPECT_EQ(model.curves[0], identity());  // not flagged
  // Values far outside the range give bytes in 0..255 (no undefined conversion).
  RGBModel far;
  far.intensity = -1000;
  far.contrast = -1000;
  far.brightness2 = 1000;
  far.imageProcessingType = 2;
  far.rebuild(kAllCurves);
  far.imageProcessingType = 1;
  far.rebuild(kAllCurves);
}

TEST(RGBModel, GreyPassWithTones) {
  struct Case {
    const char* what;
    RGBModel model;
    Pixel in, out;
  };
  RGBModel grey;
  grey.grayMode = true;
  RGBModel grey2 = grey;
  grey2.imageProcessingType = 2;
  RGBModel single = grey;
  single.blackAdjustment = 1;
  single.curMediaBlackAdjustment = true;
  single.monochromeTone = 50;
  RGBModel twoAxis = single;
  twoAxis.monochromeAdjustment = 16;
  twoAxis.toneX = 0;
  twoAxis.toneY = 0;
  RGBModel yellow = twoAxis;
  yellow.toneX = 50;
  RGBModel yellow2 = yellow;
  yellow2.imageProcessingType = 2;
  const Case cases[] = {
      // 0.3 x 255 = 76.5 -> 76.
      {"grey weights", grey, {255, 0, 0}, {76, 76, 76}},
      // 4899 / 16384 x 255 = 76.25 -> 76; green 9617 / 16384 x 255 = 149.7.
      {"second processing weights", grey2, {0, 255, 0}, {149, 149, 149}},
      // The tone cases start from pure red, grey trunc(0.3 x 255) = 76.
      // Tone 50: e = 1.2; B[76] = trunc(255 (76 / 255)^1.2) = trunc(59.9) = 59;
      // R = G = trunc((76 - 5.9) / 0.9) = trunc(77.9) = 77.
      {"single tone", single, {255, 0, 0}, {77, 77, 59}},
      {"two-axis tone at the origin", twoAxis, {255, 0, 0}, {76, 76, 76}},
      // X 50: centre (0.5196, 0.5196, 0.4804), a = +-0.019608, m = -+6.36515,
      // t = 76 / 255 = 0.29804, d = sqrt(t - t^2 + m^2) = 6.38079: a > 0:
      // u = t + m + d = 0.31446 -> 80.19 (red, green); a < 0: u = t + m - d
      // = 0.28162 -> 71.81 (blue).
      {"two-axis tone tints yellow", yellow, {255, 0, 0}, {80, 80, 71}},
      // Sine curves: 76 +- 0.019608 sin(76 pi / 255) 255 = 76 +- 4.03.
      {"two-axis sine tone", yellow2, {255, 0, 0}, {80, 80, 71}},
  };
  for (auto c : cases) {
    c.model.rebuild(kAllCurves);
    Bitmap bitmap = rowOf({c.in});
    c.model.recolour(bitmap);
    EXPECT_EQ(at(bitmap, 0, 0), c.out) << c.what;
  }
}

// 24-bit pixels in rows padded to 4 bytes (6 visible bytes, 2 of padding),
// the buffer exactly as long as the rows: each visible pixel is recoloured
// from its own value, the padding keeps its bytes, and the walk stays
// inside the buffer (the sanitizers check this).
TEST(PixelWalk, PaddedRowsAndAlphaFirst) {
  Bitmap padded;
  padded.width = 2;
  padded.height = 3;
  padded.bytesPerRow = 8;
  padded.bytes = {10, 20, 30, 40,  50,  60,  0xAB, 0xCD,  //
                  70, 80, 90, 100, 110, 120, 0xAB, 0xCD, 130, 140, 150, 160, 170, 180, 0xAB, 0xCD};
  DensityModel model;  // curves identity, brightness 14: density 255 - v
  model.brightness = 14;
  model.balanceC = 50;
  model.rebuild(kAllCurves);
  Bitmap expected = padded;
  // Each visible pixel as a one-pixel bitmap of its own.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 2; ++column) {
      const Pixel p = at(padded, row, column);
      Bitmap one = rowOf({p});
      model.recolour(one);
      const std::size_t start = static_cast<std::size_t>(row * 8 + column * 3);
      for (std::size_t i = 0; i < 3; ++i) expected.bytes[start + i] = one.bytes[i];
    }
  model.recolour(padded);
  EXPECT_EQ(padded.bytes, expected.bytes);
  EXPECT_EQ(padded.bytes[6], 0xAB);
  EXPECT_EQ(padded.bytes[23], 0xCD);

  RGBModel rgb;
  rgb.balanceC = 50;  // red 128 -> 90
  rgb.rebuild(kAllCurves);
  Bitmap paddedRGB;
  paddedRGB.width = 1;
  paddedRGB.height = 1;
  paddedRGB.bytesPerRow = 4;
  paddedRGB.bytes = {128, 128, 128, 0xEE};
  rgb.recolour(paddedRGB);
  EXPECT_EQ(paddedRGB.bytes, (std::vector<std::uint8_t>{90, 128, 128, 0xEE}));

  // Alpha first: the colour is read from byte 1, the alpha byte never changes.
  Bitmap alpha;
  alpha.width = 1;
  alpha.height = 1;
  alpha.bitsPerPixel = 32;
  alpha.alphaFirst = true;
  alpha.bytesPerRow = 4;
  alpha.bytes = {0x7F, 128, 128, 128};
  rgb.recolour(alpha);
  EXPECT_EQ(alpha.bytes, (std::vector<std::uint8_t>{0x7F, 90, 128, 128}));
}

}  // namespace
