// The keyed-table search behind every media query.
//
// A CM3 table (type 12 in the table file) is a small keyed relation: each
// record holds up to sixteen 16-bit keys, each bound to one query channel,
// and a fixed-size data part. Header (16-bit little-endian fields):
//   0 table kind: 0 redirect, 1 raw block, 2 first match, other all matches
//   2 data kind (handed back to the caller)   4 key count K (at most 16)
//   6 element size E   8 element count C   10 record count R   12 carried along
//  16 raw block: 32-bit raw length; other kinds: channel map, 16 entries
//  48 records (K keys then E x C data bytes) or the raw data
#pragma once

#include <cstddef>
#include <cstdint>

#include "qkvs/qkvs.h"

namespace mediatables {

constexpr int kCM3HeaderSize = 48;
constexpr int kCM3MaxKeys = 16;
constexpr uint16_t kCM3AnyValue = 0x8000;
// The most one search copies: 300 matches of one item, 1,800 bytes.
constexpr int kCM3MaxMatches = 300;
constexpr std::size_t kCM3OutputBytes = 1800;
// A redirect chain longer than this is taken as a loop.
constexpr int kCM3MaxRedirects = 64;

enum CM3TableKind : int16_t { kCM3Redirect = 0, kCM3RawBlock = 1, kCM3FirstMatch = 2 };

// Keys by channel (0 to 199); channels not given are 0.
struct CM3Keys {
  int16_t value[200] = {};
};

struct CM3HeaderInfo {
  int16_t tableKind = 0;
  int16_t dataKind = 0;
  int16_t keyCount = 0;
  int16_t elementSize = 0;
  int16_t elementCount = 0;
  int16_t recordCount = 0;
  int16_t carried = 0;
  int32_t rawLength = 0;
  int16_t channelMap[kCM3MaxKeys] = {};
  int64_t recordDataSize = 0;  // E x C
  int64_t dataLength = 0;      // R x (E x C + 2K), or the raw length
  const unsigned char* records = nullptr;
};

// Decodes and checks the header of a table of tableSize bytes: 0, or -1 when
// the header does not describe data that fits in the table.
int16_t GetCM3HeaderInfo(CM3HeaderInfo* decoded, const void* table, int32_t tableSize);

// Copies the data of the first (kinds 0 and 2) or every matching record to
// out, which holds outSize bytes; stops at kCM3MaxMatches or when the next
// match no longer fits. *count receives the number of matches copied.
void SearchCM3ResourceDataCore(const CM3Keys& keys, const CM3HeaderInfo& header, int16_t* count,
                               unsigned char* out, std::size_t outSize);

// Searches the table {tableType, tableID}, following redirects. 0 on success
// (*count may still be 0), -1 for a missing or unusable table, a redirect
// without a match or a redirect loop. out holds kCM3OutputBytes.
int16_t SearchCM3ResourceDataTwo(const CM3Keys& keys, QKVSFile* file, int16_t tableID,
                                 int32_t tableType, int16_t* count, int16_t* kind,
                                 unsigned char* out);
int16_t SearchCM3ResourceData(const CM3Keys& keys, QKVSFile* file, int16_t tableID, int16_t* count,
                              int16_t* kind, unsigned char* out);

// Little-endian field readers for table data.
inline int16_t readInt16(const unsigned char* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}
inline int32_t readInt32(const unsigned char* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 |
                              static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace mediatables
