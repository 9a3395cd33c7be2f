// Runs a test body in a forked child process. The CUPS transports take over
// the process's descriptors 1, 3 and 4, so their tests run where that harms
// nobody. Failures inside the child are collected, printed on standard
// error (which the transports leave alone) and fail the test in the parent.
#pragma once

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace printerio::test {

inline void RunInForkedChild(const std::function<void()>& body) {
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::testing::TestPartResultArray results;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
      body();
    }
    int failures = 0;
    for (int i = 0; i < results.size(); ++i) {
      const ::testing::TestPartResult& result = results.GetTestPartResult(i);
      if (!result.failed()) continue;
      ++failures;
      ::dprintf(STDERR_FILENO, "%s:%d: failure in the forked child\n%s\n",
                result.file_name() ? result.file_name() : "?", result.line_number(),
                result.message());
    }
    ::_exit(failures == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the forked child failed (its messages are above), status " << status;
}

}  // namespace printerio::test
