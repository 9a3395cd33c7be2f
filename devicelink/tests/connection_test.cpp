// The connection thread on virtual time over a scripted transport: the
// first attempt at once, a new one every 5 s while the device is held by
// another client, closing with and without discarding queued data, a stop
// while an open is pending, the transport questions, and the command sender.
#include <devicelink/TZEPConnection.h>
#include <gtest/gtest.h>
#include <platform/core/clock.h>

#include <future>
#include <vector>

#include "suitetest/printerio/scripted_transport.h"

namespace devicelink {
namespace {

using namespace std::chrono_literals;
using printerio::TQKPrinterIO;
using printerio::ZEPIOMake;
using printerio::ZEPIORef;
using printerio::test::ScriptedTransport;

constexpr auto kWait = 20s;

// A scripted transport that notes the virtual time of every open and can
// say "null" as its communication type.
class TimedTransport : public ScriptedTransport {
 public:
  TimedTransport(Setup setup, std::shared_ptr<const platform::Clock> clock,
                 std::string communicationType)
      : ScriptedTransport(std::move(setup)),
        clock_(std::move(clock)),
        communicationType_(std::move(communicationType)) {}
  ZEPIOStatus Open() override {
    const ZEPIOStatus status = ScriptedTransport::Open();
    std::lock_guard lock(timesMutex_);
    openTimes_.push_back(clock_->now());
    return status;
  }
  ZEPIOStatus GetCommunicationInfo(std::int16_t* kind, std::string* info) override {
    ScriptedTransport::GetCommunicationInfo(kind, info);
    if (info) *info = communicationType_;
    return 0;
  }
  std::vector<platform::Clock::TimePoint> OpenTimes() {
    std::lock_guard lock(timesMutex_);
    return openTimes_;
  }

 private:
  std::shared_ptr<const platform::Clock> clock_;
  std::string communicationType_;
  std::mutex timesMutex_;
  std::vector<platform::Clock::TimePoint> openTimes_;
};

class ConnectionTest : public ::testing::Test {
 protected:
  void Make(ScriptedTransport::Setup setup = {}, std::string communicationType = "USB") {
    connection_.reset();  // it uses the session it was made with
    clock_ = std::make_shared<platform::ManualClock>();
    clock_->setAutoAdvance(true);
    transport_ = ZEPIOMake<TimedTransport>(std::move(setup), clock_, std::move(communicationType));
    session_ = ZEPIOMake<TQKPrinterIO>(clock_);
    connection_ = std::make_unique<TZEPConnection>(clock_);
    ASSERT_EQ(connection_->InitializeWithTransport(
                  405, "Tessera",
                  printerio::ZEPIORef<printerio::TZEPIOGenericIO>::Share(transport_.get()),
                  session_.get(), 0),
              0);
  }
  void TearDown() override { connection_.reset(); }

  std::shared_ptr<platform::ManualClock> clock_;
  ZEPIORef<TimedTransport> transport_;
  ZEPIORef<TQKPrinterIO> session_;
  std::unique_ptr<TZEPConnection> connection_;
};

TEST_F(ConnectionTest, OpensAtOnceAndClosesOrderlyOrDiscarding) {
  for (std::uint8_t abort : {0, 1}) {
    SCOPED_TRACE(int(abort));
    Make();
    ASSERT_EQ(connection_->StartConnection(), 0);
    ASSERT_TRUE(connection_->WaitForAttempts(1, kWait));
    EXPECT_TRUE(connection_->IsConnected());
    EXPECT_EQ(connection_->ConnectionStatus(), 0);
    EXPECT_TRUE(session_->IsOpen());
    connection_->StopConnection(abort);
    EXPECT_FALSE(connection_->IsConnected());
    EXPECT_FALSE(session_->IsOpen());
    EXPECT_EQ(transport_->Count("close:" + std::to_string(abort)), 1);
    EXPECT_EQ(transport_->OpenTimes().size(), 1u);
  }
}

TEST_F(ConnectionTest, HeldByAnotherClientTriesAgainEveryFiveSeconds) {
  Make();
  transport_->FailOpen(kZEPIOExclusiveAccess);
  ASSERT_EQ(connection_->StartConnection(), 0);
  ASSERT_TRUE(connection_->WaitForAttempts(3, kWait));
  EXPECT_TRUE(connection_->IsExclusiveAccess());
  EXPECT_FALSE(connection_->IsConnected());
  connection_->StopConnection(0);
  // One open per attempt (no retry inside one: no process of the old
  // environment runs), attempts at least 5 s apart. (Virtual time also runs
  // on while an attempt polls, so there is no upper bound to check.)
  const auto times = transport_->OpenTimes();
  ASSERT_GE(times.size(), 3u);
  EXPECT_EQ(static_cast<int>(times.size()), connection_->AttemptCount());
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], TZEPConnection::kAttemptInterval);
  }
  // The session was never opened: no close, the pending state cancelled.
  EXPECT_EQ(transport_->Count("close:0") + transport_->Count("close:1"), 0);
}

TEST_F(ConnectionTest, StopWhileAnOpenIsPendingCancelsIt) {
  ScriptedTransport::Setup setup;
  setup.connectionType = printerio::kZEPIOConnNMMP;
  Make(setup);
  transport_->HoldOpen();
  ASSERT_EQ(connection_->StartConnection(), 0);
  auto stopped = std::async(std::launch::async, [&] { connection_->StopConnection(0); });
  // The management-protocol link is cancelled through its quit flag.
  ASSERT_TRUE(transport_->WaitFor("set:ZEPIOAttrSetQuitFlag", 1));
  transport_->ReleaseOpen();
  ASSERT_EQ(stopped.wait_for(kWait), std::future_status::ready);
  EXPECT_FALSE(connection_->IsConnected());
  EXPECT_FALSE(session_->IsOpen());
}

TEST_F(ConnectionTest, AnswersAboutTheTransport) {
  Make({}, "null");
  // "null" as communication type: the connection type of the link instead.
  EXPECT_EQ(connection_->ConnectionType(), printerio::kZEPIOConnUSB);
  EXPECT_EQ(connection_->CommunicationCapability(), printerio::kZEPIOCommBidirectional);
  EXPECT_FALSE(connection_->IsGetStatusWithGetAttr());
  transport_->SetAttributeAnswer(printerio::kZEPIOAttrTolmGetStatusCommType, 0,
                                 printerio::kZEPIOAttrTolmCommTypeValue_GetAttr);
  transport_->SetAttributeAnswer(printerio::kZEPIOAttrTolmGetCapabilityCommType, 0,
                                 printerio::kZEPIOAttrTolmCommTypeValue_WR_RD);
  EXPECT_TRUE(connection_->IsGetStatusWithGetAttr());
  EXPECT_FALSE(connection_->IsGetCapabilityWithGetAttr());

  TZEPConnection empty(clock_);
  EXPECT_EQ(empty.InitializeWithTransport(405, "Tessera", nullptr, session_.get(), 0),
            printerio::kZEPIONoSession);
  EXPECT_EQ(empty.StartConnection(), printerio::kZEPIONoSession);
}

TEST_F(ConnectionTest, CommandSenderWritesAndFlushesThroughTheSession) {
  Make();
  ASSERT_EQ(connection_->StartConnection(), 0);
  ASSERT_TRUE(connection_->WaitForAttempts(1, kWait));
  TZEPCommandSender sender;
  sender.Initialize(405, session_.get());
  const std::vector<std::uint8_t> command{0x1B, 0x40, 'Q', 'K', 'L'};
  std::uint64_t length = command.size();
  ASSERT_EQ(sender.SendCommand(command.data(), &length), 0);
  ASSERT_EQ(sender.FlushCommand(), 0);
  std::uint8_t done = 0;
  while (!done) ASSERT_EQ(sender.FlushCommandDone(&done), 0);
  EXPECT_EQ(transport_->Written(), command);

  TZEPCommandSender unset;
  EXPECT_EQ(unset.FlushCommand(), printerio::kZEPIONoSession);
}

}  // namespace
}  // namespace devicelink
