// The base of the tests against the simulated printer of model 611: the
// simulator started, the environment the I/O-module stand-ins and the
// plug-in read (its bus, the install folder, the bundle search folder), and
// the notifications posted under the names a test observes, recorded.
#pragma once

#include <gtest/gtest.h>
#include <platform/core/bundle.h>
#include <platform/core/notification_center.h>
#include <suitetest/sim_printer_test.h>
#include <suitetest/temp_root.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace devicelink::test {

class SimulatorTest : public suitetest::SimPrinterTest {
 protected:
  SimulatorTest() : SimPrinterTest(DEVICELINK_SIM_SCENARIO_611, DEVICELINK_PLUGIN_INSTALL_DIR) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SimPrinterTest::SetUp());
    platform::Bundle::addSearchFolder(
        std::filesystem::path(DEVICELINK_SOURCE_BUNDLE).parent_path());
  }
  void TearDown() override {
    for (auto observer : observers_)
      platform::NotificationCenter::defaultCenter().removeObserver(observer);
    platform::Bundle::clearSearchFolders();
    SimPrinterTest::TearDown();
  }

  // Records every notification posted under name.
  void observe(const char* name) {
    observers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, nullptr, [this](const platform::Notification& n) {
          std::lock_guard lock(mutex_);
          received_.push_back(n.userInfo);
          changed_.notify_all();
        }));
  }
  // Waits for a notification the test asks for.
  bool waitFor(const std::function<bool(const platform::Dictionary&)>& wanted) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60), [&] {
      return std::any_of(received_.begin(), received_.end(), wanted);
    });
  }
  // Waits for the notification that ends a request (no user info).
  bool waitForEnd() {
    return waitFor([](const platform::Dictionary& info) { return info.empty(); });
  }
  // The simulator's log without its status lines.
  std::string printerLog() const {
    std::string all;
    for (const auto& event : printer_->events())
      if (event.find("ev=status") == std::string::npos) all += event + "\n";
    return all;
  }

  suitetest::TempRoot root_;
  std::vector<platform::NotificationCenter::ObserverToken> observers_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<platform::Dictionary> received_;
};

}  // namespace devicelink::test
