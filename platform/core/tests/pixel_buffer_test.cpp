/*
 * Checks PixelBuffer's tightly packed rows, its sharing of bytes between copies, and the sizes and
 * states it refuses, using buffers small enough to work out by hand.
 */
#include "platform/core/pixel_buffer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using platform::PixelBuffer;
using platform::PixelFormat;

TEST(PixelBufferTest, RowsAreUnpaddedAndTopFirst) {
  // 3 grey pixels a row is 3 bytes, not 4: no padding to a word.
  PixelBuffer grey(3, 2, PixelFormat::Gray8, std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6});
  EXPECT_EQ(grey.rowBytes(), 3u);
  EXPECT_EQ(grey.row(1)[0], 4);
  PixelBuffer rgbx(3, 2, PixelFormat::RGBX8, 255);
  // Three pixels of 4 bytes make a 12-byte row, and two such rows make the 24 bytes below.
  EXPECT_EQ(rgbx.rowBytes(), 12u);
  EXPECT_EQ(rgbx.bytes().size(), 24u);
}

TEST(PixelBufferTest, CopiesShareUntilOneWrites) {
  PixelBuffer original(2, 2, PixelFormat::RGBA8, 7);
  PixelBuffer copy = original;
  EXPECT_EQ(copy.bytes().data(), original.bytes().data());
  EXPECT_TRUE(original.isShared());

  // Asking for a mutable row gives copy its own bytes before the write lands, which leaves
  // original unchanged and no longer shared.
  copy.mutableRow(0)[0] = 99;
  EXPECT_NE(copy.bytes().data(), original.bytes().data());
  EXPECT_EQ(original.bytes()[0], 7);
  EXPECT_EQ(copy.bytes()[0], 99);
  EXPECT_FALSE(original.isShared());
}

TEST(PixelBufferTest, RefusesSizesItCannotHold) {
  EXPECT_THROW(PixelBuffer(-1, 2, PixelFormat::Gray8), std::invalid_argument);
  EXPECT_THROW(PixelBuffer(PixelBuffer::kMaxSide + 1, 1, PixelFormat::Gray8), std::invalid_argument);
  // Each side is allowed by itself; the two together are what must be refused.
  EXPECT_THROW(PixelBuffer(PixelBuffer::kMaxSide, PixelBuffer::kMaxSide, PixelFormat::RGBA8), std::invalid_argument);
  // 2 x 2 pixels of 4 bytes need 16 bytes, so 15 is one short.
  EXPECT_THROW(PixelBuffer(2, 2, PixelFormat::RGBA8, std::vector<std::uint8_t>(15)), std::invalid_argument);
  const PixelBuffer none;
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(none.bytes().empty());
  EXPECT_THROW((void)none.row(0), std::out_of_range);
}

}  // namespace
