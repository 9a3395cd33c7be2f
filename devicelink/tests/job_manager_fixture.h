// A scripted printer for the job manager's tests (check states, answers by
// operation, resource chunks) over a real connection, session and command
// creator with a scripted transport, on a manual clock.
#pragma once

#include <devicelink/UtilityKeys.h>
#include <devicelink/UtilityNames.h>
#include <devicelink/VQUtilityJobManager.h>
#include <gtest/gtest.h>
#include <suitetest/temp_root.h>

#include <deque>
#include <functional>
#include <map>

#include "suitetest/printerio/scripted_transport.h"

namespace devicelink::test {

using namespace std::chrono_literals;
using printerio::TQKPrinterIO;
using printerio::ZEPIOMake;
using printerio::ZEPIORef;
using printerio::test::ScriptedTransport;

// The printer as the status handler sees it: answers by operation, each
// optionally moving the check state, and hooks for the idle test. Each
// answer asked for is one status read.
class ScriptedPrinter final : public VQJobStatus {
 public:
  struct Answer {
    std::string text;
    std::int32_t nextState = 0;  // 0: unchanged
    bool cancel = false;         // the user cancels once this answer is read
    // The new state comes from the status read the last state came from,
    // made before this answer (the check thread publishes what it read a
    // moment ago).
    bool staleState = false;
  };
  std::map<std::string, Answer> answers;
  // Answers given once each, in order, before those of answers.
  std::map<std::string, std::deque<Answer>> answerQueue;
  // The user cancels when the job removes this operation's stored answer.
  std::string cancelOnRemove;
  std::function<void()> onStatusInfo;
  // Whether the status and the ink levels are in, asked each time the job looks.
  std::function<bool()> statusInfoIn = [] { return true; };
  std::function<bool()> inkLevelIn = [] { return true; };
  // Whether the link gave the printer's device ID.
  std::function<bool()> deviceIDIn = [] { return true; };
  // Told each module status the job raises.
  std::function<void(std::int32_t)> onModuleStatus;
  std::atomic<std::int32_t> state{kCheckStarted};
  // What the check thread publishes at its start: a printer that still
  // reports its previous job as done shows kCheckJobDone.
  std::int32_t stateAtStart = kCheckStarted;
  std::atomic<std::uint64_t> statusReads{0};
  std::atomic<std::uint64_t> stateStatusReads{0};  // the reads state was published from
  std::function<bool()> idle = [] { return true; };
  std::atomic<std::int32_t>* cancelFlag = nullptr;
  std::vector<std::string> asked, answered, calls, removed;
  // A printer that runs gives a status read every second or so (the job's
  // clock may run ahead of the real threads): with givesStatusReads each
  // look at the count finds a new read, until the printer goes silent.
  bool givesStatusReads = false;
  // A printer that goes silent: while silent it gives no answer and no
  // status read. It turns silent when the test sets it, or at the job's
  // first look once goesSilent says so (onSilent is told then).
  std::atomic<bool> silent{false};
  std::function<bool()> goesSilent;
  std::function<void()> onSilent;
  // A printer that answers the operation only once this says no; meanwhile
  // every look is a status read (the printer is working on it).
  std::function<bool(std::string_view)> withholds = [](std::string_view) { return false; };
  std::map<std::string, platform::Data> rawAnswers;
  std::deque<platform::Data> chunks;
  bool alwaysMore = false;
  bool sleeping = false;
  bool moduleStatusStops = false;

  void SetJobCancelCheckInfo(std::int32_t) override {}
  void ResetQKStatus() override {}
  int StartUpdate() override { return record("StartUpdate"); }
  int EndUpdate() override { return record("EndUpdate"); }
  int StartCheck() override {
    state = stateAtStart;
    stateStatusReads = statusReads.load();
    return record("StartCheck");
  }
  int EndCheck() override { return record("EndCheck"); }
  std::int32_t CheckState(std::uint64_t* reads) override {
    *reads = stateStatusReads;
    return state;
  }
  std::uint64_t StatusReadCount() override {
    if (givesStatusReads && !isSilent()) ++statusReads;
    return statusReads;
  }
  void NotifyPrinterModuleStatus(std::int32_t status) override {
    record("module " + std::to_string(status));
    // As the status handler's check thread does once it has reported an
    // error's module status.
    if (moduleStatusStops) state = kCheckStoppedByError;
    if (onModuleStatus) onModuleStatus(status);
  }
  platform::Value CopyResponseString(std::string_view operation) override {
    asked.emplace_back(operation);
    if (isSilent()) return {};
    if (withholds(operation)) {
      ++statusReads;
      return {};
    }
    auto queued = answerQueue.find(std::string(operation));
    if (queued != answerQueue.end() && !queued->second.empty()) {
      const Answer answer = queued->second.front();
      queued->second.pop_front();
      return take(answer);
    }
    auto it = answers.find(std::string(operation));
    if (it == answers.end()) {
      ++statusReads;
      return {};
    }
    answered.emplace_back(operation);
    return take(it->second);
  }
  platform::Value CopyJobID(std::string_view) override { return "00000101"; }
  void RemovePacket(std::string_view operation) override {
    removed.emplace_back(operation);
    if (operation == cancelOnRemove && cancelFlag) cancelFlag->store(1);
  }
  platform::Value CopyResponseRawData(std::string_view operation) override {
    auto it = rawAnswers.find(std::string(operation));
    return it == rawAnswers.end() ? platform::Value() : platform::Value(it->second);
  }
  // Each ReceiveData answer hands out the next chunk; with alwaysMore the
  // printer claims more data after every one.
  platform::Value CopyReceiveData(std::string_view, bool* moreData) override {
    if (chunks.empty()) {
      *moreData = alwaysMore;
      return platform::Data{};
    }
    platform::Data chunk = std::move(chunks.front());
    chunks.pop_front();
    *moreData = alwaysMore || !chunks.empty();
    return chunk;
  }
  void SetUpdateResource(const char* name) override {
    record(std::string("resource ") + (name ? name : "-"));
  }
  void SetUpdateCapability(const char* service) override {
    record(std::string("capability ") + (service ? service : "-"));
  }
  void SetPrinterStatusMask(std::int32_t mask) override { record("mask " + std::to_string(mask)); }
  bool StatusInfoIsAvailable() override {
    if (onStatusInfo) onStatusInfo();
    return statusInfoIn();
  }
  bool InkLevelIsAvailable() override { return inkLevelIn(); }
  bool PrinterReportsError() override { return false; }
  std::int32_t JobCancelDone(std::uint8_t* flag) override {
    *flag = 1;
    return 0;
  }
  void SetJobDescription(const std::string&) override {}
  void SetUserName(const std::string&) override {}
  void SetComputerName(const std::string&) override {}
  bool DeviceIDInfoIsAvailable() override { return deviceIDIn(); }
  bool PrinterHasQueue() override { return false; }
  std::int32_t PrinterIsSleeped(std::uint8_t* flag) override {
    *flag = sleeping ? 1 : 0;
    return 0;
  }
  std::int32_t PrinterIsIdle(std::uint8_t* flag) override {
    *flag = idle() ? 1 : 0;
    return 0;
  }
  std::int32_t GetPrinterDestination(std::int32_t* value) override {
    *value = 2;
    return 0;
  }
  std::int32_t GetPrintHeadRegionInfomation(std::uint32_t* value) override {
    *value = 0x4555;
    return 0;
  }
  std::int32_t GetCDRPrintingSupportInfo(std::uint8_t*) override { return -1; }

 private:
  bool isSilent() {
    if (!silent && goesSilent && goesSilent()) {
      silent = true;
      if (onSilent) onSilent();
    }
    return silent;
  }
  platform::Value take(const Answer& answer) {
    ++statusReads;
    if (answer.nextState) {
      state = answer.nextState;
      // A stale state keeps the read count the last state came from.
      if (!answer.staleState) stateStatusReads = statusReads.load();
    }
    if (answer.cancel && cancelFlag) cancelFlag->store(1);
    return answer.text;
  }
  int record(std::string call) {
    calls.push_back(std::move(call));
    return 0;
  }
};

class JobManagerTest : public ::testing::Test {
 protected:
  void Make(std::int16_t modelID, const char* commandType, std::int16_t kind = 2) {
    // The job manager and the connection use the session they were made with.
    jobs_.reset();
    connection_.reset();
    clock_ = std::make_shared<platform::ManualClock>();
    clock_->setAutoAdvance(true);
    ScriptedTransport::Setup setup;
    setup.kind = kind;
    transport_ = ZEPIOMake<ScriptedTransport>(setup);
    session_ = ZEPIOMake<TQKPrinterIO>(clock_);
    connection_ = std::make_unique<TZEPConnection>(clock_);
    ASSERT_EQ(connection_->InitializeWithTransport(
                  modelID, "Tessera",
                  printerio::ZEPIORef<printerio::TZEPIOGenericIO>::Share(transport_.get()),
                  session_.get(), 0),
              0);
    sender_.Initialize(modelID, session_.get());
    info_ = std::make_shared<VQUtilityControlInfo>(
        platform::Dictionary{{"0", platform::Dictionary{{"CommandType", commandType}}}}, modelID);
    creator_ = VQCommandCreator::initWithModelID(
        modelID, "usb://Kelvo/X?serial=1", kJobTypeCommandFilter,
        info_->commandIsTOLM() ? kCommandTypeTOLM : kCommandTypeQKL, COMMANDFORGE_BUILD_BUNDLE);
    creator_->setControlInfo(info_);
    creator_->setService("maintenance");
    jobs_ = std::make_unique<VQUtilityJobManager>(modelID, jobType_, connection_.get(), &sender_,
                                                  &printer_, clock_);
    jobs_->setControlInfo(info_);
    jobs_->setCancelFlag(&cancel_);
    printer_.cancelFlag = &cancel_;
  }
  void TearDown() override {
    if (jobs_) jobs_->stopConnection();
    jobs_.reset();
    connection_.reset();
  }
  std::string written() {
    const auto bytes = transport_->Written();
    return std::string(bytes.begin(), bytes.end());
  }
  // How often text was written.
  int count(const std::string& text) {
    const std::string all = written();
    int n = 0;
    for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
    return n;
  }
  // Positions of the texts in what was written, in order; npos for a missing one.
  std::vector<std::size_t> positions(std::initializer_list<const char*> texts) {
    const std::string all = written();
    std::vector<std::size_t> at;
    for (const char* text : texts) at.push_back(all.find(text));
    return at;
  }

  suitetest::TempRoot root_;
  std::shared_ptr<platform::ManualClock> clock_;
  ZEPIORef<ScriptedTransport> transport_;
  ZEPIORef<TQKPrinterIO> session_;
  std::unique_ptr<TZEPConnection> connection_;
  TZEPCommandSender sender_;
  std::shared_ptr<VQUtilityControlInfo> info_;
  std::shared_ptr<VQCommandCreator> creator_;
  ScriptedPrinter printer_;
  std::atomic<std::int32_t> cancel_{0};
  std::unique_ptr<VQUtilityJobManager> jobs_;
  std::string jobType_ = kJobTypeCommandFilter;
};

}  // namespace devicelink::test
