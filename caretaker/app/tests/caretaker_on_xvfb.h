// The variables of an installed Caretaker that a test runs alone on an X
// server of its own against a private scheduler: the scheduler's and the
// install's, a home of the test's own, English texts, the test's display
// through Qt's X11 platform, no runtime folder of the test's user. And a
// test suite's X server and scheduler with one simulated printer behind a
// queue of its model.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "servicekit_test/maintenance_chain.h"
#include "suitetest/sim_printer_queue.h"
#include "suitetest/xvfb_display.h"

namespace caretakertest {

inline std::map<std::string, std::optional<std::string>> caretakerOnXvfbEnvironment(
    const suitetest::SimPrinterQueue& chain, const std::filesystem::path& home,
    const suitetest::XvfbDisplay& display) {
  std::map<std::string, std::optional<std::string>> changes;
  for (const auto& [name, value] : chain.childEnvironment()) changes[name] = value;
  changes["KELVO_ROOT"] = home.string();
  changes["LANGUAGE"] = "en";
  changes["DISPLAY"] = display.name();
  changes["QT_QPA_PLATFORM"] = "xcb";
  changes["XDG_RUNTIME_DIR"] = std::nullopt;
  return changes;
}

// The suite's X server and its scheduler with the printer of a scenario
// (over the simulator's usb backend) and a queue the driver program made
// for the model, as "lpadmin -m kelvo-queuesetup:///<model>" does.
class OneModelOnXvfb : public ::testing::Test {
 protected:
  // Call from SetUpTestSuite with ASSERT_NO_FATAL_FAILURE.
  static void startDisplayAndQueue(const std::filesystem::path& scenario, const char* queue,
                                   int model) {
    display_ = new suitetest::XvfbDisplay("1280x1024x24");
    chain_ = new suitetest::SimPrinterQueue();
    auto options = servicekit::test::maintenanceChainOptions(scenario);
    options.schemes = {"usb"};
    ASSERT_NO_FATAL_FAILURE(chain_->startPrinterAndScheduler(options));
    ASSERT_NO_FATAL_FAILURE(chain_->addDriverQueue(queue, model));
  }
  static void TearDownTestSuite() {
    delete chain_;
    delete display_;
    chain_ = nullptr;
    display_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(chain_, nullptr); }

  // The installed program, in its application bundle.
  static std::filesystem::path program() {
    return chain_->install().folder() / "QKPrinter/Utilities/Caretaker.app/Contents/Linux/Caretaker";
  }

  static inline suitetest::XvfbDisplay* display_ = nullptr;
  static inline suitetest::SimPrinterQueue* chain_ = nullptr;
};

}  // namespace caretakertest
