// The program as scripts run it: one line of output or none, exit status 0.
#include <gtest/gtest.h>

#include "suitetest/process.h"

namespace {

struct Invocation {
  std::vector<std::string> arguments;
  const char* output;
};

TEST(VercheckProgram, PrintsOneLineOnlyForTwoArguments) {
  const Invocation runs[] = {
      {{}, ""},
      {{"1.0"}, ""},
      {{"-h"}, ""},  // only a lone --help has an answer
      {{"--help"},
       "usage: Vercheck FIRST SECOND\n"
       "Compares two dotted version strings and prints -1 when FIRST is older, 0 when\n"
       "they are equal and 1 when FIRST is newer. Other arguments print nothing.\n"},
      {{"1.10", "1.9"}, "1\n"},
      {{"1.9", "1.10"}, "-1\n"},
      {{"1.2", "1.2.0"}, "0\n"},
      {{"1.2.3.4", "1.2.3"}, "-1\n"},
      {{"1.0", "1.0", "1.0"}, ""},
      // Arguments are Mac OS Roman: 0xA5 is U+2022 (bullet), 0xA9 U+00A9
      // (copyright); by character the bullet is after, by byte before.
      {{"1.\xA5", "1.\xA9"}, "1\n"},
      {{"1.\xA5", "1.\xA5"}, "0\n"},
  };
  for (const auto& run : runs) {
    std::vector<std::string> argv = {VERCHECK_PROGRAM};
    argv.insert(argv.end(), run.arguments.begin(), run.arguments.end());
    auto result = suitetest::runProcess(argv);
    ASSERT_TRUE(result.started) << result.err;
    EXPECT_EQ(result.exitStatus, 0) << run.arguments.size() << " arguments";
    EXPECT_EQ(result.out, run.output) << (run.arguments.empty() ? "" : run.arguments[0]);
    EXPECT_EQ(result.err, "");
  }
}

}  // namespace
