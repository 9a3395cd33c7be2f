// The install folder of the build a program was run from, for the path
// table (paths.cpp).
#pragma once

#include <filesystem>

namespace platform::detail {

// The file a build puts beside the programs a person runs from it. It holds
// one line: the folder of the suite's installed data that those programs
// read when no variable names one, relative to the file's own folder.
inline constexpr const char* kBuildInstallDirFile = "kelvo-install-dir";

// The folder named by the kelvo-install-dir file beside the running
// program (its real path, links followed), or an empty path when there is
// none or it cannot be trusted. Worked out once per process.
std::filesystem::path buildInstallDir();

}  // namespace platform::detail
