// Dotpress2S as the program cupsd runs: its command line, its exit status,
// and SIGTERM (how cupsd cancels a job) in the middle of a page.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include "print_job_documents.h"
#include "raster_fixtures.h"
#include "suitetest/fixture_files.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace dotpress2s {
namespace {

const std::string kProgram = DOTPRESS2S_PROGRAM;
// The queue's PPD, as cupsd names it to the filter: 75 dpi postcards.
const std::string kQueuePPD = std::string(DOTPRESS2S_TEST_DIR) + "/kelvo-raster.ppd";

TEST(FilterProcess, CommandLineFileAndStatus) {
  suitetest::TempRoot root;
  const auto rasterFile = root.path() / "job.ras";
  const auto pdfFile = root.path() / "job.pdf";
  suitetest::writeTextFile(rasterFile, fixtures::makeRaster({fixtures::makePage(30, 20)}));
  suitetest::writeTextFile(pdfFile, "%PDF-1.4\n");
  const std::string startJob = startJobDocument({"Report", "anna", ""});
  struct Case {
    const char* name;
    std::vector<std::string> arguments;  // after the program
    std::optional<std::string> ppd;      // the PPD variable
    int exitStatus;
    const char* errorText;  // expected on standard error, "" for none
    bool printJob;          // a whole print job on standard output
  };
  const Case cases[] = {
      {"raster file", {"7", "anna", "Report", "1", "", rasterFile.string()}, kQueuePPD, 0, "",
       true},
      {"not raster",
       {"7", "anna", "Report", "1", "", pdfFile.string()},
       kQueuePPD,
       1,
       "ERROR: The print data",
       false},
      {"missing file",
       {"7", "anna", "Report", "1", "", (root.path() / "none.ras").string()},
       kQueuePPD,
       1,
       "ERROR: Cannot open the print file",
       false},
      {"too few arguments", {"7", "anna"}, kQueuePPD, 1, "ERROR: usage: Dotpress2S", false},
      // No page can be held to a queue whose largest paper is unknown.
      {"no PPD",
       {"7", "anna", "Report", "1", "", rasterFile.string()},
       std::nullopt,
       1,
       "ERROR: The queue's PPD names no paper size",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> argv{kProgram};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    suitetest::ProcessOptions options;
    options.environment["PPD"] = c.ppd;
    const auto result = suitetest::runProcess(argv, options);
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.exitStatus, c.exitStatus) << result.err;
    if (*c.errorText) {
      EXPECT_NE(result.err.find(c.errorText), std::string::npos) << result.err;
    } else {
      EXPECT_EQ(result.err.find("ERROR:"), std::string::npos) << result.err;
    }
    if (c.printJob) {
      EXPECT_TRUE(result.out.starts_with(startJob));
      EXPECT_TRUE(result.out.ends_with(endJobDocument()));
    } else {
      EXPECT_EQ(result.out, "");
    }
  }

  const auto help = suitetest::runProcess({kProgram, "--help"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_NE(help.out.find("usage: Dotpress2S"), std::string::npos);
}

// Reads from fd until `text` has arrived (empty: until the end), or the end
// comes, or the safety limit passes.
std::string readUntil(int fd, std::string_view text, std::string collected = {}) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  char buffer[4096];
  auto arrived = [&] { return !text.empty() && collected.find(text) != std::string::npos; };
  while (!arrived() && std::chrono::steady_clock::now() < limit) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) continue;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    collected.append(buffer, static_cast<std::size_t>(n));
  }
  return collected;
}

TEST(FilterProcess, SigtermInsideAPageEndsThePrintJob) {
  int input[2], output[2], errors[2];
  ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(errors, O_CLOEXEC), 0);
  suitetest::SpawnOptions options;
  options.environment = suitetest::environmentWith({{"PPD", kQueuePPD}});
  options.stdinFd = input[0];
  options.stdoutFd = output[1];
  options.stderrFd = errors[1];
  const auto child = suitetest::spawnProcess({kProgram, "7", "anna", "Report", "1", ""}, options);
  close(input[0]);
  close(output[1]);
  close(errors[1]);
  ASSERT_GT(child.pid, 0) << child.error;

  // A page header and a few lines; the rest of the page never comes.
  const std::string raster = fixtures::makeRaster({fixtures::makePage(100, 100)});
  const std::string firstPart = raster.substr(0, 4 + 1796 + 200);
  ASSERT_EQ(write(input[1], firstPart.data(), firstPart.size()),
            static_cast<ssize_t>(firstPart.size()));
  // The filter has read the header once StartJob is out, and now waits for lines.
  std::string job = readUntil(output[0], "</cmd>");
  ASSERT_TRUE(job.starts_with(startJobDocument({"Report", "anna", ""}))) << job;
  const std::string progress = readUntil(errors[0], "INFO: Sending page 1");
  ASSERT_NE(progress.find("INFO: Sending page 1"), std::string::npos) << progress;

  ASSERT_EQ(kill(child.pid, SIGTERM), 0);
  job = readUntil(output[0], "", job);
  const std::string messages = readUntil(errors[0], "", progress);
  int status = 0;
  ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
  close(input[1]);
  close(output[0]);
  close(errors[0]);

  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << messages;
  EXPECT_TRUE(job.ends_with(endJobDocument())) << job.substr(job.size() - 200);
  EXPECT_NE(messages.find("INFO: The job was cancelled after 0 page(s)."), std::string::npos)
      << messages;
  EXPECT_EQ(messages.find("ERROR:"), std::string::npos) << messages;
}

}  // namespace
}  // namespace dotpress2s
