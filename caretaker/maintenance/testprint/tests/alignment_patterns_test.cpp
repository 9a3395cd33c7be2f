// The head-alignment sheet's pictures as tables of expected patches: the
// stepped and level bar pairs of slider type 1, the shifted and straight
// lines of type 2, the vertical slider's patches centred on its ticks with
// centre lines fading toward both ends, the sheet box, and the columns that
// draw nothing.
#include <gtest/gtest.h>

#include "caretaker/testprint/alignment_patterns.h"

namespace testprinttest {
namespace {

using namespace caretaker::testprint;
using platform::ui::makeRect;
using platform::ui::RGBAColour;

const RGBAColour kCyan{0, 0.6, 0.8, 1};

TEST(AlignmentPatterns, TypeOneBarsAreSteppedFromThreeOnEitherSide) {
  ColumnPattern column;
  column.bounds = makeRect(0, 0, 220, 40);
  column.ticks = 11;
  column.knobThickness = 20;
  column.minimum = -5;
  column.colour = kCyan;
  const Patches patches = alignmentSamplePatches(1, column);
  ASSERT_EQ(patches.size(), 11u * 4);
  // e = 10, s = (220 - 20) / 10 = 20, bar width 9; the first level at 30.
  for (int i = 0; i < 11; ++i) {
    const int v = -5 + i;
    const auto& grey = patches[i * 4];
    const auto& coloured = patches[i * 4 + 1];
    EXPECT_EQ(grey.colour, kPatternGrey);
    EXPECT_EQ(coloured.colour, kCyan);
    EXPECT_EQ(coloured.rect.minX(), 10 + 20 * i) << v;
    EXPECT_EQ(grey.rect.minX(), 10 + 20 * i - 9) << v;
    const double greyY = v <= -3 ? 30 : 32;
    const double colourY = v >= 3 ? 30 : 32;
    EXPECT_EQ(grey.rect.minY(), greyY) << v;
    EXPECT_EQ(coloured.rect.minY(), colourY) << v;
    EXPECT_EQ(patches[i * 4 + 2].rect.minY(), greyY + 4) << v;  // the second pair, 4 higher
  }
}

TEST(AlignmentPatterns, TypeTwoLinesShiftRightBelowMinusOneAndLeftAboveOne) {
  ColumnPattern column;
  column.bounds = makeRect(0, 0, 138, 85);
  column.ticks = 7;
  column.minimum = -3;
  column.colour = kCyan;
  const Patches patches = alignmentSamplePatches(2, column);
  // W' = 120, s = 20; H' = 60: lower from 25 (30 high), middle from 55
  // (10 high), upper from 65 (20 high).
  std::size_t at = 0;
  for (int i = 0; i < 7; ++i) {
    const int v = -3 + i;
    for (int m = 0; m < 3; ++m) {
      const double x = 9 + 20 * i - 4 + 4 * m;
      ASSERT_LT(at, patches.size());
      EXPECT_EQ(patches[at].rect, makeRect(x, 25, 2, 30)) << v;
      EXPECT_EQ(patches[at++].colour, kCyan);
      if (v <= -2 || v >= 2) {
        EXPECT_EQ(patches[at++].rect, makeRect(x, 55, 2, 10)) << v;
        EXPECT_EQ(patches[at++].rect, makeRect(v <= -2 ? x + 2 : x - 2, 65, 2, 20)) << v;
      } else {
        EXPECT_EQ(patches[at++].rect, makeRect(x, 55, 2, 30)) << v;
      }
    }
  }
  EXPECT_EQ(at, patches.size());
}

TEST(AlignmentPatterns, VerticalPatchesSitOnTheirTicksWithFadingCentreLines) {
  ColumnPattern column;
  column.bounds = makeRect(0, 0, 100, 100);
  column.ticks = 5;
  column.knobThickness = 20;
  column.sliderFrameWidth = 25;
  column.heightMagnification = 1;
  column.centreLines = 1;
  column.alphaPattern = 1;
  column.colour = RGBAColour{1, 0.5, 0, 1};
  const Patches patches = alignmentSamplePatches(0, column);
  ASSERT_EQ(patches.size(), 5u * 2);
  // h = (100 - 20) / 8 = 10: ticks at 10 + 20 i; patches 10 high, 70 wide.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(patches[i * 2].rect, makeRect(0, 5 + 20 * i, 70, 10)) << i;
    EXPECT_EQ(patches[i * 2 + 1].rect, makeRect(0, 5 + 20 * i + 5, 70, 1)) << i;
  }
  // Black at both ends, the colour's own brightness in the middle.
  EXPECT_EQ(patches[1].colour, (RGBAColour{0, 0, 0, 1}));
  EXPECT_EQ(patches[9].colour, (RGBAColour{0, 0, 0, 1}));
  EXPECT_EQ(patches[5].colour, (RGBAColour{1, 0.5, 0, 1}));
  EXPECT_EQ(patches[3].colour, (RGBAColour{0.5, 0.25, 0, 1}));
  // Another alpha pattern: black lines.
  column.alphaPattern = 2;
  EXPECT_EQ(alignmentSamplePatches(0, column)[5].colour, (RGBAColour{0, 0, 0, 1}));
}

TEST(AlignmentPatterns, CentreLineBrightness) {
  struct Case {
    int ticks;
    std::vector<double> expected;
  };
  // Odd: steps of B / (n div 2); even: steps of B / ((n - 1) div 2).
  const Case cases[] = {{5, {0, 0.5, 1, 0.5, 0}}, {4, {0, 1, 1, 0}}, {6, {0, 0.5, 1, 1, 0.5, 0}}};
  for (const Case& c : cases)
    for (int i = 0; i < c.ticks; ++i)
      EXPECT_FLOAT_EQ(centreLineBrightness(i, c.ticks, 1.0), c.expected[i]) << c.ticks << " " << i;
}

TEST(AlignmentPatterns, ColumnsThatDrawNothing) {
  ColumnPattern column;
  column.bounds = makeRect(0, 0, 100, 100);
  column.ticks = 9;
  EXPECT_TRUE(alignmentSamplePatches(3, column).empty());
  EXPECT_TRUE(alignmentSamplePatches(-1, column).empty());
  column.ticks = 1;  // a column whose minimum equals its maximum
  for (int type : {0, 1, 2}) EXPECT_TRUE(alignmentSamplePatches(type, column).empty()) << type;
}

TEST(AlignmentPatterns, TheSheetBoxWithItsFoldedCorner) {
  const Patches box = alignmentBoxPatches(makeRect(0, 0, 200, 100));
  ASSERT_EQ(box.size(), 4u + 6 + 2 * 14);
  EXPECT_EQ(box[0].rect, makeRect(0, 0, 2, 100));    // left, two points
  EXPECT_EQ(box[1].rect, makeRect(0, 98, 200, 2));   // top, two points
  EXPECT_EQ(box[2].rect, makeRect(0, 0, 200, 1));    // bottom, one point
  EXPECT_EQ(box[3].rect, makeRect(199, 0, 1, 100));  // right, one point
  // l = 5, b = 3, iw = 192, ih = 92, fold at f = 181.
  EXPECT_EQ(box[8].rect, makeRect(181, 3, 1, 15));
  EXPECT_EQ(box[9].rect, makeRect(181, 18, 15, 1));
  EXPECT_EQ(box[10].rect, makeRect(182, 4, 1, 1));   // the fold's diagonal
  EXPECT_EQ(box.back().rect, makeRect(182, 17, 13, 1));  // the last shaded run
}

}  // namespace
}  // namespace testprinttest
