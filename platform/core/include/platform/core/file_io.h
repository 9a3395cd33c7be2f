// Small, careful file primitives shared by every part of the suite that keeps
// files: a size-capped reader, an atomic writer, folders held open and
// advisory lock files.
//
// Inside the suite's state folder (stateDir()) no symbolic link is followed:
// a folder there is reached by opening each folder below the state folder
// with O_NOFOLLOW|O_DIRECTORY relative to the one above it, and a file in it
// with O_NOFOLLOW relative to its folder, so a link that a member of the
// shared group puts in place of a shared folder or file is refused instead
// of leading reads or writes to its target.
//
// The writer never writes through a symbolic link and never leaves a half
// written file behind: it writes a temporary file next to the target, flushes
// it to disk and renames it over the target. Readers therefore see either the
// old or the new contents. Because the target is replaced rather than
// rewritten, locks are taken on a separate lock file that is never replaced.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/core/result.h"
#include "platform/core/value.h"

namespace platform {

// A folder held open by its descriptor, for working on the files in it
// without looking its path up again.
class OpenFolder {
 public:
  // Opens the folder at path (inside the state folder without following a
  // link, see above).
  static Result<OpenFolder> open(const std::filesystem::path& path);
  // The same, first creating missing folders with mode (world-writable bits
  // dropped); a new folder with the setgid bit is given group when one is
  // named. Folders that exist (or that another process makes meanwhile) are
  // used as they are.
  static Result<OpenFolder> create(const std::filesystem::path& path, mode_t mode,
                                   std::optional<gid_t> group = std::nullopt);

  OpenFolder(OpenFolder&& other) noexcept;
  OpenFolder& operator=(OpenFolder&& other) noexcept;
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  ~OpenFolder();

  int fd() const { return fd_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  OpenFolder(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  std::filesystem::path path_;
};

// Reads a whole regular file. Fails (with a message that names the file) when
// the file is missing, is not a regular file, or holds more than maxBytes
// bytes; a file is never silently cut short. Inside the state folder no link
// is followed.
Result<Data> readFile(const std::filesystem::path& path, std::size_t maxBytes);

// What readFileAt found besides the bytes.
struct ReadFileFacts {
  bool missing = false;  // no such file (the result then fails)
  int openError = 0;     // errno of a failed open
  struct stat info {};   // of the file read
};

// Reads the regular file name in folder without following a link at name
// (a link fails as not a regular file). facts, when given, says whether the
// file was missing and holds its fstat.
Result<Data> readFileAt(const OpenFolder& folder, const std::string& name, std::size_t maxBytes,
                        ReadFileFacts* facts = nullptr);

// Replaces the file at path with bytes, atomically.
//
// A temporary file is created in the same folder (O_CREAT|O_EXCL|O_NOFOLLOW),
// written, given the permission bits of mode, synced, and renamed over path;
// the folder is synced afterwards. If path is a symbolic link, the link itself
// is replaced, never the file it points to. The world-writable bit is never
// set, whatever mode asks for. The folder must exist (see createDirectories).
Status writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           mode_t mode);
// The same for the file name in folder.
Status writeFileAtomicallyAt(const OpenFolder& folder, const std::string& name,
                             std::span<const std::uint8_t> bytes, mode_t mode);

// Opens the regular file at path for reading and writing, for callers that
// write in place: created when missing with mode (world-writable bits
// dropped; the umask does not narrow it), emptied when truncate is set. A
// symbolic link at path is refused, never followed (nor any link below the
// state folder). The caller owns the returned descriptor.
Result<int> openFileForWriting(const std::filesystem::path& path, mode_t mode, bool truncate);

// The mode the suite gives the files it makes at path: 0664 inside the state
// folder (shared with the suite's group), 0644 elsewhere.
mode_t suiteFileMode(const std::filesystem::path& path);

// Removes the temporary files that interrupted writes of name left in folder
// (".<name>.XXXXXX"). Call it only while holding the lock that every writer
// of name takes, so that no write in progress loses its file.
void removeStaleTemporaryFiles(const OpenFolder& folder, const std::string& name);

// Creates path and any missing parents with the given permission bits
// (world-writable bits are dropped). Success when the folder already exists.
// Fails when path or a parent exists and is not a folder.
Status createDirectories(const std::filesystem::path& path, mode_t mode = 0755);

// An advisory lock (flock) on a lock file, held for the object's lifetime.
//
// The lock file is created when missing (0644 unless a mode is given, never
// through a symbolic link) and is left in place on release: deleting or
// replacing it would let two writers lock different files. Locks between
// threads of one process work as between processes because each FileLock
// opens its own descriptor.
class FileLock {
 public:
  enum class Mode { Exclusive, Shared };

  // Blocks until the lock is granted.
  static Result<FileLock> acquire(const std::filesystem::path& lockFile,
                                  Mode mode = Mode::Exclusive);
  // Fails at once, with a message, when another holder has a conflicting lock.
  static Result<FileLock> tryAcquire(const std::filesystem::path& lockFile,
                                     Mode mode = Mode::Exclusive);
  // Locks the lock file name in folder (made with fileMode when missing; a
  // lock file of this process's user is narrowed to fileMode), waiting at
  // most wait for a conflicting holder to let go; then fails with a message.
  static Result<FileLock> acquireWithin(const OpenFolder& folder, const std::string& name,
                                        mode_t fileMode, std::chrono::milliseconds wait,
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
