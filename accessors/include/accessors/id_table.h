// MDXComComIDTable: translation between the media database's own numbers for
// paper sizes, supplies, qualities and the other settings and the numbers of
// the accessor interface (which are the command tables' numbers), and the
// item that counts as changed when a menu-link caller names none.
//
// The tables are constant data; the class has none of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace accessors {

struct IDRow {
  std::int16_t accessorID;
  std::int32_t databaseID;
};

struct ChangedItemRow {
  std::int16_t required;
  std::int16_t commandTables;  // the changed item for the command tables, -1 none
  std::int16_t mediaDatabase;  // the changed item for the media database, -1 none
};

extern const std::span<const IDRow> paperSizeIDTable;
extern const std::span<const IDRow> supplyIDTable;
extern const std::span<const IDRow> printQualityIDTable;
extern const std::span<const IDRow> colorModeIDTable;
extern const std::span<const IDRow> marginTypeIDTable;
extern const std::span<const IDRow> printPurposeIDTable;
extern const std::span<const IDRow> duplexPrintingIDTable;
extern const std::span<const IDRow> cartridgeIDTable;
extern const std::span<const IDRow> categoryIDTable;
extern const std::span<const IDRow> mediaAreaIDTable;
extern const std::span<const ChangedItemRow> changedItemTable;

}  // namespace accessors

class MDXComComIDTable {
 public:
  // Database ID to accessor ID: the first row whose database ID matches; -1.
  std::int16_t GetComComPaperSizeID(std::int32_t id) const;
  std::int16_t GetComComPrintQualityID(std::int32_t id) const;
  std::int16_t GetComComColorModeID(std::int32_t id) const;
  std::int16_t GetComComMarginTypeID(std::int32_t id) const;
  std::int16_t GetComComPrintPurposeID(std::int32_t id) const;
  std::int16_t GetComComDuplexPrintingID(std::int32_t id) const;
  std::int16_t GetComComCartridgeID(std::int32_t id) const;
  std::int16_t GetComComCategoryID(std::int32_t id) const;
  std::int16_t GetAccessorMediaAreaID(std::int32_t id) const;

  // Accessor ID to database ID: the first row whose accessor ID matches; -1
  // (for the media area -2).
  std::int32_t GetMDXPaperSizeID(std::int16_t id) const;
  std::int32_t GetMDXSupplyID(std::int16_t id) const;
  std::int32_t GetMDXPrintQualityID(std::int16_t id) const;
  std::int32_t GetMDXColorModeID(std::int16_t id) const;
  std::int32_t GetMDXMarginTypeID(std::int16_t id) const;
  std::int32_t GetMDXPrintPurposeID(std::int16_t id) const;
  std::int32_t GetMDXDuplexPrintingID(std::int16_t id) const;
  std::int32_t GetMDXCartridgeID(std::int16_t id) const;
  std::int32_t GetMDXCategoryID(std::int16_t id) const;
  std::int32_t GetMDXMediaAreaID(std::int16_t id) const;

  // The item that counts as changed when a caller names none; -1.
  std::int16_t GetComComChangedItem(std::int16_t required) const;
  std::int16_t GetMDXChangedItem(std::int16_t required) const;

  // A database supply as an accessor supply that the caller's supply list
  // (a value list with room for `capacity` values) holds, or -1. A database
  // supply that can mean several accessor supplies is checked against the
  // list in table order. When supply 71 is not in the list, supplies 72 and
  // 73 count as available: each is appended where it is missing and there is
  // room, and counts as available all the same where there is none. Calling
  // it again for the same list appends nothing more.
  std::int16_t GetComComSupplyID(std::int32_t databaseSupply, std::int16_t* list,
                                 std::size_t capacity) const;
};
