// The translation tables between database and accessor numbers.
#include "accessors/id_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(IDTable, BothDirectionsAndTheirMisses) {
  const MDXComComIDTable table;
  // Database colour mode 1 is accessor mode 1 (the first row), and accessor
  // modes 1 and 2 are both database mode 1.
  EXPECT_EQ(table.GetComComColorModeID(1), 1);
  // Going back gives the first matching row, so accessor mode 2 does not survive a round trip: it
  // becomes database mode 1 and returns as 1.
  EXPECT_EQ(table.GetMDXColorModeID(1), 1);
  EXPECT_EQ(table.GetMDXColorModeID(2), 1);
  // Media areas: 4 is database -1, database -2 is accessor 10; misses give
  // -2 towards the database and -1 towards the accessor.
  EXPECT_EQ(table.GetMDXMediaAreaID(4), -1);
  // In this direction -2 is a real input with a row, while the other direction also returns -2 for
  // a miss. Feeding a missed result back therefore yields area 10, not an error.
  EXPECT_EQ(table.GetAccessorMediaAreaID(-2), 10);
  EXPECT_EQ(table.GetAccessorMediaAreaID(-1), 4);
  EXPECT_EQ(table.GetMDXMediaAreaID(5), -2);
  EXPECT_EQ(table.GetAccessorMediaAreaID(7), -1);
  // Category 1015 has no row.
  EXPECT_EQ(table.GetMDXCategoryID(1015), -1);
  EXPECT_EQ(table.GetComComCategoryID(14), 1016);
  // Supplies not in the table.
  EXPECT_EQ(table.GetMDXSupplyID(27), -1);
  EXPECT_EQ(table.GetMDXSupplyID(30), -1);
  EXPECT_EQ(table.GetMDXSupplyID(74), 4);
  EXPECT_EQ(table.GetComComPaperSizeID(26), 198);
  EXPECT_EQ(table.GetMDXPaperSizeID(198), 26);
  EXPECT_EQ(table.GetMDXPaperSizeID(256), -1);
  EXPECT_EQ(table.GetMDXPrintQualityID(20), 4);
  EXPECT_EQ(table.GetComComPrintPurposeID(1), -1);
  EXPECT_EQ(table.GetMDXCartridgeID(10), 6);
}

// The two columns are numbered independently: 1 leads to 20 one way and has no match the other
// way. A miss is -1 in both directions.
TEST(IDTable, ChangedItemColumns) {
  const MDXComComIDTable table;
  EXPECT_EQ(table.GetComComChangedItem(1), 20);
  EXPECT_EQ(table.GetMDXChangedItem(1), -1);
  EXPECT_EQ(table.GetComComChangedItem(77), 3);
  EXPECT_EQ(table.GetMDXChangedItem(35), 21);
  EXPECT_EQ(table.GetComComChangedItem(92), -1);
  EXPECT_EQ(table.GetMDXChangedItem(1001), -1);
}

struct SupplyCase {
  const char* name;
  std::int32_t databaseSupply;
  std::vector<std::int16_t> list;  // count first
  // Counts values only; the leading count element comes on top.
  std::size_t capacity;
  std::int16_t expectedAnswer;
  std::vector<std::int16_t> expectedList;
};

class SupplyIDTest : public ::testing::TestWithParam<SupplyCase> {};

// Supplies 72 and 73 are added when absent, as far as there is room, unless 71 is listed. With
// capacity 2, the list {1, 74} takes 72 and is then full, yet database supply 5 is still answered
// with 73.
TEST_P(SupplyIDTest, AnswersAndExtendsTheListWithinItsCapacity) {
  const SupplyCase& c = GetParam();
  std::vector<std::int16_t> list = c.list;
  // Capacity 2 gives four elements: the count, two values and the guard at index 3.
  list.resize(c.capacity + 2, 0x7777);  // a guard element past the capacity
  const MDXComComIDTable table;
  EXPECT_EQ(table.GetComComSupplyID(c.databaseSupply, list.data(), c.capacity), c.expectedAnswer);
  // Compares the count and as many values as it claims, leaving out the filler behind them.
  EXPECT_EQ(std::vector<std::int16_t>(list.begin(), list.begin() + list[0] + 1), c.expectedList);
  EXPECT_EQ(list[c.capacity + 1], 0x7777) << "written past the list";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SupplyIDTest,
    ::testing::Values(
        SupplyCase{"rollSuppliesAppended", 4, {2, 74, 30}, 10, 72, {4, 74, 30, 72, 73}},
        SupplyCase{"notAppendedTwice", 4, {4, 74, 30, 72, 73}, 10, 72, {4, 74, 30, 72, 73}},
        SupplyCase{"onlyTheMissingOne", 5, {2, 72, 30}, 10, 73, {3, 72, 30, 73}},
        SupplyCase{"noRoomStillAnswers", 4, {2, 74, 30}, 2, 72, {2, 74, 30}},
        SupplyCase{"roomForOne", 5, {1, 74}, 2, 73, {2, 74, 72}},
        SupplyCase{"with71Nothing", 4, {2, 71, 74}, 10, 74, {2, 71, 74}},
        SupplyCase{"with71NoneListed", 4, {1, 71}, 10, -1, {1, 71}},
        SupplyCase{"plainRow", 0, {2, 71, 7}, 10, 7, {2, 71, 7}},
        SupplyCase{"unknownSupply", 99, {1, 71}, 10, -1, {1, 71}},
        SupplyCase{"emptyListGetsRollSupplies", 6, {0}, 10, -1, {2, 72, 73}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
