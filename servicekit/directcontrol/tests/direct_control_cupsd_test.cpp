// The direct path end to end: the utility control plug-in (Devicelink2) of
// the staged install, loaded from its install path, driving the simulated
// model 611 behind a private scheduler's queue; and the media flows with
// the privileged helper stand-in saving what the update made. Real time,
// so labelled slow.
#include <gtest/gtest.h>
#include <suite/vendor.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <thread>

#include "platform/core/main_loop.h"
#include "platform/core/plist.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/directcontrol/VQPrinterRequestReceiverPC2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit_test/maintenance_chain.h"
#include "servicekit_test/notification_log.h"
#include "servicekit_test/value_printer.h"
#include "suitetest/fixture_files.h"
#include "suitetest/privileged_helper.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace servicekit {
namespace {
namespace direct_path {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::Dictionary;
using platform::Value;
using test::MaintenanceChain;
using test::NotificationLog;

constexpr const char* kModelName = "KLV-S1000 Pro";

// The paper type the update asks with for a media of the printer's database.
constexpr const char* kDatabasePaperType = "custom-media-type-kelvo-custom";

platform::Data fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return platform::Data(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Model 611 serving the two media the update fetches (the matte and the
// canvas, the ones its header has beyond the installed database): their
// names, their data and their profiles, each a resource of the printer
// asked for by format, paper types and profile name.
// Without its header the printer answers the header's request with nothing.
fs::path scenarioWithMedia(const fs::path& folder, bool withHeader) {
  auto scenario = platform::readPropertyListFile(SERVICEKIT_SIM_SCENARIO_611);
  if (!scenario.ok()) return {};
  const fs::path media = suitetest::sourceRoot() / "data/sim/media/model-611";
  struct Media {
    const char* shortID;
    const char* profile;
  };
  platform::Array resources = *(*scenario)["Resources"].asArray();
  for (const Media& m : {Media{"00000000-0000-0000-0000-000000000129", "Sample611_Matte.icc"},
                         Media{"0e0e0e0e-0000-4001-8000-00000000c0de", "Sample611_Canvas.icc"}}) {
    const std::string tolmID = std::string("custom-media-type-kelvo-") + m.shortID;
    auto resource = [&](const char* format, const char* iccName, const fs::path& file) {
      return Dictionary{{"Format", format},
                        {"PaperType", kDatabasePaperType},
                        {"CustomPaperType", tolmID},
                        {"ICCName", iccName},
                        {"Data", fileBytes(file)}};
    };
    resources.push_back(resource("media_name", "", media / (std::string(m.shortID) + ".mdn")));
    resources.push_back(resource("mdx1", "", media / (std::string(m.shortID) + ".mdx")));
    resources.push_back(resource("icc_profile", m.profile, media / "icc" / m.profile));
  }
  scenario->asDictionary()->set("Resources", std::move(resources));
  if (!withHeader) scenario->asDictionary()->erase("PopHeader");
  const fs::path path = folder / "model-611-media.plist";
  if (!platform::writePropertyListFile(path, *scenario).ok()) return {};
  return path;
}

class DirectPathUnderCupsd : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path scenario = scenarioWithMedia(root_.path(), printerGivesHeader());
    ASSERT_FALSE(scenario.empty());
    ASSERT_NO_FATAL_FAILURE(chain_.start(scenario));
    // The client names the queue's PPD by the scheduler's ServerRoot, as
    // the helper checks it.
    serverRoot_ = std::make_unique<suitetest::ScopedEnvironment>(
        "CUPS_SERVERROOT",
        chain_.cupsd().storedPpdPath("any").parent_path().parent_path().string());
    log_.setOnReceive([] { platform::MainLoop::main().post([] {}); });
  }

  virtual bool printerGivesHeader() const { return true; }

  void makeKit(const std::string& queue) {
    kit_ = Servicekit2::initWithQueName(queue, 611, 0);
    log_.attach(*kit_);
  }
  VQPrinterRequestReceiverPC2& receiver() { return kit_->receiver().zep_receiverPC2(); }

  // The helper stand-in as root with this test's root and install.
  void startHelper() {
    suitetest::PrivilegedHelperOptions options;
    options.program = PRIVHELPER_PROGRAM;
    options.environment = chain_.environment();
    options.environment["KELVO_ROOT"] = root_.path().string();
    options.environment["CUPS_SERVERROOT"] = std::getenv("CUPS_SERVERROOT");
    auto helper = suitetest::PrivilegedHelper::start(options);
    ASSERT_TRUE(helper.ok()) << helper.message();
    helper_ = std::move(*helper);
  }

  // Runs the main loop (the helper's replies) until `done`.
  bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit = 120s) {
    return platform::MainLoop::main().runUntil(done, limit) ==
           platform::MainLoop::RunResult::ConditionMet;
  }
  // Runs the main loop until the printer logs `pattern` (after its mark).
  bool runUntilPrinterLogs(const std::string& pattern) {
    std::atomic<bool> seen = false;
    std::thread watcher([&] {
      seen = chain_.printer().waitFor(pattern, 120s).ok();
      platform::MainLoop::main().post([] {});
    });
    runUntil([&] { return seen.load(); });
    watcher.join();
    return seen;
  }
  bool runUntilCode(int code) {
    return runUntil([&] {
      const auto codes = log_.codes();
      return std::find(codes.begin(), codes.end(), code) != codes.end();
    });
  }
  // The progress of the update's own steps (the plug-in's statuses during
  // them carry 0).
  std::vector<float> stepProgress() const {
    std::vector<float> values;
    for (const Dictionary& status : log_.received()) {
      const Value& custom = status.get(ZEPPMStatusCustomInfo);
      if (test::statusCodeOf(status) == kZEPPMStatusProgress && !custom.isNull() &&
          !status.contains(ZEPUtilityStatusMessage))
        values.push_back(static_cast<float>(custom[ZEPPMStatusCustomInfo_Progress].doubleValue()));
    }
    return values;
  }

  suitetest::TempRoot root_;
  MaintenanceChain chain_;
  std::unique_ptr<suitetest::ScopedEnvironment> serverRoot_;
  std::unique_ptr<suitetest::PrivilegedHelper> helper_;
  NotificationLog log_;
  std::shared_ptr<Servicekit2> kit_;
};

// A queue whose PPD is another driver's (its PC file name does not begin
// with KLVQ): the request goes to the plug-in, which reaches the printer.
TEST_F(DirectPathUnderCupsd, ACleaningOnAQueueOfAnotherDriverReachesThePrinter) {
  const auto generated = chain_.runQueueSetup({"-ppdgen", kModelName});
  ASSERT_EQ(generated.exitStatus, 0) << generated.err;
  const std::string foreign = std::regex_replace(
      generated.out, std::regex("\\*PCFileName: \"[^\"]*\""), "*PCFileName: \"GENKLV1.PPD\"");
  const fs::path ppd = root_.path() / "foreign.ppd";
  suitetest::writeTextFile(ppd, foreign);
  ASSERT_EQ(chain_.setUpQueueWithPPD("foreign611", ppd), "foreign611");
  makeKit("foreign611");
  ASSERT_FALSE(kit_->receiver().usesCommandJobs());

  ASSERT_TRUE(chain_.printer().mark("direct").ok());
  ASSERT_TRUE(kit_->cleaning("ZEPUtilityCleaning_All"));
  ASSERT_NE(receiver().printerController(), nullptr) << "the installed plug-in was loaded";
  ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded, 120s)) << chain_.diagnostics();
  auto cleaned = chain_.printer().waitFor("op=Cleaning", 5s);
  EXPECT_TRUE(cleaned.ok()) << cleaned.message() << chain_.diagnostics();
  const auto received = log_.received();
  ASSERT_GE(received.size(), 3u);
  EXPECT_EQ(received[0], (Dictionary{{ZEPUtilityStatusMessage, "Cleaning the print head."},
                                     {ZEPUtilityEventCode, 0},
                                     {ZEPUtilityStatusCode, 0},
                                     {ZEPPMStatusCodeKey, 1}}));
  // The plug-in's own start, relayed.
  EXPECT_EQ(test::statusCodeOf(received[1]), kZEPPMStatusProgress);
  EXPECT_EQ(received[1].get(ZEPUtilityStatusMessage), Value("Cleaning the print head."));
  EXPECT_EQ(test::statusCodeOf(received.back()), kZEPPMStatusEnded);
  EXPECT_TRUE(kit_->isPrinterDone());
  EXPECT_EQ(kit_->printerHistoryActionAtIndex(0), "ZEPUtilityCleaning");
}

// The check compares the printer's header (a newer database) with the
// PPD's, made from the installed database: they differ. (After an update
// they do not: see the update below.)
TEST_F(DirectPathUnderCupsd, TheMediaCheckFindsTheNewerDatabaseOfThePrinter) {
  ASSERT_EQ(chain_.setUpGeneratedQueue("generated611", kModelName), "generated611");
  makeKit("generated611");
  ASSERT_TRUE(chain_.printer().mark("check").ok());
  ASSERT_TRUE(kit_->checkMediaUpdate());
  ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded, 120s)) << chain_.diagnostics();
  EXPECT_TRUE(chain_.printer().waitFor("op=GetCapability", 5s).ok()) << chain_.diagnostics();
  EXPECT_TRUE(kit_->isPopHeaderDifference());
}

// The whole update: the matte media and the canvas come from the printer,
// the helper saves the edited PPD, after which the check finds nothing new.
TEST_F(DirectPathUnderCupsd, AMediaUpdateFetchesFromThePrinterAndTheHelperSavesIt) {
  ASSERT_EQ(chain_.setUpGeneratedQueue("update611", kModelName), "update611");
  ASSERT_NO_FATAL_FAILURE(startHelper());
  makeKit("update611");
  ASSERT_TRUE(kit_->updateMedia());
  ASSERT_TRUE(runUntilCode(kZEPPMStatusEnded)) << chain_.diagnostics() << helper_->errorOutput();
  EXPECT_EQ(kit_->updateMediaResult(), 0u) << chain_.diagnostics() << helper_->errorOutput();
  // Matte is the third of the printer's six media, the canvas the sixth:
  // 1 of 6 steps, 2 of 4, then 90 %, then 100 %.
  const std::vector<float> expected = {100.0f / 6.0f, 50.0f, 90.0f, 100.0f};
  const auto steps = stepProgress();
  ASSERT_EQ(steps.size(), expected.size());
  for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], expected[i], 1e-4) << i;
  const std::string stored = suitetest::readTextFile(chain_.cupsd().storedPpdPath("update611"));
  EXPECT_NE(stored.find("custom-media-type-kelvo-0e0e0e0e-0000-4001-8000-00000000c0de"),
            std::string::npos)
      << "the canvas is the queue's now";
  // Nothing new any more.
  log_.clear();
  ASSERT_TRUE(kit_->checkMediaUpdate());
  ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded, 120s)) << chain_.diagnostics();
  EXPECT_FALSE(kit_->isPopHeaderDifference());
}

// A printer that gives no header has no media to update: 128.
class DirectPathWithoutHeader : public DirectPathUnderCupsd {
 protected:
  bool printerGivesHeader() const override { return false; }
};

TEST_F(DirectPathWithoutHeader, AnUpdateEndsWithNoMediaToUpdate) {
  ASSERT_EQ(chain_.setUpGeneratedQueue("update611", kModelName), "update611");
  ASSERT_NO_FATAL_FAILURE(startHelper());
  makeKit("update611");
  ASSERT_TRUE(kit_->updateMedia());
  ASSERT_TRUE(runUntilCode(kZEPPMStatusEnded)) << chain_.diagnostics();
  EXPECT_EQ(kit_->updateMediaResult(), 128u) << chain_.diagnostics();
}

// A caller the helper refuses (another user, through the driver program)
// gets 1.
TEST_F(DirectPathUnderCupsd, AnUpdateByAnotherUserIsRefused) {
  ASSERT_EQ(chain_.setUpGeneratedQueue("update611", kModelName), "update611");
  ASSERT_NO_FATAL_FAILURE(startHelper());
  std::vector<std::string> command = {"setpriv",
                                      "--reuid=nobody",
                                      "--regid=nogroup",
                                      "--clear-groups",
                                      SERVICEKIT_TOOL,
                                      "--timeout",
                                      "60",
                                      "update611",
                                      "updateMedia"};
  suitetest::ProcessOptions options;
  for (const auto& [name, value] : chain_.environment()) options.environment[name] = value;
  options.environment["KELVO_ROOT"] = root_.path().string();
  options.environment["CUPS_SERVERROOT"] = std::getenv("CUPS_SERVERROOT");
  const auto run = suitetest::runProcess(command, options);
  EXPECT_NE(run.out.find("updateMediaResult: 1\n"), std::string::npos) << run.out << run.err;
}

// A cancel while the plug-in fetches; and without a helper the update waits
// for its authorization until cancelled.
TEST_F(DirectPathUnderCupsd, AnUpdateEndsWhenCancelled) {
  ASSERT_EQ(chain_.setUpGeneratedQueue("update611", kModelName), "update611");
  makeKit("update611");
  ASSERT_TRUE(kit_->updateMedia());
  ASSERT_TRUE(runUntil([&] { return receiver().zep_xpcHandler()->repliesDelivered() >= 1; }));
  EXPECT_EQ(log_.codes(), std::vector<int>{kZEPPMStatusStarted}) << "waiting";
  kit_->cancelJob();
  EXPECT_EQ(log_.codes().back(), kZEPPMStatusCancelled);
  EXPECT_EQ(kit_->updateMediaResult(), 0xFFFFu);

  ASSERT_NO_FATAL_FAILURE(startHelper());
  log_.clear();
  ASSERT_TRUE(chain_.printer().mark("update").ok());
  ASSERT_TRUE(kit_->updateMedia());
  ASSERT_TRUE(runUntilPrinterLogs("op=StartResource")) << chain_.diagnostics();
  kit_->cancelJob();
  receiver().waitForRelay();
  ASSERT_TRUE(runUntil([&] { return !receiver().zep_xpcHandler()->hasAuthorizationTimer(); }));
  EXPECT_NE(kit_->updateMediaResult(), 0u);
  const auto codes = log_.codes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), kZEPPMStatusCancelled), codes.end());
}

}  // namespace direct_path
}  // namespace
}  // namespace servicekit
