#include "servicekit_test/maintenance_chain.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "suitetest/fixture_files.h"

namespace servicekit::test {
namespace {

constexpr const char* kInstalledQueueSetup =
    "QKPrinter/Utilities/Queuesetup.app/Contents/Linux/Queuesetup";

}  // namespace

MaintenanceChain::~MaintenanceChain() {
  cupsd_.reset();
  printer_.reset();
  install_.reset();
  for (const auto& [name, value] : previousEnvironment_) {
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
}

void MaintenanceChain::start(const std::filesystem::path& scenario) {
  auto printer = suitetest::SimPrinter::start(scenario);
  ASSERT_TRUE(printer.ok()) << printer.message();
  printer_ = std::move(*printer);
  auto install = suitetest::SuiteInstall::stage();
  ASSERT_TRUE(install.ok()) << install.message();
  install_ = std::move(*install);
  environment_ = install_->environment();
  environment_["KELVO_SIM_BUS"] = printer_->busFolder().string();

  suitetest::PrivateCupsdOptions options;
  options.environment = environment_;
  auto cupsd = suitetest::PrivateCupsd::start(options);
  ASSERT_TRUE(cupsd.ok()) << cupsd.message();
  cupsd_ = std::move(*cupsd);
  ASSERT_TRUE(cupsd_->installBackend(SERVICEKIT_SIM_BACKEND, "usb"));
  for (const auto& [installed, name] : {std::pair{install_->commandFilter(), "Orderpress2"},
                                        std::pair{install_->rasterFilter(), "Dotpress2S"}}) {
    const auto linked = cupsd_->linkFilter(installed, name);
    ASSERT_TRUE(linked.ok()) << linked.message();
  }
  // This process finds the plug-in and the printer as the utility would;
  // its own files stay below the test's root (KELVO_ROOT, set by the test).
  for (const char* name : {"KELVO_INSTALL_DIR", "KELVO_SIM_BUS"}) {
    const char* previous = std::getenv(name);
    previousEnvironment_[name] = previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv(name, environment_[name].c_str(), 1);
  }
}

std::map<std::string, std::string> MaintenanceChain::environment() const {
  std::map<std::string, std::string> all = environment_;
  for (const auto& [name, value] : cupsd_->clientEnvironment()) all[name] = value;
  return all;
}

suitetest::ProcessResult MaintenanceChain::runQueueSetup(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), (install_->folder() / kInstalledQueueSetup).string());
  suitetest::ProcessOptions options;
  for (const auto& [name, value] : environment_) options.environment[name] = value;
  return suitetest::runProcess(arguments, options);
}

std::string MaintenanceChain::setUpGeneratedQueue(const std::string& queue,
                                                  const std::string& modelName) {
  const auto generated = runQueueSetup({"-ppdgen", modelName});
  EXPECT_EQ(generated.exitStatus, 0) << generated.err;
  if (generated.exitStatus != 0) return {};
  const std::filesystem::path ppd = printer_->workFolder() / (queue + "-generated.ppd");
  suitetest::writeTextFile(ppd, generated.out);
  return setUpQueueWithPPD(queue, ppd);
}

std::string MaintenanceChain::setUpQueueFromPrinter(const std::string& queue,
                                                    const std::string& modelName) {
  if (setUpGeneratedQueue(queue, modelName).empty()) return {};
  const auto run =
      runQueueSetup({printer_->deviceURI("usb"), cupsd_->storedPpdPath(queue).string()});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  if (run.exitStatus != 0) return {};
  const std::filesystem::path ppd = printer_->workFolder() / (queue + "-queue.ppd");
  suitetest::writeTextFile(ppd, run.out);
  return setUpQueueWithPPD(queue, ppd);
}

std::string MaintenanceChain::setUpQueueWithPPD(const std::string& queue,
                                                const std::filesystem::path& ppd) {
  const auto added = cupsd_->addQueue(queue, ppd, printer_->deviceURI("usb"));
  EXPECT_TRUE(added.ok()) << added.message();
  return added.ok() ? queue : std::string();
}

std::string MaintenanceChain::diagnostics() const {
  std::string text = "--- scheduler log\n" + (cupsd_ ? cupsd_->errorLogText() : std::string());
  text += "--- printer log\n";
  if (printer_) {
    for (const auto& event : printer_->events())
      if (event.find("ev=status") == std::string::npos) text += event + "\n";
  }
  return text;
}

}  // namespace servicekit::test
