/*
 * Finds data in keyed tables by comparing the keys of each record with the query's channel values
 * and copying the data parts that match. SearchCM3ResourceData fixes the table type and hands over
 * to SearchCM3ResourceDataTwo, which loads one table per step, has GetCM3HeaderInfo check it, and
 * then follows a redirect, copies a raw block or runs SearchCM3ResourceDataCore. The core relies
 * on the limits checked in the header decoder, so it needs a header that passed there. A decoded
 * header points into the table's own bytes and is valid only while that table stays locked.
 */
#include "cm3_search.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace mediatables {
namespace {

constexpr int32_t kCM3TableType = 12;

// A loaded and locked table that is unlocked and freed when it goes.
class LockedTable {
 public:
  LockedTable(QKVSFile* file, int32_t type, int32_t id) : handle_(QKVSLoadTable(file, type, id)) {
    data_ = static_cast<const unsigned char*>(QKVSLockTable(handle_));
  }
  ~LockedTable() {
    QKVSUnlockTable(handle_);
    QKVSFreeTable(handle_);
  }
  // A copy would unlock and free the same handle a second time.
  LockedTable(const LockedTable&) = delete;
  LockedTable& operator=(const LockedTable&) = delete;

  const unsigned char* data() const { return data_; }
  int32_t size() const { return QKVSGetSizeOfTable(handle_); }

 private:
  QKVSTableHandle* handle_;
  const unsigned char* data_ = nullptr;
};

// All keys must agree, and 0x8000 in a record agrees with any value. A record without keys matches
// every query.
bool recordMatches(const CM3Keys& keys, const CM3HeaderInfo& header, const unsigned char* record) {
  for (int k = 0; k < header.keyCount; ++k) {
    // Read as unsigned for the wildcard test: as int16_t, 0x8000 would be -32768 and never equal
    // kCM3AnyValue.
    uint16_t key = static_cast<uint16_t>(readInt16(record + 2 * k));
    if (key == kCM3AnyValue) continue;
    if (static_cast<int16_t>(key) != keys.value[header.channelMap[k]]) return false;
  }
  return true;
}

}  // namespace

int16_t GetCM3HeaderInfo(CM3HeaderInfo* decoded, const void* table, int32_t tableSize) {
  if (decoded == nullptr || table == nullptr || tableSize < kCM3HeaderSize) return -1;
  const auto* bytes = static_cast<const unsigned char*>(table);
  // Decoding goes into a local, so *decoded stays untouched when a check fails.
  CM3HeaderInfo h;
  h.tableKind = readInt16(bytes);
  h.dataKind = readInt16(bytes + 2);
  h.keyCount = readInt16(bytes + 4);
  h.elementSize = readInt16(bytes + 6);
  h.elementCount = readInt16(bytes + 8);
  h.recordCount = readInt16(bytes + 10);
  h.carried = readInt16(bytes + 12);
  h.records = bytes + kCM3HeaderSize;
  const int64_t available = int64_t{tableSize} - kCM3HeaderSize;
  if (h.tableKind == kCM3RawBlock) {
    h.rawLength = readInt32(bytes + 16);
    if (h.rawLength < 0 || h.rawLength > available) return -1;
    h.dataLength = h.rawLength;
  } else {
    // All 16 map entries are read, but only the first keyCount are range-checked below, because
    // only those are used as indexes into CM3Keys.
    for (int k = 0; k < kCM3MaxKeys; ++k) h.channelMap[k] = readInt16(bytes + 16 + 2 * k);
    if (h.keyCount < 0 || h.keyCount > kCM3MaxKeys || h.elementSize < 0 || h.elementCount < 0 ||
        h.recordCount < 0)
      return -1;
    for (int k = 0; k < h.keyCount; ++k)
      if (h.channelMap[k] < 0 || h.channelMap[k] >= 200) return -1;
    // Every factor is at most 32767, so these products fit in 64 bits.
    h.recordDataSize = int64_t{h.elementSize} * h.elementCount;
    // For example, 10 records with E = 2, C = 3 and K = 2 take 10 x (6 + 4) = 100 bytes.
    h.dataLength = int64_t{h.recordCount} * (h.recordDataSize + 2 * int64_t{h.keyCount});
    if (h.dataLength > available) return -1;
  }
  *decoded = h;
  return 0;
}

void SearchCM3ResourceDataCore(const CM3Keys& keys, const CM3HeaderInfo& header, int16_t* count,
                               unsigned char* out, std::size_t outSize) {
  int16_t matches = 0;
  const int64_t stride = header.recordDataSize + 2 * int64_t{header.keyCount};
  const auto dataSize = static_cast<std::size_t>(header.recordDataSize);
  std::size_t used = 0;
  const bool firstOnly = header.tableKind == kCM3Redirect || header.tableKind == kCM3FirstMatch;
  for (int r = 0; r < header.recordCount && matches < kCM3MaxMatches; ++r) {
    const unsigned char* record = header.records + r * stride;
    if (!recordMatches(keys, header, record)) continue;
    // used never exceeds outSize, so the subtraction cannot wrap. With 28-byte data and 1800 bytes
    // of room, 64 matches fill 1792 bytes and the next one ends the search.
    if (dataSize > outSize - used) break;
    if (dataSize > 0) std::memcpy(out + used, record + 2 * header.keyCount, dataSize);
    used += dataSize;
    ++matches;
    if (firstOnly) break;
  }
  if (count != nullptr) *count = matches;
}

int16_t SearchCM3ResourceDataTwo(const CM3Keys& keys, QKVSFile* file, int16_t tableID,
                                 int32_t tableType, int16_t* count, int16_t* kind,
                                 unsigned char* out) {
  if (file == nullptr || out == nullptr) return -1;
  std::vector<int16_t> visited;
  for (int step = 0; step <= kCM3MaxRedirects; ++step) {
    // Coming back to a table already seen is a loop. Chains without a repeat are bounded by the
    // step count: 64 redirects may lead to a 65th table, which must then hold the answer.
    if (std::find(visited.begin(), visited.end(), tableID) != visited.end()) return -1;
    visited.push_back(tableID);

    // Lives for one pass of the loop, so a redirecting table is released before the next is
    // loaded.
    LockedTable table(file, tableType, tableID);
    if (table.data() == nullptr) return -1;
    CM3HeaderInfo header;
    if (GetCM3HeaderInfo(&header, table.data(), table.size()) != 0) return -1;

    if (header.tableKind == kCM3Redirect) {
      // The matching record's data starts with the next table's ID.
      if (header.recordDataSize < 2) return -1;
      // Room for one record is enough, since the core stops at the first match for a redirect
      // table.
      std::vector<unsigned char> record(static_cast<std::size_t>(header.recordDataSize));
      int16_t matches = 0;
      SearchCM3ResourceDataCore(keys, header, &matches, record.data(), record.size());
      if (matches != 1) return -1;
      tableID = readInt16(record.data());
      continue;
    }

    // Written only for the table that answers, never for a redirect on the way.
    if (kind != nullptr) *kind = header.dataKind;
    if (header.tableKind == kCM3RawBlock) {
      // A raw block over 1800 bytes is cut to its first 1800, and *count is not written.
      const auto length =
          std::min<std::size_t>(static_cast<std::size_t>(header.rawLength), kCM3OutputBytes);
      if (length > 0) std::memcpy(out, header.records, length);
    } else {
      SearchCM3ResourceDataCore(keys, header, count, out, kCM3OutputBytes);
    }
    return 0;
  }
  return -1;
}

int16_t SearchCM3ResourceData(const CM3Keys& keys, QKVSFile* file, int16_t tableID, int16_t* count,
                              int16_t* kind, unsigned char* out) {
  return SearchCM3ResourceDataTwo(keys, file, tableID, kCM3TableType, count, kind, out);
}

}  // namespace mediatables
