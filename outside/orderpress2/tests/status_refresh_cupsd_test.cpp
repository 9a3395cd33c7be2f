// A status refresh through the whole chain: the command filter refreshes
// the printer's status until the queue shows the printer's reasons, then
// publishes the stored settings as "vqpd" reasons. With the large scenario
// (eleven inks, three feeders, every setting) every reason still fits into
// the scheduler's 64: the settings reasons, written last, are kept. A
// sleeping printer's first refresh wakes it.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <suite/vendor.h>

#include <algorithm>

#include "command_chain.h"

namespace orderpress2 {
namespace {

using namespace std::chrono_literals;

class StatusRefreshUnderCupsd : public CommandChain {
 protected:
  std::string printerLog() const {
    std::string all;
    for (const auto& event : printer_->events())
      if (event.find("ev=status") == std::string::npos) all += event + "\n";
    return all;
  }
};

TEST_F(StatusRefreshUnderCupsd, TheLargePrintersReasonsFitTheSchedulersLimit) {
  ASSERT_NO_FATAL_FAILURE(startChain(ORDERPRESS2_SIM_SCENARIO_LARGE, ORDERPRESS2_FIXTURE_PPD));
  auto job = cupsd_->submitCommandJob(kQueue, "ZEPUtilityUpdatePrinterStatus\n");
  ASSERT_TRUE(job.ok()) << job.message();
  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED}, 90s);
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText() << printerLog();
  auto reasons = cupsd_->printerStateReasons(kQueue);
  ASSERT_TRUE(reasons.ok()) << reasons.message();
  std::string all;
  for (const std::string& reason : *reasons) all += reason + "\n";
  auto count = [&](const std::string& prefix) {
    return std::count_if(reasons->begin(), reasons->end(),
                         [&](const std::string& reason) { return reason.rfind(prefix, 0) == 0; });
  };
  const std::string vendor = SUITE_VENDOR_PREFIX;
  EXPECT_GE(count(vendor + ".vqprinter.ink."), 11) << all << cupsd_->errorLogText();
  for (const char* kind : {".vqpd.auto-power", ".vqpd.silent", ".vqpd.custom"})
    EXPECT_GE(count(vendor + kind), 1) << kind << "\n" << all;
  // The scheduler drops reasons past 64 without a word: below it, none was.
  EXPECT_LT(reasons->size(), 64u) << all;
  EXPECT_EQ(cupsd_->errorLogText().find("ERROR: The printer did not complete"), std::string::npos);
}

// A status refresh as the first job on a sleeping printer whose model sends
// PowerOn (352): the filter wakes it, takes the answer, and the refresh
// completes with the printer's reasons on the queue.
TEST_F(StatusRefreshUnderCupsd, AStatusRefreshWakesASleepingPrinter) {
  ASSERT_NO_FATAL_FAILURE(startChain(ORDERPRESS2_SIM_SCENARIO_352, ORDERPRESS2_FIXTURE_PPD_352));
  ASSERT_TRUE(printer_->ctl("POWER sleep").ok());
  auto job = cupsd_->submitCommandJob(kQueue, "ZEPUtilityUpdatePrinterStatus\n");
  ASSERT_TRUE(job.ok()) << job.message();
  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED}, 90s);
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText() << printerLog();
  auto woken = printer_->waitFor("ev=resp op=PowerOn result=OK", 1s);
  EXPECT_TRUE(woken.ok()) << printerLog();
  auto awake = printer_->ctl("GET printer.state");
  ASSERT_TRUE(awake.ok()) << awake.message();
  EXPECT_EQ(*awake, "OK 0");
  auto reasons = cupsd_->printerStateReasons(kQueue);
  ASSERT_TRUE(reasons.ok()) << reasons.message();
  const std::string ink = std::string(SUITE_VENDOR_PREFIX) + ".vqprinter.ink.";
  EXPECT_NE(std::find_if(reasons->begin(), reasons->end(),
                         [&](const std::string& reason) { return reason.starts_with(ink); }),
            reasons->end());
}

}  // namespace
}  // namespace orderpress2
