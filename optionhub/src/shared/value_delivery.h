// Writing an item's answer into the caller's value area (pItem), by the
// rules of the exported interface: numbers as signed 32-bit values (one per
// element for lists), names in 128-byte or 128-unit slots, a new string
// array or file URL that the caller releases.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "status_token.h"

namespace optionhub {

// Bytes (code 7) and UTF-16 units (code 10) of one name's slot.
inline constexpr std::size_t kNameSlotBytes = 128;
inline constexpr std::size_t kNameSlotUnits = 128;

void storeInt32(void* pItem, std::int64_t value);
void storeDouble(void* pItem, double value);

// One signed 32-bit value per element; BADPARAMETER when the list is not a
// list of numbers (nothing written then).
StatusToken storeNumberList(void* pItem, const platform::Value& list);
// Two lists of equal length written interleaved, first list's element then
// second list's, pair by pair; BADPARAMETER when the answer is not two such
// lists.
StatusToken storeNumberPairs(void* pItem, const platform::Value& twoLists);
// One unsigned 32-bit value per element (the Mac table's lists).
StatusToken storeUnsignedList(void* pItem, const platform::Value& list);

// The names of a list of strings; nullopt when it is not one.
std::optional<std::vector<std::string>> namesOf(const platform::Value& names);

// The codeset the program's texts use: that of the environment's locale
// (LC_ALL, else LC_CTYPE, else LANG; "de_DE.ISO-8859-1" gives ISO-8859-1),
// UTF-8 when it names none.
std::string applicationCodeset();
// A name converted to the codeset and cut to at most maxBytes at a character
// boundary (whole characters are kept, never part of one); nullopt when it
// cannot be converted.
std::optional<std::string> encodeNameForSlot(std::string_view utf8, std::string_view codeset,
                                             std::size_t maxBytes);
// Code 7: each name NUL-terminated in its 128-byte slot, at most 127 bytes.
// A name that cannot be converted gives BADPARAMETER and the names after it
// are not written.
StatusToken storeNamesAsText(void* pItem, const std::vector<std::string>& names);
// Code 10: each name as UTF-16 units and a 0 unit in its 128-unit slot; a
// name of 128 units or more is cut to 127, never inside a surrogate pair.
// A name that is not UTF-8 gives BADPARAMETER, the names after it unwritten.
StatusToken storeNamesAsUTF16(void* pItem, const std::vector<std::string>& names);
// Code 9: a new string array of the names, one reference for the caller.
void storeNamesAsArray(void* pItem, std::vector<std::string> names);
// An item's path as a new file URL for the caller; BADPARAMETER when the
// path cannot become one.
StatusToken storeFileURL(void* pItem, std::string_view path);

}  // namespace optionhub
