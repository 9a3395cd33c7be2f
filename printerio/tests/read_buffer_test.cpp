// The read buffer in threaded mode against a scripted transport: when the
// device ID is refreshed, which reads reach the status buffer, how failures
// pause and resume the thread, and that closing never waits for a sleep.
#include <gtest/gtest.h>
#include <printerio/TZEPIOReadBuffer.h>

#include <functional>
#include <string>
#include <vector>

#include "recorded_errors.h"
#include "scripted_transport.h"

namespace printerio {
namespace {

using test::Packet;
using test::ScriptedTransport;

// Drops GetData's result, so a pending read error would show here only as missing text. Tests that
// look at errors call GetData themselves.
std::string MergedStatus(TZEPIOReadBuffer& buffer) {
  std::vector<std::uint8_t> data(4096);
  std::uint64_t length = data.size();
  buffer.GetData(data.data(), &length);
  return std::string(data.begin(), data.begin() + static_cast<long>(length));
}

// The buffer is declared after the transport, so it is released first.
struct OpenedReadBuffer {
  ZEPIORef<ScriptedTransport> transport;
  ZEPIORef<TZEPIOReadBuffer> buffer;
};

// Opens in mode 1, in which a thread starts to read at once. The script and the error hook must
// therefore be in place before Open, or the first reads could miss them.
OpenedReadBuffer OpenThreaded(ScriptedTransport::Setup setup, std::int16_t modelID = 1,
                              const std::function<void(ScriptedTransport&)>& script = {},
                              TZEPIORWBase::ErrorHook errorHook = {}) {
  OpenedReadBuffer o{ZEPIOMake<ScriptedTransport>(std::move(setup)), ZEPIOMake<TZEPIOReadBuffer>()};
  if (script) script(*o.transport);
  o.buffer->SetErrorHook(std::move(errorHook));
  // EXPECT, because ASSERT can only be used in a function that returns void.
  EXPECT_EQ(o.buffer->Open(1, o.transport.get(), modelID, 0), kZEPIONoErr);
  return o;
}

// With 6 ticks the ID is fetched before the first read and then after every six reads, so before
// reads 1, 7 and 13. A value of 0 acts like 1 and fetches it before each read.
TEST(ReadBuffer, RefreshesTheDeviceIDEveryTicksReads) {
  struct Case {
    std::int64_t ticks;
    std::vector<int> deviceIDBeforeReads;  // 1-based read numbers
  } cases[] = {
      {6, {1, 7, 13}},
      {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
  };
  for (const Case& c : cases) {
    ScriptedTransport::Setup setup;
    setup.deviceIDTicks = c.ticks;
    auto o = OpenThreaded(setup, 1, [](ScriptedTransport& t) { t.SetDeviceID(0, "MFG:Kelvo;"); });
    ASSERT_TRUE(o.transport->WaitFor("read", 13));
    // Closes first, so the thread adds no events while they are counted.
    o.buffer->Close();

    std::vector<int> seen;
    int reads = 0;
    for (const std::string& event : o.transport->Events()) {
      if (event == "read") ++reads;
      // A fetch seen after n reads belongs to read n + 1: after six reads it is noted as 7.
      // Whatever follows the 13th read is ignored, because how far the thread got before the close
      // is not fixed.
      if (event == "device-id" && reads < 13) seen.push_back(reads + 1);
    }
    EXPECT_EQ(seen, c.deviceIDBeforeReads) << "ticks " << c.ticks;
  }
}

// Both the model and the link decide: model 244 loses its first packet on USB but keeps it on a
// pipe, and model 248 keeps it on USB. The second packet must arrive in every case, which shows
// that no more than one is dropped.
TEST(ReadBuffer, SomeModelsDropTheirFirstPacketOnByteLinksOnly) {
  struct Case {
    std::int16_t model;
    const char* connectionType;
    bool firstKept;
  } cases[] = {
      {244, kZEPIOConnUSB, false},      {231, kZEPIOConnNetwork, false},
      {247, kZEPIOConnFireWire, false}, {244, kZEPIOConnPipe, true},
      {248, kZEPIOConnUSB, true},
  };
  for (const Case& c : cases) {
    ScriptedTransport::Setup setup;
    setup.connectionType = c.connectionType;
    auto o = OpenThreaded(setup, c.model, [](ScriptedTransport& t) {
      t.AddStatusChunk(Packet("STS:16;"));
      t.AddStatusChunk(Packet("JST:4;"));
    });
    // The thread reads and merges in turn, so a third read means that both packets have been dealt
    // with.
    ASSERT_TRUE(o.transport->WaitFor("read", 3));
    const std::string status = MergedStatus(*o.buffer);
    EXPECT_EQ(status.find("STS:16;") != std::string::npos, c.firstKept)
        << c.model << " on " << c.connectionType;
    EXPECT_NE(status.find("JST:4;"), std::string::npos) << c.model << " on " << c.connectionType;
    o.buffer->Close();
  }
}

// A transport without a device ID is no link error: status reads go on and CheckError stays clear.
// With nothing cached, GetDeviceID asks the transport even though no fresh ID was requested.
TEST(ReadBuffer, DeviceIDNotSupportedKeepsReadingAndAsksTheTransportOnDemand) {
  auto o = OpenThreaded({}, 1, [](ScriptedTransport& t) {
    t.SetDeviceID(kZEPIONotSupported, "");
    t.AddStatusChunk(Packet("STS:0;"));
  });
  ASSERT_TRUE(o.transport->WaitFor("read", 3));
  EXPECT_EQ(o.buffer->CheckError(), kZEPIONoErr);

  const int asked = o.transport->Count("device-id");
  std::uint8_t id[64];
  std::uint64_t length = sizeof id;
  EXPECT_EQ(o.buffer->GetDeviceID(id, &length, 0), kZEPIONotSupported);
  EXPECT_EQ(length, 0u);
  // Only more than before, not an exact number, because the thread may ask as well.
  EXPECT_GT(o.transport->Count("device-id"), asked);
  EXPECT_NE(MergedStatus(*o.buffer).find("STS:0;"), std::string::npos);
}

TEST(ReadBuffer, ServesTheCachedDeviceIDUnlessAskedForAFreshOne) {
  auto o = OpenThreaded({}, 1, [](ScriptedTransport& t) { t.SetDeviceID(0, "MFG:Kelvo;MDL:A;"); });
  // The ID is fetched before the first read, so by now version A is cached, and the change to B is
  // visible only to a fresh query.
  ASSERT_TRUE(o.transport->WaitFor("read", 1));
  o.transport->SetDeviceID(0, "MFG:Kelvo;MDL:B;");

  auto deviceID = [&](std::uint8_t fresh) {
    std::uint8_t id[64];
    std::uint64_t length = sizeof id;
    EXPECT_EQ(o.buffer->GetDeviceID(id, &length, fresh), kZEPIONoErr);
    // Skips the two length bytes in front of the text.
    return std::string(id + 2, id + length);
  };
  EXPECT_EQ(deviceID(0), "MFG:Kelvo;MDL:A;");
  EXPECT_EQ(deviceID(1), "MFG:Kelvo;MDL:B;");

  // One byte cannot hold even the length bytes, so the call is refused and the length set to 0.
  std::uint8_t small[1];
  std::uint64_t length = sizeof small;
  EXPECT_EQ(o.buffer->GetDeviceID(small, &length, 0), kZEPIOParamErr);
  EXPECT_EQ(length, 0u);
}

TEST(ReadBuffer, AReadFailureSurfacesOnceThenReadingResumes) {
  test::RecordedErrors recorded;
  auto o =
      OpenThreaded({}, 1, [](ScriptedTransport& t) { t.FailNextRead(EIO); }, recorded.Hook());
  // The thread records the failure just after the read returns.
  ASSERT_TRUE(recorded.WaitFor(1));
  EXPECT_EQ(recorded.Errors(), std::vector<ZEPIOStatus>{EIO});
  // The thread is idle now: the failure reaches a caller once, and the
  // clearing check after a report resumes reading.
  std::uint8_t data[64];
  std::uint64_t length = sizeof data;
  EXPECT_EQ(o.buffer->GetData(data, &length), EIO);
  // GetData overwrites the length, so it has to be set to the buffer's size before each call.
  length = sizeof data;
  EXPECT_EQ(o.buffer->GetData(data, &length), kZEPIONoErr);
  o.transport->AddStatusChunk(Packet("JST:1;"));
  const int readsBefore = o.transport->Count("read");
  // Two more reads, because the next one may be the one that takes the packet, and the read after
  // it starts only once the packet is merged.
  ASSERT_TRUE(o.transport->WaitFor("read", readsBefore + 2));
  EXPECT_NE(MergedStatus(*o.buffer).find("JST:1;"), std::string::npos);
}

TEST(ReadBuffer, AfterStopTheLastMergedStatusStays) {
  auto o = OpenThreaded({}, 1, [](ScriptedTransport& t) { t.AddStatusChunk(Packet("STS:1;")); });
  // The second read shows that the packet from the first was merged before the stop.
  ASSERT_TRUE(o.transport->WaitFor("read", 2));
  EXPECT_EQ(o.buffer->Stop(), kZEPIONoErr);
  EXPECT_NE(MergedStatus(*o.buffer).find("STS:1;"), std::string::npos);
}

TEST(ReadBuffer, CloseWakesTheThreadFromALongSleep) {
  ScriptedTransport::Setup setup;
  // The value is in microseconds. The LL suffix matters, because 3,600,000,000 does not fit a
  // 32-bit int.
  setup.readInterval = 3600LL * 1000000;  // an hour between reads
  auto o = OpenThreaded(setup);
  ASSERT_TRUE(o.transport->WaitFor("read", 1));
  EXPECT_EQ(o.buffer->Close(), kZEPIONoErr);  // returns without waiting out the hour
}

// Mode 0 returns the packet exactly as the transport delivered it, so the whole string is compared
// instead of searched. A mode such as 7 is refused by Open itself.
TEST(ReadBuffer, DirectModeReadsTheTransportAndUnknownModesAreRefused) {
  auto transport = ZEPIOMake<ScriptedTransport>(ScriptedTransport::Setup{});
  transport->AddStatusChunk(Packet("STS:0;"));
  auto direct = ZEPIOMake<TZEPIOReadBuffer>();
  ASSERT_EQ(direct->Open(0, transport.get(), 1, 0), kZEPIONoErr);
  EXPECT_EQ(MergedStatus(*direct), Packet("STS:0;"));

  auto odd = ZEPIOMake<TZEPIOReadBuffer>();
  EXPECT_EQ(odd->Open(7, transport.get(), 1, 0), kZEPIOParamErr);
}

}  // namespace
}  // namespace printerio
