/*
 * Exercises the RC4 keystream, the block padding, the per-packet AES cipher and the RSA unwrapping
 * of session keys. Known vectors pin down RC4 and AES, while the chaining and RSA tests compare
 * round trips. The symmetric tests build their own cipher objects and set a key before use; the
 * RSA tests share one key pair made once for the suite.
 */
#include "st/Crypt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "st/Exception.h"
#include "st/RsaCrypt.h"

namespace relayd {
namespace {

// Takes ints so that tests can list plain literals; each is cut to its low byte.
std::vector<std::uint8_t> bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

std::vector<std::uint8_t> text(std::string_view s) { return {s.begin(), s.end()}; }

TEST(RC4, MatchesThePublishedTestVectors) {
  struct Case {
    const char* key;
    const char* plain;
    std::vector<std::uint8_t> cipher;
  } cases[] = {
      {"Key", "Plaintext", bytes({0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3})},
      {"Wiki", "pedia", bytes({0x10, 0x21, 0xBF, 0x04, 0x20})},
      {"Secret", "Attack at dawn",
       bytes({0x45, 0xA0, 0x1F, 0x64, 0x5F, 0xC3, 0x5B, 0x38, 0x35, 0x52, 0x54, 0x4B, 0x9B, 0xF5})},
  };
  for (const Case& c : cases) {
    STRC4Crypt rc4;
    // RC4 has the same operation in both directions, so checking encryption against the vectors
    // covers decryption too.
    rc4.Reset(text(c.key));
    std::vector<std::uint8_t> data = text(c.plain);
    rc4.Apply(data.data(), data.size());
    EXPECT_EQ(data, c.cipher) << c.key;
  }
}

TEST(RC4, TheKeystreamRunsOnAcrossCalls) {
  STRC4Crypt once;
  STRC4Crypt split;
  once.Reset(text("Key"));
  split.Reset(text("Key"));
  std::vector<std::uint8_t> a = text("Plaintext");
  std::vector<std::uint8_t> b = a;
  once.Apply(a.data(), a.size());
  // Splitting the nine bytes into 4 and 5 must not restart the keystream. Packets rely on this,
  // since each obscured field is a separate Apply call.
  split.Apply(b.data(), 4);
  split.Apply(b.data() + 4, b.size() - 4);
  EXPECT_EQ(a, b);
}

TEST(Padding, FillsUpToTheNextWholeBlock) {
  struct Case {
    std::uint64_t length;
    std::uint32_t padding;
  } cases[] = {{0, 16}, {1, 15}, {15, 1}, {16, 16}, {31, 1}, {32, 16}, {33, 15}};
  // The padding is 16 minus the remainder of length by 16, so 33 gives 15. A whole number of
  // blocks gets 16, never 0, which leaves a count in the last byte for STComDecryptPacket to read.
  for (const Case& c : cases) EXPECT_EQ(CalcPaddingLength(c.length), c.padding) << c.length;
  std::uint8_t buffer[17] = {};
  FillPadding(buffer, 3);
  // The fourth byte must still be zero, which shows that only the three requested bytes are
  // written.
  EXPECT_EQ(bytes({3, 3, 3, 0}), std::vector<std::uint8_t>(buffer, buffer + 4));
  EXPECT_THROW(FillPadding(buffer, 17), STException);
}

TEST(PayloadCipher, IsAes128CbcWithTheDerivedKey) {
  // With a zero mix-in constant and zero header bytes the per-packet key is
  // the session key, and the first CBC block with a zero IV is plain AES:
  // the FIPS-197 example vector.
  const std::vector<std::uint8_t> sessionKey =
      bytes({0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d,
             0x0e, 0x0f});
  const std::uint8_t header[8] = {};
  STCrypt crypt;
  crypt.SetKey(sessionKey, std::span<const std::uint8_t, 8>(header, 8), Key16{});
  std::vector<std::uint8_t> block = bytes({0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
                                           0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff});
  crypt.Encrypt(block.data(), block.data(), block.size());
  EXPECT_EQ(block, bytes({0x69, 0xc4, 0xe0, 0xd8, 0x6a, 0x7b, 0x04, 0x30, 0xd8, 0xcd, 0xb7, 0x80,
                          0x70, 0xb4, 0xc5, 0x5a}));
  // CBC without padding of its own works on whole blocks, so 15 bytes are refused.
  EXPECT_THROW(crypt.Encrypt(block.data(), block.data(), 15), STException);
}

TEST(PayloadCipher, KeyFoldsInTheHeaderAndTheMixInConstant) {
  std::vector<std::uint8_t> sessionKey(20, 0x10);  // bytes after the 16th are ignored
  const std::uint8_t header[8] = {0x3D, 0, 0, 0, 0x07, 0, 0, 0};
  Key16 mixIn{};
  mixIn[0] = 0x01;
  mixIn[15] = 0x80;
  STCrypt crypt;
  crypt.SetKey(sessionKey, std::span<const std::uint8_t, 8>(header, 8), mixIn);
  // The header is XORed into key bytes 0 to 7 and the mix-in constant into all 16. Here byte 0
  // becomes 0x10 ^ 0x3D ^ 0x01 = 0x2C, byte 4 becomes 0x17 and byte 15 becomes 0x90. Bytes 0 and 4
  // of the header are the low bytes of the length word and the packet id in a real packet.
  Key16 expected;
  expected.fill(0x10);
  expected[0] ^= 0x3D ^ 0x01;
  expected[4] ^= 0x07;
  expected[15] ^= 0x80;
  EXPECT_EQ(crypt.GetKey(), expected);
  EXPECT_THROW(crypt.SetKey(std::vector<std::uint8_t>(15, 1),
                            std::span<const std::uint8_t, 8>(header, 8), mixIn),
               STException);
}

TEST(PayloadCipher, ConsecutiveCallsChainLikeOneMessage) {
  const std::vector<std::uint8_t> sessionKey(16, 0x42);
  const std::uint8_t header[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<std::uint8_t> whole(48);
  for (std::size_t i = 0; i < whole.size(); ++i) whole[i] = static_cast<std::uint8_t>(i);
  std::vector<std::uint8_t> parts = whole;
  STCrypt a;
  STCrypt b;
  a.SetKey(sessionKey, std::span<const std::uint8_t, 8>(header, 8), Key16{});
  b.SetKey(sessionKey, std::span<const std::uint8_t, 8>(header, 8), Key16{});
  a.Encrypt(whole.data(), whole.data(), 48);
  b.Encrypt(parts.data(), parts.data(), 16);
  // Must continue from the last ciphertext block of the call before, or the second block would
  // differ from the one-call result.
  b.Encrypt(parts.data() + 16, parts.data() + 16, 32);
  EXPECT_EQ(whole, parts);
  // Setting the key again restarts the chain, which decryption needs in order to begin at the
  // first block. The 32 and 16 split differs from the one used to encrypt, so call boundaries must
  // not matter.
  b.SetKey(sessionKey, std::span<const std::uint8_t, 8>(header, 8), Key16{});
  b.Decrypt(parts.data(), parts.data(), 32);
  b.Decrypt(parts.data() + 32, parts.data() + 32, 16);
  EXPECT_EQ(parts[47], 47);
}

class RsaTest : public ::testing::Test {
 protected:
  // Generating an RSA key is slow, so it is done once for all tests here. Each test asserts key_
  // first because a null pointer would crash it.
  static void SetUpTestSuite() { key_ = STRsaCrypt::Generate(); }
  static void TearDownTestSuite() { key_.reset(); }
  static std::unique_ptr<STRsaCrypt> key_;
};
std::unique_ptr<STRsaCrypt> RsaTest::key_;

TEST_F(RsaTest, PublicPartsHaveThePublishedSizes) {
  ASSERT_TRUE(key_);
  const STBlob modulus = key_->GetPublicModulus();
  EXPECT_EQ(modulus.GetSize(), 128u);
  EXPECT_GE(modulus.GetData()[0], 0x80);  // a full 1024-bit number
  const STBlob exponent = key_->GetPublicExponent();
  ASSERT_EQ(exponent.GetSize(), 1u);
  EXPECT_EQ(exponent.GetData()[0], 0x11);
}

// Each case wraps prefix plus key bytes without any padding scheme, so the test controls exactly
// what Unwrap sees. After the leading zeros at most one byte of value 1 goes: 1, 1, 9 comes back
// as 1, 9.
TEST_F(RsaTest, UnwrapStripsLeadingZerosAndOneMarkerByte) {
  ASSERT_TRUE(key_);
  const std::vector<std::uint8_t> key16 =
      bytes({0x5A, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  struct Case {
    const char* name;
    std::vector<std::uint8_t> prefix;
    std::vector<std::uint8_t> keyBytes;
    std::vector<std::uint8_t> expected;
  } cases[] = {
      {"zeros, marker, key", bytes({0, 0, 1}), key16, key16},
      {"zeros, key", bytes({0, 0}), key16, key16},
      {"key alone", {}, key16, key16},
      // A key that begins with 1 loses that byte when no marker precedes it.
      {"key beginning with 1", {}, bytes({1, 2, 3}), bytes({2, 3})},
      {"a second 1 is kept", bytes({1}), bytes({1, 9}), bytes({1, 9})},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> plain = c.prefix;
    plain.insert(plain.end(), c.keyBytes.begin(), c.keyBytes.end());
    const STBlob wrapped = key_->WrapRaw(plain);
    ASSERT_EQ(wrapped.GetSize(), 128u) << c.name;
    const STBlob unwrapped = key_->Unwrap(wrapped.Bytes());
    EXPECT_EQ(std::vector<std::uint8_t>(unwrapped.Bytes().begin(), unwrapped.Bytes().end()),
              c.expected)
        << c.name;
  }
}

TEST_F(RsaTest, MalformedWrappedKeysAreRefused) {
  ASSERT_TRUE(key_);
  const STBlob modulus = key_->GetPublicModulus();
  EXPECT_THROW(key_->Unwrap(modulus.Bytes()), STException);  // not below the modulus
  // The value is zero and thus below the modulus, so the length alone must cause the refusal.
  EXPECT_THROW(key_->Unwrap(std::vector<std::uint8_t>(129, 0)),
               STException);                // longer than the modulus
  EXPECT_TRUE(key_->Unwrap({}).IsEmpty());  // nothing unwraps to nothing
}

TEST_F(RsaTest, PublicHalfRebuiltFromItsBytesWrapsForThePrivateHalf) {
  ASSERT_TRUE(key_);
  auto publicOnly =
      STRsaCrypt::FromPublic(key_->GetPublicModulus().Bytes(), key_->GetPublicExponent().Bytes());
  ASSERT_TRUE(publicOnly);
  const std::vector<std::uint8_t> plain = bytes({0, 1, 0x77, 0x66});
  // Wrapping uses only the rebuilt public half and unwrapping the private one. The leading 0 and
  // the marker 1 are stripped, leaving 0x77, 0x66.
  const STBlob unwrapped = key_->Unwrap(publicOnly->WrapRaw(plain).Bytes());
  EXPECT_EQ(std::vector<std::uint8_t>(unwrapped.Bytes().begin(), unwrapped.Bytes().end()),
            bytes({0x77, 0x66}));
}

}  // namespace
}  // namespace relayd
