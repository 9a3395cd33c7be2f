// The job manager's power-off, status refresh, capability and resource jobs
// against a scripted printer: what reaches the printer and how each ends.
#include <devicelink/PPDKeywords.h>

#include "job_manager_fixture.h"

namespace devicelink {
namespace {

using test::JobManagerTest;
using Answer = test::ScriptedPrinter::Answer;

platform::Data bytes(std::string_view text) { return platform::Data(text.begin(), text.end()); }

std::string text(const std::optional<platform::Data>& data) {
  return data ? std::string(data->begin(), data->end()) : "(none)";
}

class ResourceJobTest : public JobManagerTest {
 protected:
  void MakeDownload() {
    Make(611, "Command2");
    creator_->setService("media");
    creator_->setCommand(ZEPUtilityUpdateMDX, {{ZEPUtilityPaperType, "plain"}});
    printer_.answers = {{"StartResource", {"OK"}}, {"EndResource", {"OK"}}};
  }
};

TEST_F(ResourceJobTest, ChunksAreJoinedWhileThePrinterHasMore) {
  MakeDownload();
  printer_.answers["ReceiveData"] = {"OK"};
  printer_.chunks = {bytes("<mdx>"), bytes("media"), bytes("</mdx>")};
  ASSERT_TRUE(jobs_->startConnection());
  EXPECT_EQ(text(jobs_->updateResourceData(*creator_)), "<mdx>media</mdx>");
  EXPECT_TRUE(jobs_->isJobDone());
  EXPECT_EQ(count("<tolm:operation>ReceiveData<"), 3);
  const auto at = positions({"<tolm:operation>StartResource<", "<tolm:operation>ReceiveData<",
                             "<tolm:operation>EndResource<"});
  for (std::size_t position : at) EXPECT_NE(position, std::string::npos) << written();
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
  // The printer's job ID from the StartResource answer names the transfer.
  EXPECT_NE(written().find("00000101", at[1]), std::string::npos);
  EXPECT_NE(std::find(printer_.calls.begin(), printer_.calls.end(), "resource media"),
            printer_.calls.end());
}

TEST_F(ResourceJobTest, ADownloadEndsWithTheChunksBeforeAFileThePrinterDoesNotFind) {
  MakeDownload();
  printer_.answerQueue["ReceiveData"] = {Answer{"OK"}, Answer{"NotFoundFile"}};
  printer_.chunks = {bytes("first"), bytes("second")};
  ASSERT_TRUE(jobs_->startConnection());
  EXPECT_EQ(text(jobs_->updateResourceData(*creator_)), "first");
  EXPECT_EQ(count("<tolm:operation>ReceiveData<"), 2);
  EXPECT_NE(written().find("<tolm:operation>EndResource<"), std::string::npos);
}

// A printer that always says it has more: the download gives up after its
// byte or chunk bound, closes the printer's transfer and fails (waiting for
// the user's cancel, as every failed job does).
TEST_F(ResourceJobTest, APrinterThatAlwaysHasMoreFailsTheDownloadAtABound) {
  struct Case {
    const char* name;
    std::size_t chunkBytes, maxBytes;
    int maxPasses, expectedPasses;
  };
  for (const Case& bound :
       {Case{"bytes", 4096, 10000, 1000, 3}, Case{"passes", 0, 1u << 20, 5, 5}}) {
    SCOPED_TRACE(bound.name);
    MakeDownload();
    printer_.answers["ReceiveData"] = {"OK"};
    printer_.alwaysMore = true;
    for (int i = 0; i < 100; ++i) printer_.chunks.push_back(platform::Data(bound.chunkBytes, 'x'));
    printer_.answers["EndResource"] = {"OK", 0, /*cancel=*/true};
    jobs_->setResourceLimits(bound.maxBytes, bound.maxPasses);
    ASSERT_TRUE(jobs_->startConnection());
    EXPECT_EQ(jobs_->updateResourceData(*creator_), std::nullopt);
    EXPECT_FALSE(jobs_->isJobDone());
    EXPECT_EQ(count("<tolm:operation>ReceiveData<"), bound.expectedPasses);
    EXPECT_NE(written().find("<tolm:operation>EndResource<"), std::string::npos);
    EXPECT_NE(std::find(printer_.calls.begin(), printer_.calls.end(), "module 774"),
              printer_.calls.end());
    jobs_->stopConnection();
    jobs_.reset();
    cancel_ = 0;
  }
}

TEST_F(ResourceJobTest, ALinkWithoutAnswersAsksForNoData) {
  Make(611, "Command2", /*kind=*/1);
  creator_->setService("media");
  creator_->setCommand(ZEPUtilityUpdateMDX, {});
  printer_.cancelOnRemove = "EndResource";
  ASSERT_TRUE(jobs_->startConnection());
  EXPECT_EQ(jobs_->updateResourceData(*creator_), std::nullopt);
  EXPECT_NE(written().find("<tolm:operation>StartResource<"), std::string::npos);
  EXPECT_EQ(written().find("<tolm:operation>ReceiveData<"), std::string::npos);
}

TEST_F(JobManagerTest, ACapabilityQueryAsksOncePerPassUntilCancelled) {
  Make(611, "Command2");
  creator_->setService("media");
  printer_.answerQueue["GetCapability"] = {Answer{"NotFoundFile"}, Answer{"NotFoundFile"},
                                           Answer{"NotFoundFile", 0, /*cancel=*/true}};
  ASSERT_TRUE(jobs_->startConnection());
  EXPECT_EQ(jobs_->updateCapability(*creator_), std::nullopt);
  EXPECT_EQ(count("<tolm:operation>GetCapability<"), 3);
  EXPECT_FALSE(jobs_->isJobDone());
}

TEST_F(JobManagerTest, ACapabilityQueryGivesTheAnswersWholeDocument) {
  Make(611, "Command2");
  creator_->setService("media");
  printer_.answers = {{"GetCapability", {"OK"}}};
  printer_.rawAnswers = {{"GetCapability", bytes("<?xml?><cmd>pop</cmd>")}};
  ASSERT_TRUE(jobs_->startConnection());
  EXPECT_EQ(text(jobs_->updateCapability(*creator_)), "<?xml?><cmd>pop</cmd>");
  EXPECT_TRUE(jobs_->isJobDone());
  EXPECT_EQ(count("<tolm:operation>GetCapability<"), 1);
}

TEST_F(JobManagerTest, PowerOffSendsNothingToASleepingPrinter) {
  Make(611, "Command2");
  printer_.sleeping = true;
  ASSERT_TRUE(jobs_->startConnection());
  EXPECT_TRUE(jobs_->powerOff(*creator_));
  EXPECT_EQ(written(), "");
}

TEST_F(JobManagerTest, PowerOffSwitchesAnAwakePrinterOff) {
  Make(611, "Command2");
  ASSERT_TRUE(jobs_->startConnection());
  EXPECT_TRUE(jobs_->powerOff(*creator_));
  EXPECT_NE(written().find("<tolm:operation>PowerOff<"), std::string::npos) << written();
}

TEST_F(JobManagerTest, AStatusRefreshWithoutStatusReturnsAtOnce) {
  Make(611, "Command2", /*kind=*/1);
  ASSERT_TRUE(jobs_->startConnection());
  EXPECT_FALSE(jobs_->updateStatus(*creator_, "GeneralStatus", false));
  EXPECT_TRUE(printer_.calls.empty());
  EXPECT_EQ(written(), "");
}

// The plug-in is its own status's reader: its refresh is complete once the
// link gave the status, and for ink once the ink levels are in too; it ends
// done, with no cancel.
TEST_F(JobManagerTest, ThePluginsStatusRefreshCompletesOnceTheLinkGaveItsStatus) {
  jobType_ = kJobTypePrinterController;
  for (const char* target : {"GeneralStatus", "InkStatus"}) {
    SCOPED_TRACE(target);
    const bool ink = std::string(target) == "InkStatus";
    Make(611, "Command2");
    printer_.calls.clear();
    int statusLooks = 0, inkLooks = 0;
    printer_.statusInfoIn = [&] { return ++statusLooks >= 3; };
    printer_.inkLevelIn = [&] { return ++inkLooks >= 4; };
    ASSERT_TRUE(jobs_->startConnection());
    EXPECT_TRUE(jobs_->updateStatus(*creator_, target, false));
    EXPECT_EQ(cancel_.load(), 0);
    EXPECT_EQ(inkLooks, ink ? 4 : 0);
    EXPECT_GE(statusLooks, ink ? 4 : 3);
    const std::string mask = ink ? "mask 2" : "mask 1";
    EXPECT_EQ(printer_.calls, (std::vector<std::string>{mask, "StartUpdate", "StartCheck",
                                                        "EndCheck", "EndUpdate", "mask 0"}));
    jobs_->stopConnection();
  }
}

// The plug-in's read opens no printer job: a job the printer reports
// running is another client's, whether it shows when the read starts or
// turns up while the read waits for the status. The read takes the status
// and ends done, told nothing, with no cancel. (It took that job for its
// own: the read stopped at once and waited for a cancel that the watchdog
// below gives after five minutes.)
TEST_F(JobManagerTest, ThePluginsStatusRefreshEndsDoneWhileThePrinterRunsAnotherClientsJob) {
  jobType_ = kJobTypePrinterController;
  for (const bool runningAtStart : {true, false}) {
    SCOPED_TRACE(runningAtStart ? "running at the start" : "running from the first look");
    Make(611, "Command2");
    printer_.calls.clear();
    if (runningAtStart) printer_.stateAtStart = kCheckJobRunning;
    int statusLooks = 0;
    printer_.statusInfoIn = [&] {
      printer_.state = kCheckJobRunning;
      return ++statusLooks >= 3;
    };
    std::vector<std::int32_t> told;
    printer_.onModuleStatus = [&](std::int32_t status) { told.push_back(status); };
    ASSERT_TRUE(jobs_->startConnection());
    // The link is open before the read starts: the open's polls would move
    // the shared virtual clock past the watchdog's five minutes otherwise.
    ASSERT_TRUE(connection_->WaitForAttempts(1, std::chrono::seconds(30)));
    ASSERT_TRUE(connection_->IsConnected());
    const auto start = clock_->now();
    const auto watchdog = clock_->subscribe([&] {
      if (clock_->now() - start > std::chrono::minutes(5)) cancel_ = 1;
    });
    EXPECT_TRUE(jobs_->updateStatus(*creator_, "GeneralStatus", false));
    EXPECT_EQ(cancel_.load(), 0);
    EXPECT_GE(statusLooks, 3);
    EXPECT_TRUE(told.empty()) << testing::PrintToString(told);
    EXPECT_LT(clock_->now() - start, std::chrono::seconds(60));
    jobs_->stopConnection();
  }
}

// A printer that gives the plug-in no status (or no ink levels) is given
// up after a minute: the user is told it does not respond (module status
// 768, whose sheet's button cancels), and the refresh ends, not done.
TEST_F(JobManagerTest, APluginRefreshWithoutStatusTellsThePrinterDoesNotRespond) {
  jobType_ = kJobTypePrinterController;
  // (A link that opens but gives no device ID either: the printer busy
  // with another client's job.)
  const struct {
    const char* target;
    bool statusIn;
    bool deviceIDIn;
  } cases[] = {{"GeneralStatus", false, true},
               {"InkStatus", false, true},
               {"InkStatus", true, true},
               {"GeneralStatus", false, false},
               {"InkStatus", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target << (c.statusIn ? " with status" : "")
                                    << (c.deviceIDIn ? "" : " without a device ID"));
    Make(611, "Command2");
    cancel_ = 0;
    printer_.moduleStatusStops = true;
    printer_.deviceIDIn = [&] { return c.deviceIDIn; };
    printer_.statusInfoIn = [&] { return c.statusIn; };
    printer_.inkLevelIn = [] { return false; };
    std::optional<platform::Clock::Duration> toldAfter;
    ASSERT_TRUE(jobs_->startConnection());
    // The open's polls move the shared virtual clock too, as fast as the
    // session's open thread lets them: the minute is counted from the open.
    ASSERT_TRUE(connection_->WaitForAttempts(1, std::chrono::seconds(30)));
    const auto start = clock_->now();
    printer_.onModuleStatus = [&](std::int32_t status) {
      if (status != kModuleStatusNotResponding) return;
      toldAfter = clock_->now() - start;
      cancel_ = 1;
    };
    EXPECT_FALSE(jobs_->updateStatus(*creator_, c.target, false));
    ASSERT_TRUE(toldAfter.has_value());
    EXPECT_GE(*toldAfter, std::chrono::seconds(60));
    EXPECT_LT(*toldAfter, std::chrono::seconds(62));
    jobs_->stopConnection();
  }
}

// A printer held by another client gives its status all the same: the
// refresh is complete once the status is in.
TEST_F(JobManagerTest, AStatusRefreshOfAnExclusivelyHeldPrinterCompletes) {
  Make(611, "Command2");
  transport_->FailOpen(kZEPIOExclusiveAccess);
  ASSERT_TRUE(jobs_->startConnection());
  EXPECT_TRUE(jobs_->updateStatus(*creator_, "GeneralStatus", false));
  EXPECT_EQ(written(), "");
}

}  // namespace
}  // namespace devicelink
