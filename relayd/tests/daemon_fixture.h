// A relayd of the test's own: a short temporary root under /tmp (socket
// paths must stay under 104 bytes), its settings and secrets written there,
// the daemon started on a loopback port the system picks, stopped by its
// process id.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "st/Keys.h"

namespace relayd::testing {

class DaemonFixture {
 public:
  DaemonFixture();
  ~DaemonFixture();

  // Settings added to the defaults of the tests (port 0 on 127.0.0.1,
  // a receive time-out of 1 second).
  void setPreference(const std::string& key, platform::Value value) {
    preferences_.set(key, std::move(value));
  }
  // Starts relayd; false (with the reason in the test log) when it does not come up.
  bool start();
  // Starts relayd and answers its exit status, for start-ups that must fail.
  int runExpectingExit();
  void stop();

  std::uint16_t port() const { return port_; }
  pid_t pid() const { return pid_; }
  // The daemon's resident memory in kilobytes (VmRSS), 0 when unknown.
  long residentKilobytes() const;
  const ProtocolSecrets& secrets() const { return secrets_; }
  const std::filesystem::path& root() const { return root_; }
  // What the daemon has logged so far.
  std::string log() const;
  // Waits until the log holds text.
  bool waitForLog(const std::string& text,
                  std::chrono::seconds limit = std::chrono::seconds(10)) const;

 private:
  pid_t launch();

  std::filesystem::path root_;
  platform::Dictionary preferences_;
  ProtocolSecrets secrets_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};

// Runs a program with arguments, optionally as another user; answers its exit status.
int runProgram(const std::vector<std::string>& argv, uid_t asUser = static_cast<uid_t>(-1));

}  // namespace relayd::testing
