/*
 * Runs small system programs through runProcess and checks what comes back: output, exit status,
 * environment and time limit.
 */
#include "suitetest/process.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using suitetest::ProcessOptions;
using suitetest::runProcess;

TEST(RunProcess, PassesArgumentsUntouchedAndCollectsBothStreams) {
  // No shell in between: quotes, spaces and non-UTF-8 bytes arrive as given.
  auto r = runProcess(
      {"sh", "-c", "printf '%s|' \"$@\"; echo oops >&2; exit 3", "sh", "a b", "'q'", "\xA5", ""});
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exitStatus, 3);
  EXPECT_EQ(r.out, "a b|'q'|\xA5||");
  EXPECT_EQ(r.err, "oops\n");
}

TEST(RunProcess, FeedsInputLargerThanAPipeBuffer) {
  ProcessOptions options;
  // 1 << 20 is 1048576 bytes, above the usual 64 KiB of a Linux pipe, so the text has to go in
  // over several writes.
  options.input = std::string(1 << 20, 'x');
  auto r = runProcess({"wc", "-c"}, options);
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(std::atoi(r.out.c_str()), 1 << 20);
}

TEST(RunProcess, ProgramThatIgnoresItsInputDoesNotHurtTheCaller) {
  ProcessOptions options;
  options.input = std::string(1 << 20, 'x');
  // "true" exits without reading, so a write can meet a closed pipe, which must not end the test.
  auto r = runProcess({"true"}, options);
  EXPECT_EQ(r.exitStatus, 0);
}

TEST(RunProcess, SetsAndUnsetsEnvironment) {
  setenv("SUITETEST_GONE", "still here", 1);
  ProcessOptions options;
  options.environment = {{"SUITETEST_NEW", "1"}, {"SUITETEST_GONE", std::nullopt}};
  // "${NAME-unset}" prints "unset" for a missing variable but nothing for an empty one, so this
  // proves real removal.
  auto r = runProcess({"sh", "-c", "echo \"${SUITETEST_NEW}-${SUITETEST_GONE-unset}\""}, options);
  unsetenv("SUITETEST_GONE");
  EXPECT_EQ(r.out, "1-unset\n");
}

TEST(RunProcess, ReportsFailuresToStartSignalsAndHangs) {
  auto missing = runProcess({"/nonexistent/program"});
  EXPECT_FALSE(missing.started);

  auto killed = runProcess({"sh", "-c", "kill -TERM $$"});
  EXPECT_EQ(killed.exitStatus, 128 + 15);

  ProcessOptions options;
  options.timeLimit = std::chrono::milliseconds(200);
  auto hung = runProcess({"sleep", "30"}, options);
  EXPECT_TRUE(hung.timedOut);
  EXPECT_EQ(hung.exitStatus, 128 + 9);
}

}  // namespace
