// Running the Queuesetup program over the source tree's installed data.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace queuesetuptest {

inline const std::filesystem::path kSourceRoot = QUEUESETUP_SOURCE_ROOT;
inline const std::filesystem::path kInstall = kSourceRoot / "data/install";

// The sample models the tool writes PPDs for.
inline const std::vector<std::string> kSampleModels = {"KLV-S1000 Pro", "KLV-L6200"};

// Joins an install tree into target: a folder both have becomes a real folder
// whose entries are joined in turn, anything else is a link to the first
// tree that has it. So the build tree's plug-ins (I/O modules, command
// creator) and the source tree's installed data make one install folder.
inline void joinInstallTree(const std::filesystem::path& target,
                            const std::filesystem::path& source) {
  namespace fs = std::filesystem;
  fs::create_directories(target);
  for (const auto& entry : fs::directory_iterator(source)) {
    const fs::path into = target / entry.path().filename();
    if (!fs::exists(fs::symlink_status(into))) {
      fs::create_symlink(entry.path(), into);
      continue;
    }
    if (!entry.is_directory() || !fs::is_directory(into)) continue;
    if (fs::is_symlink(into)) {
      const fs::path earlier = fs::read_symlink(into);
      fs::remove(into);
      joinInstallTree(into, earlier);
    }
    joinInstallTree(into, entry.path());
  }
}

// Runs the tool over the installed data; `environment` adds or replaces
// variables (KELVO_INSTALL_DIR among them).
inline suitetest::ProcessResult runQueuesetup(
    const suitetest::TempRoot& root, std::vector<std::string> arguments,
    const std::map<std::string, std::string>& environment = {}) {
  arguments.insert(arguments.begin(), QUEUESETUP_PROGRAM);
  suitetest::ProcessOptions options;
  options.environment["KELVO_INSTALL_DIR"] = kInstall.string();
  options.environment["KELVO_ROOT"] = root.path().string();
  for (const auto& [name, value] : environment) options.environment[name] = value;
  return suitetest::runProcess(arguments, options);
}

}  // namespace queuesetuptest
