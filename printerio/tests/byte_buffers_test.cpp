/*
 * Exercises the ring buffer and the simple buffer through their put and get calls, comparing
 * status, length and content. The length argument works both ways: it carries the count offered or
 * wanted in, and the count really moved out, so the tests set it again before most calls. A put
 * that can't take everything is expected to return 1.
 */
#include <gtest/gtest.h>
#include <printerio/TZEPIOBuffer.h>

#include <numeric>
#include <vector>

namespace printerio {
namespace {

// Consecutive values make lost or reordered bytes show up in a comparison: bytes(10, 100) holds
// 100 to 109.
std::vector<std::uint8_t> bytes(std::size_t count, std::uint8_t first) {
  std::vector<std::uint8_t> v(count);
  std::iota(v.begin(), v.end(), first);
  return v;
}

TEST(RingBuffer, InitializeRefusesBadSizesAndASecondStorage) {
  auto ring = ZEPIOMake<TZEPIORingBuffer>();
  EXPECT_EQ(ring->Initialize(-1), kZEPIOParamErr);
  EXPECT_EQ(ring->Initialize(16), kZEPIONoErr);
  EXPECT_EQ(ring->Initialize(16), -1);

  auto bare = ZEPIOMake<TZEPIORingBuffer>();
  // Starts at 4 so that the check for 0 proves the failed call reset it.
  std::uint64_t length = 4;
  std::uint8_t data[4] = {};
  EXPECT_EQ(bare->PutData(data, &length), -1);
  EXPECT_EQ(length, 0u);
}

TEST(RingBuffer, WrapsAtTheEndOfTheStorage) {
  auto ring = ZEPIOMake<TZEPIORingBuffer>();
  ASSERT_EQ(ring->Initialize(16), kZEPIONoErr);
  // Move both positions to 12.
  std::vector<std::uint8_t> scratch(12);
  // The get reuses the length the put left behind, so both positions reach 12 only if the put took
  // all 12 bytes.
  std::uint64_t length = 12;
  ASSERT_EQ(ring->PutData(bytes(12, 0).data(), &length), kZEPIONoErr);
  ASSERT_EQ(ring->GetData(scratch.data(), &length), kZEPIONoErr);
  ASSERT_EQ(ring->WritePosition(), 12u);

  const auto ten = bytes(10, 100);
  length = 10;
  EXPECT_EQ(ring->PutData(ten.data(), &length), kZEPIONoErr);
  EXPECT_EQ(length, 10u);
  // The position is 12 + 10 - 16 = 6.
  EXPECT_EQ(ring->WritePosition(), 6u);  // 4 bytes at the end, 6 at the start
  std::vector<std::uint8_t> out(10);
  length = 10;
  EXPECT_EQ(ring->GetData(out.data(), &length), kZEPIONoErr);
  EXPECT_EQ(out, ten);
  EXPECT_EQ(ring->GetDataSize(), 0u);
}

TEST(RingBuffer, PutTakesWhatFitsAndPutAllTakesAllOrNothing) {
  auto ring = ZEPIOMake<TZEPIORingBuffer>();
  ASSERT_EQ(ring->Initialize(8), kZEPIONoErr);
  const auto six = bytes(6, 1);
  std::uint64_t length = 6;
  ASSERT_EQ(ring->PutData(six.data(), &length), kZEPIONoErr);

  length = 6;
  // With 6 of 8 bytes held, 2 are free, so the all-or-nothing put must leave the content
  // untouched.
  EXPECT_EQ(ring->PutAllData(six.data(), &length), 1);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(ring->GetDataSize(), 6u);

  length = 6;
  EXPECT_EQ(ring->PutData(six.data(), &length), 1);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(ring->GetFreeSize(), 0u);

  std::vector<std::uint8_t> out(20);
  // Asks for 20 while 8 are held: a short read still counts as success, and length tells how much
  // of out is valid.
  length = out.size();
  EXPECT_EQ(ring->GetData(out.data(), &length), kZEPIONoErr);
  EXPECT_EQ(length, 8u);
  EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + 8),
            (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 1, 2}));
}

TEST(SimpleBuffer, AppendsAndReadsWithoutRemoving) {
  auto buffer = ZEPIOMake<TZEPIOSimpleBuffer>();
  ASSERT_EQ(buffer->Initialize(5), kZEPIONoErr);
  const auto four = bytes(4, 10);
  std::uint64_t length = 4;
  EXPECT_EQ(buffer->PutData(four.data(), &length), kZEPIONoErr);
  length = 4;
  EXPECT_EQ(buffer->PutAllData(four.data(), &length), 1);
  EXPECT_EQ(length, 0u);  // refused whole: nothing taken
  EXPECT_EQ(buffer->GetDataSize(), 4u);
  length = 4;
  EXPECT_EQ(buffer->PutData(four.data(), &length), 1);
  EXPECT_EQ(length, 1u);

  std::vector<std::uint8_t> out(3);
  // The second pass must return the same first three bytes, which shows that reading doesn't
  // consume them.
  for (int pass = 0; pass < 2; ++pass) {
    length = 3;
    EXPECT_EQ(buffer->GetData(out.data(), &length), kZEPIONoErr);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{10, 11, 12}));
  }
  // The 4 bytes of the first put plus the 1 that still fitted fill the capacity of 5.
  EXPECT_EQ(buffer->GetDataSize(), 5u);
}

}  // namespace
}  // namespace printerio
