/*
 * Builds the chain for an end-to-end print test: a simulated printer, optionally a staged install,
 * and a private scheduler whose environment ties them together. startPrinterAndScheduler() comes
 * first, because the queue functions use the objects it stores. A queue joins a printer's device
 * URI to a PPD, which comes from the caller, from the queue setup tool's output or from the driver
 * named to lpadmin. environment_ is filled during the start and then serves both the scheduler and
 * the tool runs.
 */
#include "suitetest/sim_printer_queue.h"

#include <gtest/gtest.h>

#include <sstream>

#include "suitetest/fixture_files.h"

namespace suitetest {
namespace {

// The queue setup tool inside the staged install.
constexpr const char* kInstalledQueueSetup =
    "QKPrinter/Utilities/Queuesetup.app/Contents/Linux/Queuesetup";
// The name the tool's driver program is installed under (lpadmin -m).
constexpr const char* kDriverName = "kelvo-queuesetup";

}  // namespace

// Members go in reverse order of declaration: the scheduler stops before the install and the
// printers that its queues use.
SimPrinterQueue::~SimPrinterQueue() = default;

void SimPrinterQueue::startPrinterAndScheduler(const SimPrinterQueueOptions& options) {
  auto printer = SimPrinter::start(options.scenario);
  ASSERT_TRUE(printer.ok()) << printer.message();
  // Stored at once, so that a later failed assertion, which returns from here, still leaves the
  // printer to the destructor.
  printer_ = std::move(printer).value();
  environment_.clear();
  if (options.installSuite) {
    auto install = SuiteInstall::stage();
    ASSERT_TRUE(install.ok()) << install.message();
    install_ = std::move(install).value();
    environment_ = install_->environment();
  }
  environment_["KELVO_SIM_BUS"] = printer_->busFolder().string();
  // Comes after the install's variables and the bus folder, so a test's own value replaces either.
  for (const auto& [name, value] : options.environment) environment_[name] = value;
  const bool needsInstall = options.linkCommandFilter || options.linkRasterFilter ||
                            !options.queueSetupDriver.empty() || options.thisProcessUsesTheInstall;
  // Guards the uses of install_ below: a failed ASSERT returns before any of them is reached.
  ASSERT_TRUE(install_ || !needsInstall) << "these options need installSuite";
  if (!options.queueSetupDriver.empty())
    environment_["KELVO_QUEUESETUP"] = (install_->folder() / kInstalledQueueSetup).string();

  PrivateCupsdOptions cupsdOptions;
  // The scheduler gets the variables as they stand here, so anything its filters, backends or
  // driver need must be set above.
  cupsdOptions.environment = environment_;
  cupsdOptions.errorPolicy = options.errorPolicy;
  auto cupsd = PrivateCupsd::start(cupsdOptions);
  ASSERT_TRUE(cupsd.ok()) << cupsd.message();
  cupsd_ = std::move(cupsd).value();
  for (const std::string& scheme : options.schemes) {
    // CUPS picks a backend by the URI's scheme, so a queue can only use a scheme listed in
    // options.schemes.
    const auto installed = cupsd_->installBackend(options.backend, scheme);
    ASSERT_TRUE(installed.ok()) << scheme << ": " << installed.message();
  }
  if (options.linkCommandFilter) {
    const auto linked = cupsd_->linkFilter(install_->commandFilter(), "Orderpress2");
    ASSERT_TRUE(linked.ok()) << linked.message();
  }
  if (options.linkRasterFilter) {
    const auto linked = cupsd_->linkFilter(install_->rasterFilter(), "Dotpress2S");
    ASSERT_TRUE(linked.ok()) << linked.message();
  }
  if (!options.queueSetupDriver.empty()) {
    const auto installed = cupsd_->installDriver(options.queueSetupDriver, kDriverName);
    ASSERT_TRUE(installed.ok()) << installed.message();
  }
  if (options.thisProcessUsesTheInstall) {
    for (const char* name : {"KELVO_INSTALL_DIR", "KELVO_SIM_BUS"})
      thisProcessEnvironment_.push_back(
          std::make_unique<ScopedEnvironment>(name, environment_[name]));
  }
}

SimPrinter* SimPrinterQueue::startAnotherPrinter(const std::filesystem::path& scenario,
                                                 std::string_view address) {
  // EXPECT with a separate return, because ASSERT cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(printer_) << "startPrinterAndScheduler first";
  if (!printer_) return nullptr;
  // Passing the first printer's bus folder also means that the new printer does not delete it.
  auto printer = SimPrinter::start(scenario, {printer_->busFolder(), std::string(address)});
  EXPECT_TRUE(printer.ok()) << printer.message();
  if (!printer.ok()) return nullptr;
  otherPrinters_.push_back(std::move(printer).value());
  // Stays valid when more printers are added: a growing vector moves the unique_ptrs, not the
  // printers they own.
  return otherPrinters_.back().get();
}

void SimPrinterQueue::addPrinterQueue(std::string_view queue, const std::filesystem::path& ppd,
                                      std::string_view scheme, const SimPrinter* printer) {
  ASSERT_TRUE(printer_ && cupsd_) << "startPrinterAndScheduler first";
  const SimPrinter& target = printer != nullptr ? *printer : *printer_;
  const auto added = cupsd_->addQueue(queue, ppd, target.deviceURI(scheme));
  ASSERT_TRUE(added.ok()) << queue << ": " << added.message() << "\n" << cupsd_->errorLogText();
}

// Without an install the test fails and the caller gets a default result. The tool's own path is
// put in front of the arguments, as the program to run.
ProcessResult SimPrinterQueue::runQueueSetup(std::vector<std::string> arguments) const {
  EXPECT_TRUE(install_) << "the tool runs from the staged install (installSuite)";
  if (!install_) return {};
  arguments.insert(arguments.begin(), (install_->folder() / kInstalledQueueSetup).string());
  ProcessOptions options;
  for (const auto& [name, value] : environment_) options.environment[name] = value;
  return runProcess(arguments, options);
}

void SimPrinterQueue::addGeneratedQueue(std::string_view queue, std::string_view modelName,
                                        const SimPrinter* printer) {
  const SimPrinter& target = printer != nullptr ? *printer : *printer_;
  const auto generated = runQueueSetup({"-ppdgen", std::string(modelName)});
  ASSERT_EQ(generated.exitStatus, 0) << generated.err;
  // In the printer's work folder the PPD is removed along with it; the queue's name keeps the
  // files of different queues apart.
  const std::filesystem::path ppd = target.workFolder() / (std::string(queue) + "-generated.ppd");
  writeTextFile(ppd, generated.out);
  ASSERT_NO_FATAL_FAILURE(addPrinterQueue(queue, ppd, "usb", &target));
}

void SimPrinterQueue::addDriverQueue(std::string_view queue, int modelID, std::string_view scheme,
                                     const SimPrinter* printer) {
  ASSERT_TRUE(printer_ && cupsd_) << "startPrinterAndScheduler first";
  const SimPrinter& target = printer != nullptr ? *printer : *printer_;
  const auto added =
      runProcess({"lpadmin", "-p", std::string(queue), "-E", "-v", target.deviceURI(scheme),
                  "-m", std::string(kDriverName) + ":///" + std::to_string(modelID)});
  ASSERT_EQ(added.exitStatus, 0) << added.err << cupsd_->errorLogText();
}

ProcessResult SimPrinterQueue::setUpQueueFromPrinter(std::string_view queue,
                                                     std::string_view scheme,
                                                     const SimPrinter* printer) {
  const SimPrinter& target = printer != nullptr ? *printer : *printer_;
  const ProcessResult run =
      runQueueSetup({target.deviceURI(scheme), cupsd_->storedPpdPath(queue).string()});
  // The queue keeps its present PPD; the caller learns of the failure only from the returned exit
  // status.
  if (run.exitStatus != 0) return run;
  const std::filesystem::path ppd = target.workFolder() / (std::string(queue) + "-queue.ppd");
  writeTextFile(ppd, run.out);
  const auto installed = runProcess({"lpadmin", "-p", std::string(queue), "-P", ppd.string()});
  // A failed lpadmin fails the test here, since the returned result is the tool's alone.
  EXPECT_EQ(installed.exitStatus, 0) << installed.err << cupsd_->errorLogText();
  return run;
}

// Needs the staged install. With it in /tmp/x, "/Library/Printers/Kelvo/a.icc" becomes
// "/tmp/x/a.icc". The search includes the opening quote, so only a path that starts there matches.
// Each line is written with a newline, even a last one that had none.
std::string SimPrinterQueue::withInstalledProfilePaths(std::string_view ppdText) const {
  const std::string installed = "\"/Library/Printers/Kelvo/";
  const std::string staged = "\"" + install_->folder().string() + "/";
  std::istringstream lines{std::string(ppdText)};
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

std::map<std::string, std::string> SimPrinterQueue::childEnvironment() const {
  std::map<std::string, std::string> all = environment_;
  if (cupsd_)
    for (const auto& [name, value] : cupsd_->clientEnvironment()) all[name] = value;
  return all;
}

// Usable after a failed start too: a missing scheduler or printer just leaves its section empty.
std::string SimPrinterQueue::diagnostics() const {
  std::string text = "--- scheduler log\n" + (cupsd_ ? cupsd_->errorLogText() : std::string());
  text += "--- printer log\n";
  if (printer_) {
    for (const auto& event : printer_->events())
      if (event.find("ev=status") == std::string::npos) text += event + "\n";
  }
  return text;
}

}  // namespace suitetest
