// The older interface's items through its exported functions on the
// cut-sheet model's queue (352, command tables CT352).
#include <gtest/gtest.h>

#include "item_cases.h"

namespace {

using namespace optionhubtest;  // NOLINT(google-build-using-namespace)

class V1Items : public DeviceModeTest {
 protected:
  void SetUp() override {
    DeviceModeTest::SetUp();
    addQueue("cut", kCutSheetModel);
  }
};

TEST_F(V1Items, FixedAnswersAndTheTablesLimits) {
  const ItemCase rows[] = {
      {"version", "cut", {}, {}, get(1), 0, std::vector<std::int32_t>{65543}},
      {"newer items are refused by the gate", "cut", {}, {}, get(124), 2},
      {"newer item 140", "cut", {}, {}, get(140), 2},
      {"Mac model ID", "cut", {}, {}, mac(get(1)), 0, std::vector<std::int32_t>{352}},
      {"Mac background print", "cut", {}, {}, mac(get(2)), 0, std::vector<std::int32_t>{1}},
      {"no Mac item 3", "cut", {}, {}, mac(get(3)), 3},
  };
  for (const auto& row : rows) runItemCase(row);
}

}  // namespace
