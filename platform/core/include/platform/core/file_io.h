// Small, careful file primitives shared by every part of the suite that keeps
// files: a size-capped reader, an atomic writer and advisory lock files.
//
// The writer never writes through a symbolic link and never leaves a half
// written file behind: it writes a temporary file next to the target, flushes
// it to disk and renames it over the target. Readers therefore see either the
// old or the new contents. Because the target is replaced rather than
// rewritten, locks are taken on a separate lock file that is never replaced.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/core/result.h"
#include "platform/core/value.h"

namespace platform {

// Reads a whole regular file. Fails (with a message that names the file) when
// the file is missing, is not a regular file, or holds more than maxBytes
// bytes; a file is never silently cut short.
Result<Data> readFile(const std::filesystem::path& path, std::size_t maxBytes);

// Replaces the file at path with bytes, atomically.
//
// A temporary file is created in the same folder (O_CREAT|O_EXCL|O_NOFOLLOW),
// written, given the permission bits of mode, synced, and renamed over path;
// the folder is synced afterwards. If path is a symbolic link, the link itself
// is replaced, never the file it points to. The world-writable bit is never
// set, whatever mode asks for. The folder must exist (see createDirectories).
Status writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           mode_t mode);

// Creates path and any missing parents with the given permission bits
// (world-writable bits are dropped). Success when the folder already exists.
// Fails when path or a parent exists and is not a folder.
Status createDirectories(const std::filesystem::path& path, mode_t mode = 0755);

// An advisory lock (flock) on a lock file, held for the object's lifetime.
//
// The lock file is created when missing (0644, never through a symbolic link)
// and is left in place on release: deleting or replacing it would let two
// writers lock different files. Locks between threads of one process work as
// between processes because each FileLock opens its own descriptor.
class FileLock {
 public:
  enum class Mode { Exclusive, Shared };

  // Blocks until the lock is granted.
  static Result<FileLock> acquire(const std::filesystem::path& lockFile,
                                  Mode mode = Mode::Exclusive);
  // Fails at once, with a message, when another holder has a conflicting lock.
  static Result<FileLock> tryAcquire(const std::filesystem::path& lockFile,
                                     Mode mode = Mode::Exclusive);

  // The conventional lock file for a data file: "<file>.lock" in its folder.
  static std::filesystem::path lockFileFor(const std::filesystem::path& file);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  bool held() const { return fd_ >= 0; }
  // Releases early; the destructor then does nothing.
  void release();

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  static Result<FileLock> lock(const std::filesystem::path& lockFile, Mode mode, bool wait);

  int fd_ = -1;
};

}  // namespace platform
