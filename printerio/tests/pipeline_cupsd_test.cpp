// The pipeline transport where it lives: inside a filter of a private CUPS
// scheduler's queue whose backend reaches the simulated printer. The job's
// bytes reach the printer unchanged, and its status comes back through the
// back channel.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "suitetest/sim_printer_queue_test.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class PipelineTransportInAFilter : public suitetest::SimPrinterQueueTest {};

TEST_F(PipelineTransportInAFilter, ACommandStreamReachesThePrinterAndItsStatusComesBack) {
  char pattern[] = "/tmp/kelvo-pipeline.XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path output = pattern;
  if (const passwd* lp = ::getpwnam("lp")) {
    ASSERT_EQ(::chown(pattern, lp->pw_uid, lp->pw_gid), 0);
  }

  suitetest::SimPrinterQueueOptions options;
  options.scenario = PRINTERIO_SIM_SCENARIO;
  options.backend = PRINTERIO_SIM_BACKEND;
  options.environment = {{"KELVO_PROBE_OUTPUT", output.string()}};
  ASSERT_NO_FATAL_FAILURE(startPrinterAndScheduler(options));
  ASSERT_TRUE(cupsd_->installFilter(PRINTERIO_PIPELINE_FILTER, "kelvo-pipeline-filter"));
  ASSERT_NO_FATAL_FAILURE(addPrinterQueue("pipeline", PRINTERIO_PIPELINE_PPD));
  ASSERT_TRUE(printer_->mark());

  std::string commands;
  for (int i = 0; i < 2000; ++i) commands += "Clean head=" + std::to_string(i) + "\n";
  auto job = cupsd_->submitCommandJob("pipeline", commands);
  ASSERT_TRUE(job.ok()) << job.message();
  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message() << cupsd_->errorLogText();

  const std::string sent = ReadFile(output / ("sent-" + std::to_string(*job)));
  EXPECT_NE(sent.find("Clean head=1999\n"), std::string::npos);
  auto closed = printer_->waitFor("ev=link-close");
  ASSERT_TRUE(closed.ok()) << closed.message();
  const int link = suitetest::SimPrinter::eventLink(*closed);
  ASSERT_GE(link, 0) << *closed;
  EXPECT_EQ(printer_->linkInput(link), sent);

  const std::string status = ReadFile(output / ("status-" + std::to_string(*job)));
  ASSERT_GE(status.size(), 2u) << cupsd_->errorLogText();
  // Whole packets, each led by its length: a read may bring more than one
  // when the printer answers again before the filter reads.
  std::size_t packetAt = 0;
  while (packetAt + 2 <= status.size()) {
    const std::size_t length = (static_cast<unsigned char>(status[packetAt]) << 8) |
                               static_cast<unsigned char>(status[packetAt + 1]);
    ASSERT_GE(length, 2u) << "a packet at " << packetAt;
    packetAt += length;
  }
  EXPECT_EQ(packetAt, status.size());
  EXPECT_NE(status.find("STS:"), std::string::npos);
  fs::remove_all(output);
}

}  // namespace
