// Queues set up in queue mode, end to end: a queue for a simulated printer
// made from the tool's generated PPD is set up again by the documented recipe
// (the tool with the printer's device URI and the queue's current PPD, its
// output installed with lpadmin -P), so its PPD carries what the printer
// told; it opens with libcups and passes cupstestppd. On model 611's queue a
// command job and a print job then work through the filters the PPD names.
// Real time (a full query, the command filter's one-second cycles), so
// labelled slow.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/printing/cups_ppd.h"
#include "suitetest/fixture_files.h"
#include "suitetest/process.h"
#include "suitetest/raster_pages.h"
#include "suitetest/sim_printer_queue_test.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kScenarios = QUEUESETUP_SIM_SCENARIOS;

class QueueModeUnderCupsd : public suitetest::SimPrinterQueueTest {
 protected:
  // The simulated printer of `scenario`, the suite installed as on a real
  // system (the tool, the I/O modules, both filters and the data, found by
  // the tool and by the filters, user lp, through the same variables) and a
  // scheduler that runs the installed filters by the bare names the
  // generated PPD gives them.
  void start(const fs::path& scenario) {
    suitetest::SimPrinterQueueOptions options;
    options.scenario = scenario;
    options.backend = QUEUESETUP_SIM_BACKEND;
    options.installSuite = true;
    options.linkCommandFilter = true;
    options.linkRasterFilter = true;
    ASSERT_NO_FATAL_FAILURE(startPrinterAndScheduler(options));
  }

  // The recipe: a queue made with the model's generated PPD (as the driver
  // program makes it) is given the tool's queue-mode PPD, installed only on
  // exit 0. Returns the PPD the scheduler stored.
  std::string setUpQueue(const std::string& queue, const std::string& model) {
    addGeneratedQueue(queue, model);
    if (::testing::Test::HasFatalFailure()) return {};
    const auto run = setUpQueueFromPrinter(queue);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    if (run.exitStatus != 0) return {};
    return suitetest::readTextFile(cupsd_->storedPpdPath(queue));
  }

  // What the printer told, as the queue's PPD must carry it (the head
  // region's letters packed into a number, a byte each).
  void expectPrinterLines(const std::string& stored, int pdr, std::string_view hri) {
    const std::string uri = printer_->deviceURI("usb");
    long packedRegion = 0;
    for (unsigned char c : hri) packedRegion = packedRegion * 256 + c;
    for (const std::string& line :
         {"*KLVQPrinterSerialNumber: \"" + printer_->serial() + "\"\n",
          "*KLVQDEVPDRInfo: " + std::to_string(pdr) + "\n",
          "*KLVQDEVHRIInfo: " + std::to_string(packedRegion) + "\n",
          std::string("*KLVQNMMPType: 1\n"), std::string("*KLVQPrinterPOPDBTime: "),
          std::string("*KLVQPOP00: \""), "*KLVQDeviceURI: \"" + uri + "\"\n",
          std::string("*% Backend error messages")})
      EXPECT_NE(stored.find(line), std::string::npos) << line;
  }

  // The queue's PPD opens with libcups here too and has no cupstestppd FAIL
  // with the scheduler's programs folder, where the filters it names are.
  void expectCupsAccepts(const std::string& queue) {
    const fs::path stored = cupsd_->storedPpdPath(queue);
    EXPECT_NE(platform::ppd::open(stored.c_str()), nullptr)
        << platform::ppd::errorString(platform::ppd::lastError(nullptr));
    const auto check = cupsd_->checkPPD(stored);
    EXPECT_EQ(check.out.find("**FAIL**"), std::string::npos) << check.out;
    EXPECT_EQ(check.exitStatus, 0) << check.out;
  }
};

TEST_F(QueueModeUnderCupsd, AQueueSetUpFromThePrinterRunsCommandAndPrintJobs) {
  ASSERT_NO_FATAL_FAILURE(start(kScenarios / "model-611.plist"));
  constexpr const char* kQueue = "kelvo611";
  const std::string stored = setUpQueue(kQueue, "KLV-S1000 Pro");
  ASSERT_FALSE(stored.empty());
  expectPrinterLines(stored, 3, "EU");
  EXPECT_NE(stored.find("*DefaultKLVQRollFeedUnit: False\n"), std::string::npos)
      << "the printer told that none of its feeders is an option bin";
  expectCupsAccepts(kQueue);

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
      suitetest::raster::makeRaster({suitetest::raster::makePage(64, 48)});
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

// Model 650, above 649, where several steps differ: its printer has a hard
// disk and an option bin, which the queue's PPD then offers.
TEST_F(QueueModeUnderCupsd, AModelAbove649IsSetUpFromItsPrinter) {
  ASSERT_NO_FATAL_FAILURE(start(kScenarios / "model-650.plist"));
  constexpr const char* kQueue = "kelvo650";
  const std::string stored = setUpQueue(kQueue, "KLV-T1000 Pro");
  ASSERT_FALSE(stored.empty());
  expectPrinterLines(stored, 1, "PAM");
  EXPECT_NE(stored.find("*ShortNickName: \"KLV-T1000 Pro\"\n"), std::string::npos);
  EXPECT_NE(stored.find("*DefaultKLVQRollFeedUnit: True\n"), std::string::npos)
      << "the printer told of its option bin";
  EXPECT_NE(stored.find("*OpenUI *KLVQPINPrinting/"), std::string::npos)
      << "the printer told of its hard disk";
  expectCupsAccepts(kQueue);
}

}  // namespace
