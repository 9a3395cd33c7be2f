// The job manager's maintenance and setting jobs against a scripted printer
// (check states and answers) over a real connection, session and command
// creator: what reaches the printer, in which order, and how each job ends.
#include <devicelink/UtilityKeys.h>
#include <devicelink/UtilityNames.h>
#include <devicelink/VQUtilityJobManager.h>
#include <gtest/gtest.h>
#include <suitetest/stderr_capture.h>
#include <suitetest/temp_root.h>

#include <functional>
#include <map>

#include "scripted_transport.h"

namespace devicelink {
namespace {

using namespace std::chrono_literals;
using printerio::TQKPrinterIO;
using printerio::ZEPIOMake;
using printerio::ZEPIORef;
using printerio::test::ScriptedTransport;

// The printer as the status handler sees it: answers by operation, each
// optionally moving the check state, and hooks for the idle test.
class ScriptedPrinter final : public VQJobStatus {
 public:
  struct Answer {
    std::string text;
    std::int32_t nextState = 0;  // 0: unchanged
    bool cancel = false;         // the user cancels once this answer is read
  };
  std::map<std::string, Answer> answers;
  std::atomic<std::int32_t> state{kCheckStarted};
  std::function<bool()> idle = [] { return true; };
  std::atomic<std::int32_t>* cancelFlag = nullptr;
  std::vector<std::string> asked, calls;

  void SetJobCancelCheckInfo(std::int32_t) override {}
  void ResetQKStatus() override {}
  int StartUpdate() override { return record("StartUpdate"); }
  int EndUpdate() override { return record("EndUpdate"); }
  int StartCheck() override {
    state = kCheckStarted;
    return record("StartCheck");
  }
  int EndCheck() override { return record("EndCheck"); }
  std::int32_t CheckState() override { return state; }
  void NotifyPrinterModuleStatus(std::int32_t status) override {
    record("module " + std::to_string(status));
  }
  platform::Value CopyResponseString(std::string_view operation) override {
    asked.emplace_back(operation);
    auto it = answers.find(std::string(operation));
    if (it == answers.end()) return {};
    if (it->second.nextState) state = it->second.nextState;
    if (it->second.cancel && cancelFlag) cancelFlag->store(1);
    return it->second.text;
  }
  platform::Value CopyJobID(std::string_view) override { return "00000101"; }
  void RemovePacket(std::string_view) override {}
  void SetJobDescription(const std::string&) override {}
  void SetUserName(const std::string&) override {}
  void SetComputerName(const std::string&) override {}
  bool DeviceIDInfoIsAvailable() override { return true; }
  bool PrinterHasQueue() override { return false; }
  std::int32_t PrinterIsSleeped(std::uint8_t* flag) override {
    *flag = 0;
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
    jobs_ = std::make_unique<VQUtilityJobManager>(modelID, kJobTypeCommandFilter, connection_.get(),
                                                  &sender_, &printer_, clock_);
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
};

TEST_F(JobManagerTest, XmlCleaningRunsFromStartJobToEndJob) {
  Make(611, "Command2");
  printer_.answers = {{"StartJob", {"OK"}},
                      {"SetJobConfiguration", {"OK"}},
                      {"Cleaning", {"OK", kCheckJobRunning}},
                      {"EndJob", {"OK", kCheckJobDone}}};
  creator_->setCommand(ZEPUtilityCleaning, {{ZEPUtilityCleaningGroupType, ZEPUtilityCleaning_All}});
  ASSERT_TRUE(jobs_->startConnection());
  suitetest::StandardErrorCapture lines;
  EXPECT_TRUE(jobs_->startMaintenance(*creator_, "Cleaning", false));
  const std::string ppdLines = lines.finish();
  EXPECT_TRUE(jobs_->isJobDone());
  EXPECT_EQ(jobs_->printerJobID(), "00000101");
  const auto at = positions(
      {"<tolm:operation>StartJob<", "<tolm:operation>Cleaning<", "<tolm:operation>EndJob<"});
  for (std::size_t position : at) EXPECT_NE(position, std::string::npos) << written();
  EXPECT_LT(at[0], at[1]);
  EXPECT_LT(at[1], at[2]);
  // The printer's own job ID from the StartJob answer names the commands.
  EXPECT_NE(written().find("00000101", at[1]), std::string::npos);
  EXPECT_EQ(printer_.calls,
            (std::vector<std::string>{"StartUpdate", "StartCheck", "EndCheck", "EndUpdate"}));
  EXPECT_NE(ppdLines.find("PPD: KLVQDEVPDRInfo=2\n"), std::string::npos) << ppdLines;
  EXPECT_NE(ppdLines.find("PPD: KLVQDEVHRIInfo=17749\n"), std::string::npos) << ppdLines;
}

TEST_F(JobManagerTest, AnEmptyXmlStreamFailsAtOnceAndStillClosesThePrintersJob) {
  for (const char* function : {ZEPUtilityAgitation, ZEPUtilityResetInkCounter}) {
    SCOPED_TRACE(function);
    Make(611, "Command2");
    // The user cancels once told of the failure (after the printer's job closed).
    printer_.answers = {{"StartJob", {"OK"}},
                        {"SetJobConfiguration", {"OK"}},
                        {"EndJob", {"OK", kCheckJobDone, /*cancel=*/true}}};
    creator_->setCommand(function, {});
    ASSERT_TRUE(jobs_->startConnection());
    EXPECT_FALSE(jobs_->startMaintenance(*creator_, function, false));
    EXPECT_FALSE(jobs_->isJobDone());
    EXPECT_NE(written().find("<tolm:operation>EndJob<"), std::string::npos);
    // No answer was awaited for the command that was never sent.
    EXPECT_EQ(std::count(printer_.asked.begin(), printer_.asked.end(), function), 0);
    jobs_->stopConnection();
    jobs_.reset();
    cancel_ = 0;
  }
}

TEST_F(JobManagerTest, AStartJobThePrinterDoesNotKnowSendsNoEndJob) {
  Make(611, "Command2");
  printer_.answers = {{"StartJob", {"NotFoundFile", 0, /*cancel=*/true}}};
  creator_->setCommand(ZEPUtilityCleaning, {});
  ASSERT_TRUE(jobs_->startConnection());
  EXPECT_FALSE(jobs_->startMaintenance(*creator_, "Cleaning", false));
  EXPECT_EQ(written().find("<tolm:operation>EndJob<"), std::string::npos);
  EXPECT_EQ(written().find("<tolm:operation>Cleaning<"), std::string::npos);

  // Any other answer also tells the user (module status 24).
  jobs_->stopConnection();
  cancel_ = 0;
  Make(611, "Command2");
  printer_.answers = {{"StartJob", {"Busy", 0, true}}};
  ASSERT_TRUE(jobs_->startConnection());
  EXPECT_FALSE(jobs_->startMaintenance(*creator_, "Cleaning", false));
  EXPECT_NE(std::find(printer_.calls.begin(), printer_.calls.end(), "module 24"),
            printer_.calls.end());
}

TEST_F(JobManagerTest, TheCancelFlagEndsTheIdleWaitBeforeAnythingIsSent) {
  Make(611, "Command2");
  int polls = 0;
  printer_.idle = [&] {
    if (++polls == 3) cancel_ = 1;  // SIGTERM while the printer is busy
    return false;
  };
  creator_->setCommand(ZEPUtilityCleaning, {});
  ASSERT_TRUE(jobs_->startConnection());
  EXPECT_FALSE(jobs_->startMaintenance(*creator_, "Cleaning", false));
  EXPECT_EQ(written(), "");
  EXPECT_EQ(polls, 3);
}

TEST_F(JobManagerTest, FramedTextWithoutAnswersSendsTheFrameAndSucceedsOnTheSends) {
  Make(405, "Command1", /*kind=*/1);
  creator_->setCommand(ZEPUtilityNozzleCheck, {});
  ASSERT_TRUE(jobs_->startConnection());
  EXPECT_TRUE(jobs_->startMaintenance(*creator_, "NozzleCheck", false));
  EXPECT_EQ(jobs_->printerJobID(), "00000002");
  const auto at = positions(
      {"<tolm:operation>StartJob<", "VendorCmd", "TESTPRINT=NOZZLE", "<tolm:operation>EndJob<"});
  for (std::size_t position : at) EXPECT_NE(position, std::string::npos) << written();
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
  EXPECT_TRUE(printer_.asked.empty());
}

TEST_F(JobManagerTest, XmlSettingSendsSetConfiguration) {
  Make(611, "Command2");
  printer_.answers = {{"StartJob", {"OK"}}, {"SetConfiguration", {"OK"}}, {"EndJob", {"OK"}}};
  creator_->setService("setting");
  creator_->setCommand(ZEPUtilitySetCustomSettings, {{ZEPUtilitySetAutoPowerOff, "30"}});
  ASSERT_TRUE(jobs_->startConnection());
  EXPECT_TRUE(jobs_->startSetting(*creator_));
  EXPECT_NE(written().find("SetConfiguration"), std::string::npos);
}

}  // namespace
}  // namespace devicelink
