// Runs a program for a test and collects what it did.
//
// The program is started directly (no shell), so arguments reach it byte for
// byte; it gets /dev/null as standard input unless input is given.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace suitetest {

struct ProcessResult {
  bool started = false;   // false: the program could not be run at all
  bool timedOut = false;  // killed after the time limit
  int exitStatus = -1;    // exit status, or 128 + signal number
  std::string out;        // standard output
  std::string err;        // standard error
};

struct ProcessOptions {
  std::optional<std::string> input;                               // fed to standard input
  std::map<std::string, std::optional<std::string>> environment;  // set (or unset with nullopt)
  // A safety net against a hanging program, not a speed check.
  std::chrono::milliseconds timeLimit{std::chrono::seconds(60)};
};

// argv[0] is the program: a path, or a name looked up in PATH.
ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

}  // namespace suitetest
