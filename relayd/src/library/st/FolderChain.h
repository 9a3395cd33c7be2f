// Whether nobody but root (and the reading user) can swap a file relayd
// reads at start: the file's own folder and every folder above it must be
// such that nobody else can remove or replace an entry in it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace relayd {

struct FolderTrust {
  // What the file is, for the refusal ("the secrets file").
  std::string fileRole;
  // Groups whose members may also write in the folders (the group that
  // shares the machine's settings, root's group), or none.
  std::vector<gid_t> writingGroups = {};
  // How the refusal names them ("lpadmin").
  std::string writingGroupName = {};
};

// Every existing folder from the file's own up to "/" must be a folder owned
// by root or the reading user that nobody else may write in: neither others
// nor its group (unless it is one of trust's writing groups), except in a
// sticky folder such as /tmp, where nobody can move another's entries.
// Folders that do not exist are passed over: whoever could make one could
// write in the existing folder above it, which is refused. The failure names
// the folder.
platform::Status CheckFoldersAbove(const std::filesystem::path& file, const FolderTrust& trust);

}  // namespace relayd
