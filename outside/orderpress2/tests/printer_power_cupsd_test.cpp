// A printer that loses power under a command job: the filter gives it up
// after the stated time (a short one here) and ends its job as failed, and
// a printer switched on again within the time finishes the job. Likewise a
// printer that another client keeps: the filter asks again while it
// answers StartJob with "Busy", and gives the request up once it has been
// busy for the stated time. The whole chain (private scheduler, installed
// Orderpress2, simulated model 611). Real time, so labelled slow.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <suite/vendor.h>

#include <algorithm>

#include "command_chain.h"
#include "printer_contact_watch.h"

namespace orderpress2 {
namespace {
namespace printer_power {

using namespace std::chrono_literals;

constexpr const char* kCleaning =
    "ZEPUtilityCleaning ZEPUtilityCleaningGroupType=ZEPUtilityCleaning_All\n";
const std::string kVendor = SUITE_VENDOR_PREFIX;

class PrinterPowerUnderCupsd : public CommandChain {
 protected:
  void start(std::chrono::seconds giveUpTime) {
    ASSERT_NO_FATAL_FAILURE(
        startChain(ORDERPRESS2_SIM_SCENARIO, ORDERPRESS2_FIXTURE_PPD,
                   {{"KELVO_PRINTER_GIVE_UP_SECONDS", std::to_string(giveUpTime.count())}}));
  }

  std::vector<std::string> queueReasons() {
    auto reasons = cupsd_->printerStateReasons(kQueue);
    EXPECT_TRUE(reasons.ok()) << reasons.message();
    return reasons.ok() ? *reasons : std::vector<std::string>{};
  }

  static bool holds(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  }

  // How many StartJob documents the printer answered with result.
  int startJobsAnswered(std::string_view result) {
    int count = 0;
    const std::string answered = "result=" + std::string(result);
    for (const std::string& event : printer_->events())
      if (event.find("ev=resp op=StartJob") != std::string::npos &&
          event.find(answered) != std::string::npos)
        ++count;
    return count;
  }

  // The scheduler's log lines of the job's errors holding text.
  int jobErrorLines(int jobID, std::string_view text) {
    int count = 0;
    std::istringstream lines(cupsd_->errorLogText());
    const std::string job = "[Job " + std::to_string(jobID) + "]";
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("E ") && line.find(job) != std::string::npos &&
          line.find(text) != std::string::npos)
        ++count;
    }
    return count;
  }
};

// Power goes during a cleaning and stays off: the job ends after the
// stated time with one error line, no communication error left on the
// queue and the printer's cancel reason for the job (a failure to the
// utility); once the printer is back the queue runs the next job.
TEST_F(PrinterPowerUnderCupsd, APrinterThatStaysOffIsGivenUpAfterTheStatedTime) {
  ASSERT_NO_FATAL_FAILURE(start(3s));
  auto job = cupsd_->submitCommandJob(kQueue, kCleaning);
  ASSERT_TRUE(job.ok()) << job.message();
  auto cleaning = printer_->waitFor("op-begin", 60s);
  ASSERT_TRUE(cleaning.ok()) << cleaning.message();
  ASSERT_TRUE(printer_->ctl("POWER off").ok());

  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED}, 90s);
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  const std::string givenUp = "The printer did not answer for 3 seconds; the request was given up.";
  EXPECT_EQ(jobErrorLines(*job, givenUp), 1) << cupsd_->errorLogText();
  // The scheduler keeps a job's first error as its message: the backend's,
  // when the printer went.
  auto attributes = cupsd_->jobAttributes(*job);
  ASSERT_TRUE(attributes.ok()) << attributes.message();
  EXPECT_EQ((*attributes)["job-printer-state-message"],
            std::vector<std::string>{"The printer closed the connection"});
  const auto reasons = queueReasons();
  EXPECT_FALSE(holds(reasons, kVendor + "-communication-error"));
  EXPECT_TRUE(holds(reasons, kVendor + ".vqprinter.cancel.job" + std::to_string(*job)));

  ASSERT_TRUE(printer_->ctl("POWER on").ok());
  ASSERT_TRUE(printer_->mark().ok());
  auto next = cupsd_->submitCommandJob(kQueue, "ZEPUtilityNozzleCheck\n");
  ASSERT_TRUE(next.ok()) << next.message();
  state = cupsd_->waitForJobState(*next, {IPP_JSTATE_COMPLETED}, 90s);
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  EXPECT_TRUE(printer_->waitFor("op=TestPrint", 5s).ok());
  EXPECT_FALSE(holds(queueReasons(), kVendor + ".vqprinter.cancel.job" + std::to_string(*job)))
      << "the next job's status start clears it";
}

// The printer is off when the job starts and switched on while the backend
// still looks for it, well within the stated time: the job runs to its end
// and is no failure.
TEST_F(PrinterPowerUnderCupsd, APrinterSwitchedOnWithinTheTimeFinishesTheJob) {
  ASSERT_NO_FATAL_FAILURE(start(kDefaultGiveUpTime));
  ASSERT_TRUE(printer_->ctl("POWER off").ok());
  ASSERT_TRUE(printer_->mark().ok());
  auto job = cupsd_->submitCommandJob(kQueue, kCleaning);
  ASSERT_TRUE(job.ok()) << job.message();
  auto looking = printer_->waitFor("ev=hello line=\"LINK", 60s);
  ASSERT_TRUE(looking.ok()) << looking.message();
  ASSERT_TRUE(printer_->ctl("POWER on").ok());

  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED}, 90s);
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  EXPECT_TRUE(printer_->waitFor("op=Cleaning", 5s).ok());
  EXPECT_EQ(jobErrorLines(*job, "did not answer"), 0) << cupsd_->errorLogText();
  EXPECT_FALSE(holds(queueReasons(), kVendor + ".vqprinter.cancel.job" + std::to_string(*job)));
}

// The printer answers the first two StartJobs "Busy" (another client's job
// held it) after the link opened: the filter asks again, the queue shows
// the printer busy meanwhile, and the cleaning runs once the printer takes
// the job; the job is no failure and the busy reason is gone.
TEST_F(PrinterPowerUnderCupsd, APrinterBusyForAMomentIsAskedAgainAndCleans) {
  ASSERT_NO_FATAL_FAILURE(start(kDefaultGiveUpTime));
  ASSERT_TRUE(printer_->ctl("NEXT StartJob Busy 2").ok());
  ASSERT_TRUE(printer_->mark().ok());
  auto job = cupsd_->submitCommandJob(kQueue, kCleaning);
  ASSERT_TRUE(job.ok()) << job.message();
  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED}, 90s);
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  EXPECT_TRUE(printer_->waitFor("ev=op-end op=Cleaning result=OK", 5s).ok());
  EXPECT_EQ(startJobsAnswered("Busy"), 2);
  EXPECT_EQ(startJobsAnswered("OK"), 1);
  EXPECT_EQ(jobErrorLines(*job, "in use by another computer"), 0) << cupsd_->errorLogText();
  const auto reasons = queueReasons();
  EXPECT_FALSE(holds(reasons, kVendor + "-printer-busy-error"));
  EXPECT_FALSE(holds(reasons, kVendor + ".vqprinter.cancel.job" + std::to_string(*job)));
}

// A printer that answers every StartJob "Busy" is given up with the busy
// reason: the job ends (no job left processing) with one error line naming
// it, the printer's cancel reason for the job (a failure to the utility)
// and no busy reason left on the queue; the printer never cleans.
TEST_F(PrinterPowerUnderCupsd, APrinterThatStaysBusyIsGivenUpWithTheBusyReason) {
  ASSERT_NO_FATAL_FAILURE(start(3s));
  ASSERT_TRUE(printer_->ctl("NEXT StartJob Busy 1000").ok());
  ASSERT_TRUE(printer_->mark().ok());
  auto job = cupsd_->submitCommandJob(kQueue, kCleaning);
  ASSERT_TRUE(job.ok()) << job.message();
  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED}, 90s);
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  const std::string givenUp =
      "The printer was in use by another computer for 3 seconds; the request was given up.";
  EXPECT_EQ(jobErrorLines(*job, givenUp), 1) << cupsd_->errorLogText();
  EXPECT_GE(startJobsAnswered("Busy"), 2) << "asked again";
  EXPECT_EQ(startJobsAnswered("OK"), 0);
  for (const std::string& event : printer_->events())
    EXPECT_EQ(event.find("op=Cleaning"), std::string::npos) << event;
  const auto reasons = queueReasons();
  EXPECT_FALSE(holds(reasons, kVendor + "-printer-busy-error"));
  EXPECT_TRUE(holds(reasons, kVendor + ".vqprinter.cancel.job" + std::to_string(*job)));
}

}  // namespace printer_power
}  // namespace
}  // namespace orderpress2
