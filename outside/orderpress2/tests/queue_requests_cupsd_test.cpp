// Command jobs through the whole chain (private scheduler, installed
// Orderpress2, simulated model-611 printer) whose outcome the queue shows:
// requests outside what their settings take are refused whole before the
// printer hears of them, settings that fit and the job user's account IDs
// are saved without an error, a function the model has no command for
// ends at once with its error, and the queue never lacks a file its PPD
// names. Real time, so labelled slow.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <suite/vendor.h>

#include <algorithm>

#include "command_chain.h"

namespace orderpress2 {
namespace {

using namespace std::chrono_literals;

class QueueRequestsUnderCupsd : public CommandChain {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(startChain(ORDERPRESS2_SIM_SCENARIO, ORDERPRESS2_FIXTURE_PPD));
  }

  // Runs one command job to its completion; the job's last message.
  std::string runJob(const std::string& commands) {
    auto job = cupsd_->submitCommandJob(kQueue, commands);
    EXPECT_TRUE(job.ok()) << job.message();
    if (!job.ok()) return {};
    auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED}, 90s);
    EXPECT_TRUE(state.ok()) << commands << state.message() << "\n" << cupsd_->errorLogText();
    auto attributes = cupsd_->jobAttributes(*job);
    EXPECT_TRUE(attributes.ok()) << attributes.message();
    if (!attributes.ok()) return {};
    const auto& message = (*attributes)["job-printer-state-message"];
    return message.empty() ? std::string() : message.front();
  }

  bool printerLoggedSinceMark(std::string_view text) const {
    bool afterMark = false;
    for (const std::string& event : printer_->events()) {
      if (event.find("ev=mark") != std::string::npos) afterMark = true;
      if (afterMark && event.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::string storedPPD() const {
    return suitetest::readTextFile(cupsd_->storedPpdPath(kQueue));
  }
};

// Each request is one the manager would refuse: the filter says why on the
// job's message, the printer hears nothing, and the queue's PPD keeps no
// value of it. The roller cleaning count is what a print user sent to run
// cleanings (each using ink) until someone cancelled; model 611's drying
// levels are 1 to 5.
TEST_F(QueueRequestsUnderCupsd, RequestsOutsideWhatTheirSettingsTakeAreRefusedWhole) {
  struct Case {
    std::string commands;
    std::string message;
  };
  // Account IDs are 1 to 20 letters or digits, whoever sends them.
  const std::string saveAccountID =
      "ZEPUtilitySaveAccountID ZEPUtilityUserName=" + std::string(cupsUser()) +
      " ZEPUtilityAccountID=";
  const Case cases[] = {
      {saveAccountID + "a:b@c+d.e_f\n",
       "Account IDs are 1 to 20 letters (A-Z, a-z) or digits: \"a:b@c+d.e_f\" is not one."},
      {saveAccountID + "1234," + std::string(256, '7') + "\n",
       "Account IDs are 1 to 20 letters (A-Z, a-z) or digits: \"" + std::string(24, '7') +
           "... (256 bytes)\" is not one."},
      {"ZEPUtilityRollerCleaning ZEPUtilityCleaningNumber=9223372036854775807\n",
       "A roller cleaning runs at most 10 times."},
      {"ZEPUtilitySavePPDKeywords KLVQUTILDryLevel=99999999999999999999999\n",
       "Nothing was saved: the value of KLVQUTILDryLevel is not one its setting takes."},
      {"ZEPUtilitySavePPDKeywords KLVQUTILSilentMode=2 KLVQUTILAutoPowerOff=1,2,3:@+\n",
       "Nothing was saved: the value of KLVQUTILAutoPowerOff is not one its setting takes."},
      {"ZEPUtilityNozzleCheck\n"
       "ZEPUtilitySetCustomSettings ZEPUtilitySetDryLevel=6 ZEPUtilitySavePPDKeywords=1\n",
       "Nothing was saved: the value of KLVQUTILDryLevel is not one its setting takes."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    ASSERT_TRUE(printer_->mark().ok());
    EXPECT_EQ(runJob(c.commands), c.message) << cupsd_->errorLogText();
    EXPECT_FALSE(printerLoggedSinceMark("op=StartJob"));
  }
  const std::string ppd = storedPPD();
  for (const char* keyword : {"*KLVQUTILDryLevel:", "*KLVQUTILAutoPowerOff:", "*KLVQUTILSilentMode:",
                              "*KLVQUTILAccountID"})
    EXPECT_EQ(ppd.find(keyword), std::string::npos) << keyword;
}

// The account-ID save answers NO in every case, which is no failure of the
// job: no error follows the keyword it writes. What the job shows while it
// saves says so, never another function's words.
TEST_F(QueueRequestsUnderCupsd, FittingSettingsAndTheJobUsersAccountIDsAreSavedWithoutAnError) {
  const std::string message =
      runJob("ZEPUtilitySavePPDKeywords KLVQUTILDryLevel=3 KLVQUTILAutoPowerOff=30\n"
             "ZEPUtilitySaveAccountID ZEPUtilityUserName=" +
             std::string(cupsUser()) + " ZEPUtilityAccountID=1234,5678\n");
  // The scheduler logs a filter's error lines without their "ERROR:".
  EXPECT_EQ(cupsd_->errorLogText().find("did not complete"), std::string::npos)
      << cupsd_->errorLogText();
  EXPECT_EQ(message.find("did not complete"), std::string::npos) << message;
  EXPECT_EQ(cupsd_->errorLogText().find("ink counter"), std::string::npos)
      << cupsd_->errorLogText();
  EXPECT_NE(cupsd_->errorLogText().find("Saving settings to the queue."), std::string::npos)
      << cupsd_->errorLogText();
  const std::string ppd = storedPPD();
  for (const char* line : {"\n*KLVQUTILDryLevel: 3\n", "\n*KLVQUTILAutoPowerOff: 30\n",
                           "\n*KLVQUTILAccountID00:"})
    EXPECT_NE(ppd.find(line), std::string::npos) << line << ppd;
}

// Model 611's XML command set has no document for ink agitation. The job
// ends without anyone cancelling it, the printer's job is closed, and the
// queue shows the failure: the error's reason while the job runs, and the
// job's message.
TEST_F(QueueRequestsUnderCupsd, AFunctionTheModelHasNoCommandForEndsAtOnceWithItsError) {
  ASSERT_TRUE(printer_->mark().ok());
  auto job = cupsd_->submitCommandJob(kQueue, "ZEPUtilityAgitation\n");
  ASSERT_TRUE(job.ok()) << job.message();
  const std::string reason = std::string(SUITE_VENDOR_PREFIX) + "-unsupported-function-error";
  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED}, 60s);
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  // The reason stands only while the job runs, which can be shorter than one
  // look at the queue on a busy machine: the scheduler's log shows it set
  // from the filter's state line and cleared after it.
  const std::string log = cupsd_->errorLogText();
  const auto set = log.find("STATE: +" + reason);
  ASSERT_NE(set, std::string::npos) << log;
  EXPECT_NE(log.find("STATE: -" + reason, set), std::string::npos) << log;
  auto attributes = cupsd_->jobAttributes(*job);
  ASSERT_TRUE(attributes.ok()) << attributes.message();
  EXPECT_EQ((*attributes)["job-printer-state-message"],
            std::vector<std::string>{"The printer did not complete the request (agitation)."});
  EXPECT_TRUE(printerLoggedSinceMark("op=EndJob"));
}

// The queue's PPD names colour profiles by their installed place; while a
// command job runs the scheduler finds every one (a file it lacks shows as
// cups-missing-filter-warning).
TEST_F(QueueRequestsUnderCupsd, TheQueueLacksNoFileItsPPDNamesWhileAJobRuns) {
  auto job = cupsd_->submitCommandJob(kQueue, "ZEPUtilityNozzleCheck\n");
  ASSERT_TRUE(job.ok()) << job.message();
  const std::string ink =
      std::string(SUITE_VENDOR_PREFIX) + ".vqprinter.ink.job" + std::to_string(*job);
  auto running = cupsd_->waitForPrinterAttributes(
      kQueue,
      [&](const suitetest::IppAttributes& attributes) {
        const auto found = attributes.find("printer-state-reasons");
        return found != attributes.end() &&
               std::find(found->second.begin(), found->second.end(), ink) != found->second.end();
      },
      60s);
  ASSERT_TRUE(running.ok()) << running.message();
  const auto& reasons = (*running)["printer-state-reasons"];
  EXPECT_EQ(std::find(reasons.begin(), reasons.end(), "cups-missing-filter-warning"),
            reasons.end());
  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED}, 90s);
  ASSERT_TRUE(state.ok()) << state.message();
  EXPECT_EQ(cupsd_->errorLogText().find("not available"), std::string::npos)
      << cupsd_->errorLogText();
}

}  // namespace
}  // namespace orderpress2
