#include "platform/printing/pm_rect_geometry.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using geometry::makeRect;

TEST(PMRectGeometry, ConvertsEachWayWithoutMovingOrTurningAnything) {
  struct Case {
    const char* name;
    PMRect record;  // top, left, bottom, right
    geometry::Rect rect;
  } cases[] = {
      // A4 (595 x 842) with margins top 10, left 8: the unadjusted paper
      // rectangle starts at minus the margins.
      {"paper rectangle", {-10, -8, 832, 587}, makeRect(-8, -10, 595, 842)},
      // Margins right 6, bottom 12: the page 595 - 8 - 6 = 581 wide and
      // 842 - 10 - 12 = 820 long, from (0, 0).
      {"page rectangle", {0, 0, 820, 581}, makeRect(0, 0, 581, 820)},
      // Width 596 - 0.5 = 595.5, height 841.75 - 0.25 = 841.5.
      {"fractions", {0.25, 0.5, 841.75, 596}, makeRect(0.5, 0.25, 595.5, 841.5)},
      // Bottom above top and right left of left: negative sides stay negative.
      {"inverted", {100, 50, 40, 20}, makeRect(50, 100, -30, -60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rectOf(c.record), c.rect);
    const PMRect back = pmRectOf(c.rect);
    EXPECT_EQ(back.top, c.record.top);
    EXPECT_EQ(back.left, c.record.left);
    EXPECT_EQ(back.bottom, c.record.bottom);
    EXPECT_EQ(back.right, c.record.right);
  }
}

}  // namespace
}  // namespace platform
