/*
 * Walks from the file's parent folder up to the root, checking owner and write permission at each
 * step, and returns a failure at the first folder that breaks the rule.
 */
#include "st/FolderChain.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace relayd {

platform::Status CheckFoldersAbove(const std::filesystem::path& file, const FolderTrust& trust) {
  std::filesystem::path folder = std::filesystem::absolute(file).parent_path();
  for (;;) {
    struct stat info {};
    if (lstat(folder.c_str(), &info) == 0) {
      const bool sticky = (info.st_mode & S_ISVTX) != 0;
      const bool trustedGroup = std::find(trust.writingGroups.begin(), trust.writingGroups.end(),
                                          info.st_gid) != trust.writingGroups.end();
      // The trusted group excuses only group write: mode 0775 passes with it, but 0777 without the
      // sticky bit is still refused.
      const bool othersMayChange = !sticky && ((info.st_mode & S_IWOTH) != 0 ||
                                               ((info.st_mode & S_IWGRP) != 0 && !trustedGroup));
      const bool ownedByRootOrMe = info.st_uid == 0 || info.st_uid == geteuid();
      // lstat does not follow a link, so a symbolic link in the chain fails the folder test.
      if (!S_ISDIR(info.st_mode) || !ownedByRootOrMe || othersMayChange) {
        const std::string trusted = !trust.writingGroups.empty()
                                        ? "root (or the group " + trust.writingGroupName + ")"
                                        : "root";
        return platform::Status::failure(folder.string() + " may be changed by others; the " +
                                         trust.fileRole + " must be in a folder only " + trusted +
                                         " can change");
      }
    }
    // The root is tested before this exit; its parent is itself, so the loop would otherwise never
    // end.
    if (folder == folder.root_path()) return {};
    folder = folder.parent_path();
  }
}

}  // namespace relayd
