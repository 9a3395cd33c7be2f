// The conversions between points and hundredths of a millimetre, at the
// values where their roundings part: expected values worked out by hand
// (x × 2540 / 72 and x × 72 / 2540).
#include "platform/core/paper_units.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::units;

TEST(PaperUnits, HundredthsFromPointsTruncateOrRoundAsNamed) {
  struct Case {
    double points;
    double exact;            // points × 2540 / 72
    std::int64_t truncated;  // trunc(points × 2540) / 72 in integers
    std::int64_t rounded;    // nearest
  };
  const Case cases[] = {
      {0, 0, 0, 0},
      {1, 35.277777777777779, 35, 35},    // 2540 / 72
      {1.5, 52.916666666666664, 52, 53},  // the roundings part
      {2, 70.555555555555557, 70, 71},
      {72, 2540, 2540, 2540},                      // one inch
      {595.28, 21000.155555555555, 21000, 21000},  // A4's width as PPDs write it
      {841.89, 29700.008333333333, 29700, 29700},  // 1512011.2 and 2138400.6 before / 72
      {0.02, 0.70555555555555549, 0, 1},           // below one hundredth: truncated to 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    EXPECT_DOUBLE_EQ(hundredthsFromPoints(c.points), c.exact);
    EXPECT_EQ(hundredthsFromPointsTruncated(c.points), c.truncated);
    EXPECT_EQ(hundredthsFromPointsRounded(c.points), c.rounded);
  }
}

TEST(PaperUnits, PointsFromHundredthsInDoubleOrSinglePrecision) {
  struct Case {
    std::int64_t hundredths;
    double points;  // hundredths × 72 / 2540
  };
  const Case cases[] = {
      {0, 0},
      {35, 0.99212598425196852},    // 2520 / 2540: just under a point
      {2540, 72},                   // one inch
      {21000, 595.27559055118104},  // A4's width
      {29700, 841.88976377952758},  // A4's height
      {111760, 3168},               // a 44-inch roll
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hundredths);
    EXPECT_DOUBLE_EQ(pointsFromHundredths(static_cast<double>(c.hundredths)), c.points);
    EXPECT_FLOAT_EQ(pointsFromHundredthsSingle(c.hundredths), static_cast<float>(c.points));
  }
}

}  // namespace
