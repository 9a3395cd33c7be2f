// The key table of usage-survey records (internal).
#pragma once

#include <cstdint>
#include <span>

namespace printercore::survey {

enum class KeyKind : std::uint8_t {
  Text,     // a string
  Counter,  // 1 to 65535
  Version,  // "LogVer", set directly
};

struct KeyRow {
  const char* key;
  KeyKind kind;
  const char* carryKey;  // counts the overflow in units of 65536; null when none
  int firstLogVersion;   // the key exists from this record version on (0: always)
};

// The 422 rows in table order.
std::span<const KeyRow> keyTable();

}  // namespace printercore::survey
