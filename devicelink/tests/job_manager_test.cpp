// The job manager's maintenance and setting jobs against a scripted printer
// (check states and answers) over a real connection, session and command
// creator: what reaches the printer, in which order, and how each job ends.
#include <suitetest/stderr_capture.h>

#include <chrono>
#include <future>

#include "job_manager_fixture.h"

namespace devicelink {
namespace {

using namespace std::chrono_literals;
using test::JobManagerTest;
using test::ScriptedPrinter;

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

// A job that starts right after the previous one ended: the printer still
// reports that job as done (or cancelled) for a while, and the check thread
// publishes what it read a moment ago. Neither is this job's end: the job
// sends every document and ends done once the printer reports its own job.
TEST_F(JobManagerTest, TheNextJobRightAfterThePreviousOneTakesOnlyItsOwnEndForDone) {
  struct Case {
    const char* name;
    std::int32_t stateAtStart;
    bool staleDoneAfterStartJob;
  };
  for (const Case& c :
       {Case{"the previous job still done", kCheckJobDone, false},
        Case{"the previous job still cancelled", kCheckJobCanceled, false},
        Case{"done read before the StartJob, published after it", kCheckStarted, true}}) {
    SCOPED_TRACE(c.name);
    Make(611, "Command2");
    printer_.stateAtStart = c.stateAtStart;
    ScriptedPrinter::Answer startJob{"OK"};
    if (c.staleDoneAfterStartJob) {
      startJob.nextState = kCheckJobDone;
      startJob.staleState = true;
    }
    printer_.answers = {{"StartJob", startJob},
                        {"SetJobConfiguration", {"OK"}},
                        {"Cleaning", {"OK", kCheckJobRunning}},
                        {"EndJob", {"OK", kCheckJobDone}}};
    creator_->setCommand(ZEPUtilityCleaning,
                         {{ZEPUtilityCleaningGroupType, ZEPUtilityCleaning_All}});
    ASSERT_TRUE(jobs_->startConnection());
    // A job that took another job's end for its own fails and then waits
    // for the user's cancel: the test cancels it when it is late.
    auto job = std::async(std::launch::async,
                          [&] { return jobs_->startMaintenance(*creator_, "Cleaning", false); });
    if (job.wait_for(30s) != std::future_status::ready) {
      cancel_ = 1;
      ADD_FAILURE() << "the job waited for a cancel";
    }
    EXPECT_TRUE(job.get());
    EXPECT_TRUE(jobs_->isJobDone());
    for (const char* document : {"<tolm:operation>Cleaning<", "<tolm:operation>EndJob<"})
      EXPECT_NE(written().find(document), std::string::npos) << document;
    jobs_->stopConnection();
  }
}

// The XML command sets have no document for these on models 611 and 352:
// no answer will come, and there is nothing for the user to cancel. The job
// closes the printer's job, tells the user (module status 787) and ends
// once that is reported, without waiting for a cancel.
TEST_F(JobManagerTest, ACommandTheModelHasNoDocumentForFailsAtOnceAndSaysSo) {
  for (const char* function :
       {ZEPUtilityAgitation, ZEPUtilityResetInkCounter, ZEPUtilityHeadAlignment}) {
    SCOPED_TRACE(function);
    Make(611, "Command2");
    printer_.calls.clear();
    printer_.asked.clear();
    printer_.moduleStatusStops = true;
    printer_.answers = {{"StartJob", {"OK"}},
                        {"SetJobConfiguration", {"OK"}},
                        {"EndJob", {"OK", kCheckJobDone}}};
    creator_->setCommand(function, {});
    ASSERT_TRUE(jobs_->startConnection());
    auto job = std::async(std::launch::async,
                          [&] { return jobs_->startMaintenance(*creator_, function, false); });
    if (job.wait_for(30s) != std::future_status::ready) {
      cancel_ = 1;
      ADD_FAILURE() << "the job waited for a cancel";
    }
    EXPECT_FALSE(job.get());
    EXPECT_FALSE(jobs_->isJobDone());
    EXPECT_NE(written().find("<tolm:operation>EndJob<"), std::string::npos);
    EXPECT_EQ(std::count(printer_.calls.begin(), printer_.calls.end(), "module 787"), 1);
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

// The sleep test can see no printer state yet (the device ID is read before
// the first status) and so count a sleeping printer as awake. A printer in
// its sleep state never turns idle: the idle wait ends once it sees it
// asleep, and the job wakes the printer with its StartJob.
TEST_F(JobManagerTest, ThePrinterFoundAsleepDuringTheIdleWaitTakesTheJob) {
  Make(611, "Command2");
  printer_.answers = {{"StartJob", {"OK"}},
                      {"SetJobConfiguration", {"OK"}},
                      {"Cleaning", {"OK", kCheckJobRunning}},
                      {"EndJob", {"OK", kCheckJobDone}}};
  int polls = 0;
  printer_.idle = [&] {
    if (++polls == 2) printer_.sleeping = true;  // the first status read arrives
    if (polls == 50) cancel_ = 1;                // a wait that never ends fails here
    return false;
  };
  creator_->setCommand(ZEPUtilityCleaning, {{ZEPUtilityCleaningGroupType, ZEPUtilityCleaning_All}});
  ASSERT_TRUE(jobs_->startConnection());
  EXPECT_TRUE(jobs_->startMaintenance(*creator_, "Cleaning", false));
  EXPECT_EQ(polls, 2);
  EXPECT_NE(written().find("<tolm:operation>Cleaning<"), std::string::npos) << written();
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
