// A test of the path a job takes to a printer: a simulated printer, a private
// scheduler whose backend reaches it (the simulator's CUPS backend installed
// under the schemes the test asks for, "usb" by default), optionally the
// suite installed for user lp (for filters that run from the install folder,
// as on a real system), and queues whose device URI names the printer.
//
//   class RasterQueue : public suitetest::SimPrinterQueueTest {
//    protected:
//     void SetUp() override {
//       ASSERT_NO_FATAL_FAILURE(startPrinterAndScheduler(
//           {.scenario = SCENARIO, .backend = KELVO_SIMBACKEND, .installSuite = true}));
//       ASSERT_TRUE(cupsd_->linkFilter(install_->rasterFilter(), "Dotpress2S"));
//       ASSERT_NO_FATAL_FAILURE(addPrinterQueue("raster", ppdPath));
//     }
//   };
//
// The scheduler hands its filters and backends the printer's bus folder
// (KELVO_SIM_BUS), the install's variables and the test's own (SetEnv lines);
// environment_ holds them all, for programs the test runs itself.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "suitetest/private_cupsd.h"
#include "suitetest/sim_printer.h"
#include "suitetest/suite_install.h"

namespace suitetest {

struct SimPrinterQueueOptions {
  std::filesystem::path scenario;  // the simulated printer's scenario
  std::filesystem::path backend;   // the simulator's CUPS backend program
  std::vector<std::string> schemes = {"usb"};  // the backend is installed under these names
  bool installSuite = false;       // stage the suite's install component for the filters
  std::map<std::string, std::string> environment;  // more variables for filters and backends
};

class SimPrinterQueueTest : public ::testing::Test {
 protected:
  // Starts the printer, stages the install when asked, starts the scheduler
  // and installs the backend; call with ASSERT_NO_FATAL_FAILURE.
  void startPrinterAndScheduler(const SimPrinterQueueOptions& options);
  // Adds a queue with this PPD whose device URI reaches the printer through
  // the backend installed as `scheme`; call with ASSERT_NO_FATAL_FAILURE.
  void addPrinterQueue(std::string_view queue, const std::filesystem::path& ppd,
                       std::string_view scheme = "usb");

  std::unique_ptr<SimPrinter> printer_;
  std::unique_ptr<SuiteInstall> install_;  // null unless installSuite
  std::unique_ptr<PrivateCupsd> cupsd_;
  std::map<std::string, std::string> environment_;
};

}  // namespace suitetest
