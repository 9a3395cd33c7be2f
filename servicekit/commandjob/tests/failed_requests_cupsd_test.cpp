// A request the printer did not carry out is never reported done, on either
// path, against the simulated model 611 under a private scheduler whose
// error policy stops a queue whose backend fails (the scheduler's default):
// a queue the queue setup tool set up from the printer (command jobs
// through the installed command filter), and a queue of another driver
// (the direct path through the utility control plug-in). Real time, so
// labelled slow.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <suite/vendor.h>

#include <signal.h>

#include <functional>
#include <regex>

#include "servicekit/Servicekit2.h"
#include "servicekit/commandjob/VQPrinterRequestReceiverCF2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit_test/maintenance_chain.h"
#include "servicekit_test/notification_log.h"
#include "suitetest/fixture_files.h"
#include "suitetest/temp_root.h"

namespace servicekit {
namespace {
namespace failed_requests {

using namespace std::chrono_literals;
using platform::Dictionary;
using test::NotificationLog;

constexpr const char* kModelName = "KLV-S1000 Pro";
constexpr const char* kCommandQueue = "queuemode611";
constexpr const char* kDirectQueue = "foreign611";

enum class Path { CommandJob, Direct };

class FailedRequestsOnBothPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    auto options = test::maintenanceChainOptions(SERVICEKIT_SIM_SCENARIO_611);
    options.errorPolicy = "stop-printer";
    ASSERT_NO_FATAL_FAILURE(chain_.startPrinterAndScheduler(options));
    // The command-job queue in queue mode, as the documented recipe sets
    // one up from the printer.
    ASSERT_NO_FATAL_FAILURE(chain_.addGeneratedQueue(kCommandQueue, kModelName));
    const auto queueMode = chain_.setUpQueueFromPrinter(kCommandQueue);
    ASSERT_EQ(queueMode.exitStatus, 0) << queueMode.err;
    // A queue whose PPD is another driver's (its PC file name does not begin
    // with KLVQ) takes the direct path.
    const auto generated = chain_.runQueueSetup({"-ppdgen", kModelName});
    ASSERT_EQ(generated.exitStatus, 0) << generated.err;
    const auto foreign = root_.path() / "foreign.ppd";
    suitetest::writeTextFile(
        foreign, std::regex_replace(generated.out, std::regex("\\*PCFileName: \"[^\"]*\""),
                                    "*PCFileName: \"GENKLV1.PPD\""));
    ASSERT_NO_FATAL_FAILURE(chain_.addPrinterQueue(kDirectQueue, foreign));

    commandKit_ = Servicekit2::initWithQueName(kCommandQueue, 611, 0);
    commandLog_.attach(*commandKit_);
    ASSERT_TRUE(commandKit_->receiver().usesCommandJobs());
    directKit_ = Servicekit2::initWithQueName(kDirectQueue, 611, 0);
    directLog_.attach(*directKit_);
    ASSERT_FALSE(directKit_->receiver().usesCommandJobs());
  }

  // Whether the printer logged text since the mark named.
  bool printerLoggedSince(const std::string& mark, std::string_view text) const {
    bool after = false;
    for (const std::string& event : chain_.printer().events()) {
      if (event.find("ev=mark") != std::string::npos && event.find(mark) != std::string::npos)
        after = true;
      else if (after && event.find(text) != std::string::npos)
        return true;
    }
    return false;
  }

  suitetest::TempRoot root_;
  suitetest::SimPrinterQueue chain_;
  NotificationLog commandLog_, directLog_;
  std::shared_ptr<Servicekit2> commandKit_, directKit_;
};

// Model 611's XML command set has no document for ink agitation; model
// 611 dries at levels 1 to 5, so a level of 6 saved to the PPD is refused
// before the printer hears of it. The job's message is the filter's
// "ERROR:" line; a failed job leaves no job behind and the queue idle and
// accepting, so the cleaning right after runs.
TEST_F(FailedRequestsOnBothPaths, WhatThePrinterDidNotDoIsNeverDone) {
  struct Case {
    Path path;
    const char* request;
    std::function<bool(Servicekit2&)> run;
    const char* atThePrinter;     // the printer logs it (nullptr: nothing at all)
    const char* notAtThePrinter;  // the printer never logs it
    bool done;
    const char* message;  // the job's message on a failure
  };
  const Case cases[] = {
      {Path::CommandJob, "cleaning",
       [](Servicekit2& k) { return k.cleaning("ZEPUtilityCleaning_All"); }, "op=Cleaning", nullptr,
       true, nullptr},
      {Path::CommandJob, "agitation", [](Servicekit2& k) { return k.agitation(); }, "op=EndJob",
       "op=Agitation", false, "The printer did not complete the request (agitation)."},
      {Path::CommandJob, "dry level 6 saved to the PPD",
       [](Servicekit2& k) {
         return k.setCustomSettings(Dictionary{{"ZEPUtilitySetDryLevel", 6}}, true);
       },
       nullptr, "op=StartJob", false,
       "Nothing was saved: the value of KLVQUTILDryLevel is not one its setting takes."},
      {Path::CommandJob, "cleaning right after",
       [](Servicekit2& k) { return k.cleaning("ZEPUtilityCleaning_All"); }, "op=Cleaning", nullptr,
       true, nullptr},
      {Path::Direct, "agitation", [](Servicekit2& k) { return k.agitation(); }, "op=EndJob",
       "op=Agitation", false, nullptr},
  };
  std::size_t commandEnds = 0, directEnds = 0;
  for (const Case& c : cases) {
    const bool commandJob = c.path == Path::CommandJob;
    SCOPED_TRACE(std::string(commandJob ? "command job: " : "direct: ") + c.request);
    Servicekit2& kit = commandJob ? *commandKit_ : *directKit_;
    NotificationLog& log = commandJob ? commandLog_ : directLog_;
    const std::string mark = std::string(commandJob ? "c" : "d") + std::to_string(commandEnds) +
                             std::to_string(directEnds);
    ASSERT_TRUE(chain_.printer().mark(mark).ok());

    ASSERT_TRUE(c.run(kit));
    const std::size_t ends = commandJob ? ++commandEnds : ++directEnds;
    ASSERT_TRUE(log.waitForCount(kZEPPMStatusEnded, ends)) << chain_.diagnostics();
    EXPECT_EQ(kit.isPrinterDone(), c.done) << chain_.diagnostics();
    if (c.atThePrinter) {
      auto seen = chain_.printer().waitFor(c.atThePrinter, 5s);
      EXPECT_TRUE(seen.ok()) << seen.message() << chain_.diagnostics();
    }
    if (!c.atThePrinter) {
      EXPECT_FALSE(printerLoggedSince(mark, "ev=xml")) << chain_.diagnostics();
    }
    if (c.notAtThePrinter) {
      EXPECT_FALSE(printerLoggedSince(mark, c.notAtThePrinter)) << chain_.diagnostics();
    }
    if (!commandJob) continue;

    const int jobID = kit.receiver().zep_receiverCF2().utilityJobID();
    auto job = chain_.cupsd().jobAttributes(jobID);
    ASSERT_TRUE(job.ok()) << job.message();
    EXPECT_EQ((*job)["job-state"], std::vector<std::string>{"completed"});
    const auto& message = (*job)["job-printer-state-message"];
    if (c.message) {
      EXPECT_EQ(message, std::vector<std::string>{c.message}) << chain_.diagnostics();
    } else {
      for (const std::string& text : message)
        EXPECT_EQ(text.find("did not"), std::string::npos) << text;
    }
    // A failed job's printer-cancel reason is the only one standing (the
    // refused one removes the agitation's); a job's status start clears it.
    auto reasons = chain_.cupsd().printerStateReasons(kCommandQueue);
    ASSERT_TRUE(reasons.ok()) << reasons.message();
    const std::string cancelled = std::string(SUITE_VENDOR_PREFIX) + ".vqprinter.cancel.job";
    std::vector<std::string> cancelReasons;
    for (const std::string& reason : *reasons)
      if (reason.starts_with(cancelled)) cancelReasons.push_back(reason);
    EXPECT_EQ(cancelReasons, c.done ? std::vector<std::string>{}
                                    : std::vector<std::string>{cancelled + std::to_string(jobID)});
    EXPECT_EQ(kit.jobCount(), 0) << "no job left in the queue";
    auto queue = chain_.cupsd().printerAttributes(kCommandQueue);
    ASSERT_TRUE(queue.ok()) << queue.message();
    EXPECT_EQ((*queue)["printer-state"], std::vector<std::string>{"idle"});
    EXPECT_EQ((*queue)["printer-is-accepting-jobs"], std::vector<std::string>{"true"});
  }
}

// A request the command filter gave up on (the printer stopped right after
// it took the job's StartJob; the give-up time shortened) is a failure to
// the utility: the request tells it (0x8000, an error with the job's
// message, which the utility's error sheet shows) before it ends, and it
// ends not done, also once the printer runs again and takes what was left.
class GivenUpRequest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto options = test::maintenanceChainOptions(SERVICEKIT_SIM_SCENARIO_611);
    options.environment["KELVO_PRINTER_GIVE_UP_SECONDS"] = "5";
    ASSERT_NO_FATAL_FAILURE(chain_.startPrinterAndScheduler(options));
    ASSERT_NO_FATAL_FAILURE(chain_.addGeneratedQueue(kCommandQueue, kModelName));
    const auto queueMode = chain_.setUpQueueFromPrinter(kCommandQueue);
    ASSERT_EQ(queueMode.exitStatus, 0) << queueMode.err;
    kit_ = Servicekit2::initWithQueName(kCommandQueue, 611, 0);
    log_.attach(*kit_);
    ASSERT_TRUE(kit_->receiver().usesCommandJobs());
  }
  void TearDown() override {
    if (stopped_) ::kill(chain_.printer().pid(), SIGCONT);
  }

  suitetest::SimPrinterQueue chain_;
  NotificationLog log_;
  std::shared_ptr<Servicekit2> kit_;
  bool stopped_ = false;
};

// The printer stops itself once it has answered the job's StartJob: the
// test, stopping it on seeing the StartJob, raced the printer, which on a
// busy machine had run the short cleaning and ended the job by then.
TEST_F(GivenUpRequest, IsToldAsAFailureAndNeverDone) {
  ASSERT_TRUE(chain_.printer().mark("given up").ok());
  ASSERT_TRUE(chain_.printer().ctl("STOPAT ev=resp op=StartJob").ok());
  stopped_ = true;
  ASSERT_TRUE(kit_->cleaning("ZEPUtilityCleaning_All"));
  const auto isFailure = [](const Dictionary& status) {
    const platform::Value& message = status.get(ZEPUtilityStatusMessage);
    return test::statusCodeOf(status) == kZEPPMStatusError &&
           status.get(ZEPUtilityEventCode).intValue() == kEventError && message.isString() &&
           !message.stringValue().empty();
  };
  const bool failureTold = log_.waitFor(isFailure, 120s);
  ASSERT_EQ(::kill(chain_.printer().pid(), SIGCONT), 0);
  stopped_ = false;
  ASSERT_TRUE(failureTold) << testing::PrintToString(log_.received()) << chain_.diagnostics();
  auto stoppedAt = chain_.printer().waitFor("ev=stopped", 30s);
  ASSERT_TRUE(stoppedAt.ok()) << stoppedAt.message() << chain_.diagnostics();

  ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded, 300s)) << chain_.diagnostics();
  const auto received = log_.received();
  const auto told = std::find_if(received.begin(), received.end(), isFailure);
  const auto ended = std::find_if(received.begin(), received.end(), [](const Dictionary& status) {
    return test::statusCodeOf(status) == kZEPPMStatusEnded;
  });
  EXPECT_LT(told, ended) << "the failure comes before the end";
  EXPECT_FALSE(kit_->isPrinterDone());
}

}  // namespace failed_requests
}  // namespace
}  // namespace servicekit
