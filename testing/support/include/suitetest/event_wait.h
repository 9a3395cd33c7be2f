// Waiting in tests for the event itself, never for a guessed pause.
//
// A process's end and the changes in a folder each become a descriptor that
// poll() reports readable (a process descriptor, an inotify instance), so a
// test blocks until the thing happens or its deadline passes:
//
//   suitetest::FolderWatch watch(folder);            // before the first look
//   bool written = suitetest::waitUntil(
//       [&] { return fs::exists(folder / "done"); }, watch, deadline);
//
// The watch is set up before the condition is first checked, so a change
// between the check and the wait still wakes the wait.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>

namespace suitetest {

using Deadline = std::chrono::steady_clock::time_point;

// The deadline `limit` from now.
inline Deadline deadlineIn(std::chrono::milliseconds limit) {
  return std::chrono::steady_clock::now() + limit;
}

// Blocks until one of `fds` (those >= 0) is readable or the deadline passes;
// answers whether one is. Interrupted waits resume.
bool waitForReadable(std::initializer_list<int> fds, Deadline deadline);

// The end of a process, child or not, through a process descriptor (pidfd).
// It never reaps: a child stays a zombie for its parent to reap, so its ID
// cannot be reused meanwhile.
class ProcessEndWatch {
 public:
  explicit ProcessEndWatch(pid_t pid);
  ~ProcessEndWatch();
  ProcessEndWatch(const ProcessEndWatch&) = delete;
  ProcessEndWatch& operator=(const ProcessEndWatch&) = delete;

  // True once the process has ended (a zombie counts) or no longer exists;
  // false while it runs, and always when it cannot be watched.
  bool ended() const;
  // Waits for the end until the deadline; answers ended().
  bool waitForEnd(Deadline deadline) const;
  // Readable once the process has ended; -1 when it was gone already or
  // cannot be watched.
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  bool gone_ = false;
};

// Changes in one folder (inotify): entries created, written, attributes
// changed, moved in or out, removed, and the folder's own removal.
class FolderWatch {
 public:
  explicit FolderWatch(const std::filesystem::path& folder);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // False when the folder could not be watched (e.g. it does not exist).
  bool watching() const { return watching_; }
  // Waits until something changed since the last wait (or the deadline);
  // answers whether something did. The changes are consumed.
  bool waitForChange(Deadline deadline);
  // Readable while changes are pending.
  int fd() const { return fd_; }
  // Consumes the pending changes without waiting.
  void drain();

 private:
  int fd_ = -1;
  bool watching_ = false;
};

// Checks `holds` now and again after every change in the watched folder,
// until it is true or the deadline passes; answers the last check. Without a
// working watch only the first check counts.
bool waitUntil(const std::function<bool()>& holds, FolderWatch& watch, Deadline deadline);

}  // namespace suitetest
