// The borderless custom-size rule.
#include <gtest/gtest.h>

#include "dialogshell/shell_helpers.h"

namespace {

using platform::Value;

// One row of inputs with the expected answer. The settings are Values rather than numbers so that
// a row can leave one unset.
struct Case {
  const char* what;
  Value paper, fitRoll, expansion, mapping, suggested;
  double left, top, right, bottom;
  bool expected;
};

// Two ways lead to true, both with paper 256. With mapping 2 and not suggested, expansion 3
// decides and margins of 5 do not matter. In the other rows, roll fit 3 is needed together with
// four zero margins, and a single 0.1 is enough to fail.
TEST(Borderless, CustomSizeRule) {
  const Case cases[] = {
      {"standard paper, zero margins", 3, 3, 3, 1, false, 0, 0, 0, 0, false},
      {"custom, roll fit 3, zero margins", 256, 3, 0, 1, false, 0, 0, 0, 0, true},
      {"custom, roll fit 3, one margin 0.1", 256, 3, 0, 1, false, 0, 0.1, 0, 0, false},
      {"custom, roll fit 1, zero margins", 256, 1, 3, 1, false, 0, 0, 0, 0, false},
      {"custom, unset roll fit", 256, Value(), 0, 1, false, 0, 0, 0, 0, false},
      {"scaled to paper, not suggested, expansion 3", 256, 1, 3, 2, false, 5, 5, 5, 5, true},
      {"scaled to paper, not suggested, expansion 1", 256, 3, 1, 2, false, 0, 0, 0, 0, false},
      {"scaled to paper, suggested: roll-fit rule", 256, 3, 1, 2, true, 0, 0, 0, 0, true},
      {"scaled to paper, suggested, margins", 256, 3, 3, 2, true, 1, 0, 0, 0, false},
      {"unset paper", Value(), 3, 3, 2, false, 0, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isBorderlessCustomSize(c.paper, c.fitRoll, c.expansion, c.mapping, c.suggested,
                                     c.left, c.top, c.right, c.bottom),
              c.expected)
        << c.what;
  }
}

}  // namespace
