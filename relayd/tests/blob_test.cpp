/*
 * Checks the STBlob storage rules that the packet code leans on: copies share bytes until one is
 * written, and two zero bytes follow the data.
 */
#include "st/Blob.h"

#include <gtest/gtest.h>

#include "st/Exception.h"

namespace relayd {
namespace {

TEST(Blob, WritingThroughACopyLeavesTheOriginalAlone) {
  const std::uint8_t bytes[] = {1, 2, 3};
  STBlob original(bytes, 3);
  STBlob copy = original;
  EXPECT_TRUE(copy.SharesStorageWith(original));
  copy.GetWritableData(3)[0] = 9;
  EXPECT_EQ(original.GetData()[0], 1);
  EXPECT_EQ(copy.GetData()[0], 9);
  EXPECT_FALSE(copy.SharesStorageWith(original));
}

TEST(Blob, TwoZeroBytesFollowTheData) {
  const std::uint8_t bytes[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  STBlob blob(bytes, 5);
  // The input is all 0xFF, so the zeros below can only come from shrinking the blob.
  blob.SetSize(3);
  EXPECT_EQ(blob.GetData()[3], 0);
  EXPECT_EQ(blob.GetData()[4], 0);
}

TEST(Blob, EmptyBlobsShareOneStorage) {
  STBlob a;
  STBlob b(nullptr, 0);
  EXPECT_TRUE(a.SharesStorageWith(b));
  EXPECT_EQ(a.GetData()[0], 0);  // readable as empty text
}

TEST(Blob, HexTextIsUpperCaseWithoutSeparators) {
  const std::uint8_t bytes[] = {0x00, 0xAB};
  EXPECT_EQ(STBlob(bytes, 2).ToHex(), "00AB");
}

TEST(Blob, SetDataGrowsAndRefusesToWrap) {
  STBlob blob;
  const char text[] = "abc";
  // Three bytes at position 2 make a size of 5.
  blob.SetData(text, 3, 2);
  ASSERT_EQ(blob.GetSize(), 5u);
  EXPECT_EQ(blob.GetData()[0], 0);  // the gap before the position is zero-filled
  EXPECT_EQ(blob.GetData()[2], 'a');
  // 4294967294 + 3 would wrap to 1 in 32 bits and look like a tiny size, so it must throw instead.
  EXPECT_THROW(blob.SetData(text, 3, UINT32_MAX - 1), STException);
  EXPECT_THROW(blob.SetData(nullptr, 3, 0), STException);
  EXPECT_THROW(blob.SetSize(blob.GetCapacity() + 1), STException);
}

}  // namespace
}  // namespace relayd
