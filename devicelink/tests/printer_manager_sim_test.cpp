// The printer manager of the plug-in (job type PrinterController) against
// the simulated printer, reached through the I/O-module stand-ins of the
// build tree: a cleaning posts its start, runs on the printer from StartJob
// to EndJob and ends with the notification without user info. Real time
// (the status handler's cycles are a second), so this is labelled slow.
#include <devicelink/UtilityKeys.h>
#include <devicelink/UtilityNames.h>
#include <devicelink/VQPrinterManager.h>
#include <devicelink/ZEPUtilityPrinterControl.h>
#include <gtest/gtest.h>
#include <platform/core/bundle.h>
#include <platform/core/notification_center.h>
#include <platform/core/plugin.h>
#include <suitetest/private_cupsd.h>
#include <suitetest/sim_printer.h>
#include <suitetest/temp_root.h>

#include <condition_variable>
#include <mutex>

namespace devicelink {
namespace {

using namespace std::chrono_literals;

class PrinterManagerAgainstSimulator : public ::testing::Test {
 protected:
  void SetUp() override {
    auto printer = suitetest::SimPrinter::start(DEVICELINK_SIM_SCENARIO_611);
    ASSERT_TRUE(printer.ok()) << printer.message();
    printer_ = std::move(*printer);
    ::setenv("KELVO_SIM_BUS", printer_->busFolder().c_str(), 1);
    ::setenv("KELVO_INSTALL_DIR", DEVICELINK_PLUGIN_INSTALL_DIR, 1);
    platform::Bundle::addSearchFolder(
        std::filesystem::path(DEVICELINK_SOURCE_BUNDLE).parent_path());
    auto record = [this](const platform::Notification& n) {
      std::lock_guard lock(mutex_);
      received_.push_back(n.userInfo);
      changed_.notify_all();
    };
    auto& center = platform::NotificationCenter::defaultCenter();
    observer_ = center.addObserver(kNotifyName, nullptr, record);
    frameworkObserver_ = center.addObserver(kFrameworkName, nullptr, record);
  }
  void TearDown() override {
    platform::NotificationCenter::defaultCenter().removeObserver(observer_);
    platform::NotificationCenter::defaultCenter().removeObserver(frameworkObserver_);
    platform::Bundle::clearSearchFolders();
    ::unsetenv("KELVO_SIM_BUS");
    ::unsetenv("KELVO_INSTALL_DIR");
  }
  // Waits for the notification that ends a request (no user info).
  bool waitForEnd() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 60s, [&] {
      for (const auto& info : received_)
        if (info.empty()) return true;
      return false;
    });
  }

  std::string printerLog() const {
    std::string all;
    for (const auto& event : printer_->events())
      if (event.find("ev=status") == std::string::npos) all += event + "\n";
    return all;
  }

  static constexpr const char* kNotifyName = "queue611updateZEPUtilityPrinterControl";
  // The name the maintenance framework gives the plug-in.
  static constexpr const char* kFrameworkName = "queue611updateZEPUtilityPrinter";
  suitetest::TempRoot root_;
  std::unique_ptr<suitetest::SimPrinter> printer_;
  platform::NotificationCenter::ObserverToken observer_ = 0;
  platform::NotificationCenter::ObserverToken frameworkObserver_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<platform::Dictionary> received_;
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
