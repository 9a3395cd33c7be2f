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
  const auto folderEnd = std::distance(folder.begin(), folder.end());
  const auto pathEnd = std::distance(path.begin(), path.end());
  if (pathEnd <= folderEnd) return false;
  return std::equal(folder.begin(), folder.end(), path.begin());
}

}  // namespace

std::optional<fs::path> acceptedJobPath(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos || path.front() != '/')
    return std::nullopt;
  auto userFolder = platform::userTemporaryDir();
  if (!userFolder.ok()) return std::nullopt;
  std::error_code error;
  const fs::path folder = fs::canonical(*userFolder, error);
  if (error) return std::nullopt;
  const fs::path file = fs::canonical(fs::path(path), error);
  if (error || !isBelow(file, folder)) return std::nullopt;
  // The canonical path has no link left to follow.
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
    return std::nullopt;
  return file;
}

}  // namespace pagearranger
