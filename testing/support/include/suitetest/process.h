// Runs a program for a test and collects what it did.
//
// The program is started directly (no shell), so arguments reach it byte for
// byte; it gets /dev/null as standard input unless input is given.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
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
  // Every member has a default, so that a caller may name only those it
  // sets ({.environment = ...}) without a missing-initializer warning.
  std::optional<std::string> input{};                               // fed to standard input
  std::map<std::string, std::optional<std::string>> environment{};  // set (or unset with nullopt)
  // A safety net against a hanging program, not a speed check.
  std::chrono::milliseconds timeLimit{std::chrono::seconds(60)};
};

// argv[0] is the program: a path, or a name looked up in PATH.
ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// This process's environment (NAME=value entries) with `changes` applied:
// a value sets the variable, nullopt removes it.
std::vector<std::string> environmentWith(
    const std::map<std::string, std::optional<std::string>>& changes);

// How spawnProcess starts a program that the caller then owns.
struct SpawnOptions {
  std::vector<std::string> environment;  // the whole environment
  int stdinFd = -1;                      // -1: /dev/null
  int stdoutFd = -1;                     // -1: inherited (or outputFile)
  int stderrFd = -1;                     // -1: inherited (or outputFile)
  // When set, standard output and error both go to this file (created 0644,
  // replaced, never through a link); the descriptors above are then unused.
  std::filesystem::path outputFile;
  bool ownProcessGroup = false;  // a new group whose ID is the child's
};

struct Spawned {
  pid_t pid = -1;     // -1 when the program could not be started
  std::string error;  // why not
};

// Starts argv[0] (a path, or a name looked up in PATH) without waiting for
// it, with SIGPIPE and SIGTERM at their defaults and no signal blocked. The
// caller reaps the child.
Spawned spawnProcess(const std::vector<std::string>& argv, const SpawnOptions& options);

// Makes folder (mode 0700) as another user, as a hostile user of the machine
// would take a path first; the test must run as root. False when it could
// not be made.
bool makeFolderAsUser(uid_t uid, const std::filesystem::path& folder);

}  // namespace suitetest
