// The whole chain: a command job submitted to a private scheduler runs the
// installed Orderpress2 as user lp, which runs the command through the printer
// manager, the pipeline transport and the simulator's backend on the
// simulated printer; the job completes and the printer's state comes back
// as the queue's reasons. Real time, so labelled slow.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <suite/vendor.h>

#include <algorithm>

#include "command_chain.h"

namespace orderpress2 {
namespace {

using namespace std::chrono_literals;

class CommandFilterUnderCupsd : public CommandChain {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(startChain(ORDERPRESS2_SIM_SCENARIO, ORDERPRESS2_FIXTURE_PPD));
  }
};

TEST_F(CommandFilterUnderCupsd, ANozzleCheckReachesThePrinterAndItsStateComesBack) {
  ASSERT_TRUE(printer_->mark().ok());
  auto job = cupsd_->submitCommandJob(kQueue, "ZEPUtilityNozzleCheck\n");
  ASSERT_TRUE(job.ok()) << job.message();
  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED}, 90s);
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  for (const char* op : {"op=StartJob", "op=TestPrint", "op=EndJob"}) {
    auto seen = printer_->waitFor(op, 5s);
    EXPECT_TRUE(seen.ok()) << op << ": " << seen.message();
  }
  auto reasons = cupsd_->printerStateReasons(kQueue);
  ASSERT_TRUE(reasons.ok()) << reasons.message();
  const std::string ink =
      std::string(SUITE_VENDOR_PREFIX) + ".vqprinter.ink.job" + std::to_string(*job);
  EXPECT_NE(std::find(reasons->begin(), reasons->end(), ink), reasons->end())
      << cupsd_->errorLogText();
}

// A printer reports its last job as done (or cancelled) for a while after
// it ended; a command job that starts meanwhile runs to its own end. The
// printer here holds that state until the next StartJob, so that each job
// starts while it is reported.
TEST_F(CommandFilterUnderCupsd, AJobStartingWhileThePrinterReportsTheLastOneEndedRuns) {
  const char* const cleaning =
      "ZEPUtilityCleaning ZEPUtilityCleaningGroupType=ZEPUtilityCleaning_All\n";
  auto first = cupsd_->submitCommandJob(kQueue, "ZEPUtilityNozzleCheck\n");
  ASSERT_TRUE(first.ok()) << first.message();
  auto state = cupsd_->waitForJobState(*first, {IPP_JSTATE_COMPLETED}, 90s);
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  for (const char* lastJob : {"4", "2"}) {  // done, cancelled
    SCOPED_TRACE(lastJob);
    auto expired = printer_->waitFor("why=expired", 10s);
    ASSERT_TRUE(expired.ok()) << expired.message();
    ASSERT_TRUE(printer_->ctl(std::string("SET job.state ") + lastJob).ok());
    ASSERT_TRUE(printer_->mark().ok());
    auto next = cupsd_->submitCommandJob(kQueue, cleaning);
    ASSERT_TRUE(next.ok()) << next.message();
    state = cupsd_->waitForJobState(*next, {IPP_JSTATE_COMPLETED}, 90s);
    ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
    for (const char* op : {"new=1 why=StartJob", "op=Cleaning", "op=EndJob"}) {
      auto seen = printer_->waitFor(op, 5s);
      EXPECT_TRUE(seen.ok()) << op << ": " << seen.message();
    }
  }
}

TEST_F(CommandFilterUnderCupsd, AMalformedCommandFileSendsNothingAndTheJobEnds) {
  ASSERT_TRUE(printer_->mark().ok());
  auto job = cupsd_->submitCommandJob(kQueue, "ZEPUtilityCleaning Group\n");
  ASSERT_TRUE(job.ok()) << job.message();
  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED}, 30s);
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  EXPECT_NE(cupsd_->errorLogText().find("A command field has no"), std::string::npos);
  for (const std::string& event : printer_->events())
    EXPECT_EQ(event.find("op=StartJob"), std::string::npos) << event;
}

TEST_F(CommandFilterUnderCupsd, ACancelledJobEndsCancelledAndTheFilterExits) {
  // The printer refuses the job: the filter reports it and waits for the
  // user, who cancels.
  ASSERT_TRUE(printer_->ctl("NEXT StartJob Busy").ok());
  ASSERT_TRUE(printer_->mark().ok());
  auto job = cupsd_->submitCommandJob(kQueue,
                                      "ZEPUtilityCleaning ZEPUtilityCleaningGroupType="
                                      "ZEPUtilityCleaning_All\n");
  ASSERT_TRUE(job.ok()) << job.message();
  auto refused = printer_->waitFor("op=StartJob", 30s);
  ASSERT_TRUE(refused.ok()) << refused.message();
  ASSERT_EQ(cupsCancelJob2(CUPS_HTTP_DEFAULT, kQueue, *job, 0), IPP_STATUS_OK)
      << cupsLastErrorString();
  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_CANCELED}, 30s);
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  EXPECT_EQ(cupsd_->errorLogText().find("crashed"), std::string::npos) << cupsd_->errorLogText();
  for (const std::string& event : printer_->events())
    EXPECT_EQ(event.find("op=Cleaning"), std::string::npos) << event;
}

}  // namespace
}  // namespace orderpress2
