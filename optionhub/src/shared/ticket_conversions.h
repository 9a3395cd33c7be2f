// The value conversion of the device-mode libraries' job tickets: a table of
// print-option keys, each with the item it belongs to and how its values of
// the three value spaces correspond (item values, what an application passes
// to an item; command values, what the printer's command component uses;
// ticket values, the numbers the print settings hold). Each library has its
// own table; the look-ups and the six conversions are the same.
//
// A row is found by key or by item identifier, searched from the first, so
// of two rows with one key (or one item) only the first is ever found by
// it. A row without value rows passes values unchanged, as does a key or
// item without a row. Otherwise the first value row whose source column
// holds the value gives its target column; a value no row lists gives 0.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "printmodel/number.h"

namespace optionhub {

struct QDMConvValue {
  std::uint32_t ddiValue;    // item value
  std::int16_t comValue;     // command value; -1 when there is none
  std::int32_t ticketValue;  // ticket value
};

struct QDMConvTbl {
  std::string_view key;
  std::int64_t itemID;                   // -1: the key belongs to no item
  std::span<const QDMConvValue> values;  // empty: values pass unchanged
};

// The first row of the key, or of the item; null when there is none.
const QDMConvTbl* conversionRowForKey(std::span<const QDMConvTbl> table, std::string_view key);
const QDMConvTbl* conversionRowForItem(std::span<const QDMConvTbl> table, std::int64_t itemID);

// The six conversions of a ticket over its library's table. The value
// compared is the input's 32-bit value for ticket values, its unsigned
// 32-bit value for item values and its 16-bit value for command values.
class TicketConversions {
 public:
  printmodel::Number tblConvertTicketToDDI(std::string_view key,
                                           const printmodel::Number& ticketValue) const;
  printmodel::Number tblConvertTicketToCom(std::string_view key,
                                           const printmodel::Number& ticketValue) const;
  printmodel::Number tblConvertDDIToTicket(std::string_view key,
                                           const printmodel::Number& ddiValue) const;
  printmodel::Number tblConvertDDIToCom(std::int64_t itemID,
                                        const printmodel::Number& ddiValue) const;
  printmodel::Number tblConvertComToTicket(std::string_view key,
                                           const printmodel::Number& comValue) const;
  printmodel::Number tblConvertComToDDI(std::int64_t itemID,
                                        const printmodel::Number& comValue) const;

 protected:
  explicit TicketConversions(std::span<const QDMConvTbl> table) : table_(table) {}

 private:
  std::span<const QDMConvTbl> table_;
};

}  // namespace optionhub
