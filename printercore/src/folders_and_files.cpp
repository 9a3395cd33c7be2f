// Folders, permissions, existence tests and deletion.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/paths.h"
#include "platform/core/preferences.h"
#include "printercore/folder.h"
#include "printercore/status.h"
#include "printercore/utils.h"

namespace {

// Folders inside the suite's shared state are shared by the users of the
// machine through the shared group; all others are the owner's alone.
constexpr mode_t kPrivateFolderMode = 0755;
constexpr mode_t kSharedFolderMode = 02775;

// A descriptor, closed on destruction.
class OpenFolder {
 public:
  explicit OpenFolder(int fd) : fd_(fd) {}
  ~OpenFolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  OpenFolder& operator=(OpenFolder&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  OpenFolder(OpenFolder&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Gives a folder this process just made its intended mode (mkdir's mode is
// narrowed by the umask) and, when shared, the shared group.
bool finishNewFolder(int fd, bool shared) {
  if (shared) {
    const std::string groupName = platform::Preferences::sharedGroupName();
    if (const struct group* group = ::getgrnam(groupName.c_str())) {
      // A process outside the group cannot hand the folder to it; the folder
      // then keeps the process's group.
      (void)::fchown(fd, static_cast<uid_t>(-1), group->gr_gid);
    }
  }
  return ::fchmod(fd, shared ? kSharedFolderMode : kPrivateFolderMode) == 0;
}

// Creates the missing folders of relativePath below basePath, one component
// at a time relative to the folder above it. Inside the suite's shared state
// no symbolic link is followed: a link put in place of a folder there is
// refused rather than letting files land in its target.
int createBelow(const char* basePath, const char* relativePath) {
  if (relativePath == nullptr) return kVQErrPathNotUsable;
  std::string path = basePath != nullptr ? basePath : "/";
  if (path.empty()) return kVQErrBaseFolderMissing;

  std::vector<std::string> components;
  std::string_view rest(relativePath);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view component = rest.substr(0, slash);
    if (!component.empty()) {
      if (!printercore::isSafePathComponent(component)) return kVQErrPathNotUsable;
      components.emplace_back(component);
    }
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }

  OpenFolder folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.ok()) return kVQErrBaseFolderMissing;
  const std::filesystem::path sharedRoot = platform::stateDir();
  for (const std::string& component : components) {
    if (path.back() != '/') path += '/';
    path += component;
    const bool shared = platform::isWithinFolder(path, sharedRoot);
    // An existing folder (even one another process made a moment ago: EEXIST)
    // is used as it is and never widened.
    const bool made = ::mkdirat(folder.get(), component.c_str(), 0700) == 0;
    if (!made && errno != EEXIST) return kVQErrNotWritten;
    const int noFollow = shared && path != sharedRoot.string() ? O_NOFOLLOW : 0;
    OpenFolder next(
        ::openat(folder.get(), component.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | noFollow));
    if (!next.ok()) return kVQErrNotWritten;
    if (made && !finishNewFolder(next.get(), shared)) return kVQErrNotWritten;
    folder = std::move(next);
  }
  return kPCNoErr;
}

int widenPermissions(const char* path, std::uint16_t mode) {
  if (path == nullptr) return kVQErrMissingArgument;
  if (path[0] == '\0') return kVQErrPathNotUsable;
  struct stat info {};
  if (::stat(path, &info) != 0) return kVQErrItemMissing;
  const mode_t current = info.st_mode & 07777;
  const mode_t wanted = static_cast<mode_t>(mode) & 07777;
  if ((current | wanted) == current) return kPCNoErr;
  return ::chmod(path, current | wanted) == 0 ? kPCNoErr : kVQErrItemMissing;
}

bool exists(const char* path) {
  struct stat info {};
  return path != nullptr && ::stat(path, &info) == 0;
}

int removeItem(const char* path) {
  if (path == nullptr) return kVQErrMissingArgument;
  return std::remove(path) == 0 ? kPCNoErr : kVQErrItemMissing;
}

}  // namespace

extern "C" {

int ZEPUtilsCreateDirectoryIfAbsence(const char* basePath, const char* relativePath) {
  return createBelow(basePath, relativePath);
}
int QKUtilsCreateDirectoryIfAbsence(const char* basePath, const char* relativePath) {
  return createBelow(basePath, relativePath);
}

int ZEPUtilsChangePermission(const char* path, std::uint16_t mode, bool) {
  return widenPermissions(path, mode);
}
int QKUtilsChangePermission(const char* path, std::uint16_t mode, bool) {
  return widenPermissions(path, mode);
}

bool ZEPUtilsDoesPathExist(const char* path, bool) { return exists(path); }
bool VQUtilsDoesPathExist(const char* path, bool) { return exists(path); }

int ZEPUtilDeleteFile2(const char* path) { return removeItem(path); }
int ZEPUtilDeleteFile(const char* path) { return removeItem(path); }

}  // extern "C"
