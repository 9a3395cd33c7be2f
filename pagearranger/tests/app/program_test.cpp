// The program Pagearranger as a process: its command line, a start without
// a job it takes, and two starts of which the second hands its job to the
// first, whose one document then holds both jobs' pages.
#include <gtest/gtest.h>

#include <filesystem>

#include "pagearranger/app/ZEPFLAPPController.h"
#include "platform/core/paths.h"
#include "platform/ipc/application_events.h"
#include "suitetest/event_wait.h"
#include "suitetest/fixture_files.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class PagearrangerProgram : public ::testing::Test {
 protected:
  PagearrangerProgram() {
    folder_ = platform::userTemporaryDir().value();
    runtime_ = platform::userRuntimeDir().value();
  }
  // A job of pages A4 pages as the item leaves it.
  fs::path job(const std::string& name, int pages) const {
    suitetest::PdfBuilder pdf;
    for (int i = 0; i < pages; ++i) pdf.page({0, 0, 595, 842});
    pdf.write(folder_ / name);
    return folder_ / name;
  }
  fs::path eventSocket() const {
    return runtime_ / (std::string(pagearranger::kPagearrangerBundleID) + ".events");
  }

  suitetest::TempRoot root_{"kelvo-pagearranger"};
  fs::path folder_;
  fs::path runtime_;
};

TEST_F(PagearrangerProgram, TheCommandLine) {
  const struct {
    std::vector<std::string> arguments;
    int status;
  } cases[] = {
      {{"--help"}, 0},
      {{"--jobs", "0"}, 2},
      {{"--answers", "OK"}, 2},
      {{"--frobnicate"}, 2},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = {PAGEARRANGER_PROGRAM};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(suitetest::runProcess(argv).exitStatus, c.status) << c.arguments.front();
  }
}

TEST_F(PagearrangerProgram, EndsAtOnceWithoutAJobItTakes) {
  const fs::path outside = root_.path() / "job.pdf";
  suitetest::PdfBuilder().page({0, 0, 595, 842}).write(outside);
  for (const std::vector<std::string>& files : {std::vector<std::string>{}, {outside.string()}}) {
    std::vector<std::string> argv = {PAGEARRANGER_PROGRAM, "--dump", "jobs"};
    argv.insert(argv.end(), files.begin(), files.end());
    const auto result = suitetest::runProcess(argv);
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_EQ(result.out, "");
  }
  EXPECT_TRUE(fs::exists(outside));
}

TEST_F(PagearrangerProgram, ASecondStartHandsItsJobToTheFirstWhoseDocumentTakesBoth) {
  const fs::path first = job("first.pdf", 2), second = job("second.pdf", 3);
  const fs::path output = root_.path() / "first.out";
  suitetest::FolderWatch socketWatch(runtime_);
  const suitetest::Spawned running = suitetest::spawnProcess(
      {PAGEARRANGER_PROGRAM, "--jobs", "2", "--dump", "jobs", first.string()},
      {.environment = suitetest::environmentWith({}), .outputFile = output});
  ASSERT_GT(running.pid, 0) << running.error;
  suitetest::ProcessEndWatch end(running.pid);
  ASSERT_TRUE(suitetest::waitUntil([&] { return fs::exists(eventSocket()); }, socketWatch,
                                   suitetest::deadlineIn(30s)));

  const auto handed = suitetest::runProcess({PAGEARRANGER_PROGRAM, second.string()});
  EXPECT_EQ(handed.exitStatus, 0) << handed.err;
  ASSERT_TRUE(end.waitForEnd(suitetest::deadlineIn(30s)));
  int status = 0;
  ASSERT_EQ(::waitpid(running.pid, &status, 0), running.pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(suitetest::readTextFile(output),
            "job 1: 2 pages, 2 in the document\n"
            "job 2: 3 pages, 5 in the document\n");
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}

}  // namespace
