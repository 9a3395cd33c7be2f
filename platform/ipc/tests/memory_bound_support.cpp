/*
 * Writes, byte by byte, a binary property list call that stores one key identifier and refers to
 * it many times, so parsing builds far more than the message weighs. Two sums go with it: what the
 * parse builds, and the padding that lifts the size to the bound. That padding holds only for a
 * call made with the same method and uids.
 */
#include "memory_bound_support.h"

#include "platform/ipc/message_stream.h"

namespace platform::testing {
namespace {

// Most significant byte first: 300 in 2 bytes gives 1, 44.
void bigEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void asciiString(std::vector<std::uint8_t>& out, const std::string& text) {
  // A length of 15 would give 0x5F, which announces a separate count instead.
  out.push_back(static_cast<std::uint8_t>(0x50 | text.size()));  // up to 14 characters
  out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

std::vector<std::uint8_t> sharedIdentifierCall(std::uint16_t id, const std::string& method,
                                               std::uint16_t uids, std::uint32_t padding) {
  std::vector<std::uint8_t> list = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
  std::vector<std::uint32_t> offsets;
  // Must run just before an object's bytes are appended; the order of these calls gives the
  // numbers that references use.
  const auto object = [&] { offsets.push_back(static_cast<std::uint32_t>(list.size())); };
  object();  // 0: the call, keys 1 2 3, values 4 5 6
  list.insert(list.end(), {0xD3, 1, 2, 3, 4, 5, 6});
  object();
  asciiString(list, "call");
  object();
  asciiString(list, "method");
  object();
  asciiString(list, "arguments");
  object();  // 4
  list.push_back(0x11);
  bigEndian(list, id, 2);
  object();  // 5
  asciiString(list, method);
  object();  // 6: [7]
  list.insert(list.end(), {0xA1, 7});
  object();  // 7: uids references to 8
  list.insert(list.end(), {0xAF, 0x11});
  bigEndian(list, uids, 2);
  list.insert(list.end(), uids, 8);
  object();  // 8
  list.insert(list.end(), {0x80, 0x01});
  // Adds weight to the message without adding to what the parse builds.
  object();  // 9: referred to by nothing
  list.insert(list.end(), {0x4F, 0x12});
  bigEndian(list, padding, 4);
  list.insert(list.end(), padding, 0);
  const std::size_t table = list.size();
  for (std::uint32_t offset : offsets) bigEndian(list, offset, 4);
  std::vector<std::uint8_t> trailer(32, 0);
  trailer[6] = 4;    // offset size
  trailer[7] = 1;    // reference size
  trailer[15] = 10;  // objects; the top one is 0
  for (int i = 0; i < 8; ++i) trailer[24 + i] = static_cast<std::uint8_t>(table >> (56 - 8 * i));
  list.insert(list.end(), trailer.begin(), trailer.end());
  return list;
}

std::uint64_t sharedIdentifierCallBuilds(std::uint16_t uids) {
  return 8 * sizeof(Value) + std::uint64_t{uids} * 3 * sizeof(Value);
}

std::uint32_t paddingToReachTheBound(const std::string& method, std::uint16_t uids) {
  // Rounds up, since one byte less would leave the call over its bound.
  const std::uint64_t leastSize = (sharedIdentifierCallBuilds(uids) + kMostBuiltBytesPerMessageByte -
                                   1) / kMostBuiltBytesPerMessageByte;
  // The unpadded size must not exceed leastSize, as the subtraction is unsigned.
  return static_cast<std::uint32_t>(leastSize - (127 + method.size() + uids));
}

}  // namespace platform::testing
