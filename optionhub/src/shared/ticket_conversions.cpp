// Row look-up and the six conversions of the job tickets' tables.
#include "ticket_conversions.h"

namespace optionhub {

using printmodel::Number;

namespace {

// Which column of a conversion row a value is compared in or taken from.
enum class Column { Ticket, DDI, Com };

// The input is narrowed to the width of the column it is compared with, so higher bits are
// ignored: a command value of 65541 (65536 + 5) matches an entry whose comValue is 5, and an item
// value of -1 compares as 4294967295.
bool matches(const QDMConvValue& entry, Column column, const Number& value) {
  switch (column) {
    case Column::Ticket:
      return entry.ticketValue == static_cast<std::int32_t>(value.intValue());
    case Column::DDI:
      return entry.ddiValue == static_cast<std::uint32_t>(value.intValue());
    case Column::Com:
      return entry.comValue == static_cast<std::int16_t>(value.intValue());
  }
  return false;
}

// An entry without a command form yields its stored -1 for Com, so -1 can come back as a
// conversion result.
Number valueOf(const QDMConvValue& entry, Column column) {
  switch (column) {
    case Column::Ticket:
      return Number(entry.ticketValue);
    case Column::DDI:
      return Number(entry.ddiValue);
    case Column::Com:
      return Number(entry.comValue);
  }
  return {};
}

// No row or a row without values passes the input; the first entry whose
// source column holds the input gives its target column; none found gives 0.
Number convert(const QDMConvTbl* row, Column from, Column to, const Number& value) {
  // The null test must precede the access to the row. A passed-through value is returned as it
  // came, without the narrowing that matching applies.
  if (row == nullptr || row->values.empty()) return value;
  for (const auto& entry : row->values) {
    if (matches(entry, from, value)) return valueOf(entry, to);
  }
  // A caller cannot tell this 0 from a listed 0. If a row pairs only item values 5 and 10 with
  // 4097 and 4098, item value 7 ends here.
  return Number(0);
}

}  // namespace

// The result points into the table's own storage, so it stays valid as long as the table does, not
// just the span.
const QDMConvTbl* conversionRowForKey(std::span<const QDMConvTbl> table, std::string_view key) {
  for (const auto& row : table) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

// Keys without an item carry -1, so a search for -1 finds the first such row rather than null.
const QDMConvTbl* conversionRowForItem(std::span<const QDMConvTbl> table, std::int64_t itemID) {
  for (const auto& row : table) {
    if (row.itemID == itemID) return &row;
  }
  return nullptr;
}

Number TicketConversions::tblConvertTicketToDDI(std::string_view key,
                                                const Number& ticketValue) const {
  return convert(conversionRowForKey(table_, key), Column::Ticket, Column::DDI, ticketValue);
}
Number TicketConversions::tblConvertTicketToCom(std::string_view key,
                                                const Number& ticketValue) const {
  return convert(conversionRowForKey(table_, key), Column::Ticket, Column::Com, ticketValue);
}
Number TicketConversions::tblConvertDDIToTicket(std::string_view key,
                                                const Number& ddiValue) const {
  return convert(conversionRowForKey(table_, key), Column::DDI, Column::Ticket, ddiValue);
}
// Conversions between item and command values look up by item, so the item's first row decides
// even if other keys name the same item.
Number TicketConversions::tblConvertDDIToCom(std::int64_t itemID, const Number& ddiValue) const {
  return convert(conversionRowForItem(table_, itemID), Column::DDI, Column::Com, ddiValue);
}
Number TicketConversions::tblConvertComToTicket(std::string_view key,
                                                const Number& comValue) const {
  return convert(conversionRowForKey(table_, key), Column::Com, Column::Ticket, comValue);
}
Number TicketConversions::tblConvertComToDDI(std::int64_t itemID, const Number& comValue) const {
  return convert(conversionRowForItem(table_, itemID), Column::Com, Column::DDI, comValue);
}

}  // namespace optionhub
