// The command context the capability model keeps with the command-table
// component: the records every command is sent with, the rows that carry a
// request and receive its answer, and the lists read once at set-up (the
// table's defaults and every value it knows).
#pragma once

#include <array>
#include <cstdint>

#include "commandtables/commandtables2.h"

namespace optionhub::v1 {

inline constexpr int kComComMaxRows = 2914;        // rows of any request or answer
inline constexpr int kComComDefaultPairs = 50;     // pairs of the default list
inline constexpr int kComComTableNameLength = 16;  // characters of the table name

// One (object, value) pair of the default or full list; a pair whose object
// is 0 ends the list.
struct ComComPair {
  std::int16_t objectID;
  std::int16_t value;
};

// Owned by the capability model: made by comcomInit, freed by
// cleanComcomInfo. The pointers are the component's records, each a block of
// its own.
struct ComComInfo {
  QkNameData* nameData = nullptr;  // 256 bytes; its first 16 characters name the table
  QKDEVICE2* device = nullptr;     // 376 bytes
  tagPCCR* command = nullptr;      // 8 bytes; the code of the next command
  QkParm* parameter = nullptr;     // 240 bytes; table name at 28, own path copy at 184
  tagRVAL query{};                 // count, kComComMaxRows rows, one paper record
  std::int16_t tableFormatType = 0;
  std::array<ComComPair, kComComDefaultPairs> defaultList{};
  std::array<ComComPair, kComComMaxRows> fullList{};
  tagQKPaperSize customPaperLimits{};  // fields 0-3 after each enumerate-all
};

// Flags of a row: in a request, 3 marks the changed object and 1 every other
// row; in an answer 0 is "not available now", 1 and 4 (the table's
// preferred value) "available", and 2 another available value.
inline constexpr std::int16_t kRowGiven = 1;
inline constexpr std::int16_t kRowChanged = 3;
inline constexpr std::int16_t kRowUnavailable = 0;
inline constexpr std::int16_t kRowPreferred = 4;

// A row's value as the signed 16-bit number the tables mean.
inline std::int16_t rowValue(const tagQkQuery& row) { return static_cast<std::int16_t>(row.value); }

// The table format from which requests carry the special mode (and the
// margin request the duplex surface and data direction).
inline constexpr std::int16_t kFormatWithSpecialMode = 5;

}  // namespace optionhub::v1
