// Byte order, block copy/fill/compare/search, memory blocks and handles,
// zero-terminated strings.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "qkvs/qkvs.h"

namespace {

// Supplies the byte-level groundwork of the library: it swaps element bytes, copies, fills,
// compares and searches memory, hands out zeroed blocks and handles, and measures, copies and
// joins strings. No state is kept between calls. Routines that take a length test it and their
// pointers before touching memory, and a negative 32-bit length counts as empty. Blocks and
// handles both come from calloc and go back through free, so a handle is interchangeable with a
// pointer to its data, which the table loader relies on.
bool isAligned(const void* p) { return (reinterpret_cast<std::uintptr_t>(p) & 3u) == 0; }

bool validOrder(int32_t order) { return order >= 0 && order <= 2; }

}  // namespace

extern "C" {

int32_t QKVSCheckEndian(int32_t fileOrder, int32_t hostOrder) {
  if (!validOrder(fileOrder) || !validOrder(hostOrder)) return kQKVSParamError;
  if (fileOrder == kQKVSDefaultOrder) fileOrder = kQKVSLittleEndian;
  // A host order of 0 acts like little-endian: file order 1 gives 1, while 0 and 2 give 0.
  if (hostOrder == kQKVSDefaultOrder) return fileOrder != kQKVSLittleEndian ? 1 : 0;
  return fileOrder != hostOrder ? 1 : 0;
}

void QKVSSwapData(void* values, int32_t width, int32_t count) {
  if (values == nullptr || count <= 0 || (width != 2 && width != 4)) return;
  auto* bytes = static_cast<unsigned char*>(values);
  for (int32_t i = 0; i < count; ++i) {
    // The offset is computed in size_t because count times width can exceed the 32-bit range.
    unsigned char* element = bytes + static_cast<size_t>(i) * static_cast<size_t>(width);
    // Swaps outer pairs inward, so width 4 turns 11 22 33 44 into 44 33 22 11. Working by bytes
    // means the values need no alignment.
    for (int32_t lo = 0, hi = width - 1; lo < hi; ++lo, --hi) {
      unsigned char t = element[lo];
      element[lo] = element[hi];
      element[hi] = t;
    }
  }
}

int32_t ChangeByteOrder(void) { return 0; }
int32_t GetByteOrder(void) { return 0; }

void QKVSCopyData(const void* src, void* dst, int32_t length) {
  if (src == nullptr || dst == nullptr || src == dst || length <= 0) return;
  const auto* s = static_cast<const unsigned char*>(src);
  auto* d = static_cast<unsigned char*>(dst);
  if (d > s && d < s + length) {
    // The destination starts inside the source: copy from the end so that
    // no source byte is overwritten before it is read.
    for (int32_t i = length; i-- > 0;) d[i] = s[i];
    return;
  }
  int32_t remaining = length;
  // Both pointers advance by 4, so their alignment never changes: if either starts misaligned, the
  // byte loop below does all the work. Two aligned pointers that differ are at least 4 apart, so
  // one memcpy never overlaps itself even when the destination lies just before the source. Ten
  // aligned bytes go as two words and two single bytes.
  while (remaining > 3 && isAligned(s) && isAligned(d)) {
    std::memcpy(d, s, 4);
    s += 4;
    d += 4;
    remaining -= 4;
  }
  while (remaining-- > 0) *d++ = *s++;
}

void QKVSCopyDataX(const void* src, void* dst, uint64_t length) {
  if (src == nullptr || dst == nullptr || src == dst || length == 0) return;
  std::memmove(dst, src, length);
}

void QKVSSetData(void* buf, uint8_t byte, int32_t length) {
  if (buf == nullptr || length <= 0) return;
  std::memset(buf, byte, static_cast<size_t>(length));
}

void QKVSSetDataX(void* buf, uint8_t byte, uint64_t length) {
  if (buf == nullptr || length == 0) return;
  std::memset(buf, byte, length);
}

int32_t QKVSCompData(const void* a, const void* b, int32_t length) {
  // Null is tested before the length, so a null block answers -128 even for length 0. That value
  // is nonzero, so callers have to compare the result with 1 rather than test it as a truth value.
  if (a == nullptr || b == nullptr) return kQKVSParamError;
  if (length <= 0) return 1;
  return std::memcmp(a, b, static_cast<size_t>(length)) == 0 ? 1 : 0;
}

int32_t QKVSCompDataX(const void* a, const void* b, uint64_t length) {
  if (a == nullptr || b == nullptr) return kQKVSParamError;
  if (length == 0) return 1;
  return std::memcmp(a, b, length) == 0 ? 1 : 0;
}

void* QKVSForwardSearchByte(const void* data, int32_t length, uint8_t byte) {
  if (data == nullptr || length <= 0) return nullptr;
  return const_cast<void*>(std::memchr(data, byte, static_cast<size_t>(length)));
}

void* QKVSReverseSearchByte(const void* data, int32_t length, uint8_t byte) {
  if (data == nullptr || length <= 0) return nullptr;
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (int32_t i = length; i-- > 0;)
    if (bytes[i] == byte) return const_cast<unsigned char*>(bytes + i);
  return nullptr;
}

void* QKVSForwardSearchData(const void* data, int32_t length, const void* pattern,
                            int32_t patternLength) {
  if (data == nullptr || pattern == nullptr || patternLength <= 0 || patternLength > length)
    return nullptr;
  const auto* bytes = static_cast<const unsigned char*>(data);
  // The last start that still fits is length - patternLength: a 4-byte pattern in 10 bytes is
  // tried at 0 to 6.
  for (int32_t i = 0; i <= length - patternLength; ++i)
    if (std::memcmp(bytes + i, pattern, static_cast<size_t>(patternLength)) == 0)
      return const_cast<unsigned char*>(bytes + i);
  return nullptr;
}

void* QKVSReverseSearchData(const void* data, int32_t length, const void* pattern,
                            int32_t patternLength) {
  if (data == nullptr || pattern == nullptr || patternLength <= 0 || patternLength > length)
    return nullptr;
  const auto* bytes = static_cast<const unsigned char*>(data);
  // Starts at the last position that fits, so of overlapping matches the later wins: "aa" in "aaa"
  // is found at 1. The index must stay signed for the loop to end below 0.
  for (int32_t i = length - patternLength; i >= 0; --i)
    if (std::memcmp(bytes + i, pattern, static_cast<size_t>(patternLength)) == 0)
      return const_cast<unsigned char*>(bytes + i);
  return nullptr;
}

void* QKVSNewPTR(int32_t size) {
  if (size <= 0) return nullptr;
  return std::calloc(1, static_cast<size_t>(size));
}

void QKVSDisposePTR(void* p) { std::free(p); }

void* QKVSNewPTRX(uint64_t size) {
  // Where size_t is narrower than 64 bits, a larger request would be cut down by the cast and
  // yield a block that is too small.
  if (size == 0 || size > SIZE_MAX) return nullptr;
  return std::calloc(1, static_cast<size_t>(size));
}

void QKVSDisposePTRX(void* p) { std::free(p); }

QKVSHandle QKVSNewHNDL(int32_t size) { return QKVSNewPTR(size); }

// Clearing the caller's reference makes a second call with it harmless, since free ignores null.
// Other copies of the handle are not cleared.
void QKVSDisposeHNDL(QKVSHandle* handle) {
  if (handle == nullptr) return;
  std::free(*handle);
  *handle = nullptr;
}

void* QKVSLockHNDL(QKVSHandle handle) { return handle; }

void QKVSUnlockHNDL(void) {}

int32_t QKVSCompString(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return kQKVSParamError;
  int r = std::strcmp(a, b);  // strcmp compares as unsigned char
  // strcmp promises only the sign of its result, so it is reduced to -1, 0 or 1, which also keeps
  // it distinct from the -128 status.
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int32_t QKVSGetLenOfString(const char* s) {
  if (s == nullptr) return kQKVSParamError;
  return static_cast<int32_t>(std::strlen(s));
}

int32_t QKVSCopyString(const char* src, char* dst) {
  if (src == nullptr || dst == nullptr) return kQKVSParamError;
  size_t length = std::strlen(src);
  std::memmove(dst, src, length + 1);
  return static_cast<int32_t>(length);
}

int32_t QKVSCatString(const char* src, char* dst) {
  if (src == nullptr || dst == nullptr) return kQKVSParamError;
  size_t start = std::strlen(dst);
  size_t length = std::strlen(src);
  // Both lengths are measured before the copy, and memmove allows overlap, so a string can be
  // appended to itself: "abc" becomes "abcabc" and the answer is 6.
  std::memmove(dst + start, src, length + 1);
  return static_cast<int32_t>(start + length);
}

}  // extern "C"
