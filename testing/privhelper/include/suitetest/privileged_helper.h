// The privileged helper stand-in for one test.
//
//   suitetest::PrivilegedHelperOptions options;
//   options.program = PRIVHELPER_PROGRAM;
//   options.environment = {{"KELVO_ROOT", root}, {"KELVO_INSTALL_DIR", install},
//                          {"CUPS_SERVER", ...}, {"CUPS_SERVERROOT", ...}};
//   auto helper = suitetest::PrivilegedHelper::start(options);
//   ASSERT_TRUE(helper.ok()) << helper.message();
//   ... (*helper)->socketPath() ...
//
// The helper runs as root (it refuses to run otherwise) with the variables
// given and no others of this process's, in a process group of its own. It
// counts as started once it printed its ready line (or, when started on the
// first connection, once the socket activator listens). It is stopped by
// process ID when the object goes away (SIGTERM, then SIGKILL after a
// bounded wait); a watchdog does the same if the test process dies first.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace suitetest {

struct PrivilegedHelperOptions {
  std::filesystem::path program;
  std::map<std::string, std::string> environment;
  std::vector<std::string> arguments;
  // The socket, when not the one the environment's root gives.
  std::filesystem::path socketPath;
  // Started by the system's socket activator on the first connection to
  // socketPath (which must then be given), as the installed unit does.
  bool startedOnFirstConnection = false;
};

class PrivilegedHelper {
 public:
  static platform::Result<std::unique_ptr<PrivilegedHelper>> start(
      const PrivilegedHelperOptions& options);
  ~PrivilegedHelper();
  PrivilegedHelper(const PrivilegedHelper&) = delete;
  PrivilegedHelper& operator=(const PrivilegedHelper&) = delete;

  pid_t pid() const { return pid_; }
  const std::filesystem::path& socketPath() const { return socketPath_; }
  // Waits until the helper ended by itself; its exit status, or -1 on time-out.
  int waitForEnd(std::chrono::milliseconds limit = std::chrono::seconds(30));
  bool running() const { return pid_ > 0; }
  // What it wrote on standard error.
  std::string errorOutput() const;

 private:
  PrivilegedHelper() = default;
  void stop();

  pid_t pid_ = -1;
  pid_t watchdogPid_ = -1;
  int watchdogPipe_ = -1;
  int output_ = -1;  // the read end of its standard output
  std::filesystem::path folder_;
  std::filesystem::path socketPath_;
};

}  // namespace suitetest
