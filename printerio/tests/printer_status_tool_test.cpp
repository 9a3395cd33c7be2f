// kelvo-printer-status on a backend that never answers and ignores SIGTERM,
// as the system's usb backend waits for a printer that is not plugged in:
// the program gives up with a message after its bounded wait, and the
// backend does not outlive it, whether it gives up or a signal ends it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "suitetest/event_wait.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class PrinterStatusTool : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_.path() / "serverbin" / "backend");
    const fs::path backend = root_.path() / "serverbin" / "backend" / "waiting";
    std::ofstream(backend) << "#!/bin/sh\n"
                              "trap '' TERM\n"
                              "echo $$ >'" << pidFile().string() << ".new'\n"
                              "mv '" << pidFile().string() << ".new' '" << pidFile().string() << "'\n"
                              "exec tail -f /dev/null\n";
    fs::permissions(backend, fs::perms(0755));
  }
  void TearDown() override {
    if (backendPid_ > 0) ::kill(backendPid_, SIGKILL);  // one that outlived the program
  }

  fs::path pidFile() const { return root_.path() / "backend.pid"; }
  std::vector<std::string> environment() const {
    return suitetest::environmentWith({{"CUPS_SERVERBIN", (root_.path() / "serverbin").string()}});
  }
  // The backend's process ID, once it has started (0 before).
  pid_t backendPid() {
    std::ifstream in(pidFile());
    long pid = 0;
    if (in >> pid) backendPid_ = static_cast<pid_t>(pid);
    return backendPid_;
  }

  suitetest::TempRoot root_;
  pid_t backendPid_ = 0;
};

TEST_F(PrinterStatusTool, GivesUpOnAPrinterThatNeverAnswersAndEndsItsBackend) {
  const auto r = suitetest::runProcess(
      {PRINTER_STATUS_PROGRAM, "waiting://Kelvo/x?serial=NONE"},
      {.environment = {{"CUPS_SERVERBIN", (root_.path() / "serverbin").string()}},
       .timeLimit = std::chrono::milliseconds(120s)});
  ASSERT_TRUE(r.started);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitStatus, 1) << r.err;
  // Named, with why nothing came.
  EXPECT_NE(r.err.find("waiting://Kelvo/x?serial=NONE"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("waiting for the printer"), std::string::npos) << r.err;
  ASSERT_GT(backendPid(), 0) << "the backend never started";
  suitetest::ProcessEndWatch backend(backendPid_);
  EXPECT_TRUE(backend.ended()) << "the backend outlived the program";
}

TEST_F(PrinterStatusTool, EndsItsBackendWhenASignalEndsIt) {
  suitetest::FolderWatch watch(root_.path());
  suitetest::SpawnOptions options;
  options.environment = environment();
  const auto tool = suitetest::spawnProcess({PRINTER_STATUS_PROGRAM, "waiting://Kelvo/x"}, options);
  ASSERT_GT(tool.pid, 0) << tool.error;
  ASSERT_TRUE(suitetest::waitUntil([&] { return fs::exists(pidFile()); }, watch,
                                   suitetest::deadlineIn(30s)))
      << "the backend never started";
  suitetest::ProcessEndWatch backend(backendPid());
  ::kill(tool.pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(tool.pid, &status, 0), tool.pid);
  EXPECT_TRUE(backend.waitForEnd(suitetest::deadlineIn(10s))) << "the backend outlived the program";
}

}  // namespace
