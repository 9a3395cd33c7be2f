// Where the developer aids of the printer library live: the "MagicWords"
// folder of the printer cache, which the suite keeps in its persistent state.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace printerio {

std::filesystem::path serviceFolder();

// 0 when the folder is a real folder (not a link) owned by the required
// owner (root) and closed to group and others, so that nobody else can plant
// or read files there; else an errno value. Debug logs are written and
// developer overrides read only from such a folder.
int CheckServiceFolder(const std::filesystem::path& folder);
// Tests run without root: they name the owner the check requires.
void SetRequiredServiceFolderOwner(uid_t owner);

}  // namespace printerio
