// QDMConvTbl: for 36 print-option keys, how the values of the job options
// (ticket values, the numbers the print settings hold), of the interface's
// items (item values) and of the printer's command component (command
// values) map onto each other.
//
// A row is found by key or by item identifier, searched from the first: a
// key search finds row 27 for KLVQPZAutoToneControl (row 28, item 7, only
// by identifier), an identifier search for 11 finds row 32 ("PageSize"; row
// 34, kKLVQPaperSizeSettingForExtDDI, only by key). A row without values
// passes values unchanged.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "shared/ticket_conversions.h"

namespace optionhub2 {

using optionhub::QDMConvTbl;
using optionhub::QDMConvValue;

// The 36 rows, in order.
std::span<const QDMConvTbl> conversionTable();
// The first row of the key, or of the item; null when there is none.
const QDMConvTbl* conversionRowForKey(std::string_view key);
const QDMConvTbl* conversionRowForItem(std::int64_t itemID);

}  // namespace optionhub2
