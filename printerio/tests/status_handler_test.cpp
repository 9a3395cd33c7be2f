// The status handler against a scripted transport on virtual time: what the
// update thread reads and feeds to the status interpreter, the module
// statuses of a failing link, the check states and events of the check
// thread, the developer overrides, and the end of both threads.
#include <gtest/gtest.h>
#include <printercore/model.h>
#include <printerio/TLogFile.h>
#include <printerio/TQKPrinterIO.h>
#include <printerio/TQKStatusHandler.h>
#include <statuskit/Statuskit.h>
#include <suite/vendor.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "scripted_transport.h"

namespace printerio {
namespace {

using namespace std::chrono_literals;
using platform::Value;
using test::Packet;

// A transport that also tells a status text and answers XML requests.
class HandlerTransport : public test::ScriptedTransport {
 public:
  using ScriptedTransport::ScriptedTransport;
  void SetStatusText(std::optional<std::string> text) {
    std::lock_guard lock(mutex_);
    statusText_ = std::move(text);
  }
  void SetRequestAnswer(const std::string& key, ZEPIOStatus status, Value answer) {
    std::lock_guard lock(mutex_);
    requestAnswers_[key] = {status, std::move(answer)};
  }
  std::vector<std::string> Requests(const std::string& key) {
    std::lock_guard lock(mutex_);
    return requests_[key];
  }
  ZEPIOStatus Status(std::optional<std::string>* text) override {
    std::lock_guard lock(mutex_);
    *text = statusText_;
    return 0;
  }
  // Holds the next status reads until released; WaitStatusReadHeld waits
  // for one to arrive.
  void HoldStatusReads(bool hold) {
    std::lock_guard lock(mutex_);
    holdStatusReads_ = hold;
    gate_.notify_all();
  }
  bool WaitStatusReadHeld() {
    std::unique_lock lock(mutex_);
    return gate_.wait_for(lock, 20s, [&] { return statusReadHeld_; });
  }
  ZEPIOStatus GetAttribute(const std::string& key, Value* value) override {
    if (key == kQKNPIOMGetStatusCFData) {
      std::unique_lock lock(mutex_);
      statusReadHeld_ = holdStatusReads_;
      gate_.notify_all();
      gate_.wait(lock, [&] { return !holdStatusReads_; });
      statusReadHeld_ = false;
    }
    return ScriptedTransport::GetAttribute(key, value);
  }
  ZEPIOStatus GetAttribute(const std::string& key, const Value& input, Value* value) override {
    std::lock_guard lock(mutex_);
    requests_[key].push_back(input.stringValue());
    *value = nullptr;
    const auto answer = requestAnswers_.find(key);
    if (answer == requestAnswers_.end()) return kZEPIONotSupported;
    *value = answer->second.second;
    return answer->second.first;
  }

 protected:
  ~HandlerTransport() override = default;

 private:
  std::mutex mutex_;
  std::condition_variable gate_;
  bool holdStatusReads_ = false;
  bool statusReadHeld_ = false;
  std::optional<std::string> statusText_;
  std::map<std::string, std::pair<ZEPIOStatus, Value>> requestAnswers_;
  std::map<std::string, std::vector<std::string>> requests_;
};

// Events that reach the callback, and the cycles of both threads.
struct Recorder {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Value> events;
  std::map<std::string, std::uint64_t> cycles;

  static int Callback(void* context, const Value& event, Value* reply) {
    auto* self = static_cast<Recorder*>(context);
    if (reply) *reply = Value();
    std::lock_guard lock(self->mutex);
    self->events.push_back(event);
    self->changed.notify_all();
    return 0;
  }
  void Cycle(const char* thread, std::uint64_t cycle) {
    std::lock_guard lock(mutex);
    cycles[thread] = cycle;
    changed.notify_all();
  }
  // Waits (bounded, for a thread that never comes) until the thread has
  // finished that many cycles and waits for the next.
  bool WaitCycle(const std::string& thread, std::uint64_t cycle) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 20s, [&] { return cycles[thread] >= cycle; });
  }
  std::uint64_t Cycles(const std::string& thread) {
    std::lock_guard lock(mutex);
    return cycles[thread];
  }
  std::vector<std::string> Texts() {
    std::lock_guard lock(mutex);
    std::vector<std::string> texts;
    for (const auto& event : events) texts.push_back(event[kZEPErrorTextKey].stringValue());
    return texts;
  }
};

Value PacketData(const std::string& fields) {
  const std::string bytes = Packet(fields);
  return Value(platform::Data(bytes.begin(), bytes.end()));
}

class StatusHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { TLogFile::SetRequiredFolderOwnerForTesting(::geteuid()); }
  void TearDown() override {
    handler_.reset();
    TLogFile::SetRequiredFolderOwnerForTesting(0);
  }

  // A session that is not open: a network link still reads status and the
  // device ID through attributes; a USB link has neither.
  void Make(const std::string& connectionType, const std::string& deviceURI) {
    clock_ = std::make_shared<platform::ManualClock>();
    test::ScriptedTransport::Setup setup;
    setup.connectionType = connectionType;
    transport_ = ZEPIOMake<HandlerTransport>(setup);
    session_ = ZEPIOMake<TQKPrinterIO>(clock_);
    ASSERT_EQ(
        session_->InitWithParams(611, transport_.get(), nullptr, nullptr, nullptr, 0, 1, 0, 0),
        kZEPIONoErr);
    kit_ = statuskit::Statuskit::initWithModelID(611);
    handler_ = std::make_unique<TQKStatusHandler>();
    handler_->SetClock(clock_);
    handler_->SetServiceFolder(folder_.path());
    handler_->SetQueueReasonReader([] { return std::vector<std::string>{}; });
    handler_->SetCycleHook(
        [this](const char* thread, std::uint64_t cycle) { recorder_.Cycle(thread, cycle); });
    ASSERT_EQ(handler_->Initialize(deviceURI, 611, session_.get(), kit_.get(), &recorder_,
                                   &Recorder::Callback),
              0);
  }
  void MakeNetwork() { Make(kZEPIOConnNetwork, "kelvovqnetwork://127.0.0.1"); }

  // Runs the update thread's next cycle.
  void NextUpdate(platform::Clock::Duration step = 1s) {
    ASSERT_TRUE(recorder_.WaitCycle("update", ++updateCycles_));
    clock_->advance(step);
  }

  // Moves both threads one second on, cycle by cycle, until done() holds
  // (at most three times): what the update thread finds in one cycle, the
  // check thread reports in its next.
  bool ChecksUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 3; ++i) {
      if (done()) return true;
      const std::uint64_t updates = recorder_.Cycles("update");
      const std::uint64_t checks = recorder_.Cycles("check");
      clock_->advance(1s);
      if (handler_->UpdateRunning() && !recorder_.WaitCycle("update", updates + 1)) return false;
      if (!recorder_.WaitCycle("check", checks + 1)) return false;
    }
    return done();
  }

  struct Folder {
    Folder() {
      char name[] = "/tmp/kelvo-handler-XXXXXX";
      path_ = ::mkdtemp(name);
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }
    void Write(const char* name, const std::string& bytes) const {
      std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    std::filesystem::path path_;
  } folder_;

  std::shared_ptr<platform::ManualClock> clock_;
  ZEPIORef<HandlerTransport> transport_;
  ZEPIORef<TQKPrinterIO> session_;
  std::shared_ptr<statuskit::Statuskit> kit_;
  Recorder recorder_;
  std::unique_ptr<TQKStatusHandler> handler_;
  std::uint64_t updateCycles_ = 0;
};

TEST_F(StatusHandlerTest, QueriesBeforeTheUpdateAnswerNotStartedAndLeaveOutputs) {
  MakeNetwork();
  std::int32_t destination = 7;
  std::uint8_t flag = 9;
  EXPECT_EQ(handler_->GetPrinterDestination(&destination), kQKStatusNotStarted);
  EXPECT_EQ(handler_->PrinterIsBusy(&flag), kQKStatusNotStarted);
  EXPECT_EQ(flag, 9);
  EXPECT_EQ(destination, 7);
  EXPECT_FALSE(handler_->DeviceIDInfoIsAvailable());
  EXPECT_TRUE(handler_->CreateSerialNumber().isNull());
  // EndCheck without StartCheck only clears the last status.
  EXPECT_EQ(handler_->EndCheck(), 0);
}

TEST_F(StatusHandlerTest, TheHardDiskIsKnownOnlyOnceThePrinterReportedIt) {
  bool hasDisk = true;
  EXPECT_EQ(TQKStatusHandler().GetHDDInfo(&hasDisk), kQKStatusNotStarted) << "not initialised";
  MakeNetwork();
  struct Case {
    const char* fields;
    std::int32_t status;
    bool hasDisk;
  };
  const Case cases[] = {
      {"STS:0;", kQKStatusHDDInfoUnavailable, false},
      {"STS:0;HDD:0,1;", kQKStatusHDDInfoUnavailable, false},
      {"STS:0;HDD:1,0;", 0, false},
      {"STS:0;HDD:1,1;", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    const std::string bytes = Packet(c.fields);
    kit_->setStatus(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    hasDisk = !c.hasDisk;
    EXPECT_EQ(handler_->GetHDDInfo(&hasDisk), c.status);
    EXPECT_EQ(hasDisk, c.hasDisk);
  }
  // A failing link's last error is the answer.
  transport_->SetDeviceID(-36, "");
  ASSERT_EQ(handler_->StartUpdate(), 0);
  ASSERT_TRUE(recorder_.WaitCycle("update", 1));
  EXPECT_EQ(handler_->GetHDDInfo(&hasDisk), -36);
}

TEST_F(StatusHandlerTest, TheUpdateThreadFeedsDeviceIDAndStatusToTheInterpreter) {
  MakeNetwork();
  transport_->SetDeviceID(0, "MFG:Kelvo;MDL:KLV-S1000 Pro;SN:SIM611A;HRI:EU;SOJ:TOLM,NMMP;");
  transport_->SetAttributeAnswer(kQKNPIOMGetStatusCFData, 0,
                                 PacketData("STS:1;JST:1;PGI:3,2;RDY:1;QUE:1;"));
  ASSERT_EQ(handler_->StartUpdate(), 0);
  ASSERT_TRUE(recorder_.WaitCycle("update", 1));
  EXPECT_TRUE(handler_->DeviceIDInfoIsAvailable());
  EXPECT_EQ(handler_->CreateSerialNumber(), Value("SIM611A"));
  EXPECT_TRUE(handler_->NMMPIsSupported());
  EXPECT_TRUE(handler_->PrinterHasQueue());
  std::int32_t destination = 7;
  EXPECT_EQ(handler_->GetPrinterDestination(&destination), kQKStatusNoValue);
  std::uint32_t region = 0;
  EXPECT_EQ(handler_->GetPrintHeadRegionInfomation(&region), 0);
  EXPECT_EQ(region, 0x4555u);
  std::int32_t current = 0, completed = 0;
  EXPECT_EQ(handler_->PrintProgress(&current, &completed), 0);
  EXPECT_EQ(current, 3);
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(handler_->IsPrinterReady(3), 1);
  EXPECT_EQ(handler_->IsPrinterReady(4), 0);
  std::uint8_t busy = 0, started = 0;
  EXPECT_EQ(handler_->PrinterIsBusy(&busy), 0);
  EXPECT_EQ(busy, 1);
  EXPECT_EQ(handler_->PrintJobStarted(&started), 0);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(handler_->CheckUpdateStatus(), 0);
  EXPECT_NE(handler_->UpdatedTime(), 0u);
  handler_->ResetQKStatus();
  EXPECT_EQ(handler_->UpdatedTime(), 0u);
  EXPECT_TRUE(kit_->jobState().isNull());
  EXPECT_EQ(handler_->EndUpdate(), 0);
  EXPECT_FALSE(handler_->UpdateRunning());
}

// The device ID counts as read only with the status read after it: a job
// that waits for the device ID and then asks whether the printer sleeps is
// answered from the printer's state, not from a state not read yet (which
// counts as awake).
TEST_F(StatusHandlerTest, TheDeviceIDIsAvailableOnlyWithTheStatusReadAfterIt) {
  MakeNetwork();
  transport_->SetDeviceID(0, "MFG:Kelvo;MDL:KLV-S1000 Pro;SN:SIM611A;");
  transport_->SetAttributeAnswer(kQKNPIOMGetStatusCFData, 0, PacketData("STS:16;"));
  transport_->HoldStatusReads(true);
  ASSERT_EQ(handler_->StartUpdate(), 0);
  ASSERT_TRUE(transport_->WaitStatusReadHeld());
  EXPECT_FALSE(handler_->DeviceIDInfoIsAvailable());
  transport_->HoldStatusReads(false);
  ASSERT_TRUE(recorder_.WaitCycle("update", 1));
  EXPECT_TRUE(handler_->DeviceIDInfoIsAvailable());
  std::uint8_t sleeping = 0;
  EXPECT_EQ(handler_->PrinterIsSleeped(&sleeping), 0);
  EXPECT_EQ(sleeping, 1);
  EXPECT_EQ(handler_->EndUpdate(), 0);
}

// EndUpdate cancels the session's reads that wait on the printer, so that
// it never waits through an exchange and its retries; the next StartUpdate
// (the queue setup tool restarts the thread on the open session) lets them
// go on before the thread reads again.
TEST_F(StatusHandlerTest, EndUpdateCancelsTheSessionsReadsAndStartUpdateResumesThem) {
  MakeNetwork();
  transport_->SetDeviceID(0, "MFG:Kelvo;MDL:M;");
  for (int run = 1; run <= 2; ++run) {
    ASSERT_EQ(handler_->StartUpdate(), 0);
    ASSERT_TRUE(transport_->WaitFor("device-id", run));
    EXPECT_EQ(handler_->EndUpdate(), 0);
  }
  std::vector<std::string> seen;
  for (const std::string& event : transport_->Events()) {
    if (event == "device-id" || event == "set:ZEPIOAttrSetQuitFlag" ||
        event == "set:ZEPIOAttrClearQuitFlag")
      seen.push_back(event);
  }
  const std::string clear = "set:ZEPIOAttrClearQuitFlag", quit = "set:ZEPIOAttrSetQuitFlag";
  EXPECT_EQ(seen, (std::vector<std::string>{clear, "device-id", quit, clear, "device-id", quit}));
}

TEST_F(StatusHandlerTest, TheDeviceIDIsReadAgainEveryFourSecondsOfTheClock) {
  MakeNetwork();
  transport_->SetDeviceID(0, "MFG:Kelvo;MDL:M;");
  ASSERT_EQ(handler_->StartUpdate(), 0);
  for (int second = 0; second < 5; ++second) NextUpdate();  // cycles at 0 s .. 4 s, 5 s
  ASSERT_TRUE(recorder_.WaitCycle("update", 6));
  EXPECT_EQ(transport_->Count("device-id"), 2);  // at 0 s and 4 s
}

TEST_F(StatusHandlerTest, ALinkFailureBecomesTheModuleStatusOfTheChecks) {
  struct Case {
    const char* name;
    std::optional<std::string> statusText;
    std::int32_t lastError;
    const char* message;  // of the error that stops the checks
  };
  const Case cases[] = {
      {"not responding", "The printer is not responding.", kZEPIOCannotRead,
       "The printer is not responding."},
      {"another text", "Printing.", 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_.events.clear();
    recorder_.cycles.clear();
    updateCycles_ = 0;
    Make(kZEPIOConnUSB, "usb://Kelvo/KLV?serial=1");  // a USB session that is not open
    transport_->SetStatusText(c.statusText);
    handler_->SetJobType(160);
    ASSERT_EQ(handler_->StartUpdate(), 0);
    ASSERT_TRUE(recorder_.WaitCycle("update", 1));
    EXPECT_EQ(handler_->CheckUpdateStatus(), c.lastError);
    ASSERT_EQ(handler_->StartCheck(), 0);
    ASSERT_TRUE(recorder_.WaitCycle("check", 1));
    if (c.message) {
      // StartCheck cleared the module status; the next failing cycle sets it.
      ASSERT_TRUE(ChecksUntil([&] { return handler_->CheckState() == kQKCheckStoppedByError; }));
      const auto texts = recorder_.Texts();
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(texts.back(), c.message);
      // The error is sent again every cycle, and the state stays final.
      const std::size_t sent = texts.size();
      ASSERT_TRUE(ChecksUntil([&] { return recorder_.Texts().size() > sent; }));
      EXPECT_EQ(recorder_.Texts().back(), c.message);
      EXPECT_EQ(handler_->CheckState(), kQKCheckStoppedByError);
    } else {
      // The job type's message. The session is not open, so the printer
      // has reported no job state: the check state stays 1, and a job's
      // open wait goes on.
      EXPECT_EQ(recorder_.Texts().back(), "Reading the printer status.");
      EXPECT_EQ(handler_->CheckState(), kQKCheckStarted);
    }
    handler_.reset();  // ends both threads
  }
}

TEST_F(StatusHandlerTest, AnyOtherFailureIsACommunicationError) {
  MakeNetwork();
  transport_->SetDeviceID(0, "MFG:Kelvo;MDL:M;PDR:3;");
  transport_->SetAttributeAnswer(kQKNPIOMGetStatusCFData, 0, PacketData("STS:0;"));
  ASSERT_EQ(handler_->StartUpdate(), 0);
  ASSERT_TRUE(recorder_.WaitCycle("update", 1));
  std::int32_t destination = 0;
  EXPECT_EQ(handler_->GetPrinterDestination(&destination), 0);
  EXPECT_EQ(destination, 3);
  transport_->SetDeviceID(-36, "");
  clock_->advance(4s);  // the device ID is due again and fails
  ASSERT_TRUE(recorder_.WaitCycle("update", 2));
  EXPECT_EQ(handler_->CheckUpdateStatus(), -36);
  EXPECT_EQ(handler_->GetPrinterDestination(&destination), -36);
  ASSERT_EQ(handler_->StartCheck(), 0);
  ASSERT_TRUE(recorder_.WaitCycle("check", 1));
  ASSERT_TRUE(ChecksUntil([&] { return handler_->CheckState() == kQKCheckStoppedByError; }));
  EXPECT_EQ(recorder_.Texts().back(), "A communication error occurred.");
}

TEST_F(StatusHandlerTest, CheckStatesFollowTheJobState) {
  struct Case {
    const char* fields;
    std::int32_t state;
  };
  const Case cases[] =
      {
          {"JST:255;", kQKCheckStarted},   {"JST:4;", kQKCheckJobDone},
          {"JST:2;", kQKCheckJobCanceled}, {"JST:3;", kQKCheckJobRunning},
          {"STS:0;", kQKCheckStarted},  // no job state yet: nothing has started
      };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    recorder_.cycles.clear();
    updateCycles_ = 0;
    MakeNetwork();
    transport_->SetAttributeAnswer(kQKNPIOMGetStatusCFData, 0, PacketData(c.fields));
    ASSERT_EQ(handler_->StartUpdate(), 0);
    ASSERT_TRUE(recorder_.WaitCycle("update", 1));
    ASSERT_EQ(handler_->StartCheck(), 0);
    ASSERT_TRUE(recorder_.WaitCycle("check", 1));
    EXPECT_EQ(handler_->CheckState(), c.state);
    std::int32_t code = 0;
    handler_->PrinterJobCanceled(&code);
    EXPECT_EQ(code, c.state == kQKCheckJobCanceled ? 5 : 0);
    handler_.reset();
  }
}

TEST_F(StatusHandlerTest, ACapabilityTypeIsFetchedUntilOneFetchCompletes) {
  MakeNetwork();
  transport_->SetAttributeAnswer(kZEPIOAttrTolmGetStatusCommType, 0,
                                 Value(kZEPIOAttrTolmCommTypeValue_GetAttr));
  transport_->SetRequestAnswer(kZEPIOAttrTolmGetStatusPrint, 0, Value(""));
  ASSERT_EQ(handler_->StartUpdate(), 0);
  handler_->SetUpdateCapability("media&\"x\"");  // may arrive during the first cycle
  NextUpdate();                                  // cycle 2: no answer, asked again
  ASSERT_TRUE(recorder_.WaitCycle("update", 2));
  transport_->SetRequestAnswer(
      kZEPIOAttrTolmGetCapabilityMedia, 0,
      Value("<?xml version=\"1.0\"?><cmd><contents><operation>GetCapability</operation>"
            "<result>OK</result></contents></cmd>"));
  NextUpdate();  // cycle 3: answered, so complete
  NextUpdate();  // cycle 4: not asked again
  ASSERT_TRUE(recorder_.WaitCycle("update", 4));
  const auto requests = transport_->Requests(kZEPIOAttrTolmGetCapabilityMedia);
  ASSERT_GE(requests.size(), 2u);
  EXPECT_LE(requests.size(), 3u);
  EXPECT_EQ(requests.back(), QKStatusGetCapabilityRequest("media&\"x\""));
  EXPECT_NE(requests.back().find("servicetype=\"media&amp;&quot;x&quot;\""), std::string::npos);
  EXPECT_EQ(kit_->responseForCommand("GetCapability"), Value("OK"));
  // The device type is fetched anew, without a format and through its own
  // attribute; its fields reach the interpreter's snapshot.
  transport_->SetRequestAnswer(
      kZEPIOAttrTolmGetCapabilityDevice, 0,
      Value(std::string("<?xml version=\"1.0\"?><cmd xmlns:tolm=\"t\" xmlns:vkl=\"v\">"
                        "<tolm:contents><tolm:operation>GetCapability</tolm:operation>"
                        "<tolm:result>OK</tolm:result><tolm:param_set servicetype=\"device\">"
                        "<vkl:fields>") +
            "HDD:1,1;</vkl:fields></tolm:param_set></tolm:contents></cmd>"));
  handler_->SetUpdateCapability("device");
  NextUpdate();
  ASSERT_TRUE(recorder_.WaitCycle("update", 5));
  EXPECT_EQ(transport_->Requests(kZEPIOAttrTolmGetCapabilityMedia).size(), requests.size());
  const auto deviceRequests = transport_->Requests(kZEPIOAttrTolmGetCapabilityDevice);
  ASSERT_EQ(deviceRequests.size(), 1u);
  EXPECT_EQ(deviceRequests.front(), QKStatusGetCapabilityRequest("device"));
  EXPECT_NE(deviceRequests.front().find("<tolm:param_set servicetype=\"device\"></tolm:param_set>"),
            std::string::npos);
  bool hasDisk = false;
  EXPECT_EQ(handler_->GetHDDInfo(&hasDisk), 0);
  EXPECT_TRUE(hasDisk);
  // In XML mode the status is asked with GetStatus.
  const auto statusRequests = transport_->Requests(kZEPIOAttrTolmGetStatusPrint);
  ASSERT_FALSE(statusRequests.empty());
  EXPECT_EQ(statusRequests.front(), QKStatusGetStatusRequest());
  EXPECT_NE(statusRequests.front().find(std::string("xmlns:tolm=\"http://") +
                                        SUITE_VENDOR_XML_HOST + "/ns/cmd/2008/07/common/\""),
            std::string::npos);
  EXPECT_EQ(transport_->Count("get:" + std::string(kQKNPIOMGetStatusCFData)), 0);
}

// Each published check state carries the count of status reads it came
// from.
TEST_F(StatusHandlerTest, EachCheckStateCarriesTheStatusReadsItCameFrom) {
  MakeNetwork();
  transport_->SetAttributeAnswer(kQKNPIOMGetStatusCFData, 0, PacketData("JST:4;"));
  ASSERT_EQ(handler_->StartUpdate(), 0);
  ASSERT_TRUE(recorder_.WaitCycle("update", 1));
  EXPECT_EQ(handler_->StatusReadCount(), 1u);
  ASSERT_EQ(handler_->StartCheck(), 0);
  ASSERT_TRUE(recorder_.WaitCycle("check", 1));
  std::uint64_t reads = 0;
  EXPECT_EQ(handler_->CheckState(&reads), kQKCheckJobDone);
  EXPECT_EQ(reads, 1u);
}

TEST_F(StatusHandlerTest, MediaJobTypesOnUSBCycleEveryTenthOfASecond) {
  struct Case {
    const char* deviceURI;
    std::int32_t jobType;
    bool fast;
  };
  const Case cases[] = {
      {"usb://Kelvo/KLV?serial=1", 176, true},
      {"usb://Kelvo/KLV?serial=1", 160, false},
      {"kelvovqnetwork://127.0.0.1", 177, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.deviceURI) + " " + std::to_string(c.jobType));
    recorder_.cycles.clear();
    updateCycles_ = 0;
    Make(kZEPIOConnNetwork, c.deviceURI);
    transport_->SetAttributeAnswer(kQKNPIOMGetStatusCFData, 0, PacketData("STS:0;"));
    handler_->SetJobType(c.jobType);
    ASSERT_EQ(handler_->StartUpdate(), 0);
    NextUpdate(100ms);
    if (c.fast) {
      EXPECT_TRUE(recorder_.WaitCycle("update", 2));
    } else {
      clock_->advance(900ms);
      EXPECT_TRUE(recorder_.WaitCycle("update", 2));
      EXPECT_EQ(transport_->Count("get:" + std::string(kQKNPIOMGetStatusCFData)), 2);
    }
    handler_.reset();
  }
}

TEST_F(StatusHandlerTest, OverridesComeOnlyFromAFolderClosedToOthers) {
  struct Case {
    const char* name;
    mode_t folderMode;
    std::size_t extraBytes;  // beyond the packet, to pass the size limit
    bool used;
  };
  const Case cases[] = {
      {"closed folder", 0755, 0, true},
      {"group-writable folder", 0775, 0, false},
      {"world-writable folder", 0757, 0, false},
      {"file over 65,536 bytes", 0755, 70000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_.cycles.clear();
    updateCycles_ = 0;
    MakeNetwork();
    ::chmod(folder_.path().c_str(), c.folderMode);
    transport_->SetAttributeAnswer(kQKNPIOMGetStatusCFData, 0, PacketData("STS:0;JST:255;"));
    transport_->SetDeviceID(0, "MFG:Kelvo;MDL:M;SN:REAL;");
    folder_.Write(kQKDummyStatusFile, Packet("STS:16;JST:1;") + std::string(c.extraBytes, '\0'));
    const std::string id = "MFG:Kelvo;MDL:M;SN:DUMMY;";
    folder_.Write(kQKDummyDeviceIDFile, std::string{0, static_cast<char>(id.size() + 2)} + id +
                                            std::string(c.extraBytes, '\0'));
    ASSERT_EQ(handler_->StartUpdate(), 0);
    ASSERT_TRUE(recorder_.WaitCycle("update", 1));
    EXPECT_EQ(kit_->printerState(), Value(c.used ? 16 : 0));
    EXPECT_EQ(kit_->printerSerialNumber(), Value(c.used ? "DUMMY" : "REAL"));
    if (c.used) {
      // Removing the files restores the printer's data at the next cycles.
      std::filesystem::remove(folder_.path() / kQKDummyStatusFile);
      NextUpdate();
      ASSERT_TRUE(recorder_.WaitCycle("update", 2));
      EXPECT_EQ(kit_->printerState(), Value(0));
    }
    handler_.reset();
    ::chmod(folder_.path().c_str(), 0700);
  }
}

TEST_F(StatusHandlerTest, AModuleStatusBeforeAnyCheckAndAHandlerDestroyedWhileRunning) {
  MakeNetwork();
  // Reported while no check thread runs: kept nowhere, and safe.
  EXPECT_EQ(handler_->NotifyPrinterModuleStatus(774, 0, "x"), 0);
  ASSERT_EQ(handler_->StartUpdate(), 0);
  ASSERT_EQ(handler_->StartCheck(), 0);
  ASSERT_TRUE(recorder_.WaitCycle("check", 1));
  EXPECT_NE(handler_->CheckState(), kQKCheckStoppedByError);
  EXPECT_EQ(handler_->NotifyPrinterModuleStatus(785, 0, "x", 0), 0);
  ASSERT_TRUE(ChecksUntil([&] { return handler_->CheckState() == kQKCheckStoppedByError; }));
  EXPECT_EQ(recorder_.Texts().back(), "The printer is in use by another computer.");
  handler_.reset();  // both threads still run: the destructor ends them
}

TEST_F(StatusHandlerTest, ReceiveDataComesWithItsMoreFlag) {
  MakeNetwork();
  const std::string document =
      "<?xml version=\"1.0\"?><cmd><contents><operation>ReceiveData</operation><result>OK</result>"
      "<param_set><jobID>7</jobID><data>aGVsbG8=</data><more>1</more></param_set></contents>"
      "</cmd>";
  kit_->setStatus(reinterpret_cast<const std::uint8_t*>(document.data()), document.size());
  bool more = false;
  EXPECT_EQ(handler_->CopyReceiveData("ReceiveData", &more),
            Value(platform::Data{'h', 'e', 'l', 'l', 'o'}));
  EXPECT_TRUE(more);
  EXPECT_EQ(handler_->CopyJobID("ReceiveData"), Value("7"));
  handler_->RemovePacket("ReceiveData");
  EXPECT_TRUE(handler_->CopyReceiveData("ReceiveData", &more).isNull());
  EXPECT_FALSE(more);
}

TEST(StatusHandlerConnectionType, SchemesOfThePrinterAddress) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"usb://Kelvo/X?serial=1", 1}, {"ieee1394://x", 2},       {"kelvovqfirewire://x", 2},
      {"qknp://10.0.0.1", 3},        {"kelvovqnetwork://x", 3}, {"bluetooth://x", 4},
      {"ipp://x/ipp/print", -1},
  };
  for (const auto& [uri, type] : cases) {
    const auto address = VQUtilsCreatePrinterAddressWithURI(uri);
    ASSERT_TRUE(address) << uri;
    EXPECT_EQ(TQKStatusHandler::GetConnectionType(&*address), type) << uri;
  }
  EXPECT_EQ(TQKStatusHandler::GetConnectionType(nullptr), -1);
}

}  // namespace
}  // namespace printerio
