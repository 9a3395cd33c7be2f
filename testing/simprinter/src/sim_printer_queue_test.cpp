/*
 * Starts a simulated printer and a private scheduler that shares its bus folder, then adds queues
 * whose device URIs lead to that printer. startPrinterAndScheduler() has to succeed before
 * addPrinterQueue(), which asserts that both objects exist.
 */
#include "suitetest/sim_printer_queue_test.h"

namespace suitetest {

void SimPrinterQueueTest::startPrinterAndScheduler(const SimPrinterQueueOptions& options) {
  auto printer = SimPrinter::start(options.scenario);
  ASSERT_TRUE(printer.ok()) << printer.message();
  printer_ = std::move(printer).value();
  environment_.clear();
  if (options.installSuite) {
    auto install = SuiteInstall::stage();
    ASSERT_TRUE(install.ok()) << install.message();
    install_ = std::move(install).value();
    environment_ = install_->environment();
  }
  environment_["KELVO_SIM_BUS"] = printer_->busFolder().string();
  // Applied last, so a test's own value replaces one from the install or the bus folder.
  for (const auto& [name, value] : options.environment) environment_[name] = value;

  PrivateCupsdOptions cupsdOptions;
  cupsdOptions.environment = environment_;
  auto cupsd = PrivateCupsd::start(cupsdOptions);
  ASSERT_TRUE(cupsd.ok()) << cupsd.message();
  cupsd_ = std::move(cupsd).value();
  for (const std::string& scheme : options.schemes) {
    // The same program is installed once per scheme name; the scheme passed to addPrinterQueue()
    // should be among them.
    const auto installed = cupsd_->installBackend(options.backend, scheme);
    ASSERT_TRUE(installed.ok()) << scheme << ": " << installed.message();
  }
}

void SimPrinterQueueTest::addPrinterQueue(std::string_view queue, const std::filesystem::path& ppd,
                                          std::string_view scheme) {
  ASSERT_TRUE(printer_ && cupsd_) << "startPrinterAndScheduler first";
  const auto added = cupsd_->addQueue(queue, ppd, printer_->deviceURI(scheme));
  ASSERT_TRUE(added.ok()) << queue << ": " << added.message() << "\n" << cupsd_->errorLogText();
}

}  // namespace suitetest
