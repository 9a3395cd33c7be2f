// The constant translation tables and their look-ups.
#include "accessors/id_table.h"

#include <algorithm>
#include <array>

namespace accessors {
namespace {

// Rows pair an accessor ID with a database ID, in that order. Both columns are free of duplicates
// here, so a paper size translated one way and back gives the same ID.
constexpr std::array<IDRow, 27> kPaperSizes{{
    {1, 0},   {3, 1},   {5, 2},   {7, 3},   {8, 4},   {10, 5},  {12, 6},  {13, 7},  {15, 8},
    {17, 9},  {20, 10}, {57, 11}, {44, 12}, {50, 13}, {51, 14}, {52, 15}, {70, 16}, {55, 17},
    {19, 18}, {82, 19}, {54, 20}, {65, 21}, {41, 22}, {73, 23}, {72, 24}, {71, 25}, {198, 26},
}};
// Database supply 4 stands for two accessor supplies (72 and 74).
constexpr std::array<IDRow, 9> kSupplies{{
    {7, 0},
    {38, 1},
    {72, 4},
    {73, 5},
    {71, 6},
    {74, 4},
    {70, 11},
    {75, 12},
    {30, -1},
}};
// Accessor qualities go in steps of 5, database qualities in steps of 1. A value in between, such
// as 7, has no row and gives -1, not the nearest quality.
constexpr std::array<IDRow, 5> kPrintQualities{{{0, 0}, {5, 1}, {10, 2}, {15, 3}, {20, 4}}};
// Accessor colour modes 1 and 2 are both database mode 1.
constexpr std::array<IDRow, 3> kColorModes{{{1, 1}, {0, 0}, {2, 1}}};
constexpr std::array<IDRow, 2> kMarginTypes{{{0, 0}, {1, 1}}};
// Database purpose 1 has no row, so it translates to -1.
constexpr std::array<IDRow, 4> kPrintPurposes{{{1, 0}, {2, 2}, {3, 3}, {4, 4}}};
constexpr std::array<IDRow, 3> kDuplexPrinting{{{0, 0}, {1, 1}, {2, 2}}};
constexpr std::array<IDRow, 7> kCartridges{
    {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {10, 6}}};
// Category 1015 has no row.
constexpr std::array<IDRow, 18> kCategories{{
    {1001, 0},
    {1002, 1},
    {1003, 2},
    {1004, 3},
    {1005, 4},
    {1006, 5},
    {1007, 6},
    {1008, 7},
    {1009, 8},
    {1010, 9},
    {1011, 10},
    {1012, 11},
    {1013, 12},
    {1014, 13},
    {1016, 14},
    {1017, 15},
    {1018, 16},
    {1019, 17},
}};
// The database side uses -1 and -2 as real IDs, which is why the look-up towards the database
// needs a miss value of its own.
constexpr std::array<IDRow, 6> kMediaAreas{{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, -1}, {10, -2}}};

// Some rows hold -1 themselves, which is also the answer for an item without a row, so callers
// cannot tell the two apart.
constexpr std::array<ChangedItemRow, 22> kChangedItems{{
    {1, 20, -1},  {21, 20, 1}, {3, 35, 92},  {29, 35, 3},  {30, 35, 3},  {31, 35, 3},
    {17, 3, -1},  {8, 17, 3},  {7, 17, 3},   {5, 35, 1},   {35, 1, 21},  {10, 35, -1},
    {41, 3, -1},  {42, 3, -1}, {38, 35, 92}, {48, 38, -1}, {49, 10, 10}, {57, 1, -1},
    {59, 38, -1}, {58, 3, -1}, {20, 46, 92}, {77, 3, 3},
}};

// The first matching row wins, so row order matters wherever a database ID occurs twice: database
// colour mode 1 gives accessor mode 1, never 2.
std::int16_t toAccessor(std::span<const IDRow> table, std::int32_t id, std::int16_t miss = -1) {
  for (const IDRow& row : table) {
    if (row.databaseID == id) return row.accessorID;
  }
  return miss;
}

// Several accessor IDs may share a database ID, so a round trip can change the ID: colour mode 2
// becomes 1 in the database and comes back as 1.
std::int32_t toDatabase(std::span<const IDRow> table, std::int16_t id, std::int32_t miss = -1) {
  for (const IDRow& row : table) {
    if (row.accessorID == id) return row.databaseID;
  }
  return miss;
}

// The pointer refers into the constant table, so it stays valid for the whole run and must not be
// freed.
const ChangedItemRow* changedItemRow(std::int16_t required) {
  for (const ChangedItemRow& row : kChangedItems) {
    if (row.required == required) return &row;
  }
  return nullptr;
}

}  // namespace

// These spans only view the arrays above, which live as long as the program, so they can be kept
// and copied freely.
const std::span<const IDRow> paperSizeIDTable{kPaperSizes};
const std::span<const IDRow> supplyIDTable{kSupplies};
const std::span<const IDRow> printQualityIDTable{kPrintQualities};
const std::span<const IDRow> colorModeIDTable{kColorModes};
const std::span<const IDRow> marginTypeIDTable{kMarginTypes};
const std::span<const IDRow> printPurposeIDTable{kPrintPurposes};
const std::span<const IDRow> duplexPrintingIDTable{kDuplexPrinting};
const std::span<const IDRow> cartridgeIDTable{kCartridges};
const std::span<const IDRow> categoryIDTable{kCategories};
const std::span<const IDRow> mediaAreaIDTable{kMediaAreas};
const std::span<const ChangedItemRow> changedItemTable{kChangedItems};

}  // namespace accessors

using accessors::toAccessor;
using accessors::toDatabase;

std::int16_t MDXComComIDTable::GetComComPaperSizeID(std::int32_t id) const {
  return toAccessor(accessors::kPaperSizes, id);
}
std::int16_t MDXComComIDTable::GetComComPrintQualityID(std::int32_t id) const {
  return toAccessor(accessors::kPrintQualities, id);
}
std::int16_t MDXComComIDTable::GetComComColorModeID(std::int32_t id) const {
  return toAccessor(accessors::kColorModes, id);
}
std::int16_t MDXComComIDTable::GetComComMarginTypeID(std::int32_t id) const {
  return toAccessor(accessors::kMarginTypes, id);
}
std::int16_t MDXComComIDTable::GetComComPrintPurposeID(std::int32_t id) const {
  return toAccessor(accessors::kPrintPurposes, id);
}
std::int16_t MDXComComIDTable::GetComComDuplexPrintingID(std::int32_t id) const {
  return toAccessor(accessors::kDuplexPrinting, id);
}
std::int16_t MDXComComIDTable::GetComComCartridgeID(std::int32_t id) const {
  return toAccessor(accessors::kCartridges, id);
}
// The gap at 1015 shifts the later rows: database category 13 is 1014, but 14 is 1016. A fixed
// offset of 1001 would therefore be wrong from 14 on.
std::int16_t MDXComComIDTable::GetComComCategoryID(std::int32_t id) const {
  return toAccessor(accessors::kCategories, id);
}
std::int16_t MDXComComIDTable::GetAccessorMediaAreaID(std::int32_t id) const {
  return toAccessor(accessors::kMediaAreas, id);
}

std::int32_t MDXComComIDTable::GetMDXPaperSizeID(std::int16_t id) const {
  return toDatabase(accessors::kPaperSizes, id);
}
// Supplies 72 and 74 both give 4. Supply 30 gives its stored -1, the same as an unknown supply.
std::int32_t MDXComComIDTable::GetMDXSupplyID(std::int16_t id) const {
  return toDatabase(accessors::kSupplies, id);
}
std::int32_t MDXComComIDTable::GetMDXPrintQualityID(std::int16_t id) const {
  return toDatabase(accessors::kPrintQualities, id);
}
std::int32_t MDXComComIDTable::GetMDXColorModeID(std::int16_t id) const {
  return toDatabase(accessors::kColorModes, id);
}
std::int32_t MDXComComIDTable::GetMDXMarginTypeID(std::int16_t id) const {
  return toDatabase(accessors::kMarginTypes, id);
}
std::int32_t MDXComComIDTable::GetMDXPrintPurposeID(std::int16_t id) const {
  return toDatabase(accessors::kPrintPurposes, id);
}
std::int32_t MDXComComIDTable::GetMDXDuplexPrintingID(std::int16_t id) const {
  return toDatabase(accessors::kDuplexPrinting, id);
}
std::int32_t MDXComComIDTable::GetMDXCartridgeID(std::int16_t id) const {
  return toDatabase(accessors::kCartridges, id);
}
std::int32_t MDXComComIDTable::GetMDXCategoryID(std::int16_t id) const {
  return toDatabase(accessors::kCategories, id);
}
std::int32_t MDXComComIDTable::GetMDXMediaAreaID(std::int16_t id) const {
  // An unknown area gives -2, because -1 is the real ID of accessor area 4. It is thus treated
  // like accessor area 10.
  return toDatabase(accessors::kMediaAreas, id, -2);
}

std::int16_t MDXComComIDTable::GetComComChangedItem(std::int16_t required) const {
  const accessors::ChangedItemRow* row = accessors::changedItemRow(required);
  return row != nullptr ? row->commandTables : -1;
}
std::int16_t MDXComComIDTable::GetMDXChangedItem(std::int16_t required) const {
  const accessors::ChangedItemRow* row = accessors::changedItemRow(required);
  return row != nullptr ? row->mediaDatabase : -1;
}

// Finds the accessor supply for a database supply among those in the caller's list, which holds
// its count first. The list may grow during the call. Capacity counts values without the count, so
// the array needs capacity + 1 elements.
std::int16_t MDXComComIDTable::GetComComSupplyID(std::int32_t databaseSupply, std::int16_t* list,
                                                 std::size_t capacity) const {
  if (list == nullptr || list[0] < 0) return -1;
  // Reads list[0] afresh on each call, so supplies appended by ensureListed are found as well.
  auto listed = [&](std::int16_t supply) {
    const std::int16_t* values = list + 1;
    return std::find(values, values + list[0], supply) != values + list[0];
  };
  // 72 and 73 count as available without 71 even when the list has no room
  // for them; a call never writes past the list.
  bool rollSuppliesAvailable = false;
  auto ensureListed = [&](std::int16_t supply) {
    if (listed(supply)) return;
    if (static_cast<std::size_t>(list[0]) < capacity) list[++list[0]] = supply;
  };
  // Goes on past a matching row whose supply is not available, since database supply 4 has two
  // rows. With the list 71, 74 it passes over 72 and returns 74.
  for (const accessors::IDRow& row : accessors::kSupplies) {
    if (row.databaseID != databaseSupply) continue;
    // Happens only once a row matches, so an unknown database supply leaves the list unchanged.
    // With the list holding just 7 and room to spare, database supply 4 extends it to 7, 72, 73
    // and returns 72.
    if (!listed(71)) {
      ensureListed(72);
      ensureListed(73);
      rollSuppliesAvailable = true;
    }
    // Lets 72 or 73 be returned even when the full list could not take them; the flag is set only
    // if 71 is not listed.
    const bool virtualRoll =
        rollSuppliesAvailable && (row.accessorID == 72 || row.accessorID == 73);
    if (listed(row.accessorID) || virtualRoll) return row.accessorID;
  }
  return -1;
}
