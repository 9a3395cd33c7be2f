/*
 * Builds table files in memory, with numbers stored least significant byte first. encodeCM3 turns
 * one keyed or raw table into bytes, and encodeTableFile wraps such blocks with a header, one
 * directory per type and a version block. Positions are byte offsets from the start of the file;
 * their slots are reserved as zeros and filled by set32 once the target's place is known. A table
 * or file that breaks the format's rules throws std::invalid_argument.
 */
#include "mediatables_writer/table_writer.h"

#include <algorithm>
#include <stdexcept>

namespace mediatables::writer {
namespace {

constexpr uint8_t kMagic[4] = {'K', 'M', 'T', '1'};

void put16(std::vector<uint8_t>& out, int32_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xff));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xff));
}

void put32(std::vector<uint8_t>& out, int32_t value) {
  put16(out, value & 0xffff);
  put16(out, static_cast<int32_t>((static_cast<uint32_t>(value) >> 16) & 0xffff));
}

// Overwrites bytes that must already exist; it does not grow the vector.
void set32(std::vector<uint8_t>& out, size_t offset, int32_t value) {
  for (int i = 0; i < 4; ++i)
    out[offset + i] = static_cast<uint8_t>((static_cast<uint32_t>(value) >> (8 * i)) & 0xff);
}

// Keeps only the low bytes, so -1 and 255 both become ff in one byte. The source parser checks the
// range before values get here.
void putValue(std::vector<uint8_t>& out, int16_t size, int32_t value) {
  switch (size) {
    case 1:
      out.push_back(static_cast<uint8_t>(value));
      break;
    case 2:
      put16(out, value);
      break;
    case 4:
      put32(out, value);
      break;
    default:
      throw std::invalid_argument("element size must be 1, 2 or 4");
  }
}

// Sizes, counts and positions are stored as signed 32-bit numbers, so anything above 0x7fffffff is
// refused rather than wrapped.
int32_t checkedSize(size_t size) {
  if (size > 0x7fffffff) throw std::invalid_argument("table file too large");
  return static_cast<int32_t>(size);
}

}  // namespace

std::vector<uint8_t> encodeCM3(const CM3Table& table) {
  if (table.channels.size() > 16) throw std::invalid_argument("at most 16 keys per record");
  std::vector<uint8_t> out;
  put16(out, static_cast<int16_t>(table.kind));
  put16(out, table.dataKind);
  put16(out, static_cast<int32_t>(table.channels.size()));
  put16(out, table.elementSize);
  put16(out, table.elementCount);
  put16(out, static_cast<int32_t>(table.records.size()));
  put16(out, 0);
  put16(out, 0);
  if (table.kind == TableKind::RawBlock) {
    put32(out, checkedSize(table.rawWords.size() * 4));
    // Eight 16-bit fields and the length take 20 bytes; padding to 48 makes the data start where
    // the records of a keyed table start.
    out.resize(48, 0);
    for (int32_t word : table.rawWords) put32(out, word);
    return out;
  }
  // All 16 channel slots are written, unused ones as 0, so the header is 16 + 32 = 48 bytes
  // whatever the channel count.
  for (size_t k = 0; k < 16; ++k) put16(out, k < table.channels.size() ? table.channels[k] : 0);
  for (const CM3Record& record : table.records) {
    if (record.keys.size() != table.channels.size())
      throw std::invalid_argument("one key per channel");
    if (record.values.size() != static_cast<size_t>(table.elementCount))
      throw std::invalid_argument("elementCount values per record");
    // Records have no separators: with two channels and three 2-byte values each takes 4 + 6 = 10
    // bytes, so the count checks above keep later records in step.
    for (uint16_t key : record.keys) put16(out, key);
    for (int32_t value : record.values) putValue(out, table.elementSize, value);
  }
  return out;
}

std::vector<uint8_t> encodeTableFile(const TableFile& file) {
  // Header: magic, version position, then the directory position of each
  // type at the byte offset equal to the type.
  int32_t highestType = 12;
  for (const TableEntry& entry : file.tables) {
    // A type is also the offset of its header slot, so it must be a multiple of 4, and offsets 0
    // and 4 are taken by the magic and the version position.
    if (entry.type < 8 || entry.type % 4 != 0)
      throw std::invalid_argument("table types are multiples of 4 from 8");
    highestType = std::max(highestType, entry.type);
  }
  // With highest type 12 the header is 16 bytes, the empty directory's zero count sits at 16, and
  // the first real directory starts at 20.
  std::vector<uint8_t> out(static_cast<size_t>(highestType) + 4, 0);
  std::copy(std::begin(kMagic), std::end(kMagic), out.begin());

  // Types without tables point at an empty directory.
  const size_t emptyDirectory = out.size();
  put32(out, 0);
  for (int32_t type = 8; type <= highestType; type += 4)
    set32(out, static_cast<size_t>(type), checkedSize(emptyDirectory));

  // Types are kept in order of first appearance, which sets the order of their directories.
  std::vector<int32_t> types;
  for (const TableEntry& entry : file.tables)
    if (std::find(types.begin(), types.end(), entry.type) == types.end())
      types.push_back(entry.type);
  for (int32_t type : types) {
    std::vector<const TableEntry*> entries;
    for (const TableEntry& entry : file.tables)
      if (entry.type == type) entries.push_back(&entry);
    set32(out, static_cast<size_t>(type), checkedSize(out.size()));
    put32(out, checkedSize(entries.size()));
    const size_t entriesAt = out.size();
    // All slots are reserved before any data is appended, so the directory stays contiguous. Each
    // slot holds type, ID and data position, 12 bytes.
    out.resize(out.size() + 12 * entries.size(), 0);
    for (size_t i = 0; i < entries.size(); ++i) {
      const size_t slot = entriesAt + 12 * i;
      set32(out, slot, type);
      set32(out, slot + 4, entries[i]->id);
      // The position is that of the length word, with the data right after it. No padding follows,
      // so later positions need not be multiples of 4.
      set32(out, slot + 8, checkedSize(out.size()));
      put32(out, checkedSize(entries[i]->data.size()));
      out.insert(out.end(), entries[i]->data.begin(), entries[i]->data.end());
    }
  }
  // The version block: four bytes the reader skips, the text's length, the text.
  set32(out, 4, checkedSize(out.size()));
  put32(out, 0);
  put32(out, checkedSize(file.version.size()));
  out.insert(out.end(), file.version.begin(), file.version.end());
  return out;
}

}  // namespace mediatables::writer
