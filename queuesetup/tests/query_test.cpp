// The printer query against a scripted transport (its failures and bounds)
// and the resolution of Bonjour device URIs in a child process.
#include "queuesetup/query.h"

#include <gtest/gtest.h>
#include <printerio/TQKPrinterIO.h>
#include <printerio/TQKStatusHandler.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "suitetest/printerio/scripted_transport.h"
#include "suitetest/stderr_capture.h"

namespace {

using namespace std::chrono_literals;
using printerio::ZEPIORef;
using printerio::test::ScriptedTransport;
using queuesetup::AutoSetupDeviceInfo;
using queuesetup::AutoSetupDeviceQueryResult;

// --- resolution -------------------------------------------------------------

TEST(DeviceURIResolution, RunsWithoutDeviceURIAndWithoutStandardError) {
  ::setenv("DEVICE_URI", "usb://Kelvo/other", 1);
  suitetest::StandardErrorCapture capture;
  char buffer[1024];
  const int status = queuesetup::AutoSetupResolveDeviceURIWith(
      "mdns://KLV._riousbprint._tcp.local./", buffer, sizeof buffer,
      [](const char* uri) -> std::optional<std::string> {
        std::fputs("DEBUG: resolving\nSTATE: +connecting-to-device\n", stderr);
        if (std::getenv("DEVICE_URI") != nullptr) return std::string("DEVICE_URI was set");
        return "riousbprint://" + std::string(uri).substr(7, 3);
      },
      5s);
  const std::string err = capture.finish();
  ::unsetenv("DEVICE_URI");
  EXPECT_EQ(status, 0);
  EXPECT_STREQ(buffer, "riousbprint://KLV");
  EXPECT_EQ(err, "");
}

TEST(DeviceURIResolution, LibcupsGivesAURIWithoutServiceAsItStands) {
  ::setenv("DEVICE_URI", "usb://Kelvo/other", 1);
  char buffer[1024];
  EXPECT_EQ(
      queuesetup::AutoSetupResolveDeviceURI("riousbprint://127.0.0.1/x", buffer, sizeof buffer), 0);
  ::unsetenv("DEVICE_URI");
  EXPECT_STREQ(buffer, "riousbprint://127.0.0.1/x");
}

TEST(DeviceURIResolution, AnAnswerIsCutToTheBufferAndNoAnswerIsAFailure) {
  char small[8];
  EXPECT_EQ(queuesetup::AutoSetupResolveDeviceURIWith(
                "u", small, sizeof small,
                [](const char*) { return std::optional<std::string>("0123456789"); }, 5s),
            0);
  EXPECT_STREQ(small, "0123456");
  char buffer[64] = "stale";
  EXPECT_EQ(
      queuesetup::AutoSetupResolveDeviceURIWith(
          "u", buffer, sizeof buffer, [](const char*) { return std::optional<std::string>(); }, 5s),
      -1);
  EXPECT_STREQ(buffer, "");
}

TEST(DeviceURIResolution, AResolverPastTheLimitIsKilledAndReaped) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  char buffer[64];
  const int status = queuesetup::AutoSetupResolveDeviceURIWith(
      "u", buffer, sizeof buffer,
      [&](const char*) -> std::optional<std::string> {
        const pid_t self = ::getpid();
        (void)!::write(ends[1], &self, sizeof self);
        for (;;) ::pause();
      },
      200ms);
  ::close(ends[1]);
  EXPECT_EQ(status, -1);
  EXPECT_STREQ(buffer, "");
  pid_t child = 0;
  ASSERT_EQ(::read(ends[0], &child, sizeof child), static_cast<ssize_t>(sizeof child));
  ::close(ends[0]);
  // Reaped: not even a zombie is left.
  EXPECT_EQ(::kill(child, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

// --- the query against a scripted transport ---------------------------------

// A network-type transport whose held open ends, cancelled, when the session
// sets the quit flag, as the network module's does.
class QueryTransport : public ScriptedTransport {
 public:
  using ScriptedTransport::ScriptedTransport;
  printerio::ZEPIOStatus SetAttribute(const std::string& key,
                                      const platform::Value& value) override {
    const printerio::ZEPIOStatus status = ScriptedTransport::SetAttribute(key, value);
    if (key == printerio::kQKNPIOMSetQuitFlag) {
      FailOpen(ECANCELED);
      ReleaseOpen();
    }
    return status;
  }

 protected:
  ~QueryTransport() override = default;
};

class QueryAgainstScriptedPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    ScriptedTransport::Setup setup;
    setup.connectionType = printerio::kZEPIOConnNetwork;
    transport_ = printerio::ZEPIOMake<QueryTransport>(setup);
    transport_->SetDeviceID(0, "MFG:Kelvo;MDL:KLV-S1000 Pro;SN:SIM611A;PDR:3;HRI:EU;");
    seams_.makeTransport = [this](const platform::Data&) {
      ++transportsMade_;
      return ZEPIORef<printerio::TZEPIOGenericIO>::Share(transport_.get());
    };
    // Waits are only counted; the open runs on the session's own thread, so
    // a poll of it waits until that open has finished (unless it is held).
    seams_.pause = [this](std::chrono::milliseconds duration) { pauses_.push_back(duration); };
    seams_.pauseForOpen = [this](printerio::TQKPrinterIO& session,
                                 std::chrono::milliseconds duration) {
      pauses_.push_back(duration);
      if (realOpenPolls_) {
        ASSERT_TRUE(session.WaitForOpenToFinish(30s)) << "the open never ended";
      }
    };
    seams_.resolveDeviceURI = [this](const char*, char* buffer, std::size_t size) {
      ++resolutions_;
      std::strncpy(buffer, resolvedURI_.c_str(), size);
      return resolvedURI_.empty() ? -1 : 0;
    };
    info_.snmpType = 1;
  }

  int Query(const char* uri, bool requestMedia, bool checkOptionBin, bool identityOnly = false) {
    return queuesetup::AutoSetupQueryDeviceWith(seams_, uri, &result_, 611, &info_, &media_,
                                                requestMedia, checkOptionBin, identityOnly);
  }
  int Pauses(std::chrono::milliseconds duration) const {
    return static_cast<int>(std::count(pauses_.begin(), pauses_.end(), duration));
  }

  ZEPIORef<QueryTransport> transport_;
  queuesetup::AutoSetupQuerySeams seams_;
  std::vector<std::chrono::milliseconds> pauses_;
  bool realOpenPolls_ = true;
  int transportsMade_ = 0;
  int resolutions_ = 0;
  std::string resolvedURI_;
  AutoSetupDeviceQueryResult result_;
  AutoSetupDeviceInfo info_;
  std::optional<platform::Data> media_;
};

TEST_F(QueryAgainstScriptedPeer, AFailedOpenEndsTheQueryWithNothingCollected) {
  transport_->FailOpen(-5);
  EXPECT_EQ(Query("kelvovqnetwork://127.0.0.1", true, true), 0);
  EXPECT_EQ(transportsMade_, 1);
  EXPECT_FALSE(result_.serialNumber);
  EXPECT_FALSE(result_.destinationKnown);
  EXPECT_TRUE(result_.hasOptionBin);
  EXPECT_FALSE(media_);
  EXPECT_EQ(transport_->Count("device-id"), 0);
  EXPECT_EQ(transport_->Count("terminate"), 1);
}

TEST_F(QueryAgainstScriptedPeer, AnOpenThatNeverFinishesIsCancelledAndTheHandlerStillRuns) {
  transport_->HoldOpen();
  realOpenPolls_ = false;  // the open is held: it cannot finish
  // Nor does the link answer the device ID: a network link reads it without
  // an open session, and whether the first collection round came before or
  // after the update thread's first (failing) cycle would decide whether the
  // serial number was seen.
  transport_->SetDeviceID(-36, "");
  info_.hddSupported = 1;
  const int status = Query("kelvovqnetwork://127.0.0.1", false, false);
  EXPECT_EQ(Pauses(100ms), 49) << "50 polls of the open";
  EXPECT_EQ(transport_->Count("set:" + std::string(printerio::kQKNPIOMSetQuitFlag)), 1);
  // The handler ran over a session that never opened: ten rounds, ten tries
  // for the hard disk, and nothing to collect.
  EXPECT_EQ(Pauses(500ms), 18);
  EXPECT_NE(status, 0);
  EXPECT_FALSE(result_.serialNumber);
  EXPECT_EQ(info_.hddSupported, 1) << "the table's value stays";
  EXPECT_EQ(transport_->Count("terminate"), 1);
}

TEST_F(QueryAgainstScriptedPeer, AFailedCapabilityWriteEndsTheQueryWithItsStatus) {
  transport_->SetAttributeAnswer(printerio::kZEPIOAttrTolmGetCapabilityCommType, 0,
                                 platform::Value(printerio::kZEPIOAttrTolmCommTypeValue_WR_RD));
  transport_->FailNextWrite(-36);
  EXPECT_EQ(Query("kelvovqnetwork://127.0.0.1", true, true), -36);
  EXPECT_FALSE(media_);
  EXPECT_EQ(Pauses(500ms), 0) << "no collection round ran";
  EXPECT_EQ(transport_->Count("terminate"), 1);
}

TEST_F(QueryAgainstScriptedPeer, HardDiskInformationThatNeverComesLeavesTheTableValue) {
  info_.hddSupported = 0;
  const int status = Query("kelvovqnetwork://127.0.0.1", false, false);
  EXPECT_EQ(status, printerio::kQKStatusHDDInfoUnavailable);
  EXPECT_EQ(info_.hddSupported, 0);
  // Without the option-bin check every one of the ten rounds runs.
  EXPECT_EQ(Pauses(500ms), 9 + 9);
}

TEST_F(QueryAgainstScriptedPeer, BonjourURIsReachAPrinterOnlyWhereTheToolMayAsk) {
  struct Case {
    const char* uri;
    std::string resolved;
    std::int16_t snmpType;
    std::int16_t statusType;
    int resolutions;
    int transports;
  };
  const Case cases[] = {
      // Resolution failed or took too long: no transport.
      {"mdns://KLV._riousbprint._tcp.local./", "", 1, 1, 1, 0},
      {"mdns://KLV._riousbprint._tcp.local./", "usb://Kelvo/KLV", 1, 1, 1, 0},
      {"dnssd://KLV._riousbprint._tcp.local./", "riousbprint://10.0.0.2/", 1, 1, 1, 1},
      {"dnssd://KLV._ipp._tcp.local./", "", 0, 1, 0, 0},
      {"dnssd://KLV._ipps._tcp.local./", "", 0, 2, 0, 1},
      {"dnssd://KLV._ipp._tcp.local./", "", 1, 0, 0, 1},
      {"dnssd://KLV._printer._tcp.local./", "", 1, 2, 0, 0},
  };
  transport_->FailOpen(-5);  // the query ends after making the transport
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.uri) + " -> " + c.resolved);
    resolutions_ = transportsMade_ = 0;
    resolvedURI_ = c.resolved;
    info_.snmpType = c.snmpType;
    info_.statusType = c.statusType;
    EXPECT_EQ(Query(c.uri, false, false), 0);
    EXPECT_EQ(resolutions_, c.resolutions);
    EXPECT_EQ(transportsMade_, c.transports);
    EXPECT_FALSE(result_.serialNumber);
  }
}

}  // namespace
