// File primitives: a size-capped reader, an atomic writer and lock files.
#include "platform/core/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/paths.h"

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

  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }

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

// Reads the regular file open at fd (path names it in messages).
Result<Data> readOpenFile(int fd, const std::filesystem::path& path, std::size_t maxBytes,
                          struct stat* infoOut) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    return Result<Data>::failure("cannot examine " + quoted(path) + ": " + errnoText(errno));
  }
  if (infoOut != nullptr) *infoOut = info;
  if (!S_ISREG(info.st_mode)) return Result<Data>::failure(quoted(path) + " is not a regular file");
  const auto tooLarge = [&] {
    return Result<Data>::failure(quoted(path) + " is larger than " + std::to_string(maxBytes) +
                                 " bytes");
  };
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();

  // The file may change size while it is read: read until end of file, but
  // never keep more than maxBytes. Once the size fstat gave is read, a small
  // read tells the end of the file from a file that grew (growing the buffer
  // in advance would zero and copy it for nothing in the usual case).
  Data bytes(static_cast<std::size_t>(info.st_size));
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) {
      std::uint8_t more[4096];
      const std::size_t room = maxBytes - used;  // one byte more shows a file too large
      const ssize_t n = ::read(fd, more, room < sizeof more ? room + 1 : sizeof more);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0)
        return Result<Data>::failure("cannot read " + quoted(path) + ": " + errnoText(errno));
      if (n == 0) break;
      if (static_cast<std::size_t>(n) > room) return tooLarge();
      bytes.insert(bytes.end(), more, more + n);
      used += static_cast<std::size_t>(n);
      continue;
    }
    const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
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

// Whether a path is absolute and already in normal form ("/a/b", no "." or
// ".." element, no doubled or trailing separator), which most paths the
// suite reads are: such paths compare as text. (A name beginning with a dot
// takes the general way.)
bool isPlainAbsolute(std::string_view path) {
  return path.size() > 1 && path.front() == '/' && path.back() != '/' &&
         path.find("/.") == std::string_view::npos && path.find("//") == std::string_view::npos;
}

// Whether path lies below the state folder, where no link is followed. Every
// read asks, so the plain case does without normalizing paths.
bool isBelowStateFolder(const std::filesystem::path& path) {
  const std::filesystem::path state = stateDir();
  const std::string_view pathText = path.native();
  const std::string_view stateText = state.native();
  if (isPlainAbsolute(pathText) && isPlainAbsolute(stateText)) {
    return pathText.size() > stateText.size() && pathText.starts_with(stateText) &&
           pathText[stateText.size()] == '/';
  }
  return isWithinFolder(path, state) && std::filesystem::absolute(path).lexically_normal() !=
                                            std::filesystem::absolute(state).lexically_normal();
}

// The folder part and the file name of path, for the *At functions.
struct SplitPath {
  std::filesystem::path folder;
  std::string name;
};

std::optional<SplitPath> splitPath(const std::filesystem::path& path) {
  const std::filesystem::path name = path.filename();
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  return SplitPath{path.has_parent_path() ? path.parent_path() : ".", name.string()};
}

// A random suffix for temporary names.
std::string randomSuffix() {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::string suffix(6, 'X');
  for (char& c : suffix) c = kLetters[generator() % (sizeof kLetters - 1)];
  return suffix;
}

std::string temporaryPrefix(const std::string& name) { return "." + name + "."; }

}  // namespace

OpenFolder::OpenFolder(OpenFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

OpenFolder::~OpenFolder() {
  if (fd_ >= 0) ::close(fd_);
}

Result<OpenFolder> OpenFolder::open(const std::filesystem::path& path) {
  if (path.empty()) return Result<OpenFolder>::failure("cannot open a folder with an empty name");
  if (!isBelowStateFolder(path)) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
      return Result<OpenFolder>::failure("cannot open the folder " + quoted(path) + ": " +
                                         errnoText(errno));
    return OpenFolder(fd, path);
  }
  // From the state folder down, one folder at a time, never through a link.
  const std::filesystem::path state = std::filesystem::absolute(stateDir()).lexically_normal();
  Result<OpenFolder> folder = open(state);
  if (!folder) return folder;
  const std::filesystem::path below =
      std::filesystem::absolute(path).lexically_normal().lexically_relative(state);
  std::filesystem::path reached = state;
  for (const std::filesystem::path& part : below) {
    if (part.empty() || part == ".") continue;
    reached /= part;
    const int fd =
        ::openat(folder->fd(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      const int error = errno;
      return Result<OpenFolder>::failure("cannot open the folder " + quoted(reached) + ": " +
                                         (error == ELOOP || error == ENOTDIR
                                              ? std::string("not a folder (a link is not followed)")
                                              : errnoText(error)));
    }
    *folder = OpenFolder(fd, reached);
  }
  folder->path_ = path;
  return folder;
}

Result<OpenFolder> OpenFolder::create(const std::filesystem::path& path, mode_t mode,
                                      std::optional<gid_t> group) {
  if (path.empty()) return Result<OpenFolder>::failure("cannot create a folder with an empty name");
  const std::filesystem::path absolute = std::filesystem::absolute(path).lexically_normal();
  // Folders down to the state folder (or down to path outside it) are made
  // by path; below the state folder each is made and opened relative to the
  // folder above it.
  const bool below = isBelowStateFolder(absolute);
  const std::filesystem::path top =
      below ? std::filesystem::absolute(stateDir()).lexically_normal() : absolute;
  if (Status made = createDirectories(top, mode); !made) return made;
  Result<OpenFolder> folder = open(top);
  if (!folder || !below) {
    if (folder) folder->path_ = path;
    return folder;
  }
  std::filesystem::path reached = top;
  for (const std::filesystem::path& part : absolute.lexically_relative(top)) {
    if (part.empty() || part == ".") continue;
    reached /= part;
    const bool made = ::mkdirat(folder->fd(), part.c_str(), 0700) == 0;
    if (!made && errno != EEXIST)
      return Result<OpenFolder>::failure("cannot create " + quoted(reached) + ": " +
                                         errnoText(errno));
    const int fd =
        ::openat(folder->fd(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
      return Result<OpenFolder>::failure("cannot create " + quoted(path) + ": " + quoted(reached) +
                                         " is not a folder (a link is not followed)");
    OpenFolder next(fd, reached);
    if (made) {
      // Set the bits after creation so the umask does not narrow a shared
      // folder.
      if ((mode & S_ISGID) && group) (void)::fchown(fd, static_cast<uid_t>(-1), *group);
      if (::fchmod(fd, mode & (kPermissionMask | S_ISGID)) != 0)
        return Result<OpenFolder>::failure("cannot set the mode of " + quoted(reached) + ": " +
                                           errnoText(errno));
    }
    *folder = std::move(next);
  }
  folder->path_ = path;
  return folder;
}

Result<Data> readFile(const std::filesystem::path& path, std::size_t maxBytes) {
  if (isBelowStateFolder(path)) {
    const auto split = splitPath(path);
    if (!split) return Result<Data>::failure("cannot read " + quoted(path) + ": not a file name");
    Result<OpenFolder> folder = OpenFolder::open(split->folder);
    if (!folder)
      return Result<Data>::failure("cannot open " + quoted(path) + ": " + folder.message());
    return readFileAt(*folder, split->name, maxBytes);
  }
  // O_NONBLOCK keeps a FIFO planted at the path from blocking the open; the
  // descriptor is only read after it is known to be a regular file.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.ok())
    return Result<Data>::failure("cannot open " + quoted(path) + ": " + errnoText(errno));
  return readOpenFile(fd.get(), path, maxBytes, nullptr);
}

Result<Data> readFileAt(const OpenFolder& folder, const std::string& name, std::size_t maxBytes,
                        ReadFileFacts* facts) {
  const std::filesystem::path path = folder.path() / name;
  if (facts != nullptr) *facts = ReadFileFacts{};
  Descriptor fd(::openat(folder.fd(), name.c_str(),
                         O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
  if (!fd.ok()) {
    const int error = errno;
    if (facts != nullptr) {
      facts->missing = error == ENOENT;
      facts->openError = error;
    }
    if (error == ELOOP)
      return Result<Data>::failure(quoted(path) + " is a symbolic link, not a regular file");
    return Result<Data>::failure("cannot open " + quoted(path) + ": " + errnoText(error));
  }
  return readOpenFile(fd.get(), path, maxBytes, facts != nullptr ? &facts->info : nullptr);
}

Status writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           mode_t mode) {
  const auto split = splitPath(path);
  if (!split) return Status::failure("cannot write " + quoted(path) + ": not a file name");
  Result<OpenFolder> folder = OpenFolder::open(split->folder);
  if (!folder) return Status::failure("cannot write " + quoted(path) + ": " + folder.message());
  return writeFileAtomicallyAt(*folder, split->name, bytes, mode);
}

Status writeFileAtomicallyAt(const OpenFolder& folder, const std::string& name,
                             std::span<const std::uint8_t> bytes, mode_t mode) {
  const std::filesystem::path path = folder.path() / name;
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    return Status::failure("cannot write " + quoted(path) + ": not a file name");
  }
  // O_CREAT|O_EXCL never follows a symbolic link planted at the temporary
  // name; a name that exists is tried again with another suffix.
  std::string tempName;
  Descriptor fd;
  for (int attempt = 0; attempt < 100 && !fd.ok(); ++attempt) {
    tempName = temporaryPrefix(name) + randomSuffix();
    fd = Descriptor(::openat(folder.fd(), tempName.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.ok() && errno != EEXIST) break;
  }
  if (!fd.ok()) {
    return Status::failure("cannot create a temporary file for " + quoted(path) + ": " +
                           errnoText(errno));
  }
  const auto failWith = [&](const std::string& what, const std::string& why) {
    fd.reset();
    ::unlinkat(folder.fd(), tempName.c_str(), 0);
    return Status::failure("cannot write " + quoted(path) + ": " + what + why);
  };

  if (::fchmod(fd.get(), mode & kPermissionMask) != 0)
    return failWith("fchmod: ", errnoText(errno));
  if (Status written = writeAll(fd.get(), bytes); !written) return failWith("", written.message());
  if (::fsync(fd.get()) != 0) return failWith("fsync: ", errnoText(errno));
  if (const int error = fd.close(); error != 0) return failWith("close: ", errnoText(error));
  // rename replaces a symbolic link at name itself, never its target.
  if (::renameat(folder.fd(), tempName.c_str(), folder.fd(), name.c_str()) != 0)
    return failWith("rename: ", errnoText(errno));
  // Syncs the folder so that the rename survives a crash. Best effort: some
  // file systems refuse to sync folders, and the data itself is already safe.
  ::fsync(folder.fd());
  return Status::success();
}

Result<int> openFileForWriting(const std::filesystem::path& path, mode_t mode, bool truncate) {
  const auto split = splitPath(path);
  if (!split) return Result<int>::failure("cannot open " + quoted(path) + ": not a file name");
  Result<OpenFolder> folder = OpenFolder::open(split->folder);
  if (!folder) return Result<int>::failure("cannot open " + quoted(path) + ": " + folder.message());
  const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
  Descriptor fd(::openat(folder->fd(), split->name.c_str(), flags | O_CREAT | O_EXCL, 0600));
  if (fd.ok()) {
    if (::fchmod(fd.get(), mode & kPermissionMask) != 0)
      return Result<int>::failure("cannot set the mode of " + quoted(path) + ": " +
                                  errnoText(errno));
    return fd.release();
  }
  if (errno != EEXIST)
    return Result<int>::failure("cannot create " + quoted(path) + ": " + errnoText(errno));
  // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below.
  fd = Descriptor(::openat(folder->fd(), split->name.c_str(), flags | O_NONBLOCK));
  if (!fd.ok()) {
    return Result<int>::failure(
        "cannot open " + quoted(path) + ": " +
        (errno == ELOOP ? std::string("a symbolic link is not followed") : errnoText(errno)));
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
    return Result<int>::failure(quoted(path) + " is not a regular file");
  if (truncate && ::ftruncate(fd.get(), 0) != 0)
    return Result<int>::failure("cannot empty " + quoted(path) + ": " + errnoText(errno));
  const int status = ::fcntl(fd.get(), F_GETFL);
  if (status >= 0) ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK);
  return fd.release();
}

mode_t suiteFileMode(const std::filesystem::path& path) {
  return isWithinFolder(path, stateDir()) ? 0664 : 0644;
}

void removeStaleTemporaryFiles(const OpenFolder& folder, const std::string& name) {
  // fdopendir takes over its descriptor, so it gets a copy.
  const int copy = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (copy < 0) return;
  DIR* listing = ::fdopendir(copy);
  if (listing == nullptr) {
    ::close(copy);
    return;
  }
  const std::string prefix = temporaryPrefix(name);
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view entryName = entry->d_name;
    if (entryName.size() == prefix.size() + 6 && entryName.starts_with(prefix))
      stale.emplace_back(entryName);
  }
  ::closedir(listing);
  for (const std::string& temporary : stale) ::unlinkat(folder.fd(), temporary.c_str(), 0);
}

Status createDirectories(const std::filesystem::path& path, mode_t mode) {
  if (path.empty()) return Status::failure("cannot create a folder with an empty name");
  // Mostly the folder is there already (a cache asked for on every use):
  // one look instead of a try at each part of its path.
  if (struct stat existing {}; ::stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
    return Status::success();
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
  // Its folder is opened as any file's (below the state folder without
  // following a link), and O_NOFOLLOW: a symbolic link planted at the lock
  // file's name or on the way to it must not make us create or lock some
  // other file.
  const auto split = splitPath(lockFile);
  if (!split)
    return Result<FileLock>::failure("cannot open the lock file " + quoted(lockFile) +
                                     ": not a file name");
  Result<OpenFolder> folder = OpenFolder::open(split->folder);
  if (!folder)
    return Result<FileLock>::failure("cannot open the lock file " + quoted(lockFile) + ": " +
                                     folder.message());
  const char* name = split->name.c_str();
  int fd = ::openat(folder->fd(), name, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
  if (fd < 0 && errno == EACCES) {
    // A reader without write permission can still take a lock.
    fd = ::openat(folder->fd(), name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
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

Result<FileLock> FileLock::acquireWithin(const OpenFolder& folder, const std::string& name,
                                         mode_t fileMode, std::chrono::milliseconds wait,
                                         Mode mode) {
  const std::filesystem::path path = folder.path() / name;
  const mode_t lockMode = fileMode & kPermissionMask;
  Descriptor fd(::openat(folder.fd(), name.c_str(),
                         O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, lockMode));
  if (!fd.ok()) {
    return Result<FileLock>::failure("cannot open the lock file " + quoted(path) + ": " +
                                     errnoText(errno));
  }
  // Whoever can open a lock file can hold it and stop every writer, so it is
  // kept as narrow as asked (the umask may have narrowed a new one further,
  // an older one may be wider).
  struct stat info {};
  if (::fstat(fd.get(), &info) == 0 && info.st_uid == ::geteuid() &&
      (info.st_mode & 07777) != lockMode) {
    (void)::fchmod(fd.get(), lockMode);
  }
  const int operation = (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    if (::flock(fd.get(), operation) == 0) return FileLock(fd.release());
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK)
      return Result<FileLock>::failure("cannot lock " + quoted(path) + ": " + errnoText(errno));
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      return Result<FileLock>::failure(quoted(path) + " is still locked by another holder after " +
                                       std::to_string(wait.count()) + " ms");
    }
    // flock has no time-out: look again after a pause that grows to 50 ms.
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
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
