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
#include <suitetest/private_cupsd.h>
#include <suitetest/sim_printer.h>
#include <suitetest/suite_install.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace orderpress2 {

inline constexpr const char* kQueue = "maintenance";

class CommandChain : public ::testing::Test {
 protected:
  // Starts the chain for one model; call with ASSERT_NO_FATAL_FAILURE.
  void startChain(const std::filesystem::path& scenario, const std::filesystem::path& fixturePPD) {
    auto printer = suitetest::SimPrinter::start(scenario);
    ASSERT_TRUE(printer.ok()) << printer.message();
    printer_ = std::move(*printer);
    auto install = suitetest::SuiteInstall::stage();
    ASSERT_TRUE(install.ok()) << install.message();
    install_ = std::move(*install);
    suitetest::PrivateCupsdOptions options;
    options.environment = install_->environment();
    options.environment["KELVO_SIM_BUS"] = printer_->busFolder().string();
    auto cupsd = suitetest::PrivateCupsd::start(options);
    ASSERT_TRUE(cupsd.ok()) << cupsd.message();
    cupsd_ = std::move(*cupsd);
    ASSERT_TRUE(cupsd_->installBackend(ORDERPRESS2_SIM_BACKEND, "usb"));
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

  std::unique_ptr<suitetest::SimPrinter> printer_;
  std::unique_ptr<suitetest::SuiteInstall> install_;
  std::unique_ptr<suitetest::PrivateCupsd> cupsd_;
};

}  // namespace orderpress2
