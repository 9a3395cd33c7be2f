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
#include <regex>
#include <string>

#include "suitetest/private_cupsd.h"
#include "suitetest/sim_printer.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PipelineTransportInAFilter, ACommandStreamReachesThePrinterAndItsStatusComesBack) {
  auto printer = suitetest::SimPrinter::start(PRINTERIO_SIM_SCENARIO);
  ASSERT_TRUE(printer.ok()) << printer.message();
  char pattern[] = "/tmp/kelvo-pipeline.XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path output = pattern;
  if (const passwd* lp = ::getpwnam("lp")) ASSERT_EQ(::chown(pattern, lp->pw_uid, lp->pw_gid), 0);

  suitetest::PrivateCupsdOptions options;
  options.environment = {{"KELVO_SIM_BUS", (*printer)->busFolder().string()},
                         {"KELVO_PROBE_OUTPUT", output.string()}};
  auto cupsd = suitetest::PrivateCupsd::start(options);
  ASSERT_TRUE(cupsd.ok()) << cupsd.message();
  ASSERT_TRUE((*cupsd)->installBackend(PRINTERIO_SIM_BACKEND, "usb"));
  ASSERT_TRUE((*cupsd)->installFilter(PRINTERIO_PIPELINE_FILTER, "kelvo-pipeline-filter"));
  ASSERT_TRUE((*cupsd)->addQueue("pipeline", PRINTERIO_PIPELINE_PPD, (*printer)->deviceURI("usb")));
  ASSERT_TRUE((*printer)->mark());

  std::string commands;
  for (int i = 0; i < 2000; ++i) commands += "Clean head=" + std::to_string(i) + "\n";
  auto job = (*cupsd)->submitCommandJob("pipeline", commands);
  ASSERT_TRUE(job.ok()) << job.message();
  auto state = (*cupsd)->waitForJobState(*job, {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message() << (*cupsd)->errorLogText();

  const std::string sent = ReadFile(output / ("sent-" + std::to_string(*job)));
  EXPECT_NE(sent.find("Clean head=1999\n"), std::string::npos);
  auto closed = (*printer)->waitFor("ev=link-close");
  ASSERT_TRUE(closed.ok()) << closed.message();
  std::smatch link;
  ASSERT_TRUE(std::regex_search(*closed, link, std::regex(R"(link=(\d+))"))) << *closed;
  EXPECT_EQ((*printer)->linkInput(std::stoi(link[1])), sent);

  const std::string status = ReadFile(output / ("status-" + std::to_string(*job)));
  ASSERT_GE(status.size(), 2u) << (*cupsd)->errorLogText();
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
