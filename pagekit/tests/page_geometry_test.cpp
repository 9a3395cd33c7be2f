/*
 * Checks the arithmetic that places a page in its draw rectangle: turning about the centre, the
 * page transform for each rotation and mirror, mirroring inside the paper, and the way back from a
 * visible area to page coordinates. The functions are called directly on rectangles and numbers
 * without any drawing context. Most expected values can be worked out by hand from an origin at
 * the lower left with y growing upwards.
 */
#include "pagekit/page_geometry.h"

#include <gtest/gtest.h>

namespace pagekit {
namespace {

using platform::ui::makeRect;

// Compares component by component with googletest's tolerance of four units in the last place,
// which also treats 0 and -0 as equal.
void expectTransform(const Transform& expected, const Transform& actual) {
  EXPECT_DOUBLE_EQ(expected.a, actual.a);
  EXPECT_DOUBLE_EQ(expected.b, actual.b);
  EXPECT_DOUBLE_EQ(expected.c, actual.c);
  EXPECT_DOUBLE_EQ(expected.d, actual.d);
  EXPECT_DOUBLE_EQ(expected.tx, actual.tx);
  EXPECT_DOUBLE_EQ(expected.ty, actual.ty);
}

TEST(PageGeometry, TurningADrawRectangleInPlaceKeepsItsCentre) {
  struct Case {
    Rect drawRect;
    Rect turned;
  };
  const Case cases[] = {
      // Centre (250, 400); size 400 by 300 around it.
      {makeRect(100, 200, 300, 400), makeRect(50, 250, 400, 300)},
      // A square stays where it is.
      {makeRect(10, 10, 50, 50), makeRect(10, 10, 50, 50)},
      // Centre (0.05, 0.1) held as floats: 0.05f and 0.1f.
      {makeRect(0, 0, 0.1, 0.2), makeRect(static_cast<float>(0.05) - 0.1,
                                            static_cast<float>(0.1) - 0.05, 0.2, 0.1)},
  };
  for (const auto& c : cases) {
    const Rect turned = rotatedAboutCentre(c.drawRect);
    // The origin is compared with float tolerance because it is derived from a centre held as
    // floats. The size is only exchanged, so it must match exactly.
    EXPECT_FLOAT_EQ(c.turned.origin.x, turned.origin.x);
    EXPECT_FLOAT_EQ(c.turned.origin.y, turned.origin.y);
    EXPECT_EQ(c.turned.size, turned.size);
  }
}

// The extent always starts at (0, 0); the draw rectangle's own position does not enter it.
TEST(PageGeometry, UprightExtentExchangesWidthAndHeightForQuarterTurns) {
  const Rect draw = makeRect(100, 200, 300, 400);
  EXPECT_EQ(makeRect(0, 0, 300, 400), uprightExtent(draw, kUpright));
  EXPECT_EQ(makeRect(0, 0, 400, 300), uprightExtent(draw, kQuarterClockwise));
  EXPECT_EQ(makeRect(0, 0, 400, 300), uprightExtent(draw, kQuarterAnticlockwise));
  EXPECT_EQ(makeRect(0, 0, 300, 400), uprightExtent(draw, kHalfTurn));
}

TEST(PageGeometry, PageIntoDrawRectByRotationAndMirror) {
  // Draw rectangle (x, y, w, h) = (100, 200, 300, 400).
  const Rect draw = makeRect(100, 200, 300, 400);
  // Read alone, topBottom is a half turn and leftRight flips x; together they leave only y
  // flipped. For the clockwise quarter turn a page point (x, y) lands at (100 + y, 600 - x), so
  // the page origin goes to the upper left corner. A rate of 0.5 scales the page but leaves its
  // offset at (100, 200).
  struct Case {
    std::int64_t code;
    bool topBottom, leftRight;
    double rate;
    Transform expected;
  };
  const Case cases[] = {
      {kUpright, false, false, 1, {1, 0, 0, 1, 100, 200}},
      // Top edge along the right side: (0, -1, 1, 0, x, y + h).
      {kQuarterClockwise, false, false, 1, {0, -1, 1, 0, 100, 600}},
      {kQuarterAnticlockwise, false, false, 1, {0, 1, -1, 0, 400, 200}},
      {kHalfTurn, false, false, 1, {-1, 0, 0, -1, 400, 600}},
      // Both mirrors on an upright page: a mirror top to bottom.
      {kUpright, true, true, 1, {1, 0, 0, -1, 100, 600}},
      {kUpright, false, true, 1, {-1, 0, 0, 1, 400, 200}},
      {kUpright, true, false, 1, {-1, 0, 0, -1, 400, 600}},
      {kQuarterClockwise, false, true, 1, {0, 1, 1, 0, 100, 200}},
      {kUpright, false, false, 0.5, {0.5, 0, 0, 0.5, 100, 200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " tb " << c.topBottom << " lr "
                                    << c.leftRight);
    expectTransform(c.expected, pageIntoDrawRect(draw, c.code, c.rate, c.topBottom, c.leftRight));
  }
}

TEST(PageGeometry, MirroringInsideThePaper) {
  const Rect paper = makeRect(0, 0, 600, 800);
  const Rect content = makeRect(50, 100, 200, 300);
  // The first flag mirrors across the width, the second across the height: x becomes 600 - 50 -
  // 200 = 350 and y becomes 800 - 100 - 300 = 400. The size never changes.
  EXPECT_EQ(makeRect(350, 100, 200, 300), mirroredInside(content, paper, true, false));
  EXPECT_EQ(makeRect(50, 400, 200, 300), mirroredInside(content, paper, false, true));
  EXPECT_EQ(makeRect(350, 400, 200, 300), mirroredInside(content, paper, true, true));
  EXPECT_EQ(content, mirroredInside(content, paper, false, false));
}

TEST(PageGeometry, RectangleOperations) {
  // Negative sizes are folded back: the origin moves to 40 - 30 = 10 and 60 - 40 = 20, and the
  // size turns positive.
  EXPECT_EQ(makeRect(10, 20, 30, 40), standardized(makeRect(40, 60, -30, -40)));
  // Rectangles that only share an edge do not intersect; the result is then empty, so callers must
  // test it before dereferencing.
  EXPECT_FALSE(intersection(makeRect(0, 0, 10, 10), makeRect(10, 0, 10, 10)));
  EXPECT_EQ(makeRect(5, 5, 5, 5), *intersection(makeRect(0, 0, 10, 10), makeRect(5, 5, 10, 10)));
  // The margin is added on both sides, so a width of 10 grows by twice 1000 to 2010.
  EXPECT_EQ(makeRect(-1000, -1000, 2010, 2020), outset(makeRect(0, 0, 10, 20), 1000, 1000));
  // A quarter turn of (0, 0, 10, 20) about the origin covers (-20, 0, 20, 10).
  EXPECT_EQ(makeRect(-20, 0, 20, 10),
            mappedBounds(Transform{0, 1, -1, 0, 0, 0}, makeRect(0, 0, 10, 20)));
}

TEST(PageGeometry, VisiblePartOfAPageInItsOwnCoordinates) {
  // A page of source (0, 0, 600, 800) shown at half size (300 by 400).
  const Rect draw = makeRect(0, 0, 300, 400);
  const Rect source = makeRect(0, 0, 600, 800);
  // The visible area is first cut to the draw rectangle, leaving 200 by 200 at (100, 200), and
  // then doubled because the page is shown at half size.
  EXPECT_EQ(makeRect(200, 400, 400, 400),
            visiblePartOfPage(draw, makeRect(100, 200, 500, 500), source));
  EXPECT_EQ(Rect{}, visiblePartOfPage(draw, makeRect(400, 0, 10, 10), source));
  // An empty draw rectangle has no scale to divide by, so the answer is the zero rectangle.
  EXPECT_EQ(Rect{}, visiblePartOfPage(Rect{}, makeRect(0, 0, 10, 10), source));
  // A source rectangle not at the origin moves the answer.
  EXPECT_EQ(makeRect(20, 30, 600, 800),
            visiblePartOfPage(draw, draw, makeRect(20, 30, 600, 800)));
}

}  // namespace
}  // namespace pagekit
