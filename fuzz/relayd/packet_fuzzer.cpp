// Feeds arbitrary bytes to relayd's packet reader as the daemon would: the
// first byte picks plain or encrypted (decrypted with a fixed session key
// first); the rest is read field by field as a question request is read.
// Every malformed input must end as an STException, never as a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "st/Exception.h"
#include "stcom/packet.h"

namespace {

const std::uint8_t kSessionKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

void readQuestion(relayd::STComDecodePacket& packet) {
  std::uint16_t u16 = 0;
  std::uint32_t u32 = 0;
  float f = 0;
  std::string_view text;
  packet.DecodeUInteger16(u16);
  packet.DecodeString(text);
  packet.DecodeString(text);
  packet.DecodeUInteger16(u16);
  packet.DecodeUInteger16(u16);
  packet.DecodeFloat(f);
  packet.DecodeFloat(f);
  packet.DecodeString(text);
  std::uint32_t count = 0;
  packet.DecodeArrayLength(count);
  for (; count > 0; --count) packet.DecodeString(text);
  packet.DecodeUInteger32(u32);
  const std::uint8_t* bytes = nullptr;
  packet.DecodeBinary(bytes, u32);
  std::int32_t i32 = 0;
  packet.DecodeInteger32(i32);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const bool encrypted = (data[0] & 1) != 0;
  try {
    relayd::STBlob bytes(data + 1, static_cast<std::uint32_t>(size - 1));
    if (encrypted) bytes = relayd::STComDecryptPacket(bytes, kSessionKey, relayd::kDefaultMixIn);
    relayd::STComDecodePacket packet(bytes);
    readQuestion(packet);
  } catch (const relayd::STException&) {
  }
  return 0;
}
