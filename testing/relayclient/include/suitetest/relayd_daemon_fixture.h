// A relayd of the test's own: a short temporary root under /tmp (socket
// paths must stay under 104 bytes), its settings and secrets written there,
// the daemon started on a loopback port the system picks, stopped by its
// process id. Stopping checks that it ended with status 0, so a sanitizer's
// report at exit fails the test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "st/Keys.h"

namespace relayd::testing {

class DaemonFixture {
 public:
  DaemonFixture();
  ~DaemonFixture();

  // Settings added to the defaults of the tests (port 0 on 127.0.0.1).
  void setPreference(const std::string& key, platform::Value value) {
    preferences_.set(key, std::move(value));
  }
  // Starts the daemon without a secrets file (which it refuses).
  void withoutSecretsFile() { writeSecrets_ = false; }
  // Changes the settings file once it is written, before each start.
  void alterSettingsFile(std::function<void(const std::filesystem::path& file)> alter) {
    alterSettings_ = std::move(alter);
  }
  // An environment variable for the daemon's process.
  void setEnvironment(const std::string& name, const std::string& value) {
    environment_[name] = value;
  }
  // Starts relayd; false (with the reason in the test log) when it does not come up.
  bool start();
  // Starts relayd and answers its exit status, for start-ups that must fail.
  int runExpectingExit();
  // Sends SIGTERM and waits for the end (killing after 20 s); answers how
  // long the daemon took. A status other than 0 is a test failure.
  std::chrono::milliseconds stop();

  std::uint16_t port() const { return port_; }
  pid_t pid() const { return pid_; }
  // The daemon's resident memory in kilobytes (VmRSS), 0 when unknown.
  long residentKilobytes() const;
  // The most it has held at any time so far (VmHWM), 0 when unknown.
  long peakResidentKilobytes() const;
  const ProtocolSecrets& secrets() const { return secrets_; }
  const std::filesystem::path& root() const { return root_; }
  // What the daemon has logged so far, from byte `since` on.
  std::string log(std::size_t since = 0) const;
  // Where the log ends now: what a case logs comes after it.
  std::size_t logSize() const { return log().size(); }
  // Waits until the log holds text after byte `since`.
  bool waitForLog(const std::string& text, std::size_t since = 0,
                  std::chrono::seconds limit = std::chrono::seconds(10)) const;

 private:
  pid_t launch();
  static bool collectExit(pid_t pid, std::chrono::milliseconds limit, int& status);

  std::filesystem::path root_;
  platform::Dictionary preferences_;
  ProtocolSecrets secrets_;
  bool writeSecrets_ = true;
  std::map<std::string, std::string> environment_;
  std::function<void(const std::filesystem::path&)> alterSettings_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};

// Runs a program with arguments, optionally as another user; answers its exit status.
int runProgram(const std::vector<std::string>& argv, uid_t asUser = static_cast<uid_t>(-1));

}  // namespace relayd::testing
