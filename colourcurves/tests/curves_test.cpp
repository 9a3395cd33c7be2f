// The shared curve builders against hand-calculated entries.
#include "colourcurves/curves.h"

#include <gtest/gtest.h>

namespace {

using colourcurves::Curve;
using colourcurves::identity;

struct Entry {
  int index;
  int expected;
};

void expectEntries(const Curve& curve, std::initializer_list<Entry> entries, const char* what) {
  for (const Entry& e : entries)
    EXPECT_EQ(curve[static_cast<std::size_t>(e.index)], e.expected) << what << " entry " << e.index;
}

TEST(IntensityCurve, EntriesOfTheWorkedExamples) {
  struct Case {
    double value;
    std::initializer_list<Entry> entries;
  };
  // q = trunc(127 v / 50). v = 10: q = 25, factor 23885 / 21760:
  //   100 -> 109.77 -> 109, 200 -> 219.5 -> 219.
  // v = -10: q = -25: (-68875 + i 12450) / 12800: 1 -> 0, 100 -> 91.9 -> 91,
  //   255 -> 242.6 -> 242.
  // v = 50: q = 127, factor 32555 / 21760 = 1.4961: 0, 1, 2, 4, 5; 170 ->
  //   254.3, 171 -> 255.8 -> 255.
  // v = -50: q = -127: (-349885 + i 11022) / 12800: 32 -> 0.22 -> 0,
  //   255 -> 192.2 -> 192.
  const Case cases[] = {
      {10, {{1, 1}, {100, 109}, {200, 219}}},
      {-10, {{1, 0}, {100, 91}, {255, 242}}},
      {50, {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 5}, {170, 254}, {171, 255}, {255, 255}}},
      {-50, {{0, 0}, {32, 0}, {255, 192}}},
      {0, {{0, 0}, {100, 100}, {255, 255}}},
  };
  for (const auto& c : cases) {
    Curve curve{};
    colourcurves::updateMCTTableIntensity(&curve, c.value);
    expectEntries(curve, c.entries, "intensity");
  }
}

TEST(IntensityCurve, MissingValueLeavesTheCurveAndFarValuesStayInRange) {
  Curve curve{};
  curve.fill(7);
  colourcurves::updateMCTTableIntensity(&curve, std::nullopt);
  EXPECT_EQ(curve[200], 7);
  colourcurves::updateMCTTableIntensity(nullptr, 10.0);  // nothing to fill
  // Beyond the dialog's range: saturates at 255 upward, at 0 downward, and
  // never decreases (no wrapped byte).
  for (double value : {1000.0, -1000.0, 51.0, -51.0}) {
    colourcurves::updateMCTTableIntensity(&curve, value);
    for (std::size_t i = 1; i < 256; ++i) EXPECT_GE(curve[i], curve[i - 1]) << value << " at " << i;
  }
  colourcurves::updateMCTTableIntensity(&curve, 1000.0);
  EXPECT_EQ(curve[255], 255);
  colourcurves::updateMCTTableIntensity(&curve, -1000.0);
  EXPECT_EQ(curve[255], 0);
}

TEST(AdjustmentCurves, ContrastBrightnessAndBalance) {
  struct Case {
    const char* what;
    void (*apply)(Curve&, double);
    double value;
    std::initializer_list<Entry> entries;
  };
  // Contrast 50: e = 2: 64 -> 127.5 (64 / 127.5)^2 = 32.1 -> 32; 192 -> 255 -
  //   127.5 (63 / 127.5)^2 = 223.9 -> 223. Contrast -50: e = 0.5: 64 ->
  //   sqrt(64 127.5) = 90.3; 192 -> 255 - sqrt(63 127.5) = 165.4.
  // Sine brightness 50: 128 -> 128 + 255 (50 / 60 / pi) sin(0.5017 pi) = 195.6;
  //   64 -> 64 + 67.64 sin(0.251 pi) = 111.9; -50: 128 -> 60.4.
  // Balance 50: e = 1.5: 128 -> 255 (128 / 255)^1.5 = 90.7; -50: e = 1 / 1.5
  //   to three decimals = 0.666: 128 -> 161.9.
  const Case cases[] = {
      {"contrast 50", colourcurves::applyContrast, 50, {{64, 32}, {128, 128}, {192, 223}}},
      {"contrast -50", colourcurves::applyContrast, -50, {{64, 90}, {192, 165}}},
      {"brightness 50",
       colourcurves::applySineBrightness,
       50,
       {{0, 0}, {64, 111}, {128, 195}, {255, 255}}},
      {"brightness -50", colourcurves::applySineBrightness, -50, {{128, 60}}},
      {"balance 50", colourcurves::applyColourBalance, 50, {{128, 90}}},
      {"balance -50", colourcurves::applyColourBalance, -50, {{128, 161}}},
      {"balance 0",
       colourcurves::applyColourBalance,
       0,
       {{0, 0}, {77, 77}, {128, 128}, {255, 255}}},
  };
  for (const auto& c : cases) {
    Curve curve = identity();
    c.apply(curve, c.value);
    expectEntries(curve, c.entries, c.what);
  }
  // Far outside the range the sine brightness leaves 0..255: limited, never wrapped.
  Curve curve = identity();
  colourcurves::applySineBrightness(curve, 1000);
  EXPECT_EQ(curve[128], 255);
  curve = identity();
  colourcurves::applySineBrightness(curve, -1000);
  EXPECT_EQ(curve[128], 0);
}

TEST(ToneCurves, CentresAndSineCurvesOfTheWorkedExamples) {
  struct Case {
    double x, y;
    int r, g, b;  // mid grey 128 through the three curves
  };
  // X 50, Y 0: r = 5 / 255 = 0.0196, H = 0: (0.5 + r, 0.5 + r, 0.5 - r);
  //   128 +- 0.0196 sin(0.502 pi) 255 = 128 +- 5.0 -> 132 and 123.
  // X 0, Y 50: H = 90, sector 60..120, f = 0.5: (0.5 - r, 0.5 + r, 0.5) ->
  //   (123, 132, 128). X -50, Y 0: H = 180: (0.5 - r, 0.5 - r, 0.5 + r).
  const Case cases[] = {{50, 0, 132, 132, 123},
                        {0, 50, 123, 132, 128},
                        {-50, 0, 123, 123, 132},
                        {0, 0, 128, 128, 128}};
  for (const auto& c : cases) {
    Curve r{}, g{}, b{};
    colourcurves::sineToneCurves(colourcurves::toneCentre(c.x, c.y), r, g, b);
    EXPECT_EQ(r[128], c.r) << c.x << "," << c.y;
    EXPECT_EQ(g[128], c.g) << c.x << "," << c.y;
    EXPECT_EQ(b[128], c.b) << c.x << "," << c.y;
    for (const Curve* curve : {&r, &g, &b}) {
      EXPECT_EQ((*curve)[0], 0);
      EXPECT_EQ((*curve)[255], 255);
    }
  }
}

}  // namespace
