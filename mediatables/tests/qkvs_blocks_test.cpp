// Byte order, block and string routines of the portability layer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qkvs/qkvs.h"

namespace {

// Pins down the answers of the qkvs routines that work on memory, strings, path text and fixed
// system facts. The tests call them directly with literal data and share no state. Copies take the
// source first and the destination second. Bad arguments show up as -128 where a routine returns a
// number, but success differs between routines: the block compare answers 1 for equal blocks, the
// string compare 0 for equal strings.
TEST(QkvsByteOrder, CheckEndianAnswersWhetherOrdersDiffer) {
  struct Case {
    int32_t file, host, expected;
  };
  // In these rows 2 is little-endian and 1 the other order, so 2/1 differ and give 1, while 1/1
  // agree and give 0. A code outside 0 to 2 on either side gives -128.
  const Case cases[] = {
      {0, 0, 0}, {1, 0, 1}, {2, 0, 0},  // host 0: is the file not little-endian?
      {0, 2, 0}, {0, 1, 1},             // file 0 is taken as little-endian
      {1, 1, 0}, {1, 2, 1}, {2, 1, 1}, {3, 2, -128}, {2, -1, -128},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QKVSCheckEndian(c.file, c.host), c.expected) << c.file << "/" << c.host;
}

TEST(QkvsByteOrder, SwapDataReversesElementsOfWidthTwoOrFourOnly) {
  uint8_t four[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Two elements of four bytes are reversed one by one, so 5 to 8 stay in the second half; the
  // block as a whole is not turned round.
  QKVSSwapData(four, 4, 2);
  EXPECT_EQ(std::memcmp(four, "\x04\x03\x02\x01\x08\x07\x06\x05", 8), 0);

  uint8_t two[4] = {1, 2, 3, 4};
  QKVSSwapData(two, 2, 2);
  EXPECT_EQ(std::memcmp(two, "\x02\x01\x04\x03", 4), 0);

  uint8_t other[4] = {1, 2, 3, 4};
  // Width 3 leaves the bytes as they were.
  QKVSSwapData(other, 3, 1);
  EXPECT_EQ(std::memcmp(other, "\x01\x02\x03\x04", 4), 0);
}

TEST(QkvsBlocks, CopyDataHandlesOverlapInBothDirections) {
  // Destination one byte into the source: a forward copy would smear byte 0.
  char up[] = "abcdefghij";
  // Nine bytes land on positions 1 to 9, so the closing zero at position 10 survives and the
  // result can be compared as a string.
  QKVSCopyData(up, up + 1, 9);
  EXPECT_STREQ(up, "aabcdefghi");

  char down[] = "abcdefghij";
  // Here the copy has to start at the low end, or the last byte would spread downwards. Position 9
  // is not written, which is why j appears twice.
  QKVSCopyData(down + 1, down, 9);
  EXPECT_STREQ(down, "bcdefghijj");

  // Aligned, non-overlapping blocks of an odd length take the word path then bytes.
  alignas(4) char src[12] = "0123456789a";
  alignas(4) char dst[12] = {};
  QKVSCopyData(src, dst, 11);
  EXPECT_STREQ(dst, "0123456789a");

  char untouched[] = "xyz";
  QKVSCopyData("abc", untouched, 0);
  QKVSCopyData(nullptr, untouched, 3);
  EXPECT_STREQ(untouched, "xyz");

  char wide[] = "abcdefghij";
  // Shifting by two with eight bytes leaves the first "ab" in place and puts "abcdefgh" behind it,
  // so this variant copes with overlap as well.
  QKVSCopyDataX(wide, wide + 2, 8);
  EXPECT_STREQ(wide, "ababcdefgh");
}

TEST(QkvsBlocks, CompDataAnswersOneZeroOrBadArgument) {
  // Equal is 1, the reverse of memcmp. A count of 0 or less compares nothing and counts as equal.
  // The -128 for a null block is also non-zero, so a plain truth test would take it for a match.
  EXPECT_EQ(QKVSCompData("abc", "abc", 3), 1);
  EXPECT_EQ(QKVSCompData("abc", "abd", 3), 0);
  EXPECT_EQ(QKVSCompData("abc", "xyz", 0), 1);
  EXPECT_EQ(QKVSCompData("abc", "xyz", -4), 1);
  EXPECT_EQ(QKVSCompData(nullptr, "abc", 3), -128);
  EXPECT_EQ(QKVSCompDataX("abc", "abd", 2), 1);
  EXPECT_EQ(QKVSCompDataX("abc", nullptr, 2), -128);
}

TEST(QkvsBlocks, SearchesFindFirstAndLastPositions) {
  const char data[] = "abcabc";
  const int32_t n = 6;
  EXPECT_EQ(QKVSForwardSearchByte(data, n, 'b'), data + 1);
  EXPECT_EQ(QKVSReverseSearchByte(data, n, 'b'), data + 4);
  EXPECT_EQ(QKVSForwardSearchByte(data, n, 'z'), nullptr);
  EXPECT_EQ(QKVSForwardSearchByte(data, 0, 'a'), nullptr);

  EXPECT_EQ(QKVSForwardSearchData(data, n, "bc", 2), data + 1);
  EXPECT_EQ(QKVSReverseSearchData(data, n, "bc", 2), data + 4);
  EXPECT_EQ(QKVSForwardSearchData(data, n, data, n), data);  // the whole block
  EXPECT_EQ(QKVSReverseSearchData(data, n, data, n), data);
  // An empty pattern is not found, unlike with strstr, which would return the start.
  EXPECT_EQ(QKVSForwardSearchData(data, n, "", 0), nullptr);
  EXPECT_EQ(QKVSForwardSearchData(data, n, "abcabca", 7), nullptr);
  // The match spans the seam between the two "abc" groups, so the search must try each position
  // and not step by pattern length.
  EXPECT_EQ(QKVSForwardSearchData(data, n, "ca", 2), data + 2);
}

TEST(QkvsMemory, BlocksAreZeroedAndRefusedForNonPositiveSizes) {
  auto* block = static_cast<unsigned char*>(QKVSNewPTR(64));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], 0);
  QKVSSetData(block, 0xab, 64);
  EXPECT_EQ(block[63], 0xab);
  QKVSDisposePTR(block);

  EXPECT_EQ(QKVSNewPTR(0), nullptr);
  EXPECT_EQ(QKVSNewPTR(-1), nullptr);
  EXPECT_EQ(QKVSNewPTRX(0), nullptr);

  QKVSHandle handle = QKVSNewHNDL(16);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(QKVSLockHNDL(handle), handle);
  // Takes the address of the handle so that it can clear the caller's variable as well as release
  // the block.
  QKVSDisposeHNDL(&handle);
  EXPECT_EQ(handle, nullptr);
  QKVSDisposeHNDL(&handle);  // a cleared reference is harmless
}

TEST(QkvsStrings, CompareAsUnsignedBytesAndCountLengths) {
  EXPECT_EQ(QKVSCompString("abc", "abc"), 0);
  EXPECT_EQ(QKVSCompString("abc", "abd"), -1);
  EXPECT_EQ(QKVSCompString("ab", "a"), 1);
  EXPECT_EQ(QKVSCompString("\xff", "a"), 1);  // 0xff is above 'a', not negative
  EXPECT_EQ(QKVSCompString(nullptr, "a"), -128);
  EXPECT_EQ(QKVSGetLenOfString("four"), 4);
  EXPECT_EQ(QKVSGetLenOfString(nullptr), -128);

  char buffer[16] = "old";
  EXPECT_EQ(QKVSCopyString("new", buffer), 3);
  // The result is the length of the whole string, 3 + 2 = 5, not the number of characters added.
  EXPECT_EQ(QKVSCatString("er", buffer), 5);
  EXPECT_STREQ(buffer, "newer");
  EXPECT_EQ(QKVSCatString(nullptr, buffer), -128);
  // Four characters and the closing zero make 5.
  EXPECT_EQ(QKVSGetPathDescSize("/a/b"), 5);
}

TEST(QkvsPaths, MakeFullPathJoinsWithOneSlashAndRespectsTheSize) {
  struct Case {
    const char* directory;
    const char* name;
    int32_t outSize;
    int32_t expected;
    const char* path;
  };
  // On success the result is the length without the closing zero. A null directory means the bare
  // name, but an empty directory is an error, so the two are not interchangeable.
  const Case cases[] = {
      {"/dir", "file", 64, 9, "/dir/file"},
      {"/dir/", "file", 64, 9, "/dir/file"},  // no second slash
      {nullptr, "file", 64, 4, "file"},
      {"", "file", 64, -128, nullptr},
      {"/dir", "", 64, -128, nullptr},
      {"/dir", nullptr, 64, -128, nullptr},
      {"/dir", "file", 10, 9, "/dir/file"},  // 9 characters fit in 10
      {"/dir", "file", 9, -128, nullptr},    // not shorter than the size
  };
  for (const Case& c : cases) {
    char out[64] = {};
    EXPECT_EQ(QKVSMakeFullPath(c.directory, c.name, out, c.outSize), c.expected)
        << (c.directory ? c.directory : "(null)") << " + " << (c.name ? c.name : "(null)");
    if (c.path != nullptr) {
      EXPECT_STREQ(out, c.path);
    }
  }
}

TEST(QkvsSystem, FixedAnswers) {
  int32_t out = -1;
  EXPECT_EQ(QKVSGetSystemInfo(1, &out), 0);
  EXPECT_EQ(out, 3);
  EXPECT_EQ(QKVSGetSystemInfo(2, &out), -128);
  // The variable held 3 from the call before, so an unknown request both fails and resets the
  // output to 0.
  EXPECT_EQ(out, 0);
  EXPECT_EQ(QKVSGetSamplePerSec(), 1000000);
  EXPECT_EQ(ChangeByteOrder(), 0);
  EXPECT_EQ(GetByteOrder(), 0);
  EXPECT_FALSE(IsG5());
}

}  // namespace
