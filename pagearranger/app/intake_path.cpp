// Which job paths the free layout application takes (intake_path.h).
#include "pagearranger/app/intake_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "platform/core/paths.h"

namespace pagearranger {

namespace fs = std::filesystem;

namespace {

// Whether path lies below folder, component by component (so that
// "kelvo-0x" is not inside "kelvo-0"); both canonical.
bool isBelow(const fs::path& path, const fs::path& folder) {
  // Counts components, not characters: "/a/b" has three, the root being one. The strict comparison
  // turns away the folder itself and keeps std::equal from running past the end of a path shorter
  // than the folder.
  const auto folderEnd = std::distance(folder.begin(), folder.end());
  const auto pathEnd = std::distance(path.begin(), path.end());
  if (pathEnd <= folderEnd) return false;
  return std::equal(folder.begin(), folder.end(), path.begin());
}

// lstat looks at the link itself, where stat would look at its target. The answer just words a
// refusal; a failed lstat counts as no link.
bool isLink(std::string_view path) {
  struct stat info {};
  return ::lstat(std::string(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

// On success the caller gets the canonical path, which may differ from the one passed in. Folder
// and file must both exist, since canonical fails on a missing component.
platform::Result<fs::path> acceptedJobPath(std::string_view path) {
  using Refusal = platform::Result<fs::path>;
  // A NUL inside the text would cut it short in the C calls.
  if (path.empty() || path.find('\0') != std::string_view::npos || path.front() != '/')
    return Refusal::failure("not an absolute path");
  auto userFolder = platform::userTemporaryDir();
  if (!userFolder.ok()) return Refusal::failure("no hand-over folder: " + userFolder.message());
  std::error_code error;
  const fs::path folder = fs::canonical(*userFolder, error);
  if (error) return Refusal::failure("no hand-over folder: " + error.message());
  const fs::path file = fs::canonical(fs::path(path), error);
  if (error) return Refusal::failure("cannot be read: " + error.message());
  if (!isBelow(file, folder))
    return Refusal::failure(std::string(isLink(path) ? "a link to a file" : "a file") +
                            " outside the hand-over folder " + folder.string() +
                            " (only files handed over there are taken)");
  // The canonical path has no link left to follow.
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return Refusal::failure("not a regular file");
  if (info.st_uid != ::geteuid()) return Refusal::failure("not a file of yours");
  return file;
}

}  // namespace pagearranger
