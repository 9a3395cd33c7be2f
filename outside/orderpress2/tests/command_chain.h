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
#include <memory>
#include <sstream>
#include <string>

namespace orderpress2 {

inline constexpr const char* kQueue = "maintenance";

class CommandChain : public suitetest::SimPrinterQueueTest {
 protected:
  // Starts the chain for one model; call with ASSERT_NO_FATAL_FAILURE.
  void startChain(const std::filesystem::path& scenario, const std::filesystem::path& fixturePPD) {
    suitetest::SimPrinterQueueOptions options;
    options.scenario = scenario;
    options.backend = ORDERPRESS2_SIM_BACKEND;
    options.installSuite = true;
    ASSERT_NO_FATAL_FAILURE(startPrinterAndScheduler(options));
    ASSERT_TRUE(cupsd_->linkFilter(install_->commandFilter(), "Orderpress2"));
    const std::filesystem::path ppd = printer_->workFolder() / "queue.ppd";
    suitetest::writeTextFile(ppd, queuePPDText(fixturePPD) + "*cupsFilter: \"application/vnd.cups-"
                                                             "command 0 Orderpress2\"\n");
    ASSERT_TRUE(cupsd_->addQueue(kQueue, ppd, printer_->deviceURI("usb")));
  }

  // The fixture as the queue setup tool writes it for this install: the
  // scheduler reads the colour profiles a PPD names as they stand, and
  // flags a queue whose files it cannot find (cups-missing-filter-warning,
  // while each job runs), so profile paths name the staged install folder.
  std::string queuePPDText(const std::filesystem::path& fixturePPD) const {
    const std::string installed = "\"/Library/Printers/Kelvo/";
    const std::string staged = "\"" + install_->folder().string() + "/";
    std::istringstream lines(suitetest::readTextFile(fixturePPD));
    std::string text;
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("*cupsICCProfile ")) {
        if (const std::size_t at = line.find(installed); at != std::string::npos)
          line.replace(at, installed.size(), staged);
      }
      text += line + "\n";
    }
    return text;
  }
};

}  // namespace orderpress2
