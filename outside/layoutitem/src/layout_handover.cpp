// Copying a job into the user's temporary folder and handing it to
// Pagearranger (layout_handover.h).
#include "layout_handover.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/file_io.h"
#include "platform/core/paths.h"
#include "platform/ipc/application_events.h"
#include "platform/ipc/application_launch.h"

namespace layoutitem {

namespace fs = std::filesystem;

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  // Takes ownership of fd. A negative value is accepted, so the result of open can be passed
  // straight in and checked through get().
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same number twice, and by then it may belong to another file.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string errnoText() { return std::strerror(errno); }

// Loops because write may take only part: of 65536 bytes it may accept 40000, and the next round
// sends the remaining 25536.
bool writeAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as a failure too, so the loop cannot spin without progress.
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool copyBytes(int from, int to) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (!writeAll(to, buffer, static_cast<std::size_t>(got))) return false;
  }
}

platform::Status sendOpenDocument(const fs::path& file, std::chrono::milliseconds timeout) {
  const platform::AppEvent openDocument{
      platform::fourCharCode("aevt"),
      platform::fourCharCode("odoc"),
      {{platform::kDirectObjectKeyword, platform::EventDescriptor::text(file.string())}}};
  return platform::ApplicationEvents::send(kLayoutBundleID, openDocument, timeout);
}

// Waits until the started process serves its events (success), or ends
// (success only when it ended with status 0), or the time is up.
platform::Status waitForStarted(pid_t pid, const HandOverSettings& settings) {
  platform::Sleeper sleeper(settings.clock);
  const auto deadline = settings.clock->deadlineAfter(settings.answerTimeout);
  for (;;) {
    // Asked before the child's exit is looked at, so a serving instance counts as success even if
    // the process started here has already ended.
    if (platform::ApplicationEvents::isRunning(kLayoutBundleID)) return platform::Status::success();
    int status = 0;
    // WNOHANG keeps the poll from blocking. While the child runs the result is 0, which falls
    // through to the deadline check; once it has ended, this call also reaps it.
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return platform::Status::success();
      // A process killed by a signal has no exit status and is reported as -1.
      return platform::Status::failure("Pagearranger ended without taking the job (status " +
                                       std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                                       ")");
    }
    // The deadline is checked after both probes, so even a timeout of zero looks once.
    if (settings.clock->now() >= deadline)
      return platform::Status::failure("Pagearranger did not answer in time");
    sleeper.sleepFor(settings.pollInterval);
  }
}

}  // namespace

platform::Result<fs::path> copyIntoUserTemporaryFolder(const fs::path& pdf) {
  using R = platform::Result<fs::path>;
  const Descriptor source(::open(pdf.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (source.get() < 0) return R::failure("cannot read " + pdf.string() + ": " + errnoText());
  struct stat info {};
  // The open descriptor is examined, not the path, so the file checked is the one copied even if
  // the name is changed in between. A folder can be opened for reading and is refused here.
  if (::fstat(source.get(), &info) != 0 || !S_ISREG(info.st_mode))
    return R::failure(pdf.string() + " is not a regular file");
  auto folder = platform::userTemporaryDir();
  if (!folder.ok()) return R::failure(folder.message());
  // mkstemps overwrites the six X characters in place, so name holds the real path afterwards. Its
  // argument 4 is the length of ".pdf", the part after them.
  std::string name = (*folder / "layout-job-XXXXXX.pdf").string();
  // mkstemps makes the file 0600 with a name no other file has.
  const Descriptor copy(::mkstemps(name.data(), 4));
  if (copy.get() < 0) return R::failure("cannot write in " + folder->string() + ": " + errnoText());
  // fsync brings delayed write errors to light before the path is handed on.
  if (!copyBytes(source.get(), copy.get()) || ::fsync(copy.get()) != 0) {
    // The reason is saved first, since unlink may change errno.
    const std::string why = errnoText();
    ::unlink(name.c_str());
    return R::failure("cannot copy " + pdf.string() + " into " + folder->string() + ": " + why);
  }
  return fs::path(name);
}

platform::Status handOver(const fs::path& path, const HandOverSettings& settings) {
  // The lock is taken before asking whether an instance runs and is held until return. Otherwise
  // two items could both find none and each start one. The timeout is given to the lock and again
  // to the step after it, so the default 10 seconds may be spent twice.
  auto lock = platform::acquireLaunchLock(kLayoutBundleID, settings.answerTimeout);
  if (!lock.ok()) return platform::Status::failure(lock.message());
  if (platform::ApplicationEvents::isRunning(kLayoutBundleID))
    return sendOpenDocument(path, settings.answerTimeout);
  auto started =
      platform::startDetached({platform::resolvePath(kLayoutProgram).string(), path.string()});
  if (!started.ok()) return platform::Status::failure(started.message());
  return waitForStarted(*started, settings);
}

}  // namespace layoutitem
