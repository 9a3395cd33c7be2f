// The settings refresh of a function view against the maintenance
// framework: a model 611 queue set up in queue mode under a private
// scheduler, the simulated printer behind it, and the queue's maintenance
// object following each job through the scheduler.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/ViewController.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/commandjob/VQPrinterRequestReceiverCF2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit_test/maintenance_chain.h"
#include "servicekit_test/notification_log.h"
#include "suitetest/scoped_environment.h"
#include "test_bundle.h"

namespace {
namespace function_view_settings {

using namespace std::chrono_literals;
using caretaker::ViewController;
using caretaker::VQPrinterInformation;
using caretaker::VQUtilityPrinterModel;
using servicekit::Servicekit2;

constexpr const char* kQueue = "settings611";
// The installed English text of the settings-collecting job title.
constexpr const char* kCollectingTitle = "Reading the printer's settings";

class SettingsView : public ViewController {
 public:
  explicit SettingsView(std::shared_ptr<VQPrinterInformation> printer)
      : ViewController(nullptr, std::move(printer), nullptr, nullptr) {}
};

class RemoteSettings : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    chain_ = new suitetest::SimPrinterQueue();
    auto options = servicekit::test::maintenanceChainOptions(CARETAKER_SIM_SCENARIO_611);
    options.schemes = {"usb"};
    ASSERT_NO_FATAL_FAILURE(chain_->startPrinterAndScheduler(options));
    ASSERT_NO_FATAL_FAILURE(chain_->addGeneratedQueue(kQueue, "KLV-S1000 Pro"));
    const auto queueMode = chain_->setUpQueueFromPrinter(kQueue);
    ASSERT_EQ(queueMode.exitStatus, 0) << queueMode.err;
  }
  static void TearDownTestSuite() { delete chain_; }
  void SetUp() override { caretakertest::useInstalledBundle(); }

  // The queue's record as the utility reads it.
  static VQUtilityPrinterModel record() {
    const auto lookup = caretaker::printerModelWithQueName(kQueue);
    EXPECT_TRUE(lookup.model.has_value()) << lookup.reason << "\n" << chain_->diagnostics();
    return lookup.model.value_or(VQUtilityPrinterModel{});
  }

  struct Refresh {
    std::shared_ptr<Servicekit2> kit;
    int jobID = 0;
    std::vector<std::string> jobName;
  };
  // A view of the record's printer refreshes the settings; the job it
  // started, followed to its end.
  static Refresh refreshSettings(const VQUtilityPrinterModel& model) {
    Refresh refresh;
    refresh.kit = Servicekit2::initWithQueName(kQueue, 611, 0);
    servicekit::test::NotificationLog log;
    log.attach(*refresh.kit);
    SettingsView view(std::make_shared<VQPrinterInformation>(model));
    view.setZep_printerMaintenance(refresh.kit);
    view.updateRemotePPDSettings();
    EXPECT_TRUE(log.waitForCode(servicekit::kZEPPMStatusEnded)) << chain_->diagnostics();
    refresh.jobID = refresh.kit->receiver().zep_receiverCF2().utilityJobID();
    auto state = chain_->cupsd().waitForJobState(refresh.jobID, {IPP_JSTATE_COMPLETED}, 60s);
    EXPECT_TRUE(state.ok()) << state.message() << chain_->diagnostics();
    auto job = chain_->cupsd().jobAttributes(refresh.jobID);
    EXPECT_TRUE(job.ok()) << job.message();
    if (job.ok()) refresh.jobName = (*job)["job-name"];
    return refresh;
  }

  suitetest::ScopedEnvironment language_{"LANGUAGE", "en"};
  static suitetest::SimPrinterQueue* chain_;
};
suitetest::SimPrinterQueue* RemoteSettings::chain_ = nullptr;

TEST_F(RemoteSettings, ACommandFilterQueuesRefreshRunsUnderTheSettingsTitleToItsEnd) {
  const VQUtilityPrinterModel model = record();
  ASSERT_EQ(model.zep_controlType, "PrinterControlTypeCommandFilter");
  const Refresh refresh = refreshSettings(model);
  ASSERT_GT(refresh.jobID, 0);
  EXPECT_EQ(refresh.kit->printerHistoryActionAtIndex(0), "ZEPUtilityUpdateSetting");
  EXPECT_EQ(refresh.kit->receiver().zep_receiverCF2().jobTitle(), kCollectingTitle);
  EXPECT_EQ(refresh.jobName, std::vector<std::string>{kCollectingTitle});
}

TEST_F(RemoteSettings, AnotherControlTypeRefreshesWithoutATitle) {
  // The control type is compared exactly: another letter case is another
  // type, as is none.
  for (const std::optional<std::string>& controlType :
       {std::optional<std::string>(), std::optional<std::string>("printercontroltypecommandfilter"),
        std::optional<std::string>("PrinterControlTypeDirect")}) {
    SCOPED_TRACE(controlType.value_or("(none)"));
    VQUtilityPrinterModel model = record();
    model.zep_controlType = controlType;
    const Refresh refresh = refreshSettings(model);
    ASSERT_GT(refresh.jobID, 0);
    EXPECT_EQ(refresh.kit->printerHistoryActionAtIndex(0), "ZEPUtilityUpdateSetting");
    EXPECT_EQ(refresh.kit->receiver().zep_receiverCF2().jobTitle(), std::nullopt);
    EXPECT_NE(refresh.jobName, std::vector<std::string>{kCollectingTitle});
  }
}

}  // namespace function_view_settings
}  // namespace
