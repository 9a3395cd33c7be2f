/*
 * Starts the helper as a child process, waits for its sign of life on a pipe, and ends it again.
 * start() makes a temporary folder, spawns the helper in its own process group, then spawns a
 * shell watchdog that holds the read end of a second pipe. That pipe tells the watchdog how the
 * test ended: a line means the helper was stopped normally, a bare end of file means the test
 * process died. stop() and waitForEnd() both reap the child and set pid_ to -1, so neither touches
 * a process ID that is no longer theirs.
 */
#include "suitetest/privileged_helper.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "suitetest/event_wait.h"
#include "suitetest/process.h"

namespace suitetest {
namespace {

namespace fs = std::filesystem;
using platform::Result;

// Ends the helper's process group when the test process goes away without
// stopping it (its end of the pipe closes without a word).
constexpr const char* kWatchdogScript =
    "if IFS= read -r line; then exit 0; fi\n"
    "kill -TERM -\"$1\" 2>/dev/null\n"
    "i=0\n"
    "while [ $i -lt 50 ] && kill -0 -\"$1\" 2>/dev/null; do sleep 0.1; i=$((i+1)); done\n"
    "kill -KILL -\"$1\" 2>/dev/null\n"
    "exit 0\n";

// Call it right after the failing call, while errno still holds that error.
std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// Reads from fd until a line holding `marker` arrived, the process ended or
// the deadline passed; what was read.
bool waitForLine(int fd, pid_t pid, const std::string& marker, Deadline deadline,
                 std::string& seen) {
  ProcessEndWatch end(pid);
  char buffer[512];
  for (;;) {
    // Searches everything read so far, because the marker may be split over two reads, such as
    // "REA" and "DY ".
    if (seen.find(marker) != std::string::npos) return true;
    if (!waitForReadable({fd, end.fd()}, deadline)) return false;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      seen.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
      return seen.find(marker) != std::string::npos;
    }
  }
}

}  // namespace

Result<std::unique_ptr<PrivilegedHelper>> PrivilegedHelper::start(
    const PrivilegedHelperOptions& options) {
  // The private constructor rules out make_unique. From here on an early return runs the
  // destructor, which removes the folder and stops what was started.
  std::unique_ptr<PrivilegedHelper> helper(new PrivilegedHelper());
  char folder[] = "/tmp/kelvo-privhelper.XXXXXX";
  if (::mkdtemp(folder) == nullptr)
    return Result<std::unique_ptr<PrivilegedHelper>>::failure(errnoText("mkdtemp"));
  helper->folder_ = folder;
  helper->socketPath_ = options.socketPath;

  std::vector<std::string> environment;
  for (const auto& [name, value] : options.environment) environment.push_back(name + "=" + value);
  environment.push_back("PATH=/usr/sbin:/usr/bin:/sbin:/bin");
  std::vector<std::string> argv;
  if (options.startedOnFirstConnection) {
    if (options.socketPath.empty())
      return Result<std::unique_ptr<PrivilegedHelper>>::failure("a socket path is needed");
    argv = {"systemd-socket-activate", "-l", options.socketPath.string()};
    // The activator does not pass its whole environment on to the program, so the variables are
    // also given on its command line.
    for (const auto& [name, value] : options.environment)
      argv.push_back("--setenv=" + name + "=" + value);
  }
  argv.push_back(options.program.string());
  for (const std::string& argument : options.arguments) argv.push_back(argument);
  if (!options.socketPath.empty() && !options.startedOnFirstConnection) {
    argv.push_back("--socket");
    argv.push_back(options.socketPath.string());
  }

  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0)
    return Result<std::unique_ptr<PrivilegedHelper>>::failure(errnoText("pipe"));
  const int errors = ::open((helper->folder_ / "stderr").c_str(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  SpawnOptions spawn;
  spawn.environment = environment;
  spawn.stdoutFd = out[1];
  // The activator reports "Listening on" on standard error, so that goes into the pipe as well.
  // The stderr file then stays empty.
  spawn.stderrFd = options.startedOnFirstConnection ? out[1] : errors;
  // The group's ID equals the helper's process ID, which lets a signal to the negative ID reach
  // its children too.
  spawn.ownProcessGroup = true;
  const Spawned started = spawnProcess(argv, spawn);
  ::close(out[1]);
  if (errors >= 0) ::close(errors);
  if (started.pid <= 0) {
    ::close(out[0]);
    return Result<std::unique_ptr<PrivilegedHelper>>::failure(started.error);
  }
  helper->pid_ = started.pid;

  int watch[2];
  // Close-on-exec keeps the write end out of the watchdog. If it held one itself, its read would
  // never see end of file when the test process dies.
  if (::pipe2(watch, O_CLOEXEC) == 0) {
    SpawnOptions watchdog;
    watchdog.stdinFd = watch[0];
    watchdog.ownProcessGroup = true;
    // With sh -c, the word after the script becomes $0, so the process ID arrives as $1.
    const Spawned dog = spawnProcess(
        {"/bin/sh", "-c", kWatchdogScript, "privhelper-watchdog", std::to_string(started.pid)},
        watchdog);
    ::close(watch[0]);
    helper->watchdogPid_ = dog.pid;
    helper->watchdogPipe_ = watch[1];
  }

  // Started: its ready line, or the activator listening.
  const std::string marker = options.startedOnFirstConnection ? "Listening on" : "READY ";
  std::string seen;
  const bool ready =
      waitForLine(out[0], started.pid, marker, deadlineIn(std::chrono::seconds(30)), seen);
  // Kept open while the helper runs: a line it writes later must not end it.
  helper->output_ = out[0];
  if (!ready) {
    // The helper's messages are in seen or in the stderr file, depending on how it was started, so
    // both are joined.
    const std::string why = seen + helper->errorOutput();
    helper->stop();
    return Result<std::unique_ptr<PrivilegedHelper>>::failure("the helper did not start: " + why);
  }
  // Reached only without the activator, which requires a path, so the marker found was "READY ".
  // From "READY /tmp/s" and a newline, skipping 6 characters leaves "/tmp/s".
  if (helper->socketPath_.empty()) {
    const std::size_t at = seen.find("READY ");
    std::string path = seen.substr(at + 6);
    path = path.substr(0, path.find('\n'));
    helper->socketPath_ = path;
  }
  return helper;
}

PrivilegedHelper::~PrivilegedHelper() {
  stop();
  std::error_code ignored;
  if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

// Can be called repeatedly, since each member is reset once dealt with. The watchdog is dismissed
// last, so it still covers the helper if the test process dies during the wait.
void PrivilegedHelper::stop() {
  if (output_ >= 0) {
    ::close(output_);
    output_ = -1;
  }
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ProcessEndWatch end(pid_);
    // SIGTERM went to the helper alone; after 10 seconds SIGKILL goes to its whole group. The
    // process ID cannot be reused in between, as the child is reaped only below.
    if (!end.waitForEnd(deadlineIn(std::chrono::seconds(10)))) ::kill(-pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  if (watchdogPipe_ >= 0) {
    // "Stopped normally": the watchdog leaves.
    [[maybe_unused]] ssize_t n = ::write(watchdogPipe_, "\n", 1);
    ::close(watchdogPipe_);
    watchdogPipe_ = -1;
  }
  if (watchdogPid_ > 0) {
    int status = 0;
    ::waitpid(watchdogPid_, &status, 0);
    watchdogPid_ = -1;
  }
}

int PrivilegedHelper::waitForEnd(std::chrono::milliseconds limit) {
  if (pid_ <= 0) return -1;
  ProcessEndWatch end(pid_);
  // On time-out pid_ is kept, so a later call or stop() can still deal with the helper.
  if (!end.waitForEnd(deadlineIn(limit))) return -1;
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  // Follows the shell's convention: exit status 3 gives 3, death by SIGKILL gives 128 + 9 = 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string PrivilegedHelper::errorOutput() const {
  // If the file cannot be opened, the result is an empty string.
  std::ifstream in(folder_ / "stderr");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace suitetest
