// The status packet buffer on arbitrary chunks: the merged packet's length
// word always tells its true length, and consumption never exceeds the chunk.
#include <printerio/TZEPIOStatusBuffer.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace printerio;
  if (size < 2) return 0;
  // The first byte picks the buffer's size, small enough to make fields overflow it.
  const std::int64_t capacity = 2 + data[0] * 4;
  auto buffer = ZEPIOMake<TZEPIOStatusBuffer>();
  if (buffer->Initialize(capacity) != kZEPIONoErr) return 0;

  // The rest is cut into chunks at each 0xFF byte, as reads of a link would.
  std::size_t start = 1;
  for (std::size_t i = 1; i <= size; ++i) {
    if (i < size && data[i] != 0xFF) continue;
    std::uint64_t length = i - start;
    buffer->PutData(data + start, &length);
    if (length > i - start) std::abort();
    start = i + 1;

    std::vector<std::uint8_t> packet(buffer->GetDataSize());
    std::uint64_t packetLength = packet.size();
    buffer->GetData(packet.data(), &packetLength);
    if (packetLength > static_cast<std::uint64_t>(capacity) ||
        packetLength > TZEPIOStatusBuffer::kMaxPacketLength) {
      std::abort();
    }
    if (packetLength >= 2 && ((packet[0] << 8) | packet[1]) != static_cast<int>(packetLength))
      std::abort();
  }
  return 0;
}
