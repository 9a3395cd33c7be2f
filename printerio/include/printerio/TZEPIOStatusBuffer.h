// TZEPIOStatusBuffer: keeps one merged status packet that always holds the
// latest value of every field the printer has reported.
//
// A status packet is a 2-byte big-endian total length (counting itself)
// followed by fields, each a 3-byte tag, ':', value bytes (anything but ';')
// and ';'. Printers often send only the fields that changed, several packets
// to a read, or cut a packet off at the end of a read; the buffer merges
// every chunk into the current packet: fields keep the order in which they
// were first reported, the newest value of a tag wins, new tags follow in
// the order of their last occurrence in the chunk. An incomplete trailing
// field is kept aside and not counted as consumed.
//
// The merged packet never exceeds 65,535 bytes, because its length word is
// 16 bits: a field that would pass that (or the buffer's size) is left out
// whole, never cut.
#pragma once

#include <printerio/TZEPIOBuffer.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace printerio {

struct SimpleBuffer {
  std::uint8_t* data = nullptr;
  std::uint64_t capacity = 0;
  std::uint64_t length = 0;
};

class TZEPIOStatusBuffer : public TZEPIOBuffer {
 public:
  static constexpr std::uint64_t kMaxPacketLength = 65535;

  TZEPIOStatusBuffer() = default;

  // Three areas of size bytes each; -108 when they cannot be had, -50 for a
  // negative size.
  ZEPIOStatus Initialize(std::int64_t size) override;
  // Merges the chunk; on return length tells how many bytes were consumed.
  ZEPIOStatus PutData(const std::uint8_t* data, std::uint64_t* length) override;
  ZEPIOStatus PutAllData(const std::uint8_t* data, std::uint64_t* length) override;
  // Copies the current packet (at most length bytes; data may be null to ask its length).
  ZEPIOStatus GetData(std::uint8_t* data, std::uint64_t* length) override;
  std::uint64_t GetDataSize() override;
  std::uint64_t GetFreeSize() override;
  void ClearBuffer() override;

  // The incomplete field kept from the last chunk.
  const SimpleBuffer& Tail() const { return tail_; }

  // The merge of a chunk that may hold several packets.
  static ZEPIOStatus UpdateStatusDataByMultipleVSTCPackets(const SimpleBuffer& input,
                                                           SimpleBuffer& current,
                                                           SimpleBuffer& work, std::mutex& mutex);
  // The merge for an input known to hold one packet: a current field takes
  // the first input field of its tag, and every input field whose tag the
  // current packet lacks is appended.
  static ZEPIOStatus UpdateStatusData(const SimpleBuffer& input, SimpleBuffer& current,
                                      SimpleBuffer& work, std::mutex& mutex);
  // Stores the bytes after the input's last ';' in tail.
  static void CopyExtraVSTCTagAndValue(const SimpleBuffer& input, SimpleBuffer& tail);
  static void GetFirstVSTCPacket(const std::uint8_t* data, std::uint64_t available,
                                 const std::uint8_t** packet, std::uint64_t* packetLength);
  // Finds the first (or last) field whose tag and ':' equal the four bytes at
  // key. valueLength counts the value and its ';'. Not found: nulls and 0.
  static void GetTaggedData(const std::uint8_t* buffer, std::uint64_t length,
                            const std::uint8_t* key, const std::uint8_t** field,
                            const std::uint8_t** value, std::uint64_t* valueLength);
  static void GetLastTaggedData(const std::uint8_t* buffer, std::uint64_t length,
                                const std::uint8_t* key, const std::uint8_t** field,
                                const std::uint8_t** value, std::uint64_t* valueLength);
  // From *position, the next whole field; on success *position moves past its ';'.
  static bool GetNextTaggedData(const std::uint8_t* buffer, std::uint64_t length,
                                std::uint64_t* position, const std::uint8_t** field,
                                const std::uint8_t** value, std::uint64_t* valueLength);
  static int MemComp(const std::uint8_t* a, const std::uint8_t* b, std::size_t n);
  // The first ';' in from..to, both ends included, or null.
  static const std::uint8_t* SearchDivider(const std::uint8_t* from, const std::uint8_t* to);

 protected:
  ~TZEPIOStatusBuffer() override = default;

 private:
  std::uint64_t size_ = 0;
  std::unique_ptr<std::uint8_t[]> workStorage_, currentStorage_, tailStorage_;
  SimpleBuffer work_, current_, tail_;
  std::mutex mutex_;
  bool ready_ = false;
};

}  // namespace printerio
