// A printer that loses power under a command job: the filter gives it up
// after the stated time (a short one here) and ends its job as failed, and
// a printer switched on again within the time finishes the job. The whole
// chain (private scheduler, installed Orderpress2, simulated model 611).
// Real time, so labelled slow.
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

}  // namespace printer_power
}  // namespace
}  // namespace orderpress2
