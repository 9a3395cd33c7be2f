/*
 * Runs a real relayd as a child process inside a temporary root and watches it from the test. The
 * constructor makes the root and the default settings, launch writes the files and forks, start
 * waits for the port file, and stop ends the child and checks its status. pid_ ties these
 * together: above 0 it means a child that still has to be collected. Changes to settings, secrets
 * or environment take effect at the next launch. Waits are woken by folder changes or the child's
 * end and are bounded by deadlines.
 */
#include "suitetest/relayd_daemon_fixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/file_io.h"
#include "platform/core/plist.h"
#include "platform/core/preferences.h"
#include "suitetest/event_wait.h"

namespace relayd::testing {

using namespace std::chrono_literals;

DaemonFixture::DaemonFixture() {
  // An array and not a literal, because mkdtemp writes the chosen name over the six X characters.
  // The folder it makes is open to its owner alone, hence the chmod below.
  char folder[] = "/tmp/rdXXXXXX";
  if (mkdtemp(folder) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = folder;
  ::chmod(root_.c_str(), 0755);  // agents of other users must reach the socket inside
  // Set for the whole test process and inherited by the daemon. A second fixture alive at the same
  // time would redirect the first one's paths, so use one at a time.
  setenv("KELVO_ROOT", root_.c_str(), 1);
  preferences_ = platform::Dictionary{{"Notify Client Port", 0}, {"Listen Address", "127.0.0.1"}};
  // Secrets of our own, so the test client must read the same file to pass.
  secrets_.keys.fieldKey.fill(0xA5);
  secrets_.challengeMultiplier = 69069;
  secrets_.challengeAddend = 7;
  secrets_.challengeModulus = 1000003;
  secrets_.keys.mixIn.fill(0x5C);
}

// The daemon is stopped before its folder is removed. Removal errors are swallowed so that the
// destructor does not throw.
DaemonFixture::~DaemonFixture() {
  stop();
  unsetenv("KELVO_ROOT");
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

pid_t DaemonFixture::launch() {
  platform::Preferences::replaceDomain("org.kelvo.notify", preferences_,
                                       platform::PreferenceUser::Any,
                                       platform::PreferenceHost::Any);
  if (alterSettings_)
    alterSettings_(platform::Preferences::domainFile(
        "org.kelvo.notify", platform::PreferenceUser::Any, platform::PreferenceHost::Any));
  const std::filesystem::path secretsFile = SecretsFilePath();
  // Removed on each launch, so that withoutSecretsFile also works after an earlier start has
  // written one.
  std::filesystem::remove(secretsFile);
  if (writeSecrets_) {
    platform::createDirectories(secretsFile.parent_path(), 0755);
    platform::Data fieldKey(secrets_.keys.fieldKey.begin(), secrets_.keys.fieldKey.end());
    platform::Data mixIn(secrets_.keys.mixIn.begin(), secrets_.keys.mixIn.end());
    platform::writePropertyListFile(
        secretsFile,
        platform::Dictionary{{"Field Key", fieldKey},
                             {"Mix-in Constant", mixIn},
                             {"Challenge Multiplier", secrets_.challengeMultiplier},
                             {"Challenge Addend", secrets_.challengeAddend},
                             {"Challenge Modulus", secrets_.challengeModulus}},
        platform::PlistFormat::Xml, 0600);
  }
  // A port file left by an earlier run would make start report the old port.
  std::filesystem::remove(root_ / "port");
  const std::string logFile = (root_ / "relayd.log").string();
  const std::string portFile = (root_ / "port").string();
  const pid_t pid = ::fork();
  // Never -1 below: a kill of -1 would reach every process.
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Appending keeps the text of earlier runs, so offsets from logSize stay valid across a
    // restart.
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ::dup2(log, STDERR_FILENO);
    for (const auto& [name, value] : environment_) ::setenv(name.c_str(), value.c_str(), 1);
    ::execl(RELAYD_PATH, "relayd", "--stderr", "--port-file", portFile.c_str(),
            static_cast<char*>(nullptr));
    // Reached just when execl fails. _exit skips the exit handlers and buffered output that the
    // child copied from the test process.
    _exit(127);
  }
  return pid;
}

bool DaemonFixture::start() {
  // The daemon writes its port file by renaming it into the root: the
  // folder's changes and the daemon's end are what the start waits for.
  suitetest::FolderWatch rootChanges(root_);
  // Launched after the folder watch exists, so a port file that appears at once is still noticed.
  pid_ = launch();
  const suitetest::ProcessEndWatch daemonEnd(pid_);
  const suitetest::Deadline deadline = suitetest::deadlineIn(15s);
  for (;;) {
    // Opened anew each round. A missing file or a port of 0 means not ready yet; the file is read
    // before the end of the process is checked.
    std::ifstream portFile(root_ / "port");
    unsigned port = 0;
    if (portFile >> port && port > 0) {
      port_ = static_cast<std::uint16_t>(port);
      return true;
    }
    if (daemonEnd.ended()) {
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
      ADD_FAILURE() << "relayd exited at start:\n" << log();
      return false;
    }
    // A false answer leads to the failure below. Draining comes before the next look at the file,
    // so a change made after that look wakes the next wait.
    if (!suitetest::waitForReadable({rootChanges.fd(), daemonEnd.fd()}, deadline)) break;
    rootChanges.drain();
  }
  // pid_ stays set here, so stop or the destructor still ends the process.
  ADD_FAILURE() << "relayd did not report its port:\n" << log();
  return false;
}

// Waits (bounded) for the child to end and collects its status; false when
// it was still running at the deadline.
bool DaemonFixture::collectExit(pid_t pid, std::chrono::milliseconds limit, int& status) {
  const suitetest::ProcessEndWatch end(pid);
  if (!end.waitForEnd(suitetest::deadlineIn(limit))) return false;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

// Answers -1 when a signal ended the daemon and -2 when it was still running after 15 s and had to
// be killed. pid_ is not touched, so stop has nothing to do afterwards.
int DaemonFixture::runExpectingExit() {
  const pid_t pid = launch();
  int status = 0;
  if (collectExit(pid, 15s, status)) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -2;
}

std::chrono::milliseconds DaemonFixture::stop() {
  // Makes a second call harmless, such as the destructor's after a test has already stopped the
  // daemon.
  if (pid_ <= 0) return 0ms;
  const auto stopping = std::chrono::steady_clock::now();
  ::kill(pid_, SIGTERM);
  int status = 0;
  if (!collectExit(pid_, 20s, status)) {
    ADD_FAILURE() << "relayd did not stop on SIGTERM";
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
  }
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - stopping);
  pid_ = -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "relayd ended with "
                  << (WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                                        : "signal " + std::to_string(WTERMSIG(status)))
                  << ":\n"
                  << log();
  }
  return took;
}

std::string DaemonFixture::log(std::size_t since) const {
  // Reads the whole file each time. With 100 bytes logged, since 40 gives the last 60, and since
  // 100 or more gives an empty string.
  std::ifstream file(root_ / "relayd.log");
  std::stringstream text;
  text << file.rdbuf();
  std::string all = text.str();
  return since < all.size() ? all.substr(since) : std::string();
}

bool DaemonFixture::waitForLog(const std::string& text, std::size_t since,
                               std::chrono::seconds limit) const {
  // The log lives in the root: each write to it wakes the wait.
  suitetest::FolderWatch rootChanges(root_);
  return suitetest::waitUntil([&] { return log(since).find(text) != std::string::npos; },
                              rootChanges, suitetest::deadlineIn(limit));
}

namespace {

// A "Vm...:" line of /proc/<pid>/status, in kilobytes; 0 when absent.
long statusKilobytes(pid_t pid, const std::string& field) {
  // For "VmRSS:   5120 kB" atol starts after the field name, skips the blanks and stops at the
  // unit, giving 5120. Without a daemon pid_ is -1, no such file opens and the answer is 0.
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + field.size());
  }
  return 0;
}

}  // namespace

long DaemonFixture::residentKilobytes() const { return statusKilobytes(pid_, "VmRSS:"); }

long DaemonFixture::peakResidentKilobytes() const { return statusKilobytes(pid_, "VmHWM:"); }

// execv does not search PATH, so the first argument has to be a path to the program.
int runProgram(const std::vector<std::string>& argv, uid_t asUser) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The group is changed first, because a process that has given up root may no longer change
    // it. The user's number serves as the group's too. Status 126 means the switch failed, 127
    // that the program could not be run.
    if (asUser != static_cast<uid_t>(-1) && (::setgid(asUser) != 0 || ::setuid(asUser) != 0))
      _exit(126);
    ::execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace relayd::testing
