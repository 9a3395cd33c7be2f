// A test against one simulated printer, reached through the suite's
// stand-ins: they find the printer's bus folder through KELVO_SIM_BUS and
// their plug-ins below KELVO_INSTALL_DIR, both set for the test's length.
//
//   class MyTest : public suitetest::SimPrinterTest {
//    protected:
//     MyTest() : SimPrinterTest(SCENARIO_PATH, PLUGIN_INSTALL_DIR) {}
//   };
//
// A fixture that does more in SetUp calls SimPrinterTest::SetUp first.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>

#include "suitetest/sim_printer.h"

namespace suitetest {

class SimPrinterTest : public ::testing::Test {
 protected:
  SimPrinterTest(std::filesystem::path scenario, std::filesystem::path installDir)
      : scenario_(std::move(scenario)), installDir_(std::move(installDir)) {}

  void SetUp() override {
    auto printer = SimPrinter::start(scenario_);
    ASSERT_TRUE(printer.ok()) << printer.message();
    printer_ = std::move(*printer);
    ::setenv("KELVO_SIM_BUS", printer_->busFolder().c_str(), 1);
    ::setenv("KELVO_INSTALL_DIR", installDir_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("KELVO_SIM_BUS");
    ::unsetenv("KELVO_INSTALL_DIR");
  }

  std::unique_ptr<SimPrinter> printer_;

 private:
  std::filesystem::path scenario_;
  std::filesystem::path installDir_;
};

}  // namespace suitetest
