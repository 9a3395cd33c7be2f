// The sample program run as the end-to-end tests of both device-mode
// libraries run it: with the library under test, the private scheduler's
// client environment and the installed data, printing with --print and
// answering the driver's options the queue's filter received.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device_mode_queues.h"
#include "suitetest/process.h"

namespace optionhubtest {

// The options of the driver: its print-option keys, the page size, the
// resolution, the borderless scaling factor and the sides.
Options driverOptions(const Options& options);

// Expects exactly the expected options; the scaling factor is compared as
// a number (its digits are a double's shortest form).
void expectOptions(Options actual, const Options& expected, const char* what);

// The width and height of a custom page size "Custom.<W>x<H>" (in points,
// digits and dots); nullopt for any other text.
std::optional<std::pair<double, double>> customPageSize(const std::string& pageSize);

class SampleTest : public DeviceModeTest {
 protected:
  explicit SampleTest(std::string library) : library_(std::move(library)) {}

  // Runs optionhub-sample with the library and the arguments.
  suitetest::ProcessResult sample(std::vector<std::string> arguments);
  // Runs it with --print, waits for the job and answers its driver's options.
  Options printed(std::vector<std::string> arguments);

 private:
  std::string library_;
};

}  // namespace optionhubtest
