/*
 * Checks that a copied placement carries over the draw rectangle, the angle and both mirror flags,
 * and that a new record starts at neutral values. A subclass writes the inherited fields directly
 * and forwards the copy, so the tests need no drawing or document.
 */
#include "pagekit/page_placement.h"

#include <gtest/gtest.h>

namespace pagekit {
namespace {

using platform::ui::makeRect;

// A page record as an application's setters leave it.
class PlacedRecord : public PagePlacement {
 public:
  void place(Rect drawRect, std::int64_t angle, bool topBottom, bool leftRight) {
    drawRect_ = drawRect;
    angle_ = angle;
    topBottomReversal_ = topBottom;
    leftRightReversal_ = leftRight;
  }
  void copyFrom(const PlacedRecord& other) { copyPlacementFrom(other); }
};

TEST(PagePlacement, ACopyHasTheDrawRectangleTheTurnAndEachMirror) {
  struct Case {
    Rect drawRect;
    std::int64_t angle;
    bool topBottom;
    bool leftRight;
  };
  // The first two cases set just one mirror each, so a copy that exchanged the two flags would
  // fail.
  const Case cases[] = {
      {makeRect(10, 20, 300, 400), kQuarterClockwise, true, false},
      {makeRect(-5, 0, 842, 595), kHalfTurn, false, true},
      {makeRect(0, 0, 1, 2), kUpright, true, true},
  };
  for (const Case& c : cases) {
    PlacedRecord original;
    original.place(c.drawRect, c.angle, c.topBottom, c.leftRight);
    PlacedRecord copy;
    // The target starts with the opposite of each flag and an angle that no case uses, so every
    // field must really be overwritten to pass.
    copy.place(makeRect(7, 7, 7, 7), kQuarterAnticlockwise, !c.topBottom, !c.leftRight);
    copy.copyFrom(original);
    EXPECT_EQ(c.drawRect, copy.drawRect());
    EXPECT_EQ(c.angle, copy.angle());
    EXPECT_EQ(c.topBottom, copy.topBottomReversal());
    EXPECT_EQ(c.leftRight, copy.leftRightReversal());
  }
}

TEST(PagePlacement, ANewRecordIsUprightUnmirroredWithAZeroDrawRectangle) {
  PlacedRecord record;
  EXPECT_EQ(Rect{}, record.drawRect());
  EXPECT_EQ(kUpright, record.angle());
  EXPECT_FALSE(record.topBottomReversal());
  EXPECT_FALSE(record.leftRightReversal());
}

}  // namespace
}  // namespace pagekit
