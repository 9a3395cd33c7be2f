// The command-job path end to end: a queue the queue setup tool set up for
// a simulated model 611, the installed command filter under a private
// scheduler, and Servicekit2 in this process following each job through
// the scheduler. Real time (the filter's and the printer's cycles), so
// labelled slow.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <suite/vendor.h>

#include "platform/core/system.h"
#include "platform/printing/cups_ppd.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/commandjob/VQPrinterRequestReceiverCF2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit_test/maintenance_chain.h"
#include "servicekit_test/notification_log.h"
#include "servicekit_test/sample_feeders.h"
#include "servicekit_test/value_printer.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace servicekit {
namespace {
namespace command_jobs_under_cupsd {

using namespace std::chrono_literals;
using platform::Array;
using platform::Dictionary;
using platform::Value;
using test::NotificationLog;

constexpr const char* kQueue = "kelvo611";
constexpr const char* kModelName = "KLV-S1000 Pro";

class CommandJobsUnderCupsd : public ::testing::Test {
 protected:
  // environment: more variables for the filter.
  void start(const std::map<std::string, std::string>& environment = {}) {
    startModel(SERVICEKIT_SIM_SCENARIO_611, kQueue, kModelName, 611, environment);
  }
  // The printer of a scenario behind a queue of its model.
  void startModel(const char* scenario, const char* queue, const char* modelName,
                  std::int16_t modelID, const std::map<std::string, std::string>& environment = {}) {
    auto options = test::maintenanceChainOptions(scenario);
    options.environment = environment;
    ASSERT_NO_FATAL_FAILURE(chain_.startPrinterAndScheduler(options));
    ASSERT_NO_FATAL_FAILURE(chain_.addGeneratedQueue(queue, modelName));
    kit_ = Servicekit2::initWithQueName(queue, modelID, 0);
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
  suitetest::SimPrinterQueue chain_;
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

// The printer's settings (model-611.plist: A 1, B 30, D 17239, E 2, J 0,
// the silent hours KS 2200 and KE 0600, M 1). The command filter writes
// the eight settings as reason keywords, which the receiver reads as the
// settings views name them (D 17239: the paper gap is on; the silent hours
// as text).
TEST_F(CommandJobsUnderCupsd, ASettingsRequestHoldsThePrintersSettings) {
  ASSERT_NO_FATAL_FAILURE(start());
  kit_->updatePrinterStatusWithRequests(kStatusRequestPrinterSettings);
  ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded)) << chain_.diagnostics();
  EXPECT_TRUE(kit_->isPrinterDone()) << chain_.diagnostics();
  EXPECT_EQ(kit_->maintenanceSettings(), Value(Dictionary{{ZEPUtilityAutoPowerOn, 1},
                                                          {ZEPUtilityAutoPowerOff, 30},
                                                          {ZEPUtilityPaperGap, 1},
                                                          {ZEPUtilityDryLevel, 2},
                                                          {ZEPUtilitySilentMode, 0},
                                                          {ZEPUtilitySilentStartTime, "2200"},
                                                          {ZEPUtilitySilentEndTime, "0600"},
                                                          {ZEPUtilityInkDetection, 1}}))
      << chain_.diagnostics();
}

// The media in the printer's feeders as display data
// (servicekit_test/sample_feeders.h): model-611.plist's sheet feeder and
// upper roll, named by the queue's PPD (the tool's 611 PPD).
TEST_F(CommandJobsUnderCupsd, AMediaRequestHoldsThePrintersFeeders) {
  ASSERT_NO_FATAL_FAILURE(start());
  kit_->receiver().zep_receiverCF2().setZep_mediaParamArray(Array{Dictionary{{"stale", 1}}});
  kit_->updatePrinterStatusWithRequests(kStatusRequestMediaParameters);
  EXPECT_TRUE(kit_->mediaParametersArray().isNull()) << "cleared when asked for";
  ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded)) << chain_.diagnostics();
  EXPECT_TRUE(kit_->isPrinterDone()) << chain_.diagnostics();
  EXPECT_EQ(kit_->mediaParametersArray(), test::model611Feeders()) << chain_.diagnostics();
}

// Model 405 (framed text, command tables) reports its one feeder as the
// XML models do. model-405.plist: bin inputbin_p1 with plain paper
// (stationery) in A4 (iso_a4_210x297mm), length not detected, 210 mm wide;
// 405's command tables give supply 27 the printer's bin 1, and its queue's
// PPD names supply 27 "Sheet Feeder", media 0 "Plain Paper", size 3 "A4".
TEST_F(CommandJobsUnderCupsd, Model405sMediaRequestHoldsItsSheetFeeder) {
  ASSERT_NO_FATAL_FAILURE(startModel(SERVICEKIT_SIM_SCENARIO_405, "kelvo405", "KLV-N1500", 405));
  kit_->updatePrinterStatusWithRequests(kStatusRequestMediaParameters);
  ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded)) << chain_.diagnostics();
  EXPECT_TRUE(kit_->isPrinterDone()) << chain_.diagnostics();
  const Value expected =
      Array{Dictionary{{"input", Dictionary{{"INPUTBINID", "1"},
                                            {"DMSUPPLY", "27"},
                                            {"Message", "Sheet Feeder"},
                                            {"INPUTBINTYPE", 2}}},
                       {"type", Dictionary{{"MediaID16", 0}, {"Message", "Plain Paper"}}},
                       {"size", Dictionary{{"MediaSizeID", 3}, {"Message", "A4"}}},
                       {"dtct", "1"},
                       {"len", Dictionary{{"Err", 4}}},
                       {"wid", "210mm"}}};
  EXPECT_EQ(kit_->mediaParametersArray(), expected) << chain_.diagnostics();
}

// Model 650's printer reports two rolls in its bins 2 and 3, which the
// queue's supplies 72 and 73 name (servicekit_test/sample_feeders.h).
TEST_F(CommandJobsUnderCupsd, Model650sMediaRequestHoldsItsTwoRolls) {
  ASSERT_NO_FATAL_FAILURE(
      startModel(SERVICEKIT_SIM_SCENARIO_650, "kelvo650", "KLV-T1000 Pro", 650));
  kit_->updatePrinterStatusWithRequests(kStatusRequestMediaParameters);
  ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded)) << chain_.diagnostics();
  EXPECT_TRUE(kit_->isPrinterDone()) << chain_.diagnostics();
  EXPECT_EQ(kit_->mediaParametersArray(), test::model650Rolls()) << chain_.diagnostics();
}

// A system older than 10.6 (the filter's and this process's): the filter
// stores the printer's status for the queue's printer, in the store both
// share, and the receiver reads it there: the sample printer's inks, and
// the cancel of a job the printer has no command for.
TEST_F(CommandJobsUnderCupsd, BeforeTenSixTheStatusTravelsThroughTheStoredStates) {
  ASSERT_NO_FATAL_FAILURE(start({{"KELVO_OS_VERSION", "10.5.8"}}));
  suitetest::ScopedEnvironment sharedStore("KELVO_ROOT", chain_.environment().at("KELVO_ROOT"));
  platform::setOSVersion({10, 5, 8});
  struct ResetVersion {
    ~ResetVersion() { platform::resetOSVersion(); }
  } resetVersion;

  kit_->updatePrinterStatusWithRequests(kStatusRequestInkLevels);
  ASSERT_TRUE(log_.waitForCount(kZEPPMStatusEnded, 1)) << chain_.diagnostics();
  EXPECT_TRUE(kit_->isPrinterDone()) << chain_.diagnostics();
  // model-611.plist's inks (as in AnInkLevelRequestHoldsThePrintersInks).
  const Value stored = kit_->inkLevels();
  ASSERT_TRUE(stored.isArray()) << chain_.diagnostics();
  const Array& inks = *stored.asArray();
  ASSERT_EQ(inks.size(), 4u) << chain_.diagnostics();
  const char* colors[] = {"C", "M", "Y", "K"};
  const int levels[] = {80, 65, 40, 12};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(inks[i]["color"], Value(colors[i]));
    EXPECT_EQ(inks[i]["level"], Value(levels[i]));
  }

  ASSERT_TRUE(kit_->agitation());
  ASSERT_TRUE(log_.waitForCount(kZEPPMStatusEnded, 2)) << chain_.diagnostics();
  EXPECT_FALSE(kit_->isPrinterDone()) << chain_.diagnostics();
}

// After lpadmin -x every request is refused with one 0x9000; a changed
// device URI likewise.
// The print dialog refreshes the queue's form list each time it opens; the
// refresh leaves the scheduler's job history once it has completed, while a
// request sent without the switch stays there as the person's own job.
TEST_F(CommandJobsUnderCupsd, AFormListRefreshSentToBeRemovedLeavesTheJobHistory) {
  ASSERT_NO_FATAL_FAILURE(start());
  kit_->setJobTitle("Update Form List");
  kit_->setRemovesCompletedJobs(true);
  ASSERT_TRUE(kit_->updatePPD());
  kit_->setRemovesCompletedJobs(false);
  ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded)) << chain_.diagnostics();
  const int refresh = lastJobID();
  auto removed = chain_.cupsd().jobAttributes(refresh);
  EXPECT_FALSE(removed.ok()) << "the refresh, job " << refresh << ", is still in the history";

  log_.clear();
  ASSERT_TRUE(kit_->updatePPD());
  ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded)) << chain_.diagnostics();
  auto kept = chain_.cupsd().jobAttributes(lastJobID());
  ASSERT_TRUE(kept.ok()) << kept.message();
  EXPECT_EQ((*kept)["job-state"], std::vector<std::string>{"completed"});
}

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
