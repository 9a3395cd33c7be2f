/*
 * Names the folder for developer aids and checks a folder's type, owner and write permissions,
 * with the required owner in an atomic that starts as root.
 */
#include "service_folder.h"

#include <platform/core/paths.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>

namespace printerio {
namespace {

std::atomic<uid_t> requiredFolderOwner{0};

}  // namespace

int CheckServiceFolder(const std::filesystem::path& folder) {
  struct stat info {};
  // lstat does not follow a link at the end of the path, so a link to a folder fails the type
  // check below.
  if (::lstat(folder.c_str(), &info) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  if (info.st_uid != requiredFolderOwner.load() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return EACCES;
  return 0;
}

void SetRequiredServiceFolderOwner(uid_t owner) { requiredFolderOwner.store(owner); }

std::filesystem::path serviceFolder() {
  return platform::resolvePath("/Library/Caches/Kelvo/QKPrinter/MagicWords/");
}

}  // namespace printerio
