/*
 * Tests waiting for a process to end and for a folder to change. Waits that should succeed get a
 * 60 s deadline and are mostly timed as well, so a watch that sleeps through its event fails the
 * test even if it notices in the end. Waits that should run out get 20 ms.
 */
#include "suitetest/event_wait.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using suitetest::deadlineIn;
using suitetest::FolderWatch;
using suitetest::ProcessEndWatch;

// Far longer than any wait here should take: a wait that runs to it failed.
constexpr auto kLong = 60s;

// The limit is half of kLong, 30 s, which leaves slow machines ample room and still tells a
// wake-up from a wait that ran to its deadline.
bool returnedEarly(std::chrono::steady_clock::time_point started) {
  return std::chrono::steady_clock::now() - started < kLong / 2;
}

TEST(ProcessEndWatch, WakesAtTheEndOfAChildWithoutReapingIt) {
  // The pipe lets the parent decide when the child ends: the child blocks in read until the last
  // write end closes.
  int release[2];
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char byte;
    // Without this the child would hold a write end itself, and its read would never see end of
    // file.
    close(release[1]);
    _exit(read(release[0], &byte, 1) == 0 ? 7 : 1);  // ends when the parent closes its end
  }
  close(release[0]);
  ProcessEndWatch watch(child);
  ASSERT_GE(watch.fd(), 0);
  EXPECT_FALSE(watch.ended());
  EXPECT_FALSE(watch.waitForEnd(deadlineIn(20ms))) << "a running child has not ended";

  const auto started = std::chrono::steady_clock::now();
  close(release[1]);
  EXPECT_TRUE(watch.waitForEnd(deadlineIn(kLong)));
  EXPECT_TRUE(returnedEarly(started));
  // Still a zombie for its parent: the status is there to collect.
  int status = 0;
  // With WNOHANG this returns the child's ID only if it has ended and nobody has collected it. Had
  // the watch reaped it, the call would give -1.
  ASSERT_EQ(waitpid(child, &status, WNOHANG), child);
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST(ProcessEndWatch, AProcessThatIsGoneHasEnded) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  // Collecting the child first means that the watch gets the ID of a process that no longer
  // exists.
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  ProcessEndWatch watch(child);
  EXPECT_TRUE(watch.ended());
  EXPECT_TRUE(watch.waitForEnd(deadlineIn(kLong)));
}

TEST(FolderWatch, WakesForAFileWrittenAndForTheFoldersRemoval) {
  suitetest::TempRoot root;
  const fs::path folder = root.makeDirectory("watched");
  FolderWatch watch(folder);
  ASSERT_TRUE(watch.watching());
  EXPECT_FALSE(watch.waitForChange(deadlineIn(20ms))) << "nothing happened yet";

  std::thread writer([&] { std::ofstream(folder / "done") << "1\n"; });
  const auto started = std::chrono::steady_clock::now();
  auto written = [&] {
    std::error_code missing;
    // The file exists, empty, before its text arrives, so the size is compared with the 2 bytes of
    // "1\n". While it is missing, file_size reports through the error code and returns a value
    // other than 2.
    return fs::file_size(folder / "done", missing) == 2;
  };
  EXPECT_TRUE(suitetest::waitUntil(written, watch, deadlineIn(kLong)));
  writer.join();
  EXPECT_TRUE(returnedEarly(started));

  std::thread remover([&] { fs::remove_all(folder); });
  EXPECT_TRUE(suitetest::waitUntil([&] { return !fs::exists(folder); }, watch, deadlineIn(kLong)));
  remover.join();
  // The clock still runs from before the write, so both waits together must fit into the 30 s.
  EXPECT_TRUE(returnedEarly(started));
}

TEST(FolderWatch, AFolderThatDoesNotExistCannotBeWatched) {
  suitetest::TempRoot root;
  FolderWatch watch(root.path() / "missing");
  EXPECT_FALSE(watch.watching());
  EXPECT_FALSE(watch.waitForChange(deadlineIn(kLong))) << "answers at once";
  // waitUntil then only looks once.
  EXPECT_TRUE(suitetest::waitUntil([] { return true; }, watch, deadlineIn(kLong)));
  EXPECT_FALSE(suitetest::waitUntil([] { return false; }, watch, deadlineIn(kLong)));
}

}  // namespace
