// The printer session against a scripted transport: the open on its own
// thread, the close sequences of the different links (on virtual time), the
// network-only branches, and the look-up of processes by name.
#include <gtest/gtest.h>
#include <platform/core/clock.h>
#include <printerio/TQKPrinterIO.h>

#include <algorithm>
#include <cerrno>
#include <future>
#include <string>
#include <vector>

#include "named_process.h"
#include "scripted_transport.h"

namespace printerio {
namespace {

using namespace std::chrono_literals;
using test::ScriptedTransport;

// Each test calls Make, then Init, then usually OpenFully. Tests that loop over cases call Make
// again, which puts a new clock, transport and session in place of the last ones, so no events or
// virtual time carry over from case to case.
class SessionTest : public ::testing::Test {
 protected:
  // A session on virtual time: every pause moves the clock at once.
  void Make(ScriptedTransport::Setup setup = {}) {
    clock_ = std::make_shared<platform::ManualClock>();
    clock_->setAutoAdvance(true);
    transport_ = ZEPIOMake<ScriptedTransport>(std::move(setup));
    session_ = ZEPIOMake<TQKPrinterIO>(clock_);
  }
  // Hands the transport to the session and must come before any open. An ASSERT in a helper
  // returns from the helper only: the test is marked as failed, but its body goes on.
  void Init(const std::string* user = nullptr, std::int16_t queuingMode = 0) {
    ASSERT_EQ(
        session_->InitWithParams(1, transport_.get(), nullptr, user, nullptr, queuingMode, 1, 1, 0),
        kZEPIONoErr);
  }
  // The order matters: OpenBegin2 starts the open on its own thread, and OpenEnd2 can complete the
  // session only once that thread has finished. Called too early, OpenEnd2 leaves done at 0 and
  // the session not open.
  void OpenFully() {
    ASSERT_EQ(session_->OpenBegin2(), kZEPIONoErr);
    std::uint8_t done = 0;
    ASSERT_TRUE(session_->WaitForOpenToFinish(20s));
    ASSERT_EQ(session_->OpenEnd2(&done), kZEPIONoErr);
    ASSERT_EQ(done, 1);
    ASSERT_TRUE(session_->IsOpen());
  }
  // Measures virtual time only, so tests can compare it for exact equality, however long the run
  // really takes.
  std::chrono::microseconds Elapsed(platform::Clock::TimePoint since) const {
    return std::chrono::duration_cast<std::chrono::microseconds>(clock_->now() - since);
  }
  // The events after the first one equal to from.
  std::vector<std::string> EventsFrom(const std::string& from) {
    auto events = transport_->Events();
    auto start = std::find(events.begin(), events.end(), from);
    std::vector<std::string> wanted;
    for (auto it = start; it != events.end(); ++it) {
      // Reads and device ID queries come from a thread that runs beside the test, so their number
      // and place are not fixed. The event equal to from stays in the result as its first entry.
      if (*it != "read" && *it != "device-id") wanted.push_back(*it);
    }
    return wanted;
  }

  std::shared_ptr<platform::ManualClock> clock_;
  ZEPIORef<ScriptedTransport> transport_;
  // Declared last, so the session is destroyed first, while the fixture still holds the transport
  // and the clock.
  ZEPIORef<TQKPrinterIO> session_;
};

// HoldOpen keeps the open pending, so the early OpenEnd2 is sure to meet an unfinished one. It
// still answers no error, and done tells the two cases apart. The buffer size serves as a probe
// for whether the write buffer exists.
TEST_F(SessionTest, OpenEndBeforeTheOpenFinishedMakesNoBuffers) {
  Make();
  Init();
  transport_->HoldOpen();
  ASSERT_EQ(session_->OpenBegin2(), kZEPIONoErr);
  // Starts at 1 so that the 0 below must have been written by OpenEnd2.
  std::uint8_t done = 1;
  EXPECT_EQ(session_->OpenEnd2(&done), kZEPIONoErr);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(session_->IsOpen());
  std::uint64_t size = 0;
  EXPECT_EQ(session_->WRGetBufferSize(&size), kZEPIONoSession);

  transport_->ReleaseOpen();
  ASSERT_TRUE(session_->WaitForOpenToFinish(20s));
  ASSERT_EQ(session_->OpenEnd2(&done), kZEPIONoErr);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(session_->IsOpen());
  EXPECT_EQ(transport_->Count("set:USBIOMResetOnAbort"), 1);
  EXPECT_EQ(session_->WRGetBufferSize(&size), kZEPIONoErr);
  EXPECT_EQ(size, TZEPIOWriteBuffer::kRingSize);
}

// The transport's own error comes out of OpenEnd2 unchanged. Here done is 1 because the open has
// finished, not because it succeeded, so callers need to look at both.
TEST_F(SessionTest, AFailedOpenIsReportedAndLeavesNoBuffers) {
  Make();
  Init();
  transport_->FailOpen(EHOSTDOWN);
  ASSERT_EQ(session_->OpenBegin2(), kZEPIONoErr);
  ASSERT_TRUE(session_->WaitForOpenToFinish(20s));
  std::uint8_t done = 0;
  EXPECT_EQ(session_->OpenEnd2(&done), EHOSTDOWN);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(session_->IsOpen());
  EXPECT_EQ(session_->Close2(0), kZEPIONoSession);
}

TEST_F(SessionTest, CloseTwiceAnswersNoSessionTheSecondTime) {
  Make();
  Init();
  OpenFully();
  EXPECT_EQ(session_->Close2(0), kZEPIONoErr);
  EXPECT_EQ(session_->Close2(0), kZEPIONoSession);
  // The second close is answered by the session itself and never reaches the transport.
  EXPECT_EQ(transport_->Count("close:0"), 1);
}

// The pauses are exact sums on the virtual clock. On USB, mode 1 pauses 100 ms without a reset,
// while mode 2 sends two soft resets and takes 1 s longer. Bluetooth sends the resets in mode 1
// already, and FireWire pauses even in mode 0. Cases that name no kind are bidirectional.
TEST_F(SessionTest, CloseSequencesFollowTheLink) {
  struct Case {
    const char* connectionType;
    std::uint8_t mode;
    std::vector<std::string> events;
    std::chrono::microseconds paused;
    std::int16_t kind = kZEPIOCommBidirectional;
  } cases[] = {
      {kZEPIOConnUSB, 0, {"close:0"}, 0us},
      {kZEPIOConnUSB, 1, {"close:1"}, 100ms},
      {kZEPIOConnUSB, 2, {"set:USBIOMSoftReset", "set:USBIOMSoftReset", "close:2"}, 1100ms},
      {kZEPIOConnBluetooth, 1, {"set:USBIOMSoftReset", "set:USBIOMSoftReset", "close:1"}, 9100ms},
      {kZEPIOConnFireWire, 0, {"close:0"}, 4s},
      // An IPP printer's status thread may be walking an SNMP table: the
      // close ends the walk before it waits for the thread.
      {kZEPIOConnPipe, 0, {"set:ZEPIOAttrSetQuitFlag", "close:0"}, 0us, kZEPIOCommIPPSNMP},
      {kZEPIOConnPipe, 1, {"set:ZEPIOAttrSetQuitFlag", "close:1"}, 100ms, kZEPIOCommIPPSNMP},
  };
  for (const Case& c : cases) {
    ScriptedTransport::Setup setup;
    setup.connectionType = c.connectionType;
    setup.kind = c.kind;
    Make(setup);
    Init();
    OpenFully();
    const auto before = clock_->now();
    transport_->SetAttributeAnswer("mark", 0, nullptr);
    // Leaves "set:mark" in the event list as a border between what the open did, such as setting
    // USBIOMResetOnAbort, and what the close does.
    transport_->SetAttribute("mark", nullptr);
    EXPECT_EQ(session_->Close2(c.mode), kZEPIONoErr);
    auto events = EventsFrom("set:mark");
    // Removes the mark itself, so only the close's own events are compared.
    events.erase(events.begin());
    EXPECT_EQ(events, c.events) << c.connectionType << " mode " << int(c.mode);
    EXPECT_EQ(Elapsed(before), c.paused) << c.connectionType << " mode " << int(c.mode);
  }
}

// The flush blocks, so it runs on a second thread while the test closes with mode 1. Without the
// abort, flush.get() would have nothing to end its wait, as the link never reports that it has
// drained.
TEST_F(SessionTest, AnAbortEndsAFlushThatWaitsForAStalledPrinter) {
  Make();
  Init();
  OpenFully();
  transport_->SetLinkDrained(false);  // the printer never takes the last bytes
  std::uint64_t length = 5;
  ASSERT_EQ(session_->Write("hello", &length, 0), kZEPIONoErr);
  auto flush = std::async(std::launch::async, [&] { return session_->WRFlushBufferSync(); });
  // Both waits are needed before the close: the first shows that the bytes were handed to the
  // transport, the second that the flush has begun to ask about them. An earlier close could
  // finish before there was a waiting flush to end.
  ASSERT_TRUE(transport_->WaitForWriteCalls(1));
  ASSERT_TRUE(transport_->WaitForFlushQueries(1));  // the flush is waiting now
  EXPECT_EQ(session_->Close2(1), kZEPIONoErr);
  EXPECT_EQ(flush.get(), ECANCELED);
}

// Terminate may start before or after ReleaseOpen, depending on how the threads are scheduled. The
// order of events must be the same either way: the open first, then the end of the transport.
TEST_F(SessionTest, TerminateWaitsForTheOpenThreadBeforeEndingTheTransport) {
  Make();
  Init();
  transport_->HoldOpen();
  ASSERT_EQ(session_->OpenBegin2(), kZEPIONoErr);
  auto terminated = std::async(std::launch::async, [&] { return session_->Terminate(); });
  transport_->ReleaseOpen();
  EXPECT_EQ(terminated.get(), kZEPIONoErr);
  const auto events = transport_->Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "open");
  EXPECT_EQ(events[1], "terminate");
  // The one reference left is the fixture's transport_.
  EXPECT_EQ(transport_->GetRetainCount(), 1);  // the session gave its reference back
}

// Init is left out on purpose, so the session has no transport. The answers differ by call:
// attribute calls report no session, Read reports that it cannot read, and ReadCancel succeeds
// because there is nothing to cancel.
TEST_F(SessionTest, AttributeCallsNeedATransport) {
  Make();
  platform::Value value;
  EXPECT_EQ(session_->GetAttribute(kUSBIOMGetDeviceID, &value), kZEPIONoSession);
  EXPECT_EQ(session_->SetAttribute(kUSBIOMSoftReset, nullptr), kZEPIONoSession);
  std::string type;
  EXPECT_EQ(session_->GetConnectionInfo(&type, nullptr), kZEPIONoSession);
  char buffer[8];
  std::uint64_t length = sizeof buffer;
  EXPECT_EQ(session_->Read(buffer, &length, nullptr), kZEPIOCannotRead);
  EXPECT_EQ(session_->ReadCancel(), kZEPIONoErr);
}

// The information is sent by Init, with no open needed. Only the user name is given, so the
// dictionary has exactly one entry, and queuing mode 1 adds the request for no queuing.
TEST_F(SessionTest, ANetworkSessionSendsTheDocumentInformation) {
  ScriptedTransport::Setup setup;
  setup.connectionType = kZEPIOConnNetwork;
  Make(setup);
  const std::string user = "ana";
  Init(&user, 1);
  const platform::Value info = transport_->LastValueSet(kQKNPIOMSetDocumentInfo);
  ASSERT_TRUE(info.isDictionary());
  EXPECT_EQ(info.asDictionary()->size(), 1u);
  EXPECT_EQ(info[kQKNPIOMUserName], platform::Value("ana"));
  EXPECT_EQ(transport_->Count("set:QKNPIOMSetNoQueuing"), 1);
}

TEST_F(SessionTest, ANetworkSessionThatIsNotOpenStillReadsStatusAndDeviceID) {
  ScriptedTransport::Setup setup;
  setup.connectionType = kZEPIOConnNetwork;
  Make(setup);
  Init();
  // The first two bytes are a big-endian length that counts itself: 2 + 6 characters of "STS:1;"
  // make 8.
  transport_->SetAttributeAnswer(kQKNPIOMGetStatusCFData, 0,
                                 platform::Data{0x00, 0x08, 'S', 'T', 'S', ':', '1', ';'});
  transport_->SetDeviceID(0, "MFG:Kelvo;");

  char status[5];
  std::uint64_t length = sizeof status;
  std::uint8_t end = 9;
  EXPECT_EQ(session_->Read(status, &length, &end), kZEPIONoErr);
  // Five bytes fit: the two length bytes and "STS". The length bytes still say 8, the size before
  // the cut. The explicit 5 is needed because the literal begins with a NUL, which would otherwise
  // end it.
  EXPECT_EQ(std::string(status, length), std::string("\0\x08STS", 5));  // cut to the buffer
  EXPECT_EQ(end, 0);

  std::uint8_t id[32];
  length = sizeof id;
  EXPECT_EQ(session_->GetDeviceID(id, &length), kZEPIONoErr);
  // The ten characters of "MFG:Kelvo;" and the two length bytes make 12, which is 0x0C.
  EXPECT_EQ(std::string(id, id + length), std::string("\0\x0CMFG:Kelvo;", 12));
}

// The counterpart of the network case: the same calls on a session that is not open fail here, and
// a failed Read also sets the length to 0.
TEST_F(SessionTest, OtherLinksThatAreNotOpenHaveNoStatusOrDeviceID) {
  Make();
  Init();
  char status[8];
  std::uint64_t length = sizeof status;
  EXPECT_EQ(session_->Read(status, &length, nullptr), kZEPIOCannotRead);
  EXPECT_EQ(length, 0u);
  std::uint8_t id[32];
  length = sizeof id;
  EXPECT_EQ(session_->GetDeviceID(id, &length), kZEPIONotSupported);
  EXPECT_EQ(session_->RDCheckError(), kZEPIOCannotRead);
}

TEST_F(SessionTest, CancelsReachOnlyTheLinksThatHaveThem) {
  // Reads wait on the printer on the bidirectional links (kind 2: the
  // management protocol's exchanges and their retries) and on an IPP
  // printer's SNMP exchanges (kind 3): a read cancel sets their quit flag
  // and a resume clears it. The generic network links have nothing to end.
  struct Case {
    const char* connectionType;
    std::int16_t kind;
    const char* openCancelKey;  // null: nothing is set
    const char* readCancelKey;
    const char* readResumeKey;
  } cases[] = {
      {kZEPIOConnNetwork, kZEPIOCommBidirectional, kQKNPIOMSetQuitFlag, kZEPIOAttrSetQuitFlag,
       kZEPIOAttrClearQuitFlag},
      {kZEPIOConnNMMP, kZEPIOCommBidirectional, kZEPIOAttrSetQuitFlag, kZEPIOAttrSetQuitFlag,
       kZEPIOAttrClearQuitFlag},
      {kZEPIOConnUSB, kZEPIOCommBidirectional, nullptr, kZEPIOAttrSetQuitFlag,
       kZEPIOAttrClearQuitFlag},
      {kZEPIOConnPipe, kZEPIOCommIPPSNMP, nullptr, kZEPIOAttrSetQuitFlag, kZEPIOAttrClearQuitFlag},
      {kZEPIOConnPipe, kZEPIOCommGenericNetwork, nullptr, nullptr, nullptr},
      {kZEPIOConnPipe, kZEPIOCommUnknown, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    ScriptedTransport::Setup setup;
    setup.connectionType = c.connectionType;
    setup.kind = c.kind;
    Make(setup);
    Init();
    // Keeps the open pending, so OpenCancel2 has something to cancel.
    transport_->HoldOpen();
    ASSERT_EQ(session_->OpenBegin2(), kZEPIONoErr);
    EXPECT_EQ(session_->OpenCancel2(), kZEPIONoErr);
    EXPECT_EQ(session_->ReadCancel(), kZEPIONoErr);
    EXPECT_EQ(session_->ReadResume(), kZEPIONoErr);
    std::vector<std::string> expected;
    // A null key adds nothing. The network case therefore expects three sets in the order of the
    // calls, and the generic network pipe expects an empty list.
    for (const char* key : {c.openCancelKey, c.readCancelKey, c.readResumeKey})
      if (key) expected.push_back(std::string("set:") + key);
    std::vector<std::string> sets;
    for (const auto& e : transport_->Events()) {
      // Leaves out the document information, which Init sends on a network link and which has
      // nothing to do with cancelling.
      if (e.rfind("set:", 0) == 0 && e != "set:QKNPIOMSetDocumentInfo") sets.push_back(e);
    }
    EXPECT_EQ(sets, expected) << c.connectionType << " kind " << c.kind;
    // Must come before Terminate, which waits for the open thread and would not return while the
    // open is held.
    transport_->ReleaseOpen();
    session_->Terminate();
  }
}

// The first open shows that the pause depends on the running process and not on the link alone.
// The same session is then closed and opened again.
TEST_F(SessionTest, ABluetoothOpenWaitsWhileTheBluetoothStackRuns) {
  ScriptedTransport::Setup setup;
  setup.connectionType = kZEPIOConnBluetooth;
  Make(setup);
  Init();
  auto before = clock_->now();
  OpenFully();
  EXPECT_EQ(Elapsed(before), 0us);  // no "bluetooth" process: the open starts at once
  session_->Close2(0);

  test::NamedProcess stack("bluetooth");
  before = clock_->now();
  OpenFully();
  // The process runs until the test ends, so the wait uses up all its polls: 15 half seconds and
  // one more second make 8.5 s of virtual time.
  EXPECT_EQ(Elapsed(before), 15 * 500ms + 1s);
}

TEST(ProcessLookup, FindsProcessesByCommandName) {
  test::NamedProcess first("kelvo-lookup-a");
  pid_t pids[4] = {};
  std::size_t found = 0;
  // Starts at -1 so that the 0 below must have been written by the call.
  std::int32_t error = -1;
  EXPECT_EQ(TQKPrinterIO::GetAllPIDsForProcessName("kelvo-lookup-a", pids, 4, &found, &error), 0);
  ASSERT_EQ(found, 1u);
  EXPECT_EQ(pids[0], first.pid());
  EXPECT_EQ(error, 0);

  test::NamedProcess second("kelvo-lookup-a");
  // Two processes match but there is room for one, which gives -5 instead of a silently shortened
  // list. The error pointer may be null.
  EXPECT_EQ(TQKPrinterIO::GetAllPIDsForProcessName("kelvo-lookup-a", pids, 1, &found, nullptr), -5);
  EXPECT_EQ(TQKPrinterIO::GetAllPIDsForProcessName("kelvo-lookup-a", pids, 4, &found, nullptr), 0);
  EXPECT_EQ(found, 2u);

  // No match is -1 with found at 0, while a null name or an array without room is refused with -2.
  EXPECT_EQ(TQKPrinterIO::GetAllPIDsForProcessName("kelvo-nobody", pids, 4, &found, nullptr), -1);
  EXPECT_EQ(found, 0u);
  EXPECT_EQ(TQKPrinterIO::GetAllPIDsForProcessName(nullptr, pids, 4, &found, nullptr), -2);
  EXPECT_EQ(TQKPrinterIO::GetAllPIDsForProcessName("x", pids, 0, &found, nullptr), -2);
}

// Of the 26 characters in the name the kernel keeps "kelvo-long-name", so a comparison with the
// full name would find nothing.
TEST(ProcessLookup, ComparesNamesInTheLengthTheKernelKeeps) {
  // The kernel keeps 15 characters of a command name.
  test::NamedProcess process("kelvo-long-name-of-process");
  pid_t pid = 0;
  std::size_t found = 0;
  EXPECT_EQ(TQKPrinterIO::GetAllPIDsForProcessName("kelvo-long-name-of-process", &pid, 1, &found,
                                                   nullptr),
            0);
  EXPECT_EQ(pid, process.pid());
}

// The count goes in as the largest number of polls and comes out as the number that found the
// process running. The result is 0 once the process is not running and -1 if it still runs after
// the last poll. A count of 0 allows no poll and also gives -1.
TEST_F(SessionTest, WaitingForAProcessCountsThePolls) {
  Make();
  std::int32_t count = 0;
  EXPECT_EQ(session_->WaitForProcessForSpecifiedPeriod("kelvo-wait", 500000, &count), -1);
  EXPECT_EQ(count, 0);

  count = 3;
  EXPECT_EQ(session_->WaitForProcessForSpecifiedPeriod("kelvo-wait", 500000, &count), 0);
  EXPECT_EQ(count, 0);  // not running: the first poll stops

  test::NamedProcess process("kelvo-wait");
  const auto before = clock_->now();
  count = 3;
  EXPECT_EQ(session_->WaitForProcessForSpecifiedPeriod("kelvo-wait", 500000, &count), -1);
  EXPECT_EQ(count, 3);
  // Three polls of 500000 microseconds each.
  EXPECT_EQ(Elapsed(before), 1500ms);
}

}  // namespace
}  // namespace printerio
