// The plug-in's jobs against a printer that goes silent once the link is
// open: whatever the job waits for then (a power-on's answer, a write the
// printer does not take, a cleaning's answer or its end), the user is told
// the printer does not respond a minute after its last answer, the job ends
// not done, and its link is dropped before the user is told, so a printer
// that comes back finds nothing to run.
#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <optional>

#include "job_manager_fixture.h"

namespace devicelink {
namespace {

using namespace std::chrono_literals;
using test::JobManagerTest;
using Answer = test::ScriptedPrinter::Answer;

const std::map<std::string, Answer> kXmlCleaningAnswers = {
    {"StartJob", {"OK"}},
    {"SetJobConfiguration", {"OK"}},
    {"Cleaning", {"OK", kCheckJobRunning}},
    {"EndJob", {"OK", kCheckJobDone}}};

class SilentPrinterTest : public JobManagerTest {
 protected:
  SilentPrinterTest() {
    jobType_ = kJobTypePrinterController;
    printer_.moduleStatusStops = true;
    printer_.givesStatusReads = true;
  }

  // The control switches of the model with the power-on switch set.
  void allowPowerOn(std::int16_t modelID, const char* commandType) {
    info_ = std::make_shared<VQUtilityControlInfo>(
        platform::Dictionary{{"0", platform::Dictionary{{"CommandType", commandType},
                                                        {"SendPowerOn", true}}}},
        modelID);
    creator_->setControlInfo(info_);
    jobs_->setControlInfo(info_);
  }

  // Watches the job on the manager's clock: when the user is told the
  // printer does not respond, and whether the link was dropped by then; the
  // user cancels 10 s later. (The link is open by then: the open's
  // polls move the shared virtual clock too, as fast as the session's open
  // thread lets them.)
  void watchTheJob() {
    printer_.onModuleStatus = [this](std::int32_t status) {
      std::lock_guard lock(watchLock_);
      if (status != kModuleStatusNotResponding || toldAt_) return;
      toldAt_ = clock_->now();
      linkDroppedBeforeTold_ = transport_->Count("close:1") > 0;
    };
    printer_.onSilent = [this] {
      std::lock_guard lock(watchLock_);
      silentSince_ = clock_->now();
    };
    // (Called on whichever thread moves the clock.)
    watch_ = clock_->subscribe([this] {
      std::lock_guard lock(watchLock_);
      if (toldAt_ && clock_->now() - *toldAt_ >= 10s) cancel_ = 1;
    });
  }

  // Runs the job to its end. The job's clock runs ahead while its sends
  // wait for the session's real threads, so a job that would wait for ever
  // is told apart in real time: one still running after a minute is
  // cancelled, as a user who gave up waiting would.
  template <class Job>
  bool runToItsEnd(Job job) {
    auto running = std::async(std::launch::async, job);
    if (running.wait_for(60s) != std::future_status::ready) cancel_ = 1;
    return running.get();
  }

  // What the user saw: told within the bound after the printer's last
  // answer, the link dropped by then, and the job not done.
  void expectGivenUpWithinTheBound(bool jobDone) {
    std::lock_guard lock(watchLock_);
    EXPECT_FALSE(jobDone);
    EXPECT_FALSE(jobs_->isJobDone());
    ASSERT_TRUE(silentSince_.has_value());
    ASSERT_TRUE(toldAt_.has_value()) << "never told the printer does not respond";
    // The bound counts from the printer's last status read, which the job
    // saw a poll (100 ms) before it first found none.
    EXPECT_GE(*toldAt_ - *silentSince_, VQUtilityJobManager::kPluginStatusReadLimit - 100ms);
    EXPECT_LT(*toldAt_ - *silentSince_, VQUtilityJobManager::kPluginStatusReadLimit + 2s);
    EXPECT_TRUE(linkDroppedBeforeTold_);
  }

  std::mutex watchLock_;
  std::optional<platform::Clock::TimePoint> silentSince_, toldAt_;
  bool linkDroppedBeforeTold_ = false;
  platform::Clock::Subscription watch_;
};

// A status read of a sleeping printer that is sent the power-on and then
// answers nothing: the read waited for the power-on's answer for ever.
TEST_F(SilentPrinterTest, AStatusReadWaitingForThePowerOnsAnswerIsGivenUp) {
  Make(611, "Command2");
  allowPowerOn(611, "Command2");
  printer_.sleeping = true;
  printer_.silent = true;
  ASSERT_TRUE(jobs_->startConnection());
  ASSERT_TRUE(connection_->WaitForAttempts(1, 30s));
  silentSince_ = clock_->now();
  watchTheJob();
  const bool done =
      runToItsEnd([this] { return jobs_->updateStatus(*creator_, "InkStatus", false); });
  EXPECT_NE(std::find(printer_.asked.begin(), printer_.asked.end(), "PowerOn"),
            printer_.asked.end());
  expectGivenUpWithinTheBound(done);
}

// Cleanings whose printer goes silent once the request is on its way: an
// XML cleaning waiting for its answer, one whose write the printer never
// takes (silent once it answered the StartJob), and a framed cleaning (no
// answer of its own) waiting for the printer to report it. Each waited for
// ever; nothing more is sent once the printer is given up (no EndJob).
TEST_F(SilentPrinterTest, ACleaningWhosePrinterGoesSilentIsGivenUp) {
  const struct {
    const char* name;
    std::int16_t model;
    const char* commandType;
    bool writeTaken;
    const char* request;  // the cleaning as it reaches the link; the printer goes silent then
  } cases[] = {
      {"XML, waiting for the answer", 611, "Command2", true, "<tolm:operation>Cleaning<"},
      {"XML, the write not taken", 611, "Command2", false, nullptr},
      {"framed, waiting for its end", 405, "Command1", true, "CLEAN=NORMAL,ALL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    watch_.reset();
    Make(c.model, c.commandType);
    silentSince_.reset();
    toldAt_.reset();
    linkDroppedBeforeTold_ = false;
    cancel_ = 0;
    printer_.silent = false;
    printer_.answered.clear();
    printer_.answers = kXmlCleaningAnswers;
    printer_.answers["VendorCmd"] = {"OK"};
    printer_.goesSilent = [this, &c] {
      return c.request ? written().find(c.request) != std::string::npos
                       : !printer_.answered.empty();
    };
    transport_->SetLinkDrained(c.writeTaken);
    creator_->setCommand(ZEPUtilityCleaning,
                         {{ZEPUtilityCleaningGroupType, ZEPUtilityCleaning_All}});
    ASSERT_TRUE(jobs_->startConnection());
    ASSERT_TRUE(connection_->WaitForAttempts(1, 30s));
    watchTheJob();
    const bool done =
        runToItsEnd([this] { return jobs_->startMaintenance(*creator_, "Cleaning", false); });
    EXPECT_EQ(written().find("<tolm:operation>EndJob<"), std::string::npos) << written();
    expectGivenUpWithinTheBound(done);
    printer_.goesSilent = nullptr;
    jobs_->stopConnection();
  }
}

// The printer, given up mid-cleaning and then cancelled by the user, comes
// back: the next cleaning of the same job manager runs to its EndJob and
// ends done at once. (The given-up job that failed left its mark behind,
// so the next one, though done, waited for a cancel and ended failed.)
TEST_F(SilentPrinterTest, AfterAGivenUpCleaningTheNextOneEndsDone) {
  Make(611, "Command2");
  printer_.answers = kXmlCleaningAnswers;
  printer_.goesSilent = [this] {
    return written().find("<tolm:operation>Cleaning<") != std::string::npos;
  };
  creator_->setCommand(ZEPUtilityCleaning, {{ZEPUtilityCleaningGroupType, ZEPUtilityCleaning_All}});
  ASSERT_TRUE(jobs_->startConnection());
  ASSERT_TRUE(connection_->WaitForAttempts(1, 30s));
  watchTheJob();
  const bool givenUpDone =
      runToItsEnd([this] { return jobs_->startMaintenance(*creator_, "Cleaning", false); });
  ASSERT_NO_FATAL_FAILURE(expectGivenUpWithinTheBound(givenUpDone));
  jobs_->stopConnection();

  watch_.reset();
  cancel_ = 0;
  printer_.goesSilent = nullptr;
  printer_.silent = false;
  printer_.answered.clear();
  ASSERT_TRUE(jobs_->startConnection());
  ASSERT_TRUE(connection_->WaitForAttempts(1, 30s));
  const auto endJobsBefore = count("<tolm:operation>EndJob<");
  EXPECT_TRUE(
      runToItsEnd([this] { return jobs_->startMaintenance(*creator_, "Cleaning", false); }));
  EXPECT_EQ(count("<tolm:operation>EndJob<"), endJobsBefore + 1) << written();
  EXPECT_EQ(cancel_.load(), 0) << "the next cleaning waited for a cancel";
}

// A printer that keeps answering while it works is never given up, however
// long its cleaning takes: the bound counts from its last answer.
TEST_F(SilentPrinterTest, ALongCleaningOfAnAnsweringPrinterRunsToItsEnd) {
  Make(611, "Command2");
  printer_.answers = kXmlCleaningAnswers;
  std::optional<platform::Clock::TimePoint> cleaningSince;
  printer_.withholds = [&](std::string_view operation) {
    if (operation != "Cleaning") return false;
    if (!cleaningSince) cleaningSince = clock_->now();
    return clock_->now() - *cleaningSince < 3min;
  };
  creator_->setCommand(ZEPUtilityCleaning, {{ZEPUtilityCleaningGroupType, ZEPUtilityCleaning_All}});
  ASSERT_TRUE(jobs_->startConnection());
  ASSERT_TRUE(connection_->WaitForAttempts(1, 30s));
  watchTheJob();
  EXPECT_TRUE(
      runToItsEnd([this] { return jobs_->startMaintenance(*creator_, "Cleaning", false); }));
  EXPECT_FALSE(toldAt_.has_value());
  EXPECT_NE(written().find("<tolm:operation>EndJob<"), std::string::npos) << written();
}

}  // namespace
}  // namespace devicelink
