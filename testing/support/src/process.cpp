/*
 * Starts programs without a shell and collects what they print. runProcess makes three pipes,
 * hands the child's ends to spawnProcess, closes its own copies and then serves all the pipes from
 * one poll loop until both outputs end or time runs out. After that it reaps the child and turns
 * the wait status into one number. Descriptors belong to Fd objects, so early returns close them
 * too.
 */
#include "suitetest/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

extern char** environ;

namespace suitetest {
namespace {

// Owns one file descriptor.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept {
    // release() empties the source before reset() looks at fd_, so moving an object onto itself
    // keeps its descriptor open.
    reset(other.release());
    return *this;
  }
  ~Fd() { reset(); }
  int get() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read;
  Fd write;
  bool open() {
    int fds[2];
    // Close-on-exec, so programs other threads start do not hold our ends.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    read.reset(fds[0]);
    write.reset(fds[1]);
    return true;
  }
};

// The pointers borrow from the strings, which must outlive the result and stay unchanged while it
// is in use. The closing null marks the end of the list for posix_spawnp.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (auto& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

int statusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  // Follows the shell's convention: a program ended by SIGTERM (15) gives 128 + 15 = 143.
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

}  // namespace

// Copies this process's environment without the names in changes, then adds those that have a
// value. A name mapped to nullopt is therefore unset in the child, while one mapped to an empty
// string is set and empty.
std::vector<std::string> environmentWith(
    const std::map<std::string, std::optional<std::string>>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string_view text(*entry);
    std::string name(text.substr(0, text.find('=')));
    if (!changes.contains(name)) result.emplace_back(text);
  }
  for (const auto& [name, value] : changes) {
    if (value) result.push_back(name + "=" + *value);
  }
  return result;
}

Spawned spawnProcess(const std::vector<std::string>& argv, const SpawnOptions& options) {
  Spawned spawned;
  if (argv.empty()) {
    spawned.error = "no program given";
    return spawned;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.stdinFd >= 0) {
    // dup2 leaves the copy without close-on-exec, so the child keeps its standard streams while
    // the original pipe ends close at exec.
    posix_spawn_file_actions_adddup2(&actions, options.stdinFd, STDIN_FILENO);
  } else {
    // A child that reads its input then meets end of file at once and does not take the test's own
    // stdin.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  if (!options.outputFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
    // Must come after the open above: stderr copies the new stdout, so both share one file offset
    // and do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  } else {
    if (options.stdoutFd >= 0)
      posix_spawn_file_actions_adddup2(&actions, options.stdoutFd, STDOUT_FILENO);
    if (options.stderrFd >= 0)
      posix_spawn_file_actions_adddup2(&actions, options.stderrFd, STDERR_FILENO);
  }

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The child gets the usual SIGPIPE and SIGTERM behaviour back, whatever
  // the test process set up for itself.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t noneBlocked;
  // A signal mask survives exec, so without this the child would start with the signals blocked
  // that the calling thread blocks.
  sigemptyset(&noneBlocked);
  posix_spawnattr_setsigmask(&attributes, &noneBlocked);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (options.ownProcessGroup) {
    // Group 0 makes the child the leader of a new group whose ID is its own process ID.
    posix_spawnattr_setpgroup(&attributes, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&attributes, flags);

  std::vector<std::string> args = argv;
  std::vector<std::string> env = options.environment;
  std::vector<char*> argPointers = pointers(args);
  // This list is the child's whole environment. An empty one gives it no variables, not the
  // parent's.
  std::vector<char*> envPointers = pointers(env);
  // The error number is the return value here, not errno, which is why strerror gets it directly.
  const int error = posix_spawnp(&spawned.pid, args[0].c_str(), &actions, &attributes,
                                 argPointers.data(), envPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    spawned.pid = -1;
    spawned.error = "cannot run " + args[0] + ": " + std::strerror(error);
  }
  return spawned;
}

ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  ProcessResult result;
  if (argv.empty()) return result;

  // Writing to a program that already exited must give EPIPE, not kill the test.
  static std::once_flag ignorePipeSignal;
  std::call_once(ignorePipeSignal, [] { std::signal(SIGPIPE, SIG_IGN); });

  Pipe in, out, err;
  if (!in.open() || !out.open() || !err.open()) return result;

  SpawnOptions spawn;
  spawn.environment = environmentWith(options.environment);
  if (options.input) spawn.stdinFd = in.read.get();
  spawn.stdoutFd = out.write.get();
  spawn.stderrFd = err.write.get();
  const Spawned spawned = spawnProcess(argv, spawn);
  if (spawned.pid < 0) {
    result.err = spawned.error;
    return result;
  }
  const pid_t pid = spawned.pid;
  result.started = true;
  // While the parent holds copies of the child's ends, reading the output would never reach end of
  // file.
  in.read.reset();
  out.write.reset();
  err.write.reset();
  if (!options.input) in.write.reset();

  std::string_view pendingInput = options.input ? std::string_view(*options.input) : "";
  // A blocking write to a full pipe could deadlock: the child may itself be stuck writing output
  // that nobody is reading meanwhile.
  if (in.write.get() >= 0) fcntl(in.write.get(), F_SETFL, O_NONBLOCK);
  if (pendingInput.empty()) in.write.reset();

  const auto deadline = std::chrono::steady_clock::now() + options.timeLimit;
  // The loop ends at end of file on both outputs, not at the child's exit. A background process
  // that inherited them keeps it running up to the deadline.
  while (out.read.get() >= 0 || err.read.get() >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(pid, SIGKILL);
      result.timedOut = true;
      break;
    }
    // poll skips negative descriptors, so a stream already closed needs no special case. The first
    // two entries match the order of sources and sinks below.
    pollfd fds[3] = {
        {out.read.get(), POLLIN, 0}, {err.read.get(), POLLIN, 0}, {in.write.get(), POLLOUT, 0}};
    if (poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    Fd* sources[2] = {&out.read, &err.read};
    std::string* sinks[2] = {&result.out, &result.err};
    for (int i = 0; i < 2; ++i) {
      // A hangup can arrive with data still in the pipe, so it leads to a read as well. The stream
      // closes once read returns 0 or fails for a reason other than EINTR.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        sources[i]->reset();
      }
    }
    if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t n = write(fds[2].fd, pendingInput.data(), pendingInput.size());
      // A pipe may take just part of the text; the rest waits for the next round. Closing after
      // the last byte is what tells the child its input is over.
      if (n > 0) pendingInput.remove_prefix(static_cast<size_t>(n));
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || pendingInput.empty()) in.write.reset();
    }
  }
  in.write.reset();

  int waitStatus = 0;
  while (waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
  }
  // A child killed at the deadline comes out as 128 + 9 = 137, with timedOut set as well.
  result.exitStatus = statusOf(waitStatus);
  return result;
}

// Runs mkdir in a forked child, so the test process keeps its own user. The uid also serves as the
// group ID, and any failure in the child comes back as false.
bool makeFolderAsUser(uid_t uid, const std::filesystem::path& folder) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    // The group changes first, because after setuid the process may lack the right to change it.
    // _exit skips the exit handlers and stdio buffers copied from the parent.
    if (::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(2);
    ::_exit(::mkdir(folder.c_str(), 0700) == 0 ? 0 : 1);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace suitetest
