/*
 * Checks how ZEPIOStoreDeviceID lays a device ID into a caller's buffer: a two-byte big-endian
 * length that counts itself, then the text in Mac OS Roman. The length argument goes in as the
 * capacity and comes back as the bytes stored, or as 0 when the buffer is refused.
 */
#include <gtest/gtest.h>
#include <printerio/ZEPIODeviceID.h>

#include <string>
#include <vector>

namespace printerio {
namespace {

TEST(DeviceIDForm, PrefixesTheLengthAndCutsToTheBuffer) {
  struct Case {
    const char* name;
    std::string text;
    std::uint64_t capacity;
    // Bytes stored, prefix included. The prefix holds the uncut size instead, up to 65535: 300
    // characters into 100 bytes store 2 + 98, while the prefix says 302, or 0x012E.
    std::uint64_t expectedLength;
    std::uint8_t prefixHigh, prefixLow;
    std::string expectedText;
  } cases[] = {
      {"fits", "MFG:Kelvo;", 64, 12, 0x00, 0x0C, "MFG:Kelvo;"},
      {"cut keeps the full length in the prefix", std::string(300, 'A'), 100, 100, 0x01, 0x2E,
       std::string(98, 'A')},
      {"only the prefix fits", "MDL:X;", 2, 2, 0x00, 0x08, ""},
      {"empty text", "", 8, 2, 0x00, 0x02, ""},
      {"Mac OS Roman bytes", "DES:Caf\xC3\xA9;", 64, 11, 0x00, 0x0B, "DES:Caf\x8E;"},
      {"characters Mac OS Roman lacks become ?", "DES:\xE6\x97\xA5;", 64, 8, 0x00, 0x08, "DES:?;"},
      {"the length word cannot overflow", std::string(70000, 'B'), 70000, 65535, 0xFF, 0xFF,
       std::string(65533, 'B')},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> buffer(c.capacity);
    std::uint64_t length = c.capacity;
    EXPECT_EQ(ZEPIOStoreDeviceID(c.text, buffer.data(), &length), kZEPIONoErr) << c.name;
    // Fatal, because the iterators below are built from this length and would run past the buffer
    // if it were too large.
    ASSERT_EQ(length, c.expectedLength) << c.name;
    EXPECT_EQ(buffer[0], c.prefixHigh) << c.name;
    EXPECT_EQ(buffer[1], c.prefixLow) << c.name;
    EXPECT_EQ(std::string(buffer.begin() + 2, buffer.begin() + static_cast<long>(length)),
              c.expectedText)
        << c.name;
  }
}

TEST(DeviceIDForm, ABufferUnderTwoBytesIsABadParameter) {
  std::uint8_t one[1] = {0x55};
  for (std::uint64_t capacity : {0u, 1u}) {
    std::uint64_t length = capacity;
    EXPECT_EQ(ZEPIOStoreDeviceID("MFG:Kelvo;", one, &length), kZEPIOParamErr);
    EXPECT_EQ(length, 0u);
  }
  EXPECT_EQ(one[0], 0x55);  // nothing was written
  std::uint64_t length = 16;
  EXPECT_EQ(ZEPIOStoreDeviceID("MFG:Kelvo;", nullptr, &length), kZEPIOParamErr);
  EXPECT_EQ(length, 0u);
}

}  // namespace
}  // namespace printerio
