// The older interface's conversion table: for 35 print-option keys, how
// the values of the job options (ticket values), of the interface's items
// (item values) and of the command tables (command values) map onto each
// other (shared/ticket_conversions.h has the rules of the look-up).
//
// Against the newer interface's table it has no brightness row, no supply
// rows for 70 to 74 and no clear-coat row for ticket value 10. A key search
// finds row 27 for KLVQPZAutoToneControl (row 28, item 7, only by
// identifier); an identifier search for 11 finds row 32 ("PageSize"; row
// 34, kKLVQPaperSizeSettingForExtDDI, only by key).
#pragma once

#include <span>

#include "shared/ticket_conversions.h"

namespace optionhub1 {

// The 35 rows, in order.
std::span<const optionhub::QDMConvTbl> conversionTable();

}  // namespace optionhub1
