// The direct path end to end: the utility control plug-in (Devicelink2) of
// the staged install, loaded from its install path, driving the simulated
// model 611 behind a private scheduler's queue. Real time, so labelled slow.
// (The media flows over the same path: media_flows_cupsd_test.cpp.)
#include <gtest/gtest.h>

#include <regex>

#include "servicekit/Servicekit2.h"
#include "servicekit/directcontrol/VQPrinterRequestReceiverPC2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit_test/maintenance_chain.h"
#include "servicekit_test/notification_log.h"
#include "servicekit_test/value_printer.h"
#include "suitetest/fixture_files.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace servicekit {
namespace {
namespace direct_path {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::Dictionary;
using platform::Value;
using test::NotificationLog;

constexpr const char* kModelName = "KLV-S1000 Pro";

class DirectPathUnderCupsd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(chain_.startPrinterAndScheduler(
        test::maintenanceChainOptions(SERVICEKIT_SIM_SCENARIO_611)));
  }

  // A queue whose PPD is another driver's (its PC file name does not begin
  // with KLVQ), and the maintenance object for it.
  void addForeignQueue() {
    const auto generated = chain_.runQueueSetup({"-ppdgen", kModelName});
    ASSERT_EQ(generated.exitStatus, 0) << generated.err;
    const std::string foreign = std::regex_replace(
        generated.out, std::regex("\\*PCFileName: \"[^\"]*\""), "*PCFileName: \"GENKLV1.PPD\"");
    const fs::path ppd = root_.path() / "foreign.ppd";
    suitetest::writeTextFile(ppd, foreign);
    ASSERT_NO_FATAL_FAILURE(chain_.addPrinterQueue(kQueue, ppd));
    kit_ = Servicekit2::initWithQueName(kQueue, 611, 0);
    log_.attach(*kit_);
    ASSERT_FALSE(kit_->receiver().usesCommandJobs());
  }

  static constexpr const char* kQueue = "foreign611";
  suitetest::TempRoot root_;
  suitetest::SimPrinterQueue chain_;
  NotificationLog log_;
  std::shared_ptr<Servicekit2> kit_;
};

// On a queue of another driver the request goes to the plug-in, which
// reaches the printer.
TEST_F(DirectPathUnderCupsd, ACleaningOnAQueueOfAnotherDriverReachesThePrinter) {
  ASSERT_NO_FATAL_FAILURE(addForeignQueue());

  ASSERT_TRUE(chain_.printer().mark("direct").ok());
  ASSERT_TRUE(kit_->cleaning("ZEPUtilityCleaning_All"));
  ASSERT_NE(kit_->receiver().zep_receiverPC2().printerController(), nullptr)
      << "the installed plug-in was loaded";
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

// A changed device URI, then lpadmin -x: every request is refused with one
// 0x9000 without a message (the direct-control receiver has no job title),
// and nothing reaches the printer.
TEST_F(DirectPathUnderCupsd, ADeletedOrMovedQueueRefusesEveryRequest) {
  ASSERT_NO_FATAL_FAILURE(addForeignQueue());
  auto moved = chain_.cupsd().addQueue(kQueue, chain_.cupsd().storedPpdPath(kQueue),
                                       "usb://Kelvo/KLV-S1000%20Pro?serial=ELSEWHERE");
  ASSERT_TRUE(moved.ok()) << moved.message();
  ASSERT_TRUE(chain_.printer().mark("refused").ok());
  const Dictionary refused{
      {ZEPUtilityEventCode, 1}, {ZEPUtilityStatusCode, 0}, {ZEPPMStatusCodeKey, 0x9000}};
  EXPECT_FALSE(kit_->cleaning("ZEPUtilityCleaning_All"));
  EXPECT_EQ(log_.received(), std::vector<Dictionary>{refused});

  const auto removed = suitetest::runProcess({"lpadmin", "-x", kQueue});
  ASSERT_EQ(removed.exitStatus, 0) << removed.err;
  log_.clear();
  EXPECT_FALSE(kit_->cleaning("ZEPUtilityCleaning_All"));
  EXPECT_FALSE(kit_->checkMediaUpdate());
  EXPECT_FALSE(kit_->updateMedia());
  EXPECT_EQ(log_.received(), (std::vector<Dictionary>{refused, refused, refused}));
  bool afterMark = false;
  for (const std::string& event : chain_.printer().events()) {
    afterMark = afterMark || event.find("ev=mark") != std::string::npos;
    if (afterMark) {
      EXPECT_EQ(event.find("ev=xml"), std::string::npos) << event;
    }
  }
}

}  // namespace direct_path
}  // namespace
}  // namespace servicekit
