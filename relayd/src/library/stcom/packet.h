// Packets of the print-release conversation.
//
// A packet is a 13-byte header ("NTCOM", total length, packet id; numbers
// little-endian) followed by typed fields, the first of which is the verb as
// a String. Fields flagged as obscured carry their value bytes XORed with the
// packet's RC4 keystream, which starts fresh for every packet and runs on
// across its obscured fields in order. Once a session key exists, everything
// after the header is padded to whole blocks and AES-encrypted with a key
// made for that packet.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mfc/CString.h"
#include "st/Blob.h"
#include "st/Crypt.h"
#include "st/Keys.h"
#include "stcom/PacketException.h"
#include "stcom/Value.h"

namespace relayd {

inline constexpr std::uint32_t kPacketHeaderSize = 13;
inline constexpr char kPacketMagic[5] = {'N', 'T', 'C', 'O', 'M'};

// The total length from a header's bytes 5 to 8.
std::uint32_t STComHeaderTotalLength(std::span<const std::uint8_t, kPacketHeaderSize> header);

class STComPacket {
 public:
  virtual ~STComPacket() = default;
  STComPacket(const STComPacket&) = delete;
  STComPacket& operator=(const STComPacket&) = delete;

  const CString& GetVerb() const { return m_verb; }
  std::uint32_t GetPacketId() const { return m_packetId; }

 protected:
  STComPacket(bool encoding, const STPacketKeys& keys);

  std::vector<std::unique_ptr<STComValue>> m_values;
  STRC4Crypt m_rc4;
  std::uint32_t m_fieldCount = 0;
  bool m_encoding;
  STBlob m_data;
  bool m_complete = false;
  CString m_verb;
  std::uint32_t m_readPos = 0;
  std::uint32_t m_packetId = 0;
  STPacketKeys m_keys;
};

class STComEncodePacket : public STComPacket {
 public:
  // The id comes from the process-wide counter.
  explicit STComEncodePacket(std::string_view verb, const STPacketKeys& keys = CurrentPacketKeys());
  // With the id of the packet it answers.
  STComEncodePacket(std::string_view verb, std::uint32_t packetId,
                    const STPacketKeys& keys = CurrentPacketKeys());

  // index -1 appends; 0 or more replaces the field at that position.
  void EncodeInteger8(std::int8_t value, bool obscure, int index = -1);
  void EncodeUInteger16(std::uint16_t value, bool obscure, int index = -1);
  void EncodeInteger32(std::int32_t value, bool obscure, int index = -1);
  void EncodeUInteger32(std::uint32_t value, bool obscure, int index = -1);
  void EncodeFloat(float value, bool obscure, int index = -1);
  void EncodeArrayLength(std::uint32_t count, int index = -1);
  void EncodeString(std::string_view text, bool obscure, int index = -1);
  void EncodeBinary(const STBlob& blob, bool obscure, int index = -1);

  void SetComplete() { m_complete = true; }

  // The packet bytes: header and fields; with encrypt, padded and encrypted
  // with the per-packet key made from sessionKey (at least 16 bytes).
  STBlob Serialize(bool encrypt, std::span<const std::uint8_t> sessionKey = {});

  static std::uint32_t GetEncodeLength(const STComValue& value);
  static std::uint32_t EncodePacketData(const STComValue& value, std::uint8_t* destination,
                                        STRC4Crypt& keystream);

 private:
  void Put(std::unique_ptr<STComValue> value, int index);
};

class STComDecodePacket : public STComPacket {
 public:
  // bytes: a whole packet, already decrypted and without padding. Reads the
  // verb; a packet without one is refused.
  explicit STComDecodePacket(const STBlob& bytes, const STPacketKeys& keys = CurrentPacketKeys());

  // Each reads the next field; true when it carried the no-value flag (the
  // out value is then untouched).
  bool DecodeInteger8(std::int8_t& value);
  bool DecodeUInteger16(std::uint16_t& value);
  bool DecodeInteger32(std::int32_t& value);
  bool DecodeUInteger32(std::uint32_t& value);
  bool DecodeFloat(float& value);
  // The text without its terminating zero; valid while the packet lives.
  bool DecodeString(std::string_view& text);
  bool DecodeBinary(const std::uint8_t*& bytes, std::uint32_t& length);
  bool DecodeArrayLength(std::uint32_t& count);

  // The next field's type byte, without consuming it; false at the end.
  bool PeekField(std::uint8_t& type) const;
  // Throws when fewer than `needed` bytes remain after the read position.
  void CheckPacketEnd(std::uint64_t needed);

  std::uint32_t GetFieldCount() const { return m_fieldCount; }

 private:
  // Steps 1 to 4 of reading a field; returns whether it has a value.
  bool BeginField(std::uint8_t kind, std::uint64_t fixedNeeded);
  std::uint32_t ReadNumber(std::uint8_t kind, int size, bool& noValue);
  void ThrowNotEnoughData();
  std::uint8_t* Writable();
};

// Decrypts an encrypted packet as read from the wire (header plus total - 13
// bytes) and removes its padding: the result has the padding subtracted from
// its length word and its size. Throws STComPacketException when the payload
// is empty or not whole blocks, or the padding count is 0, above 16 or above
// the payload.
STBlob STComDecryptPacket(const STBlob& packet, std::span<const std::uint8_t> sessionKey,
                          const Key16& mixIn);

// The packet id counter (1 when the process starts).
std::uint32_t STComNextPacketId();

}  // namespace relayd
