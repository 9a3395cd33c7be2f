// Folders, permissions, existence tests and deletion.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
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

bool isDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool makeFolder(const std::string& path, bool shared) {
  if (::mkdir(path.c_str(), 0700) != 0) return false;
  if (shared) {
    const std::string groupName = platform::Preferences::sharedGroupName();
    if (const struct group* group = ::getgrnam(groupName.c_str())) {
      // A process outside the group cannot hand the folder to it; the folder
      // then keeps the process's group.
      (void)::chown(path.c_str(), static_cast<uid_t>(-1), group->gr_gid);
    }
  }
  // mkdir's mode is narrowed by the umask; set the intended mode exactly.
  return ::chmod(path.c_str(), shared ? kSharedFolderMode : kPrivateFolderMode) == 0;
}

int createBelow(const char* basePath, const char* relativePath) {
  if (relativePath == nullptr) return kVQErrPathNotUsable;
  std::string path = basePath != nullptr ? basePath : "/";
  if (path.empty() || !isDirectory(path)) return kVQErrBaseFolderMissing;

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

  const std::filesystem::path sharedRoot = platform::stateDir();
  for (const std::string& component : components) {
    if (path.back() != '/') path += '/';
    path += component;
    if (isDirectory(path)) continue;  // existing folders are never widened
    if (!makeFolder(path, platform::isWithinFolder(path, sharedRoot))) return kVQErrNotWritten;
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
