// The older interface's item rules that need no printer: the per-media
// margin types, the three-position quality rule and the page geometry's
// unit conversions.
#include <gtest/gtest.h>

#include <stdexcept>

#include "v1/items/item_class.h"
#include "v1/items/paper_items.h"

namespace {

using printmodel::Number;

TEST(V1ItemRules, MarginTypeByModelAndMedia) {
  struct Case {
    Number model;
    Number media;
    std::int64_t marginType;
  };
  const Case cases[] = {
      {Number(422), Number(158), 1},                                  // type 6 lists 158
      {Number(409), Number(169), 30},                                 // type 5 lists 169
      {Number(409), Number(158), 30}, {Number(422), Number(169), 0},  // type 6 does not list 169
      {Number(280), Number(41), 35},                                  // type 1
      {Number(280), Number(40), 0},   {Number(281), Number(40), 35},  // type 2
      {Number(378), Number(60), 35},                                  // type 3
      {Number(458), Number(41), 35},                                  // type 4
      {Number(458), Number(45), 0},   {Number(352), Number(41), 0},   // a model without a type
      {Number(), Number(41), 0},      {Number(378), Number(), 0},  // a missing media counts as -1
  };
  for (const auto& c : cases) {
    const Number type = Item_MEDIA_MARGINTYPE::marginModelType(c.model);
    EXPECT_EQ(Item_MEDIA_MARGINTYPE::marginTypeWithMedia(c.media, type), c.marginType)
        << c.model.intValue() << " " << c.media.intValue();
  }
}

TEST(V1ItemRules, ThreePositionRule) {
  const auto map = [](std::int64_t a, std::int64_t b, std::int64_t c) {
    return printmodel::NumberList(std::vector<Number>{Number(a), Number(b), Number(c)});
  };
  struct Case {
    printmodel::NumberList map;
    Number quality;
    std::int64_t position;
  };
  const Case cases[] = {
      // Two positions, the last at m2 = 20: 3 from 20 on, else 1 (m1 is 30).
      {map(10, 30, 20), Number(15), 1},
      {map(10, 30, 20), Number(20), 3},
      // Two positions, the last at m2 = 10, m1 there: 2 below 10.
      {map(30, 5, 10), Number(5), 2},
      {map(30, 5, 10), Number(10), 3},
      // Two positions ending at m1 = 10: 1 below it, else 2.
      {map(5, 10, 30), Number(5), 1},
      {map(5, 10, 30), Number(12), 2},
      // Three: 3 from m2, 2 from m1, else 1.
      {map(5, 10, 15), Number(12), 2},
      {map(5, 10, 15), Number(0), 1},
      {map(5, 10, 15), Number(15), 3},
      // One: its own position, whatever the quality.
      {map(30, 30, 20), Number(0), 3},
      {map(30, 30, 30), Number(5), 0},
      {map(5, 10, 15), Number(), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(threePositionFor(c.map, c.quality), c.position)
        << (*c.map)[0].intValue() << "," << (*c.map)[1].intValue() << "," << (*c.map)[2].intValue()
        << " q " << c.quality.intValue();
  }
  // A map shorter than three raises (the engine answers 3 for the call).
  EXPECT_THROW(threePositionFor(std::vector<Number>{Number(5), Number(10)}, Number(5)),
               std::out_of_range);
}

TEST(V1ItemRules, PageGeometryUnits) {
  // 21000 x 72 = 1512000 as an integer, / 2540 in floating point.
  EXPECT_DOUBLE_EQ(ToPoint(21000), 1512000.0 / 2540);
  EXPECT_NEAR(ToPoint(21000), 595.2756, 1e-4);
  // 595.28 x 2540 = 1512011.2, truncated to 1512011, / 72 = 21000 (integer).
  EXPECT_EQ(ToMetric(595.28), 21000);
  EXPECT_EQ(ToMetric(841.89), 29700);  // 2138400.6 -> 2138400 / 72
}

}  // namespace
