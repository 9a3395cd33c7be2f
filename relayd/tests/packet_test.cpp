/*
 * Checks the packet format byte by byte, as the encoder writes it and as the decoder reads it. A
 * packet is a plain 13-byte header ('NTCOM', total length, id, both numbers low byte first)
 * followed by typed fields, the first of which is the verb. Some tests encode fields and then
 * inspect or decode the serialized bytes; others build broken packets by hand with rawPacket and
 * stringField and expect an exception. The EncryptedPacket tests serialize with a session key,
 * which pads and encrypts what follows the header in 16-byte blocks.
 */
#include "stcom/packet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace relayd {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes toBytes(const STBlob& blob) { return Bytes(blob.Bytes().begin(), blob.Bytes().end()); }

// A raw packet: header with the given id (the length word is filled in) and
// the field bytes as given.
Bytes rawPacket(std::uint32_t id, const Bytes& fields) {
  Bytes out = {'N', 'T', 'C', 'O', 'M', 0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id >> (8 * i)));
  out.insert(out.end(), fields.begin(), fields.end());
  const auto total = static_cast<std::uint32_t>(out.size());
  // The length counts the whole packet, header included, so it can be written only once the fields
  // are in. It replaces the four zeros at offset 5; the id follows at offset 9. With
  // stringField("V") as the only field the total is 13 + 7 = 20.
  for (int i = 0; i < 4; ++i) out[5 + i] = static_cast<std::uint8_t>(total >> (8 * i));
  return out;
}

// Builds a string field: type byte, four length bytes, text, zero. The length includes the closing
// zero, so "V" becomes 10, 2 0 0 0, 'V', 0, seven bytes in all.
Bytes stringField(std::string_view text) {
  Bytes out = {kFieldString};
  const auto length = static_cast<std::uint32_t>(text.size() + 1);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
  return out;
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

STBlob blobOf(const Bytes& bytes) { return STBlob(bytes); }

// The 13 header bytes, 5 + 8 for the verb with its zero and 2 for the integer field make 28, the
// 0x1C in the length word. The last two bytes are type 1 and the value 83 (0x53).
TEST(Packet, ReplyToConnectIsTheDocumented28Bytes) {
  STComEncodePacket reply("CONNECT", 7);
  reply.EncodeInteger8(83, false);
  reply.SetComplete();
  const Bytes expected = {0x4E, 0x54, 0x43, 0x4F, 0x4D, 0x1C, 0x00, 0x00, 0x00, 0x07,
                          0x00, 0x00, 0x00, 0x0A, 0x08, 0x00, 0x00, 0x00, 0x43, 0x4F,
                          0x4E, 0x4E, 0x45, 0x43, 0x54, 0x00, 0x01, 0x53};
  EXPECT_EQ(toBytes(reply.Serialize(false)), expected);
}

TEST(Packet, VerbOnlyAuthenticateIs31Bytes) {
  STComEncodePacket packet("AUTHENTICATE");
  const Bytes bytes = toBytes(packet.Serialize(false));
  ASSERT_EQ(bytes.size(), 31u);
  EXPECT_EQ(bytes[5], 31);
  EXPECT_EQ(rawPacket(packet.GetPacketId(), stringField("AUTHENTICATE")), bytes);
}

// The two packets without an id must be created back to back: another one taking its id from the
// counter in between would widen the gap.
TEST(Packet, IdsComeFromOneCounterUnlessGiven) {
  STComEncodePacket first("A");
  STComEncodePacket second("B");
  EXPECT_EQ(second.GetPacketId(), first.GetPacketId() + 1);
  EXPECT_EQ(STComEncodePacket("C", 99).GetPacketId(), 99u);
}

// The flag adds 64 to a type, so a string's 10 becomes 74. The offsets start at 13 + 7 = 20 and
// grow by the size of each field: 2, 3 and 5 for the integers, 7 for "s" with its length and zero,
// 5 for the empty binary. That puts the last type byte at 42.
TEST(Packet, TypeBytesCarryTheObscuredFlag) {
  STComEncodePacket packet("V", 1);
  packet.EncodeInteger8(-1, true);
  packet.EncodeUInteger16(2, true);
  packet.EncodeInteger32(3, true);
  packet.EncodeString("s", true);
  packet.EncodeBinary(STBlob(), true);
  packet.EncodeInteger8(1, false);
  const Bytes bytes = toBytes(packet.Serialize(false));
  // Verb (7 bytes), then each field's type byte at its offset.
  const std::size_t offsets[] = {20, 22, 25, 30, 37, 42};
  const int types[] = {65, 68, 69, 74, 75, 1};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(bytes[offsets[i]], types[i]) << i;
  EXPECT_EQ(bytes.size(), 44u);
}

TEST(Packet, ObscuredFieldsShareOneKeystreamInFieldOrder) {
  STPacketKeys keys;
  STComEncodePacket packet("V", 1, keys);
  packet.EncodeInteger32(0x01020304, true);
  packet.EncodeUInteger16(0xBEEF, false);  // plain: uses no keystream
  packet.EncodeString("hi", true);
  const Bytes bytes = toBytes(packet.Serialize(false));

  // The keystream bytes 0-3 cover the integer, 4-6 the string's "hi\0".
  std::uint8_t stream[7] = {};
  // Applying RC4 to zeros leaves the bare keystream in the buffer, because XOR with 0 changes
  // nothing.
  STRC4Crypt rc4;
  rc4.Reset(keys.fieldKey);
  rc4.Apply(stream, sizeof stream);
  // Header, verb field and the integer's own type byte put the value at 21. Type bytes and length
  // words use no keystream, which is why 'h', 12 bytes further on, meets stream[4].
  const std::size_t intAt = 13 + 7 + 1;
  EXPECT_EQ(bytes[intAt], 0x04 ^ stream[0]);
  EXPECT_EQ(bytes[intAt + 3], 0x01 ^ stream[3]);
  const std::size_t plainAt = intAt + 4;
  EXPECT_EQ(bytes[plainAt], kFieldUInteger16);
  EXPECT_EQ(bytes[plainAt + 1], 0xEF);
  const std::size_t stringAt = plainAt + 3;
  EXPECT_EQ(bytes[stringAt], kFieldString | kFieldObscured);
  EXPECT_EQ(bytes[stringAt + 1], 3);  // the length word stays plain
  EXPECT_EQ(bytes[stringAt + 5], 'h' ^ stream[4]);
  EXPECT_EQ(bytes[stringAt + 7], 0 ^ stream[6]);

  // Decoding needs the same keys and follows the order of writing. A Decode call returns false
  // when the field held a value, while the false from PeekField at the end means that no field is
  // left.
  STComDecodePacket decoded(blobOf(bytes), keys);
  std::int32_t i32 = 0;
  std::uint16_t u16 = 0;
  std::string_view text;
  EXPECT_FALSE(decoded.DecodeInteger32(i32));
  EXPECT_FALSE(decoded.DecodeUInteger16(u16));
  EXPECT_FALSE(decoded.DecodeString(text));
  EXPECT_EQ(i32, 0x01020304);
  EXPECT_EQ(u16, 0xBEEF);
  EXPECT_EQ(text, "hi");
  std::uint8_t type = 0;
  EXPECT_FALSE(decoded.PeekField(type));
}

TEST(Packet, DecodesEveryReadableKind) {
  STComEncodePacket packet("NotifyQuestionBox", 5);
  packet.EncodeUInteger32(4000000000u, false);
  packet.EncodeFloat(2.5f, true);
  packet.EncodeArrayLength(2);
  packet.EncodeString("", false);
  const std::uint8_t raw[] = {9, 8};
  packet.EncodeBinary(STBlob(raw, 2), true);
  STComDecodePacket decoded(packet.Serialize(false));
  EXPECT_EQ(decoded.GetVerb().Utf8(), "NotifyQuestionBox");
  EXPECT_EQ(decoded.GetPacketId(), 5u);
  std::uint32_t u32 = 0;
  float f = 0;
  std::uint32_t count = 0;
  // Starts non-empty, so that the check for "" shows the decoder really set it.
  std::string_view text = "x";
  const std::uint8_t* binary = nullptr;
  std::uint32_t length = 0;
  EXPECT_FALSE(decoded.DecodeUInteger32(u32));
  EXPECT_FALSE(decoded.DecodeFloat(f));
  EXPECT_FALSE(decoded.DecodeArrayLength(count));
  EXPECT_FALSE(decoded.DecodeString(text));  // a String of length 1 is the empty text
  EXPECT_FALSE(decoded.DecodeBinary(binary, length));
  EXPECT_EQ(u32, 4000000000u);
  EXPECT_EQ(f, 2.5f);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(text, "");
  ASSERT_EQ(length, 2u);
  EXPECT_EQ(binary[0], 9);
  // The verb counts as a field too: 1 + the 5 encoded above.
  EXPECT_EQ(decoded.GetFieldCount(), 6u);
}

TEST(Packet, NoValueFieldNeedsOnlyItsTypeByte) {
  const Bytes bytes = rawPacket(1, stringField("V") + Bytes{kFieldUInteger16 | kFieldNoValue});
  STComDecodePacket decoded(blobOf(bytes));
  std::uint16_t value = 1234;
  // True means that the field is present but carries no value. The caller's variable then keeps
  // its old content, so the result must be checked before the variable is used.
  EXPECT_TRUE(decoded.DecodeUInteger16(value));
  EXPECT_EQ(value, 1234);  // untouched
}

TEST(Packet, MalformedPacketsRaiseTheirOwnErrors) {
  // Field numbers in messages count the verb as 1, so "Field: 2" is the first field after it. The
  // case that ends inside an integer is also read as a string, and the missing data must be
  // reported rather than the wrong kind.
  struct Case {
    const char* name;
    Bytes bytes;
    bool decodeError;  // STComDecodeException rather than STComPacketException
    const char* message;
  } cases[] = {
      {"shorter than a header", Bytes{'N', 'T', 'C', 'O', 'M', 1, 0}, false,
       "There is not enough data in the decode packet"},
      {"ends inside a field", rawPacket(1, stringField("V") + Bytes{kFieldInteger32, 1, 2}), false,
       "There is not enough data in the decode packet"},
      {"string longer than the packet",
       rawPacket(1, Bytes{kFieldString, 0xFF, 0xFF, 0xFF, 0xFF, 'V', 0}), false,
       "There is not enough data in the decode packet"},
      {"wrong kind as field 2",
       rawPacket(1, stringField("V") + Bytes{kFieldUInteger16, 1, 0, kFieldUInteger16, 2, 0}), true,
       "Invalid Decode. Expected Type: 10. Got Type: 4. Field: 2"},
      {"string without its zero", rawPacket(1, Bytes{kFieldString, 2, 0, 0, 0, 'V', 'W'}), true,
       "String field without its terminating zero"},
      {"string of length 0", rawPacket(1, Bytes{kFieldString, 0, 0, 0, 0}), true,
       "String field without its terminating zero"},
      {"verb without value", rawPacket(1, Bytes{kFieldString | kFieldNoValue}), true,
       "Packet without a verb"},
      {"empty verb", rawPacket(1, stringField("")), true, "Packet without a verb"},
  };
  // The error may come from the constructor or from DecodeString, so both stand in the try block.
  // Each handler checks decodeError, which makes the wrong exception type fail as well.
  for (const Case& c : cases) {
    try {
      STComDecodePacket decoded(blobOf(c.bytes));
      std::string_view text;
      decoded.DecodeString(text);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const STComDecodeException& e) {
      EXPECT_TRUE(c.decodeError) << c.name;
      EXPECT_STREQ(e.GetMessage(), c.message) << c.name;
    } catch (const STComPacketException& e) {
      EXPECT_FALSE(c.decodeError) << c.name;
      EXPECT_STREQ(e.GetMessage(), c.message) << c.name;
      EXPECT_EQ(e.GetPacket().GetSize(), c.bytes.size()) << c.name;
    }
  }
}

// ---- encrypted packets --------------------------------------------------------

const Bytes kSessionKey = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
                           0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xF0, 0x01};

// Padding is 1 to 16 bytes, each holding the count. A binary of 9 gives 18 + 5 + 9 = 32 field
// bytes, already whole blocks, so a full block of 16 is added: 13 + 48 = 61. A binary of 8 gives
// 31 and needs one byte.
TEST(EncryptedPacket, PaddingCompletesTheLastBlock) {
  struct Case {
    std::uint32_t binaryLength;  // with the 18-byte verb: fields of 18 + 5 + length bytes
    std::uint32_t total;
    std::uint8_t padding;
  } cases[] = {{9, 61, 16}, {8, 45, 1}, {0, 45, 9}};
  for (const Case& c : cases) {
    STComEncodePacket packet("AUTHENTICATE", 3);
    packet.EncodeBinary(STBlob(Bytes(c.binaryLength, 0xAA)), false);
    const STBlob wire = packet.Serialize(true, kSessionKey);
    ASSERT_EQ(wire.GetSize(), c.total) << c.binaryLength;
    EXPECT_EQ(wire.GetData()[5], c.total);

    // Decrypting by hand shows the padding bytes.
    Bytes plain = toBytes(wire);
    STCrypt crypt;
    // The packet key depends on the session key, the mix-in and header bytes 5 to 12, the length
    // and id. The length used is the padded one, as it stands on the wire.
    crypt.SetKey(kSessionKey, std::span<const std::uint8_t, 8>(plain.data() + 5, 8),
                 CurrentPacketKeys().mixIn);
    crypt.Decrypt(plain.data() + 13, plain.data() + 13, plain.size() - 13);
    for (std::size_t i = plain.size() - c.padding; i < plain.size(); ++i)
      EXPECT_EQ(plain[i], c.padding);
  }
}

// Both packets need the same explicit id, or their headers would differ. The fields take 38 bytes
// and get 10 of padding, so the wire packet has 61 bytes; decryption must return 51 and put that
// length back in the header.
TEST(EncryptedPacket, RoundTripGivesBackFieldsAndUnpaddedLength) {
  STComEncodePacket packet("NotifyMessageBox", 42);
  packet.EncodeString("Hello", true);
  packet.EncodeUInteger32(7, false);
  const STBlob wire = packet.Serialize(true, kSessionKey);
  STComEncodePacket plainCopy("NotifyMessageBox", 42);
  plainCopy.EncodeString("Hello", true);
  plainCopy.EncodeUInteger32(7, false);
  const STBlob expected = plainCopy.Serialize(false);

  const STBlob decrypted = STComDecryptPacket(wire, kSessionKey, CurrentPacketKeys().mixIn);
  EXPECT_EQ(toBytes(decrypted), toBytes(expected));
  STComDecodePacket decoded(decrypted);
  std::string_view text;
  decoded.DecodeString(text);
  EXPECT_EQ(text, "Hello");
}

// Verb and length are equal, so only the id can change the key. The comparison starts after the
// header, where the ids differ anyway.
TEST(EncryptedPacket, PacketIdChangesTheKey) {
  STComEncodePacket a("V", 1);
  STComEncodePacket b("V", 2);
  const Bytes wireA = toBytes(a.Serialize(true, kSessionKey));
  const Bytes wireB = toBytes(b.Serialize(true, kSessionKey));
  ASSERT_EQ(wireA.size(), wireB.size());
  EXPECT_NE(Bytes(wireA.begin() + 13, wireA.end()), Bytes(wireB.begin() + 13, wireB.end()));
}

// The first two cases fail on their size alone and stay unencrypted. The other two are one whole
// block each and fail on the padding count, which must lie between 1 and 16.
TEST(EncryptedPacket, MalformedPayloadsAreRefused) {
  // Builds a packet of header + payload where the payload is encrypted as is
  // (so its last plain byte is the padding count the reader will see).
  auto encrypted = [](Bytes payload) {
    // The header must be complete before SetKey, since its length and id go into the key.
    Bytes packet = rawPacket(9, payload);
    STCrypt crypt;
    crypt.SetKey(kSessionKey, std::span<const std::uint8_t, 8>(packet.data() + 5, 8),
                 CurrentPacketKeys().mixIn);
    const std::size_t whole = (packet.size() - 13) / 16 * 16;
    crypt.Encrypt(packet.data() + 13, packet.data() + 13, whole);
    return packet;
  };
  struct Case {
    const char* name;
    Bytes packet;
  } cases[] = {
      {"no payload", rawPacket(9, {})},
      {"not whole blocks", rawPacket(9, Bytes(17, 1))},
      {"padding 0", encrypted(Bytes(16, 0))},
      {"padding 17", encrypted(Bytes(16, 17))},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(STComDecryptPacket(blobOf(c.packet), kSessionKey, CurrentPacketKeys().mixIn),
                 STComPacketException)
        << c.name;
  }
}

}  // namespace
}  // namespace relayd
