// A queue set up in queue mode, end to end: a queue for a simulated printer
// made from the tool's generated PPD is set up again by the documented recipe
// (the tool with the printer's device URI and the queue's current PPD, its
// output installed with lpadmin -P), so its PPD carries what the printer
// told; then a command job and a print job work on that queue through the
// filters the PPD names. Real time (a full query, the command filter's
// one-second cycles), so labelled slow.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "raster_fixtures.h"
#include "suitetest/fixture_files.h"
#include "suitetest/private_cupsd.h"
#include "suitetest/process.h"
#include "suitetest/sim_printer.h"
#include "suitetest/suite_install.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kQueue = "kelvo611";
constexpr const char* kInstalledTool =
    "QKPrinter/Utilities/Queuesetup.app/Contents/Linux/Queuesetup";

class QueueModeUnderCupsd : public ::testing::Test {
 protected:
  void SetUp() override {
    auto printer = suitetest::SimPrinter::start(QUEUESETUP_SIM_SCENARIO);
    ASSERT_TRUE(printer.ok()) << printer.message();
    printer_ = std::move(*printer);
    // The suite installed as on a real system: the tool, the I/O modules,
    // Orderpress2 and the data, found by the tool and by the filters (user
    // lp) through the same variables.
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
    ASSERT_TRUE(cupsd_->installBackend(QUEUESETUP_SIM_BACKEND, "usb"));
    // The generated PPD names both filters by their bare names.
    ASSERT_TRUE(cupsd_->installFilter(QUEUESETUP_DOTPRESS2S, "Dotpress2S"));
    ASSERT_TRUE(cupsd_->linkFilter(install_->commandFilter(), "Orderpress2"));
  }

  // Runs the installed tool as the recipe does.
  suitetest::ProcessResult runTool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), (install_->folder() / kInstalledTool).string());
    suitetest::ProcessOptions options;
    for (const auto& [name, value] : environment_) options.environment[name] = value;
    return suitetest::runProcess(arguments, options);
  }

  std::unique_ptr<suitetest::SimPrinter> printer_;
  std::unique_ptr<suitetest::SuiteInstall> install_;
  std::unique_ptr<suitetest::PrivateCupsd> cupsd_;
  std::map<std::string, std::string> environment_;
};

TEST_F(QueueModeUnderCupsd, AQueueSetUpFromThePrinterRunsCommandAndPrintJobs) {
  const std::string uri = printer_->deviceURI("usb");
  // The queue as the driver program makes it: the model's generated PPD.
  const auto generated = runTool({"-ppdgen", "KLV-S1000 Pro"});
  ASSERT_EQ(generated.exitStatus, 0) << generated.err;
  const fs::path generatedPPD = printer_->workFolder() / "generated.ppd";
  suitetest::writeTextFile(generatedPPD, generated.out);
  ASSERT_TRUE(cupsd_->addQueue(kQueue, generatedPPD, uri));

  // Queue mode: the printer's device URI and the queue's current PPD; the
  // output is installed only on exit 0.
  const auto run = runTool({uri, cupsd_->storedPpdPath(kQueue).string()});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const fs::path queuePPD = printer_->workFolder() / "queue.ppd";
  suitetest::writeTextFile(queuePPD, run.out);
  const auto installed = suitetest::runProcess({"lpadmin", "-p", kQueue, "-P", queuePPD.string()});
  ASSERT_EQ(installed.exitStatus, 0) << installed.err << cupsd_->errorLogText();

  const std::string stored = suitetest::readTextFile(cupsd_->storedPpdPath(kQueue));
  for (const std::string line :
       {"*KLVQPrinterSerialNumber: \"" + printer_->serial() + "\"\n",
        std::string("*KLVQDEVPDRInfo: 3\n"),
        "*KLVQDEVHRIInfo: " + std::to_string(('E' << 8) | 'U') + "\n",
        std::string("*KLVQPrinterPOPDBTime: "), std::string("*KLVQPOP00: \""),
        "*KLVQDeviceURI: \"" + uri + "\"\n", std::string("*% Backend error messages")})
    EXPECT_NE(stored.find(line), std::string::npos) << line;

  // A command job: Orderpress2 runs a nozzle check on the printer.
  ASSERT_TRUE(printer_->mark("command").ok());
  auto command = cupsd_->submitCommandJob(kQueue, "ZEPUtilityNozzleCheck\n");
  ASSERT_TRUE(command.ok()) << command.message();
  auto done = cupsd_->waitForJobState(*command, {IPP_JSTATE_COMPLETED}, 90s);
  ASSERT_TRUE(done.ok()) << done.message() << "\n" << cupsd_->errorLogText();
  auto check = printer_->waitFor("op=TestPrint", 5s);
  EXPECT_TRUE(check.ok()) << check.message();

  // A print job: Dotpress2S wraps the raster in the printer's print job.
  ASSERT_TRUE(printer_->mark("print").ok());
  const std::string raster =
      dotpress2s::fixtures::makeRaster({dotpress2s::fixtures::makePage(64, 48)});
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, kQueue, "page", 0, nullptr);
  ASSERT_GT(job, 0) << cupsLastErrorString();
  ASSERT_EQ(
      cupsStartDocument(CUPS_HTTP_DEFAULT, kQueue, job, "page", "application/vnd.cups-raster", 1),
      HTTP_STATUS_CONTINUE);
  ASSERT_EQ(cupsWriteRequestData(CUPS_HTTP_DEFAULT, raster.data(), raster.size()),
            HTTP_STATUS_CONTINUE);
  ASSERT_EQ(cupsFinishDocument(CUPS_HTTP_DEFAULT, kQueue), IPP_STATUS_OK) << cupsLastErrorString();
  auto printed = cupsd_->waitForJobState(job, {IPP_JSTATE_COMPLETED}, 60s);
  ASSERT_TRUE(printed.ok()) << printed.message() << "\n" << cupsd_->errorLogText();
  for (const char* event :
       {"ev=xml op=StartJob service=print", "ev=print-data", "ev=resp op=EndJob result=OK"}) {
    auto seen = printer_->waitFor(event, 10s);
    EXPECT_TRUE(seen.ok()) << event << ": " << seen.message();
  }
}

}  // namespace
