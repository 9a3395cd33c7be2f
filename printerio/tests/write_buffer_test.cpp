/*
 * Drives the write buffer against a fake transport whose chunk size and per-write limit each test
 * chooses. Bytes enter through PutData and leave for the link, from a sending thread in mode 1 or
 * straight from the call in mode 0; the tests read back what arrived with Written(). In mode 1 a
 * part chunk stays behind until a flush, so the tests flush before they compare the whole output.
 * The last tests cover calls without a session and the ways a flush can end early.
 */
#include <gtest/gtest.h>
#include <printerio/TZEPIOWriteBuffer.h>

#include <cerrno>
#include <functional>
#include <numeric>
#include <thread>

#include "fake_transport.h"
#include "recorded_errors.h"

namespace printerio {
namespace {

using test::FakeTransport;

// Counts up from 1 and wraps after 255, so a lost, repeated or swapped byte shows up in a
// comparison: pattern(3) is 1, 2, 3.
std::vector<std::uint8_t> pattern(std::size_t count) {
  std::vector<std::uint8_t> v(count);
  std::iota(v.begin(), v.end(), std::uint8_t{1});
  return v;
}

// Keeps a reference to the transport beside the buffer, since Open gets only a raw pointer.
// Members are destroyed in reverse order, so the buffer's reference goes first.
struct Opened {
  ZEPIORef<FakeTransport> transport;
  ZEPIORef<TZEPIOWriteBuffer> buffer;
};

Opened open(std::int64_t chunk, std::uint64_t maxTake, std::int16_t mode = 1,
            TZEPIORWBase::ErrorHook errorHook = {}) {
  Opened o{ZEPIOMake<FakeTransport>(chunk, maxTake), ZEPIOMake<TZEPIOWriteBuffer>()};
  // Set before Open, so that the hook is in place before the first write can fail.
  o.buffer->SetErrorHook(std::move(errorHook));
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
  // function returns one.
  EXPECT_EQ(o.buffer->Open(mode, o.transport.get(), 405, 0), kZEPIONoErr);
  return o;
}

TEST(WriteBuffer, LessThanAChunkWaitsForTheFlush) {
  auto o = open(16, 16);
  const auto data = pattern(10);
  std::uint64_t length = data.size();
  ASSERT_EQ(o.buffer->PutData(data.data(), &length), kZEPIONoErr);
  std::uint64_t held = 0;
  EXPECT_EQ(o.buffer->GetDataSize(&held), kZEPIONoErr);
  EXPECT_EQ(held, 10u);  // only whole chunks leave without a flush
  EXPECT_TRUE(o.transport->Written().empty());

  EXPECT_EQ(o.buffer->FlushBufferSync(), kZEPIONoErr);
  EXPECT_EQ(o.transport->Written(), data);
  EXPECT_EQ(o.buffer->Close(), kZEPIONoErr);
}

TEST(WriteBuffer, PartlyTakenChunksGoOutWholeAndInOrder) {
  auto o = open(16, 3);  // the link takes at most 3 bytes a write
  const auto data = pattern(100);
  // Puts of 25 bytes do not line up with the 16-byte chunks, and a chunk needs six writes of at
  // most 3 bytes. 100 bytes are six whole chunks and 4 bytes over, which need the flush.
  for (std::size_t at = 0; at < data.size(); at += 25) {
    std::uint64_t length = 25;
    ASSERT_EQ(o.buffer->PutData(data.data() + at, &length), kZEPIONoErr);
    ASSERT_EQ(length, 25u);
  }
  EXPECT_EQ(o.buffer->FlushBufferSync(), kZEPIONoErr);
  EXPECT_EQ(o.transport->Written(), data);
}

TEST(WriteBuffer, AWriteErrorReachesTheCallerOnceAndSendingResumes) {
  test::RecordedErrors recorded;
  auto o = open(8, 8, 1, recorded.Hook());
  o.transport->FailNextWrite(EIO);
  const auto data = pattern(24);
  // Exactly one chunk, so it is sent without a flush and meets the failing write.
  std::uint64_t length = 8;
  ASSERT_EQ(o.buffer->PutData(data.data(), &length), kZEPIONoErr);
  // The thread pauses with its chunk once it has stored the error.
  ASSERT_TRUE(recorded.WaitFor(1));
  EXPECT_EQ(o.buffer->CheckError(), EIO);  // reported, not cleared

  length = 8;
  EXPECT_EQ(o.buffer->PutData(data.data() + 8, &length), EIO);
  EXPECT_EQ(length, 8u);  // the bytes are stored all the same
  length = 8;
  // The put before this one handed the error out and so cleared it. The final comparison shows
  // that the failed chunk was sent again and not dropped.
  EXPECT_EQ(o.buffer->PutData(data.data() + 16, &length), kZEPIONoErr);
  EXPECT_EQ(o.buffer->FlushBufferSync(), kZEPIONoErr);
  EXPECT_EQ(o.transport->Written(), data);
}

TEST(WriteBuffer, SizesByMode) {
  auto threaded = open(4096, 4096);
  std::uint64_t size = 0;
  EXPECT_EQ(threaded.buffer->GetBufferSize(&size), kZEPIONoErr);
  EXPECT_EQ(size, TZEPIOWriteBuffer::kRingSize);
  // Nine MiB into an empty ring: it takes exactly the ring's size.
  std::vector<std::uint8_t> big(9u << 20, 0x55);
  // PutData reads the length offered and writes back the length taken. A short take still returns
  // no error, so a caller has to look at the length.
  std::uint64_t length = big.size();
  EXPECT_EQ(threaded.buffer->PutData(big.data(), &length), kZEPIONoErr);
  EXPECT_EQ(length, TZEPIOWriteBuffer::kRingSize);

  auto direct = open(4096, 4096, 0);
  EXPECT_EQ(direct.buffer->GetBufferSize(&size), kZEPIONoErr);
  EXPECT_EQ(size, 0u);
  const auto data = pattern(5);
  length = data.size();
  EXPECT_EQ(direct.buffer->PutData(data.data(), &length), kZEPIONoErr);
  EXPECT_EQ(direct.transport->Written(), data);  // straight to the link
}

TEST(WriteBuffer, OpenRefusesAnUnknownMode) {
  auto transport = ZEPIOMake<FakeTransport>(16, 16);
  auto buffer = ZEPIOMake<TZEPIOWriteBuffer>();
  EXPECT_EQ(buffer->Open(2, transport.get(), 405, 0), kZEPIOParamErr);
}

// A buffer that is not open answers every call with the session error and
// no bytes, whichever way it came to be closed.
TEST(WriteBuffer, EveryCallOnABufferThatIsNotOpenAnswersNoSession) {
  struct Case {
    const char* name;
    std::function<void(TZEPIOWriteBuffer&, TZEPIOGenericIO*)> prepare;
  } cases[] = {
      {"never opened", [](TZEPIOWriteBuffer&, TZEPIOGenericIO*) {}},
      {"a failed open",
       [](TZEPIOWriteBuffer& b, TZEPIOGenericIO* t) { EXPECT_NE(b.Open(2, t, 405, 0), 0); }},
      {"closed after threaded use",
       [](TZEPIOWriteBuffer& b, TZEPIOGenericIO* t) {
         ASSERT_EQ(b.Open(1, t, 405, 0), kZEPIONoErr);
         EXPECT_EQ(b.Close(), kZEPIONoErr);
       }},
      {"closed after direct use",
       [](TZEPIOWriteBuffer& b, TZEPIOGenericIO* t) {
         ASSERT_EQ(b.Open(0, t, 405, 0), kZEPIONoErr);
         EXPECT_EQ(b.Close(), kZEPIONoErr);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto transport = ZEPIOMake<FakeTransport>(16, 16);
    auto buffer = ZEPIOMake<TZEPIOWriteBuffer>();
    c.prepare(*buffer, transport.get());
    // Counts start above zero here, so a zero afterwards proves that the call wrote it.
    auto data = pattern(8);
    std::uint64_t count = data.size();
    EXPECT_EQ(buffer->PutData(data.data(), &count), kZEPIONoSession);
    EXPECT_EQ(count, 0u);
    count = data.size();
    EXPECT_EQ(buffer->GetData(data.data(), &count), kZEPIONoSession);
    EXPECT_EQ(count, 0u);
    for (auto size : {&TZEPIOWriteBuffer::GetDataSize, &TZEPIOWriteBuffer::GetFreeSize,
                      &TZEPIOWriteBuffer::GetBufferSize}) {
      count = 1;
      EXPECT_EQ(((*buffer).*size)(&count), kZEPIONoSession);
      EXPECT_EQ(count, 0u);
    }
    EXPECT_EQ(buffer->ClearBuffer(), kZEPIONoSession);
    EXPECT_EQ(buffer->CheckError(), kZEPIONoSession);
    EXPECT_EQ(buffer->CheckSendDataThread(1), kZEPIONoSession);
    EXPECT_EQ(buffer->FlushBufferAsync(), kZEPIONoSession);
    EXPECT_EQ(buffer->FlushBufferSync(), kZEPIONoSession);
    std::uint8_t done = 0;
    EXPECT_EQ(buffer->FlushBufferDone(&done), kZEPIONoSession);
    // Reported as done along with the error, so a loop that polls this flag alone still ends.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(transport->Written().empty());
    // Close is the exception: it succeeds without a session, so a second Close does no harm.
    EXPECT_EQ(buffer->Close(), kZEPIONoErr);
  }
}

TEST(WriteBuffer, ASyncFlushEndsOnItsTimeOutOrACancel) {
  auto o = open(16, 16);
  o.transport->SetLinkDrained(false);  // the link never reports its data gone
  o.buffer->SetFlushTimeout(std::chrono::milliseconds(20));
  // Nothing was put, so the flush waits only for the link to drain.
  EXPECT_EQ(o.buffer->FlushBufferSync(), ETIMEDOUT);

  // Long enough that only the cancel can end the second flush within the test.
  o.buffer->SetFlushTimeout(std::chrono::hours(1));
  ZEPIOStatus status = 0;
  std::thread flusher([&] { status = o.buffer->FlushBufferSync(); });
  o.buffer->Cancel();  // before or during the wait: either way the flush ends
  // The join must come before status is read, as the other thread writes it without a lock.
  flusher.join();
  EXPECT_EQ(status, ECANCELED);
}

}  // namespace
}  // namespace printerio
