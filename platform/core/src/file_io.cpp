// File primitives: a size-capped reader, an atomic writer and lock files.
#include "platform/core/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace platform {
namespace {

// Permission bits we are willing to set: never set-id, sticky or
// world-writable.
constexpr mode_t kPermissionMask = 0777 & ~static_cast<mode_t>(S_IWOTH);

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

std::string errnoText(int error) { return std::strerror(error); }

// A file descriptor, closed on destruction.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  // Closes now and reports close's own failure (which can carry a write
  // error on some file systems).
  int close() {
    const int rc = ::close(release());
    return rc == 0 ? 0 : errno;
  }
  void reset() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }

 private:
  int fd_;
};

Status writeAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::failure(errnoText(errno));
    }
    done += static_cast<std::size_t>(n);
  }
  return Status::success();
}

// Syncs a folder so that a rename in it survives a crash. Best effort: some
// file systems refuse to sync folders, and the data itself is already safe.
void syncFolder(const std::filesystem::path& folder) {
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.ok()) ::fsync(fd.get());
}

}  // namespace

Result<Data> readFile(const std::filesystem::path& path, std::size_t maxBytes) {
  // O_NONBLOCK keeps a FIFO planted at the path from blocking the open; the
  // descriptor is only read after it is known to be a regular file.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.ok())
    return Result<Data>::failure("cannot open " + quoted(path) + ": " + errnoText(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    return Result<Data>::failure("cannot examine " + quoted(path) + ": " + errnoText(errno));
  }
  if (!S_ISREG(info.st_mode)) return Result<Data>::failure(quoted(path) + " is not a regular file");
  const auto tooLarge = [&] {
    return Result<Data>::failure(quoted(path) + " is larger than " + std::to_string(maxBytes) +
                                 " bytes");
  };
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();

  // The file may change size while it is read: read until end of file, but
  // never keep more than maxBytes.
  Data bytes(static_cast<std::size_t>(info.st_size));
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) {
      if (bytes.size() >= maxBytes) {
        std::uint8_t probe;
        const ssize_t n = ::read(fd.get(), &probe, 1);
        if (n > 0) return tooLarge();
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
          return Result<Data>::failure("cannot read " + quoted(path) + ": " + errnoText(errno));
        break;
      }
      bytes.resize(std::min(maxBytes, std::max<std::size_t>(bytes.size() * 2, 4096)));
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Result<Data>::failure("cannot read " + quoted(path) + ": " + errnoText(errno));
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  bytes.resize(used);
  return bytes;
}

Status writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           mode_t mode) {
  const std::filesystem::path name = path.filename();
  if (name.empty() || name == "." || name == "..") {
    return Status::failure("cannot write " + quoted(path) + ": not a file name");
  }
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";

  // mkostemp creates the file with O_CREAT|O_EXCL, which never follows a
  // symbolic link planted at the temporary name.
  std::string tempName = (folder / ("." + name.string() + ".XXXXXX")).string();
  Descriptor fd(::mkostemp(tempName.data(), O_CLOEXEC));
  if (!fd.ok()) {
    return Status::failure("cannot create a temporary file for " + quoted(path) + ": " +
                           errnoText(errno));
  }
  const auto failWith = [&](const std::string& what, int error) {
    fd.reset();
    ::unlink(tempName.c_str());
    return Status::failure("cannot write " + quoted(path) + ": " + what + ": " + errnoText(error));
  };

  if (::fchmod(fd.get(), mode & kPermissionMask) != 0) return failWith("fchmod", errno);
  if (Status written = writeAll(fd.get(), bytes); !written) {
    fd.reset();
    ::unlink(tempName.c_str());
    return Status::failure("cannot write " + quoted(path) + ": " + written.message());
  }
  if (::fsync(fd.get()) != 0) return failWith("fsync", errno);
  if (const int error = fd.close(); error != 0) return failWith("close", error);
  // rename replaces a symbolic link at path itself, never its target.
  if (::rename(tempName.c_str(), path.c_str()) != 0) return failWith("rename", errno);
  syncFolder(folder);
  return Status::success();
}

Status createDirectories(const std::filesystem::path& path, mode_t mode) {
  if (path.empty()) return Status::failure("cannot create a folder with an empty name");
  std::filesystem::path current;
  for (const std::filesystem::path& part : path) {
    current /= part;
    if (::mkdir(current.c_str(), 0700) == 0) {
      // Set the bits after creation so the process umask does not narrow a
      // folder that must be shared.
      if (::chmod(current.c_str(), mode & kPermissionMask) != 0) {
        return Status::failure("cannot set the mode of " + quoted(current) + ": " +
                               errnoText(errno));
      }
      continue;
    }
    const int error = errno;
    struct stat info {};
    if (error == EEXIST && ::stat(current.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    if (error == EEXIST)
      return Status::failure("cannot create " + quoted(path) + ": " + quoted(current) +
                             " is not a folder");
    return Status::failure("cannot create " + quoted(current) + ": " + errnoText(error));
  }
  return Status::success();
}

Result<FileLock> FileLock::lock(const std::filesystem::path& lockFile, Mode mode, bool wait) {
  // O_NOFOLLOW: a symbolic link planted at the lock file's name must not make
  // us create or lock some other file.
  int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
  if (fd < 0 && errno == EACCES) {
    // A reader without write permission can still take a lock.
    fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
  }
  if (fd < 0) {
    return Result<FileLock>::failure("cannot open the lock file " + quoted(lockFile) + ": " +
                                     errnoText(errno));
  }
  Descriptor owned(fd);
  const int operation = (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB);
  int rc;
  do {
    rc = ::flock(owned.get(), operation);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    if (errno == EWOULDBLOCK)
      return Result<FileLock>::failure(quoted(lockFile) + " is locked by another holder");
    return Result<FileLock>::failure("cannot lock " + quoted(lockFile) + ": " + errnoText(errno));
  }
  return FileLock(owned.release());
}

Result<FileLock> FileLock::acquire(const std::filesystem::path& lockFile, Mode mode) {
  return lock(lockFile, mode, /*wait=*/true);
}

Result<FileLock> FileLock::tryAcquire(const std::filesystem::path& lockFile, Mode mode) {
  return lock(lockFile, mode, /*wait=*/false);
}

std::filesystem::path FileLock::lockFileFor(const std::filesystem::path& file) {
  std::filesystem::path lockFile = file;
  lockFile += ".lock";
  return lockFile;
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() { release(); }

void FileLock::release() {
  // Closing the descriptor drops the flock.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

}  // namespace platform
