// Writes media table files: the keyed (CM3) tables and the file around them.
// Used by the data builder, the tests, the fuzz seeds and the benchmark, so
// every table file in the tree comes from one writer.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mediatables::writer {

enum class TableKind : int16_t { Redirect = 0, RawBlock = 1, FirstMatch = 2, AllMatches = 3 };

constexpr uint16_t kAnyValue = 0x8000;  // a key that matches every value

struct CM3Record {
  std::vector<uint16_t> keys;   // one per channel of the table
  std::vector<int32_t> values;  // elementCount values of elementSize bytes
};

struct CM3Table {
  TableKind kind = TableKind::AllMatches;
  int16_t dataKind = 0;
  std::vector<int16_t> channels;  // the channel of each key, at most 16
  int16_t elementSize = 2;        // 1, 2 or 4 bytes
  int16_t elementCount = 3;
  std::vector<CM3Record> records;
  std::vector<int32_t> rawWords;  // the data of a raw block, 32-bit words
};

// The table's bytes; throws std::invalid_argument for a table that does not
// follow its own shape (wrong key or value counts, too many channels).
std::vector<uint8_t> encodeCM3(const CM3Table& table);

// One {type, ID} entry; the directory lists them in insertion order.
struct TableEntry {
  int32_t type;
  int32_t id;
  std::vector<uint8_t> data;
};

struct TableFile {
  std::string version;
  std::vector<TableEntry> tables;  // types: multiples of 4, 8 or more
};

std::vector<uint8_t> encodeTableFile(const TableFile& file);

// Convenience: a CM3 table (type 12) entry.
inline TableEntry cm3Entry(int32_t id, const CM3Table& table) { return {12, id, encodeCM3(table)}; }

}  // namespace mediatables::writer
