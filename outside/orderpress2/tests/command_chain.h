// The chain a command job takes, for the end-to-end tests: a simulated
// printer, the suite installed for user lp, and a private scheduler whose
// queue has the model's fixture PPD, the simulator's backend as "usb" and the
// installed Orderpress2 as its command filter (named, as the queue setup tool
// names it, by a "*cupsFilter:" line with its bare name). The scheduler hands
// the filter the install and state folders and the simulator's bus through
// SetEnv lines of its cups-files.conf.
#pragma once

#include <gtest/gtest.h>
#include <suitetest/fixture_files.h>
#include <suitetest/sim_printer_queue_test.h>

#include <filesystem>
#include <map>
#include <string>

namespace orderpress2 {

inline constexpr const char* kQueue = "maintenance";

class CommandChain : public suitetest::SimPrinterQueueTest {
 protected:
  // Starts the chain for one model; call with ASSERT_NO_FATAL_FAILURE. The
  // fixture's profile lines name the staged install, as the queue setup
  // tool writes them for it (a profile the scheduler cannot find would flag
  // the queue while each job runs).
  // environment: more variables for the filter.
  void startChain(const std::filesystem::path& scenario, const std::filesystem::path& fixturePPD,
                  const std::map<std::string, std::string>& environment = {}) {
    suitetest::SimPrinterQueueOptions options;
    options.environment = environment;
    options.scenario = scenario;
    options.backend = ORDERPRESS2_SIM_BACKEND;
    options.installSuite = true;
    options.linkCommandFilter = true;
    ASSERT_NO_FATAL_FAILURE(startPrinterAndScheduler(options));
    const std::filesystem::path ppd = printer_->workFolder() / "queue.ppd";
    suitetest::writeTextFile(ppd,
                             withInstalledProfilePaths(suitetest::readTextFile(fixturePPD)) +
                                 "*cupsFilter: \"application/vnd.cups-command 0 Orderpress2\"\n");
    ASSERT_NO_FATAL_FAILURE(addPrinterQueue(kQueue, ppd));
  }
};

}  // namespace orderpress2
