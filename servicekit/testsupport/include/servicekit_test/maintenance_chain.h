// The whole chain a maintenance request takes, for the end-to-end tests: a
// simulated printer, the suite installed as on a real system (filters,
// plug-ins, data, the queue setup tool), and a private scheduler whose
// queues reach the printer through the simulator's backend ("usb") and run
// the installed command filter.
//
//   MaintenanceChain chain;
//   ASSERT_NO_FATAL_FAILURE(chain.start(scenarioPath));
//   const std::string queue = chain.setUpQueue("kelvo611", "KLV-S1000 Pro");
//   auto kit = Servicekit2::initWithQueName(queue, 611, 0);
//
// This process talks to that scheduler (CUPS_SERVER) and finds the plug-in
// below the staged install folder (KELVO_INSTALL_DIR), as the utility would
// on a system where the suite is installed. Everything stops when the chain
// goes, by process ID.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "suitetest/private_cupsd.h"
#include "suitetest/process.h"
#include "suitetest/sim_printer.h"
#include "suitetest/suite_install.h"
#include "suitetest/temp_root.h"

namespace servicekit::test {

class MaintenanceChain {
 public:
  MaintenanceChain() = default;
  ~MaintenanceChain();
  MaintenanceChain(const MaintenanceChain&) = delete;
  MaintenanceChain& operator=(const MaintenanceChain&) = delete;

  // Starts the printer, stages the install and starts the scheduler; call
  // with ASSERT_NO_FATAL_FAILURE.
  void start(const std::filesystem::path& scenario);

  // A queue for the printer whose PPD the queue setup tool wrote from the
  // model name (-ppdgen), the driver program's PPD. Empty on failure (with a
  // test failure recorded).
  std::string setUpGeneratedQueue(const std::string& queue, const std::string& modelName);
  // The same queue set up again in queue mode (the tool with the printer's
  // device URI and the queue's PPD): the PPD then carries what the printer
  // told, its media database header among it.
  std::string setUpQueueFromPrinter(const std::string& queue, const std::string& modelName);
  // A queue with a PPD as it stands (for PPDs that are not the driver's own).
  std::string setUpQueueWithPPD(const std::string& queue, const std::filesystem::path& ppd);

  // Runs the installed queue setup tool with the install's environment.
  suitetest::ProcessResult runQueueSetup(std::vector<std::string> arguments);

  suitetest::SimPrinter& printer() { return *printer_; }
  suitetest::PrivateCupsd& cupsd() { return *cupsd_; }
  suitetest::SuiteInstall& install() { return *install_; }
  // The variables a child process of this test needs to act as this process
  // does (the scheduler, the install, the printer's bus, the test's root).
  std::map<std::string, std::string> environment() const;
  // The scheduler's log and the printer's log without its status lines.
  std::string diagnostics() const;

 private:
  std::unique_ptr<suitetest::SimPrinter> printer_;
  std::unique_ptr<suitetest::SuiteInstall> install_;
  std::unique_ptr<suitetest::PrivateCupsd> cupsd_;
  std::map<std::string, std::string> environment_;
  std::map<std::string, std::optional<std::string>> previousEnvironment_;
};

}  // namespace servicekit::test
