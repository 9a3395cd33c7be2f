/*
 * Builds, serialises and reads packets. An encode packet collects typed fields in m_values, the
 * verb first, and turns them into bytes only when Serialize runs, which obscures flagged values in
 * field order and then pads and encrypts the payload if asked. A decode packet walks a decrypted
 * buffer with m_readPos, one Decode call per field, and undoes the obscuring in place. Fields must
 * be read in the order they were written, because the RC4 keystream runs on from one obscured
 * field to the next. An encrypted packet has to pass through STComDecryptPacket first.
 */
#include "stcom/packet.h"

#include <bit>
#include <cstring>
#include <limits>

#include "st/Log.h"

namespace relayd {
namespace {

void putUInt32(std::uint8_t* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Widening each byte before its shift keeps the arithmetic unsigned; a byte of 0x80 or more
// shifted by 24 as a plain int would reach the sign bit.
std::uint32_t getUInt32(const std::uint8_t* in) {
  return std::uint32_t{in[0]} | std::uint32_t{in[1]} << 8 | std::uint32_t{in[2]} << 16 |
         std::uint32_t{in[3]} << 24;
}

std::atomic<std::uint32_t> g_packetIdCounter{1};

}  // namespace

// Returns the value before the increment, so the first id is 1, and wraps to 0 after 4294967295.
// Relaxed ordering is enough because the counter guards no other data.
std::uint32_t STComNextPacketId() {
  return g_packetIdCounter.fetch_add(1, std::memory_order_relaxed);
}

std::uint32_t STComHeaderTotalLength(std::span<const std::uint8_t, kPacketHeaderSize> header) {
  return getUInt32(header.data() + 5);
}

STComPacket::STComPacket(bool encoding, const STPacketKeys& keys)
    : m_encoding(encoding), m_keys(keys) {
  // A decode packet reads its verb right after this constructor, so the keystream must be ready
  // here; Serialize resets it again for itself.
  m_rc4.Reset(m_keys.fieldKey);
}

// ---- building ---------------------------------------------------------------

STComEncodePacket::STComEncodePacket(std::string_view verb, const STPacketKeys& keys)
    : STComEncodePacket(verb, STComNextPacketId(), keys) {}

STComEncodePacket::STComEncodePacket(std::string_view verb, std::uint32_t packetId,
                                     const STPacketKeys& keys)
    : STComPacket(true, keys) {
  m_packetId = packetId;
  m_verb = verb;
  // The verb becomes field 0, so the caller's first own field is at index 1.
  EncodeString(verb, false);
}

// Any negative index appends. Otherwise the position must already exist: with three fields, index
// 2 replaces the last one and index 3 throws, so no gaps can form.
void STComEncodePacket::Put(std::unique_ptr<STComValue> value, int index) {
  if (!m_encoding) throw STException("Encode on a packet being read (packet.cpp)");
  if (index < 0) {
    m_values.push_back(std::move(value));
  } else if (static_cast<std::size_t>(index) < m_values.size()) {
    m_values[static_cast<std::size_t>(index)] = std::move(value);
  } else {
    throw STException("Encode index beyond the last field (packet.cpp)");
  }
}

void STComEncodePacket::EncodeInteger8(std::int8_t value, bool obscure, int index) {
  Put(std::make_unique<STComInteger8>(value, obscure), index);
}
void STComEncodePacket::EncodeUInteger16(std::uint16_t value, bool obscure, int index) {
  Put(std::make_unique<STComUInteger16>(value, obscure), index);
}
void STComEncodePacket::EncodeInteger32(std::int32_t value, bool obscure, int index) {
  Put(std::make_unique<STComInteger32>(value, obscure), index);
}
void STComEncodePacket::EncodeUInteger32(std::uint32_t value, bool obscure, int index) {
  Put(std::make_unique<STComUInteger32>(value, obscure), index);
}
void STComEncodePacket::EncodeFloat(float value, bool obscure, int index) {
  Put(std::make_unique<STComFloat>(value, obscure), index);
}
void STComEncodePacket::EncodeArrayLength(std::uint32_t count, int index) {
  Put(std::make_unique<STComArrayLength>(count), index);
}
void STComEncodePacket::EncodeString(std::string_view text, bool obscure, int index) {
  Put(std::make_unique<STComString>(text, obscure), index);
}
void STComEncodePacket::EncodeBinary(const STBlob& blob, bool obscure, int index) {
  Put(std::make_unique<STComBinary>(blob, obscure), index);
}
// The string "abc" takes 1 + 4 + 3 + 1 = 9 bytes (type, length word, text, zero) and a 3-byte blob
// takes 8. The sum is 64-bit so that an oversized field is caught instead of wrapping. The result
// must agree with what EncodePacketData writes, since Serialize sizes its buffer from it.
std::uint32_t STComEncodePacket::GetEncodeLength(const STComValue& value) {
  if (!value.HasValue()) return 1;
  const int fixed = STComFixedValueSize(value.GetKind());
  if (fixed < 0) throw STException("Encoded size of an invalid kind (packet.cpp)");
  std::uint64_t size = 1 + static_cast<std::uint64_t>(fixed);
  if (const auto* s = dynamic_cast<const STComString*>(&value))
    size = 5 + std::uint64_t{s->GetText().size()} + 1;
  if (const auto* b = dynamic_cast<const STComBinary*>(&value))
    size = 5 + std::uint64_t{b->GetBlob().GetSize()};
  if (size > std::numeric_limits<std::uint32_t>::max())
    throw STException("Field too large (packet.cpp)");
  return static_cast<std::uint32_t>(size);
}

// Needs room for GetEncodeLength(value) bytes at destination and returns that length, so that
// Serialize can step to the next field. The type byte and length word are not obscured; only value
// bytes go through the keystream.
std::uint32_t STComEncodePacket::EncodePacketData(const STComValue& value,
                                                  std::uint8_t* destination,
                                                  STRC4Crypt& keystream) {
  destination[0] = value.GetType();
  if (!value.HasValue()) return 1;
  std::uint8_t* valueBytes = destination + 1;
  std::uint32_t valueSize = 0;
  if (const auto* s = dynamic_cast<const STComString*>(&value)) {
    // The stored length includes the terminating zero, so "abc" is written with length 4 and an
    // empty string with length 1.
    const auto length = static_cast<std::uint32_t>(s->GetText().size() + 1);
    putUInt32(valueBytes, length);
    valueBytes += 4;
    std::memcpy(valueBytes, s->GetText().data(), length - 1);
    valueBytes[length - 1] = 0;
    valueSize = length;
  } else if (const auto* b = dynamic_cast<const STComBinary*>(&value)) {
    const std::uint32_t length = b->GetBlob().GetSize();
    putUInt32(valueBytes, length);
    valueBytes += 4;
    if (length > 0) std::memcpy(valueBytes, b->GetBlob().GetData(), length);
    valueSize = length;
  } else if (const auto* n = dynamic_cast<const STComNumber*>(&value)) {
    valueSize = static_cast<std::uint32_t>(STComFixedValueSize(value.GetKind()));
    for (std::uint32_t i = 0; i < valueSize; ++i)
      valueBytes[i] = static_cast<std::uint8_t>(n->GetBits() >> (8 * i));
  } else {
    throw STException("Field without an encoding (packet.cpp)");
  }
  // Runs once the value is in place, a string's zero included. It uses up valueSize keystream
  // bytes, so reordering fields changes the bytes of later obscured ones.
  if (value.IsObscured()) keystream.Apply(valueBytes, valueSize);
  return GetEncodeLength(value);
}

// Measures all fields first, then writes them into one buffer. A packet holding just the verb
// "Ping" has 10 field bytes and a total of 23; encryption adds 6 padding bytes for a total of 29.
STBlob STComEncodePacket::Serialize(bool encrypt, std::span<const std::uint8_t> sessionKey) {
  if (!m_encoding) throw STException("Serialize on a packet being read (packet.cpp)");
  std::uint64_t fieldsSize = 0;
  for (const auto& value : m_values) fieldsSize += GetEncodeLength(*value);
  const std::uint32_t padding = encrypt ? CalcPaddingLength(fieldsSize) : 0;
  const std::uint64_t total = kPacketHeaderSize + fieldsSize + padding;
  if (total > std::numeric_limits<std::uint32_t>::max())
    throw STException("Packet too large (packet.cpp)");

  STBlob bytes;
  std::uint8_t* out = bytes.GetWritableData(static_cast<std::uint32_t>(total));
  std::memcpy(out, kPacketMagic, sizeof kPacketMagic);
  // The length word counts the padding too. It and the id must be written before SetKey below,
  // because those eight bytes go into the packet's key.
  putUInt32(out + 5, static_cast<std::uint32_t>(total));
  putUInt32(out + 9, m_packetId);

  m_rc4.Reset(m_keys.fieldKey);  // the keystream runs over this serialisation's obscured fields
  std::uint64_t position = kPacketHeaderSize;
  for (const auto& value : m_values) position += EncodePacketData(*value, out + position, m_rc4);
  if (encrypt) {
    FillPadding(out + position, padding);
    STCrypt crypt;
    crypt.SetKey(sessionKey, std::span<const std::uint8_t, 8>(out + 5, 8), m_keys.mixIn);
    crypt.Encrypt(out + kPacketHeaderSize, out + kPacketHeaderSize, total - kPacketHeaderSize);
  }
  bytes.SetSize(static_cast<std::uint32_t>(total));
  m_data = bytes;
  return bytes;
}

// ---- reading ----------------------------------------------------------------

STComDecodePacket::STComDecodePacket(const STBlob& bytes, const STPacketKeys& keys)
    : STComPacket(false, keys) {
  m_data = bytes;
  if (m_data.GetSize() < kPacketHeaderSize) ThrowNotEnoughData();
  m_packetId = getUInt32(m_data.GetData() + 9);
  m_readPos = kPacketHeaderSize;
  std::string_view verb;
  if (DecodeString(verb) || verb.empty()) throw STComDecodeException("Packet without a verb");
  m_verb = verb;
}

void STComDecodePacket::ThrowNotEnoughData() {
  ReportDebug(kReportCodeCom, 4, "Not Enough Data in Decode Packet. Verb %s", m_verb.Latin1());
  ReportDebugData(kReportCodeCom, 5, m_data, "Packet Data. Length: %lu",
                  static_cast<unsigned long>(m_data.GetSize()));
  throw STComPacketException("There is not enough data in the decode packet", m_data);
}

void STComDecodePacket::CheckPacketEnd(std::uint64_t needed) {
  // Comparing what remains, rather than adding needed to the position, means a huge declared
  // length cannot wrap round and pass.
  const std::uint64_t remaining = m_data.GetSize() >= m_readPos ? m_data.GetSize() - m_readPos : 0;
  if (remaining < needed) ThrowNotEnoughData();
}

// The buffer may still be shared with the caller's blob, so revealing obscured bytes in place goes
// through the copy-on-write access and leaves the caller's bytes alone.
std::uint8_t* STComDecodePacket::Writable() { return m_data.GetWritableData(m_data.GetSize()); }

// Steps over the type byte alone, leaving m_readPos at the length word or value. fixedNeeded
// counts the type byte too, hence 1 + size for numbers and 5 for strings and blobs.
bool STComDecodePacket::BeginField(std::uint8_t kind, std::uint64_t fixedNeeded) {
  if (m_encoding) throw STException("Decode on a packet being built (packet.cpp)");
  ++m_fieldCount;
  CheckPacketEnd(1);
  const std::uint8_t type = m_data.GetData()[m_readPos];
  const bool noValue = (type & kFieldNoValue) != 0 && kind != kFieldArrayLength;
  // The size check precedes the kind check: asking for an Integer32 when only a 2-byte Integer8
  // field is left reports too little data, not a wrong type.
  CheckPacketEnd(noValue ? 1 : fixedNeeded);
  if ((type & kFieldKindMask) != kind) {
    char message[128];
    std::snprintf(message, sizeof message,
                  "Invalid Decode. Expected Type: %d. Got Type: %d. Field: %lu", kind,
                  type & kFieldKindMask, static_cast<unsigned long>(m_fieldCount));
    ReportDebug(kReportCodeCom, 4, "%s", message);
    ReportDebugData(kReportCodeCom, 5, m_data, "Packet Data. Length: %lu",
                    static_cast<unsigned long>(m_data.GetSize()));
    throw STComDecodeException(message);
  }
  ++m_readPos;
  return !noValue;
}

std::uint32_t STComDecodePacket::ReadNumber(std::uint8_t kind, int size, bool& noValue) {
  noValue = !BeginField(kind, 1 + static_cast<std::uint64_t>(size));
  if (noValue) return 0;
  const std::uint8_t type = m_data.GetData()[m_readPos - 1];
  std::uint8_t* value = Writable() + m_readPos;
  // This consumes keystream, so the next obscured field decodes correctly only after this one has
  // been read.
  if ((type & kFieldObscured) && kind != kFieldArrayLength)
    m_rc4.Apply(value, static_cast<std::size_t>(size));
  std::uint32_t bits = 0;
  for (int i = 0; i < size; ++i) bits |= std::uint32_t{value[i]} << (8 * i);
  m_readPos += static_cast<std::uint32_t>(size);
  return bits;
}

bool STComDecodePacket::DecodeInteger8(std::int8_t& value) {
  bool noValue = false;
  const std::uint32_t bits = ReadNumber(kFieldInteger8, 1, noValue);
  if (!noValue) value = static_cast<std::int8_t>(bits);
  return noValue;
}

bool STComDecodePacket::DecodeUInteger16(std::uint16_t& value) {
  bool noValue = false;
  const std::uint32_t bits = ReadNumber(kFieldUInteger16, 2, noValue);
  if (!noValue) value = static_cast<std::uint16_t>(bits);
  return noValue;
}

bool STComDecodePacket::DecodeInteger32(std::int32_t& value) {
  bool noValue = false;
  const std::uint32_t bits = ReadNumber(kFieldInteger32, 4, noValue);
  if (!noValue) value = static_cast<std::int32_t>(bits);
  return noValue;
}

bool STComDecodePacket::DecodeUInteger32(std::uint32_t& value) {
  bool noValue = false;
  const std::uint32_t bits = ReadNumber(kFieldUInteger32, 4, noValue);
  if (!noValue) value = bits;
  return noValue;
}

bool STComDecodePacket::DecodeFloat(float& value) {
  bool noValue = false;
  const std::uint32_t bits = ReadNumber(kFieldFloat, 4, noValue);
  if (!noValue) value = std::bit_cast<float>(bits);
  return noValue;
}

// BeginField ignores the no-value flag for this kind, so a count is always read and the result is
// always false.
bool STComDecodePacket::DecodeArrayLength(std::uint32_t& count) {
  bool noValue = false;
  count = ReadNumber(kFieldArrayLength, 4, noValue);
  return false;
}

bool STComDecodePacket::DecodeBinary(const std::uint8_t*& bytes, std::uint32_t& length) {
  if (!BeginField(kFieldBinary, 5)) return true;
  const std::uint8_t type = m_data.GetData()[m_readPos - 1];
  const std::uint32_t declared = getUInt32(m_data.GetData() + m_readPos);
  m_readPos += 4;
  // The declared length comes from the packet, so it is checked before any value byte is touched;
  // m_readPos is already past the length word.
  CheckPacketEnd(declared);
  std::uint8_t* value = Writable() + m_readPos;
  if (type & kFieldObscured) m_rc4.Apply(value, declared);
  bytes = value;
  length = declared;
  m_readPos += declared;
  return false;
}

bool STComDecodePacket::DecodeString(std::string_view& text) {
  const std::uint8_t* bytes = nullptr;
  std::uint32_t length = 0;
  if (!BeginField(kFieldString, 5)) return true;
  const std::uint8_t type = m_data.GetData()[m_readPos - 1];
  length = getUInt32(m_data.GetData() + m_readPos);
  m_readPos += 4;
  CheckPacketEnd(length);
  std::uint8_t* value = Writable() + m_readPos;
  if (type & kFieldObscured) m_rc4.Apply(value, length);
  bytes = value;
  m_readPos += length;
  // The text must end with its terminating zero; like any C text it ends at
  // its first zero byte.
  if (length == 0 || bytes[length - 1] != 0)
    throw STComDecodeException("String field without its terminating zero");
  // The check above keeps the scan for a zero inside the field. A field holding "ab", a zero, "c"
  // and a zero yields "ab", while m_readPos has passed all five bytes.
  text = std::string_view(reinterpret_cast<const char*>(bytes));
  return false;
}

bool STComDecodePacket::PeekField(std::uint8_t& type) const {
  if (m_readPos >= m_data.GetSize()) return false;
  type = m_data.GetData()[m_readPos];
  return true;
}

// ---- payload encryption -----------------------------------------------------

STBlob STComDecryptPacket(const STBlob& packet, std::span<const std::uint8_t> sessionKey,
                          const Key16& mixIn) {
  if (packet.GetSize() < kPacketHeaderSize) {
    throw STComPacketException("There is not enough data in the decode packet", packet);
  }
  const std::uint32_t payload = packet.GetSize() - kPacketHeaderSize;
  // An empty payload has no last byte to hold a padding count, and the cipher works on 16-byte
  // blocks.
  if (payload == 0 || payload % 16 != 0) {
    throw STComPacketException("Encrypted payload is not a whole number of blocks", packet);
  }
  STBlob plain = packet;
  std::uint8_t* bytes = plain.GetWritableData(plain.GetSize());
  STCrypt crypt;
  // The key depends on the length word as sent, padding included, so this has to happen before
  // that word is lowered below.
  crypt.SetKey(sessionKey, std::span<const std::uint8_t, 8>(bytes + 5, 8), mixIn);
  crypt.Decrypt(bytes + kPacketHeaderSize, bytes + kPacketHeaderSize, payload);
  const std::uint8_t padding = bytes[plain.GetSize() - 1];
  if (padding == 0 || padding > 16 || padding > payload) {
    throw STComPacketException("Encrypted packet has invalid padding", packet);
  }
  // For the 29-byte "Ping" packet the last byte is 6, so the length word and the size both become
  // 23, the unencrypted total.
  putUInt32(bytes + 5, getUInt32(bytes + 5) - padding);
  plain.SetSize(plain.GetSize() - padding);
  return plain;
}

}  // namespace relayd
