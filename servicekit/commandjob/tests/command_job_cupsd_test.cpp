// The command-job path end to end: a queue the queue setup tool set up for
// a simulated model 611, the installed command filter under a private
// scheduler, and Servicekit2 in this process following each job through
// the scheduler. Real time (the filter's and the printer's cycles), so
// labelled slow.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <suite/vendor.h>

#include <fstream>
#include <regex>

#include "platform/core/plist.h"
#include "platform/printing/cups_ppd.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/commandjob/VQPrinterRequestReceiverCF2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit_test/maintenance_chain.h"
#include "servicekit_test/notification_log.h"
#include "servicekit_test/value_printer.h"
#include "suitetest/temp_root.h"

namespace servicekit {
namespace {
namespace command_jobs_under_cupsd {

using namespace std::chrono_literals;
using platform::Array;
using platform::Dictionary;
using platform::Value;
using test::MaintenanceChain;
using test::NotificationLog;

constexpr const char* kQueue = "kelvo611";
constexpr const char* kModelName = "KLV-S1000 Pro";

class CommandJobsUnderCupsd : public ::testing::Test {
 protected:
  void start(const std::filesystem::path& scenario = SERVICEKIT_SIM_SCENARIO_611) {
    ASSERT_NO_FATAL_FAILURE(chain_.start(scenario));
    ASSERT_EQ(chain_.setUpGeneratedQueue(kQueue, kModelName), kQueue);
    kit_ = Servicekit2::initWithQueName(kQueue, 611, 0);
    log_.attach(*kit_);
  }

  // The scheduler's log lines of a job's errors ("E [...] [Job N] ...").
  std::vector<std::string> jobErrors(int jobID) {
    std::vector<std::string> errors;
    std::istringstream lines(chain_.cupsd().errorLogText());
    const std::string job = "[Job " + std::to_string(jobID) + "]";
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with("E ") && line.find(job) != std::string::npos) errors.push_back(line);
    return errors;
  }

  int lastJobID() { return kit_->receiver().zep_receiverCF2().utilityJobID(); }

  suitetest::TempRoot root_;
  MaintenanceChain chain_;
  NotificationLog log_;
  std::shared_ptr<Servicekit2> kit_;
};

TEST_F(CommandJobsUnderCupsd, ACleaningRunsOnThePrinterAndReportsItsProgressAndEnd) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(chain_.printer().mark("cleaning").ok());
  kit_->setJobTitle("Cleaning");
  ASSERT_TRUE(kit_->cleaning("ZEPUtilityCleaning_All"));
  ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded)) << chain_.diagnostics();

  auto cleaned = chain_.printer().waitFor("op=Cleaning", 5s);
  EXPECT_TRUE(cleaned.ok()) << cleaned.message() << chain_.diagnostics();
  EXPECT_TRUE(jobErrors(lastJobID()).empty()) << chain_.diagnostics();
  const auto received = log_.received();
  ASSERT_GE(received.size(), 3u);
  EXPECT_EQ(received.front(), (Dictionary{{ZEPUtilityStatusMessage, "Cleaning the print head."},
                                          {ZEPUtilityEventCode, 0},
                                          {ZEPUtilityStatusCode, 0},
                                          {ZEPPMStatusCodeKey, 1}}));
  const auto codes = log_.codes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), kZEPPMStatusProgress), codes.end())
      << "progress while the job was processing";
  EXPECT_EQ(codes.back(), kZEPPMStatusEnded);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), kZEPPMStatusEnded), 1);
  EXPECT_TRUE(kit_->isPrinterDone());
  EXPECT_EQ(kit_->printerHistoryActionAtIndex(0), "ZEPUtilityCleaning");
  auto job = chain_.cupsd().jobAttributes(lastJobID());
  ASSERT_TRUE(job.ok()) << job.message();
  EXPECT_EQ((*job)["job-name"], std::vector<std::string>{"Cleaning"});
}

TEST_F(CommandJobsUnderCupsd, ACancelledCleaningEndsCancelledWithoutAnEnd) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(chain_.printer().mark("cancel").ok());
  ASSERT_TRUE(kit_->cleaning("ZEPUtilityCleaning_All"));
  // Cancelled while the printer cleans.
  auto cleaning = chain_.printer().waitFor("op-begin", 60s);
  ASSERT_TRUE(cleaning.ok()) << cleaning.message() << chain_.diagnostics();
  const int job = lastJobID();
  kit_->cancelJob();
  auto state = chain_.cupsd().waitForJobState(job, {IPP_JSTATE_CANCELED}, 60s);
  EXPECT_TRUE(state.ok()) << state.message() << chain_.diagnostics();
  const auto codes = log_.codes();
  EXPECT_EQ(codes.back(), kZEPPMStatusCancelled);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), kZEPPMStatusEnded), 0);
  EXPECT_FALSE(kit_->isPrinterDone());
}

// The ink levels of the sample printer, with the marker names its status
// gives the queue; the ink that runs low carries the PPD's text for it.
TEST_F(CommandJobsUnderCupsd, AnInkLevelRequestHoldsThePrintersInks) {
  ASSERT_NO_FATAL_FAILURE(start());
  kit_->updatePrinterStatusWithRequests(kStatusRequestInkLevels);
  ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded)) << chain_.diagnostics();
  EXPECT_TRUE(kit_->isPrinterDone()) << chain_.diagnostics();
  // model-611.plist: C 80 (T01C), M 65 (T01M), Y 40 (T01Y), K 12 (T01K, ink
  // low); the low ink's text is the one the queue setup tool wrote into the
  // queue's PPD for the reason "<vendor>-ink-low-report" (from the status
  // texts installed with the suite, as a text: URI).
  const Value expected =
      Array{Dictionary{{"pos", 1}, {"color", "C"}, {"level", 80}, {"name", "T01C"}},
            Dictionary{{"pos", 2}, {"color", "M"}, {"level", 65}, {"name", "T01M"}},
            Dictionary{{"pos", 3}, {"color", "Y"}, {"level", 40}, {"name", "T01Y"}},
            Dictionary{{"pos", 4},
                       {"color", "K"},
                       {"level", 12},
                       {"msg", "Ink is running low. Prepare a new ink tank."},
                       {"name", "T01K"}}};
  EXPECT_EQ(kit_->inkLevels(), expected);
  EXPECT_TRUE(kit_->isMarkerAttributeExists());
  EXPECT_EQ(kit_->printerHistoryParamAtIndex(0),
            Value(Dictionary{{ZEPUtilityUpdatePrinterStatus, 1}}));
}

// The printer's settings. The command filter leaves out settings it cannot
// put into a reason (the silent hours, "22:00") but counts them, so this
// printer reports its other settings only.
TEST_F(CommandJobsUnderCupsd, ASettingsRequestHoldsThePrintersSettings) {
  auto scenario = platform::readPropertyListFile(SERVICEKIT_SIM_SCENARIO_611);
  ASSERT_TRUE(scenario.ok()) << scenario.message();
  platform::Dictionary& settings = *scenario->asDictionary()->find("Settings")->asDictionary();
  settings.erase("KS");
  settings.erase("KE");
  const auto path = root_.path() / "model-611-without-silent-hours.plist";
  ASSERT_TRUE(platform::writePropertyListFile(path, *scenario));
  ASSERT_NO_FATAL_FAILURE(start(path));
  kit_->updatePrinterStatusWithRequests(kStatusRequestPrinterSettings);
  ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded)) << chain_.diagnostics();
  EXPECT_TRUE(kit_->isPrinterDone()) << chain_.diagnostics();
  // A 1, B 30, D 17239, E 2, J 1, M 1.
  EXPECT_EQ(kit_->maintenanceSettings(), Value(Dictionary{{ZEPUtilityAutoPowerOn, 1},
                                                          {ZEPUtilityAutoPowerOff, 30},
                                                          {ZEPUtilityPaperGap, 1},
                                                          {ZEPUtilityDryLevel, 2},
                                                          {ZEPUtilitySilentMode, 1},
                                                          {ZEPUtilityInkDetection, 1}}))
      << chain_.diagnostics();
}

// A media request completes once the printer's feeders arrived. The
// command filter numbers each feeder's bin, media and size keywords through
// the queue's keyword tables before it reports them; the sample printer's
// keywords ("Roll1", "glossy", "Roll_610") are not in those tables, and the
// simulator takes no bin name that is (they hold "_"), so its feeders
// arrive without bin numbers and match none of the queue's supplies. What
// the receiver makes of numbered feeders is shown with the queue's own
// tables in MediaLists.ThePrintersMediaAsDisplayData.
TEST_F(CommandJobsUnderCupsd, AMediaRequestCompletesOnceTheFeedersArrived) {
  ASSERT_NO_FATAL_FAILURE(start());
  kit_->receiver().zep_receiverCF2().setZep_mediaParamArray(Array{Dictionary{{"stale", 1}}});
  kit_->updatePrinterStatusWithRequests(kStatusRequestMediaParameters);
  EXPECT_TRUE(kit_->mediaParametersArray().isNull()) << "cleared when asked for";
  ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded)) << chain_.diagnostics();
  EXPECT_TRUE(kit_->isPrinterDone()) << chain_.diagnostics();
  auto reasons = chain_.cupsd().printerStateReasons(kQueue);
  ASSERT_TRUE(reasons.ok()) << reasons.message();
  const std::string media = std::string(SUITE_VENDOR_PREFIX) + ".vqprinter.media.";
  // model-611.plist's two feeders: 4,500,000 and 0 units of length left.
  EXPECT_NE(std::find(reasons->begin(), reasons->end(), media + "num2"), reasons->end());
  EXPECT_NE(std::find(reasons->begin(), reasons->end(), media + "dtct1.len4500000.wid61000"),
            reasons->end());
  EXPECT_EQ(kit_->mediaParametersArray(), Value(Array{})) << chain_.diagnostics();
}

// After lpadmin -x every request is refused with one 0x9000; a changed
// device URI likewise.
TEST_F(CommandJobsUnderCupsd, ADeletedOrMovedQueueRefusesEveryRequest) {
  ASSERT_NO_FATAL_FAILURE(start());
  auto moved = chain_.cupsd().addQueue(kQueue, chain_.cupsd().storedPpdPath(kQueue),
                                       "usb://Kelvo/KLV-S1000%20Pro?serial=ELSEWHERE");
  ASSERT_TRUE(moved.ok()) << moved.message();
  kit_->setJobTitle("Cleaning");
  EXPECT_FALSE(kit_->cleaning(std::nullopt));
  ASSERT_EQ(log_.codes(), std::vector<int>{kZEPPMStatusQueueInvalid});
  EXPECT_EQ(log_.received()[0].get(ZEPUtilityStatusMessage), Value("Cleaning"));

  const auto removed = suitetest::runProcess({"lpadmin", "-x", kQueue});
  ASSERT_EQ(removed.exitStatus, 0) << removed.err;
  log_.clear();
  EXPECT_FALSE(kit_->cleaning(std::nullopt));
  EXPECT_FALSE(kit_->updatePPD());
  EXPECT_EQ(log_.codes(), (std::vector<int>{kZEPPMStatusQueueInvalid, kZEPPMStatusQueueInvalid}));
}

}  // namespace command_jobs_under_cupsd
}  // namespace
}  // namespace servicekit
