/*
 * Turns process ends and folder changes into descriptors and blocks on them with poll(). Both
 * watch classes wait through waitForReadable, which holds the deadline arithmetic, and waitUntil
 * alternates between a condition and a folder wait. Each watch owns its descriptor and closes it
 * on destruction.
 */
#include "suitetest/event_wait.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace suitetest {

bool waitForReadable(std::initializer_list<int> fds, Deadline deadline) {
  std::vector<pollfd> watched;
  for (int fd : fds) {
    if (fd >= 0) watched.push_back({fd, POLLIN, 0});
  }
  for (;;) {
    // Recomputed on each pass, so an interrupted wait does not extend the deadline. Rounding up
    // turns 0.4 ms left into 1 ms; rounding down would give 0 and end the wait early.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // A passed deadline gives 0, a single check without blocking, where a negative timeout would
    // make poll() wait forever. The upper bound, about 12 days, keeps the value within an int.
    const int timeout = static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 1 << 30));
    const int ready = poll(watched.data(), watched.size(), timeout);
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

ProcessEndWatch::ProcessEndWatch(pid_t pid) {
  // pidfd_open has no wrapper in older C libraries.
  fd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  // Only a process that no longer exists has ended; one that cannot be
  // watched (no descriptor left, an old kernel) has not.
  gone_ = fd_ < 0 && errno == ESRCH;
}

ProcessEndWatch::~ProcessEndWatch() {
  if (fd_ >= 0) close(fd_);
}

bool ProcessEndWatch::ended() const {
  if (fd_ < 0) return gone_;
  pollfd ended{fd_, POLLIN, 0};
  return poll(&ended, 1, 0) > 0;
}

bool ProcessEndWatch::waitForEnd(Deadline deadline) const {
  // Without a descriptor there is nothing to wake the wait, so it answers at once instead of
  // sleeping until the deadline.
  if (fd_ < 0) return gone_;
  return waitForReadable({fd_}, deadline);
}

FolderWatch::FolderWatch(const std::filesystem::path& folder) {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  constexpr std::uint32_t kChanges = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB |
                                     IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_DELETE_SELF |
                                     IN_MOVE_SELF;
  // If this fails, the descriptor stays open until destruction but never becomes readable.
  watching_ = inotify_add_watch(fd_, folder.c_str(), kChanges) >= 0;
}

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) close(fd_);
}

void FolderWatch::drain() {
  if (fd_ < 0) return;
  alignas(inotify_event) char buffer[4096];
  // The non-blocking descriptor makes read() fail once the queue is empty, which ends the loop.
  while (read(fd_, buffer, sizeof buffer) > 0) {
  }
}

bool FolderWatch::waitForChange(Deadline deadline) {
  if (!watching_) return false;
  if (!waitForReadable({fd_}, deadline)) return false;
  // Emptied before the caller looks at the folder again, so a later change makes the descriptor
  // readable anew.
  drain();
  return true;
}

bool waitUntil(const std::function<bool()>& holds, FolderWatch& watch, Deadline deadline) {
  for (;;) {
    if (holds()) return true;
    // The last check catches a condition that came true without an event in this folder.
    if (!watch.waitForChange(deadline)) return holds();
  }
}

}  // namespace suitetest
