// The path a job takes to a printer, for the end-to-end tests: a simulated
// printer, a private scheduler whose backend reaches it (the simulator's
// CUPS backend installed under the schemes the test asks for, "usb" by
// default), optionally the suite installed for user lp (for filters, the
// queue setup tool and plug-ins that run from the install folder, as on a
// real system), and queues whose device URI names the printer.
//
//   suitetest::SimPrinterQueue chain;
//   ASSERT_NO_FATAL_FAILURE(chain.startPrinterAndScheduler(
//       {.scenario = SCENARIO, .backend = KELVO_SIMBACKEND, .installSuite = true,
//        .linkCommandFilter = true}));
//   ASSERT_NO_FATAL_FAILURE(chain.addGeneratedQueue("kelvo611", "KLV-S1000 Pro"));
//
// A GoogleTest fixture with the same members is SimPrinterQueueTest
// (sim_printer_queue_test.h).
//
// The scheduler hands its filters and backends the printer's bus folder
// (KELVO_SIM_BUS), the install's variables and the test's own (SetEnv lines);
// environment() holds them all, for programs the test runs itself. Everything
// is stopped by process ID when the object goes.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "suitetest/private_cupsd.h"
#include "suitetest/process.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/sim_printer.h"
#include "suitetest/suite_install.h"

namespace suitetest {

struct SimPrinterQueueOptions {
  // Every member has a default, so that a caller may name only those it
  // sets ({.scenario = ..., .backend = ...}) without a missing-initializer
  // warning.
  std::filesystem::path scenario{};            // the simulated printer's scenario
  std::filesystem::path backend{};             // the simulator's CUPS backend program
  std::vector<std::string> schemes = {"usb"};  // the backend is installed under these names
  bool installSuite = false;  // stage the suite's install component for the filters
  std::map<std::string, std::string> environment{};  // more variables for filters and backends
  // With installSuite: the installed command filter (Orderpress2) and raster
  // filter (Dotpress2S) in the scheduler's filter folder under their bare
  // names, as the queue setup tool's PPDs name them.
  bool linkCommandFilter = false;
  bool linkRasterFilter = false;
  // With installSuite: the queue setup tool's driver program, installed as
  // "kelvo-queuesetup" and running the installed tool (addDriverQueue).
  std::filesystem::path queueSetupDriver{};
  // With installSuite: this process finds the installed plug-ins and the
  // printer as a program of the installed suite would (KELVO_INSTALL_DIR,
  // KELVO_SIM_BUS), until the object goes.
  bool thisProcessUsesTheInstall = false;
  // The scheduler's ErrorPolicy (PrivateCupsdOptions::errorPolicy).
  std::string errorPolicy = PrivateCupsdOptions{}.errorPolicy;
};

class SimPrinterQueue {
 public:
  SimPrinterQueue() = default;
  virtual ~SimPrinterQueue();
  SimPrinterQueue(const SimPrinterQueue&) = delete;
  SimPrinterQueue& operator=(const SimPrinterQueue&) = delete;

  // Starts the printer, stages the install when asked, starts the scheduler
  // and installs the backend, filters and driver asked for; call with
  // ASSERT_NO_FATAL_FAILURE.
  void startPrinterAndScheduler(const SimPrinterQueueOptions& options);
  // Starts another simulated printer on the chain's bus, so that the
  // scheduler's backend reaches it too (usb by its serial number); it stops
  // with the chain. Null (and a test failure) when it does not start.
  // `address`: another loopback address than the scenario's, keeping its
  // network ports apart from the first printer's.
  SimPrinter* startAnotherPrinter(const std::filesystem::path& scenario,
                                  std::string_view address = {});

  // The queue functions below reach `printer` when given (one of
  // startAnotherPrinter's), else the chain's first printer.

  // Adds a queue with this PPD whose device URI reaches the printer through
  // the backend installed as `scheme`; call with ASSERT_NO_FATAL_FAILURE.
  void addPrinterQueue(std::string_view queue, const std::filesystem::path& ppd,
                       std::string_view scheme = "usb", const SimPrinter* printer = nullptr);

  // Runs the installed queue setup tool with the install's environment.
  ProcessResult runQueueSetup(std::vector<std::string> arguments) const;
  // A queue whose PPD the installed tool wrote from the model's name
  // (-ppdgen); call with ASSERT_NO_FATAL_FAILURE.
  void addGeneratedQueue(std::string_view queue, std::string_view modelName,
                         const SimPrinter* printer = nullptr);
  // A queue set up by the tool's driver program from the model's ID, as
  // "lpadmin -m kelvo-queuesetup:///<model ID>" does; call with
  // ASSERT_NO_FATAL_FAILURE.
  void addDriverQueue(std::string_view queue, int modelID, std::string_view scheme = "usb",
                      const SimPrinter* printer = nullptr);
  // The queue set up again in queue mode, by the documented recipe: the tool
  // with the queue's device URI and the PPD the scheduler stored; its output
  // is installed (lpadmin -P) only on exit 0. The tool's run.
  ProcessResult setUpQueueFromPrinter(std::string_view queue, std::string_view scheme = "usb",
                                      const SimPrinter* printer = nullptr);

  // A PPD's text with its profile lines (*cupsICCProfile) naming the staged
  // install instead of /Library/Printers/Kelvo/, as the queue setup tool
  // writes them for this install: the scheduler reads the profiles a PPD
  // names as they stand, and flags a queue whose files it cannot find.
  std::string withInstalledProfilePaths(std::string_view ppdText) const;

  SimPrinter& printer() const { return *printer_; }
  PrivateCupsd& cupsd() const { return *cupsd_; }
  SuiteInstall& install() const { return *install_; }
  // The variables of the scheduler's children.
  const std::map<std::string, std::string>& environment() const { return environment_; }
  // Those and the scheduler's client variables (CUPS_SERVER ...): what a
  // child of this test needs to act as this process does.
  std::map<std::string, std::string> childEnvironment() const;
  // The scheduler's log and the printer's log without its status lines.
  std::string diagnostics() const;

 protected:
  // Declared first, so they are restored after everything else has gone.
  std::vector<std::unique_ptr<ScopedEnvironment>> thisProcessEnvironment_;
  std::unique_ptr<SimPrinter> printer_;
  // Printers on printer_'s bus, stopped before it.
  std::vector<std::unique_ptr<SimPrinter>> otherPrinters_;
  std::unique_ptr<SuiteInstall> install_;  // null unless installSuite
  std::unique_ptr<PrivateCupsd> cupsd_;
  std::map<std::string, std::string> environment_;
};

}  // namespace suitetest
