// The user's own folders below shared ones: the runtime folder, where one
// user's running programs keep their sockets and lock files, and the
// temporary folder, where they keep files they write for a moment (see
// paths.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/file_io.h"
#include "platform/core/paths.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

fs::path runtimeFolderPath() {
  if (fs::path root = rootDir(); !root.empty()) return root / "home" / "run";
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg != nullptr && fs::path(xdg).is_absolute()) return fs::path(xdg) / "kelvo";
  return tempDir() / ("kelvo-run-" + std::to_string(::geteuid()));
}

// Makes `folder` with mode 0700 when missing and answers it when it is this
// user's own folder that nobody else may enter; `what` names it in refusals.
Result<fs::path> ownPrivateFolder(const fs::path& folder, const std::string& what) {
  const auto refused = [&](const std::string& why) {
    return Result<fs::path>::failure(what + " " + folder.string() + " " + why);
  };
  // Its parent is the system's (the XDG folder, the temporary folder) or,
  // under a test root, made like the root's other folders.
  if (Status parent = createDirectories(folder.parent_path()); !parent) return parent;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return refused(std::string("cannot be made: ") + std::strerror(errno));

  // lstat, not stat: a link there may point at a folder someone else chose.
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0)
    return refused(std::string("cannot be examined: ") + std::strerror(errno));
  if (S_ISLNK(info.st_mode)) return refused("is a symbolic link");
  if (!S_ISDIR(info.st_mode)) return refused("is not a folder");
  if (info.st_uid != ::geteuid()) return refused("belongs to another user");
  if ((info.st_mode & 077) != 0) return refused("is open to other users");
  return folder;
}

}  // namespace

Result<fs::path> userRuntimeDir() {
  return ownPrivateFolder(runtimeFolderPath(), "The runtime folder");
}

Result<fs::path> userTemporaryDir() {
  return ownPrivateFolder(tempDir() / ("kelvo-" + std::to_string(::geteuid())),
                          "The temporary folder");
}

}  // namespace platform
