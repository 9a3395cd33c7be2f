// The printer manager of the plug-in (job type PrinterController) against
// the simulated printer, reached through the I/O-module stand-ins of the
// build tree: a cleaning posts its start, runs on the printer from StartJob
// to EndJob and ends with the notification without user info. Real time
// (the status handler's cycles are a second), so this is labelled slow.
#include <devicelink/UtilityKeys.h>
#include <devicelink/UtilityNames.h>
#include <devicelink/VQPrinterManager.h>
#include <devicelink/ZEPUtilityPrinterControl.h>
#include <platform/core/plugin.h>
#include <suitetest/private_cupsd.h>

#include "simulator_test_fixture.h"

namespace devicelink {
namespace {

using namespace std::chrono_literals;

class PrinterManagerAgainstSimulator : public test::SimulatorTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SimulatorTest::SetUp());
    observe(kNotifyName);
    observe(kFrameworkName);
  }

  static constexpr const char* kNotifyName = "queue611updateZEPUtilityPrinterControl";
  // The name the maintenance framework gives the plug-in.
  static constexpr const char* kFrameworkName = "queue611updateZEPUtilityPrinter";
};

TEST_F(PrinterManagerAgainstSimulator, ACleaningRunsOnThePrinterAndEndsWithTheEndNotification) {
  auto manager = VQPrinterManager::initWithModelID(611, printer_->deviceURI("usb"),
                                                   kJobTypePrinterController, kNotifyName, false);
  ASSERT_TRUE(manager->isUsable());
  ASSERT_TRUE(printer_->mark().ok());
  EXPECT_TRUE(manager->cleaning({{ZEPUtilityCleaningGroupType, ZEPUtilityCleaning_All}}));
  ASSERT_TRUE(waitForEnd()) << printerLog();
  {
    std::lock_guard lock(mutex_);
    ASSERT_FALSE(received_.empty());
    // The start notification comes first.
    EXPECT_EQ(received_.front().get("ZEPUtilityEventCode").intValue(), 0);
  }
  for (const char* op : {"op=StartJob", "op=Cleaning", "op=EndJob"}) {
    auto seen = printer_->waitFor(op, 5s);
    EXPECT_TRUE(seen.ok()) << op << ": " << seen.message();
  }
  EXPECT_TRUE(manager->isPrinterDone());
  // The end notification comes while the worker still runs; it ends right after.
  EXPECT_TRUE(manager->waitUntilIdle(10s));
}

TEST_F(PrinterManagerAgainstSimulator, APrinterWithoutAddressTakesNoRequest) {
  auto manager = VQPrinterManager::initWithModelID(611, "not a uri", kJobTypePrinterController,
                                                   kNotifyName, false);
  EXPECT_FALSE(manager->isUsable());
  EXPECT_FALSE(manager->cleaning({}));
  std::lock_guard lock(mutex_);
  EXPECT_TRUE(received_.empty());
}

// The plug-in as the maintenance framework uses it: the bundle loaded
// through the platform's plug-in loader, one object per queue, its
// notifications observed under the framework's notify name.
TEST_F(PrinterManagerAgainstSimulator, ThePluginRunsACleaningOnAQueuesPrinter) {
  suitetest::PrivateCupsdOptions options;
  options.environment = {{"KELVO_SIM_BUS", printer_->busFolder().string()}};
  auto cupsd = suitetest::PrivateCupsd::start(options);
  ASSERT_TRUE(cupsd.ok()) << cupsd.message();
  ASSERT_TRUE((*cupsd)->installBackend(DEVICELINK_SIM_BACKEND, "usb"));
  ASSERT_TRUE((*cupsd)->addQueue("queue611", DEVICELINK_FIXTURE_PPD, printer_->deviceURI("usb")));

  auto plugin = platform::createPrincipalObject<ZEPUtilityPrinterControl>(DEVICELINK_BUILD_BUNDLE);
  ASSERT_TRUE(plugin.ok()) << plugin.message();
  ASSERT_TRUE((*plugin)->initWithModelID(611, "queue611", kFrameworkName, false));
  ASSERT_TRUE(printer_->mark().ok());
  EXPECT_TRUE((*plugin)->printerCleaning({{ZEPUtilityCleaningGroupType, ZEPUtilityCleaning_All}}));
  ASSERT_TRUE(waitForEnd()) << printerLog();
  auto cleaned = printer_->waitFor("op=Cleaning", 5s);
  EXPECT_TRUE(cleaned.ok()) << cleaned.message();
  EXPECT_TRUE((*plugin)->isPrinterDone());
}

TEST_F(PrinterManagerAgainstSimulator, ThePluginReportsAQueueThatDoesNotExist) {
  auto cupsd = suitetest::PrivateCupsd::start();
  ASSERT_TRUE(cupsd.ok()) << cupsd.message();
  auto plugin = platform::createPrincipalObject<ZEPUtilityPrinterControl>(DEVICELINK_BUILD_BUNDLE);
  ASSERT_TRUE(plugin.ok()) << plugin.message();
  ASSERT_TRUE((*plugin)->initWithModelID(611, "no-such-queue", kFrameworkName, false));
  {
    std::lock_guard lock(mutex_);
    ASSERT_EQ(received_.size(), 1u);
    EXPECT_EQ(received_[0], (platform::Dictionary{
                                {"ZEPUtilityEventCode", 1},
                                {"ZEPUtilityStatusCode", 9999},
                                {"ZEPUtilityStatusMessage", "The selected printer was deleted."}}));
  }
  EXPECT_FALSE((*plugin)->printerCleaning({}));
  EXPECT_FALSE((*plugin)->isPrinterWorking());
  std::lock_guard lock(mutex_);
  EXPECT_EQ(received_.size(), 1u);
}

}  // namespace
}  // namespace devicelink
