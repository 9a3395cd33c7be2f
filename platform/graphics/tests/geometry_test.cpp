/*
 * Checks the arithmetic that page placement rests on: the order in which transforms combine, which
 * of them keep rectangles upright, and when rectangles overlap or are usable.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/graphics/geometry.h"

namespace platform {
namespace {

TEST(AffineTransformTest, ThenAppliesThisTransformFirst) {
  // Move by (10, 0), then a quarter turn (x, y) -> (-y, x): (1, 2) -> (11, 2) -> (-2, 11).
  const AffineTransform moveThenTurn =
      AffineTransform::translation(10, 0).then(AffineTransform{0, 1, -1, 0, 0, 0});
  // The other order would give (8, 1): the turn takes (1, 2) to (-2, 1), and the move then adds
  // 10.
  EXPECT_EQ(moveThenTurn.apply({1, 2}), (PdfPoint{-2, 11}));
}

// Either b and c are zero and a and d are not, or the other way round, with finite numbers; {0, 0,
// 0, 1, 0, 0} fails because it flattens x.
TEST(AffineTransformTest, OnlyScalesTurnsMirrorsAndMovesAreAxisAligned) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    AffineTransform transform;
    bool axisAligned;
  } cases[] = {
      {{1, 0, 0, 1, 0, 0}, true},          {{2, 0, 0, -3, 5, 7}, true},
      {{0, 1, -1, 0, 842, 0}, true},       {{0, -2, -2, 0, 0, 0}, true},
      {{1, 0.5, 0, 1, 0, 0}, false},       {{0.7, 0.7, -0.7, 0.7, 0, 0}, false},
      {{0, 0, 0, 1, 0, 0}, false},         {{1, 0, 0, 1, inf, 0}, false},
      {{0, 1, 0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    const AffineTransform& t = c.transform;
    EXPECT_EQ(t.isAxisAligned(), c.axisAligned)
        << t.a << " " << t.b << " " << t.c << " " << t.d << " " << t.tx << " " << t.ty;
  }
}

TEST(PdfRectTest, IntersectionAndUsability) {
  using geometry::makeRect;
  EXPECT_EQ(intersection(makeRect(0, 0, 10, 10), makeRect(5, 5, 10, 10)), makeRect(5, 5, 5, 5));
  // Rectangles that share only the edge x = 10 have no intersection.
  EXPECT_FALSE(intersection(makeRect(0, 0, 10, 10), makeRect(10, 0, 5, 5)));
  EXPECT_TRUE(makeRect(-5, -5, 1, 1).isUsable());
  EXPECT_FALSE(makeRect(0, 0, 0, 10).isUsable());
  EXPECT_FALSE(makeRect(0, 0, -1, 10).isUsable());
  EXPECT_FALSE(makeRect(0, 0, std::numeric_limits<double>::quiet_NaN(), 10).isUsable());
}

}  // namespace
}  // namespace platform
