// Running the Queuesetup program over the source tree's installed data.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace queuesetuptest {

inline const std::filesystem::path kSourceRoot = QUEUESETUP_SOURCE_ROOT;
inline const std::filesystem::path kInstall = kSourceRoot / "data/install";

// The sample models the tool writes PPDs for.
inline const std::vector<std::string> kSampleModels = {"KLV-S1000 Pro", "KLV-L6200"};

inline suitetest::ProcessResult runQueuesetup(const suitetest::TempRoot& root,
                                              std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), QUEUESETUP_PROGRAM);
  suitetest::ProcessOptions options;
  options.environment["KELVO_INSTALL_DIR"] = kInstall.string();
  options.environment["KELVO_ROOT"] = root.path().string();
  return suitetest::runProcess(arguments, options);
}

}  // namespace queuesetuptest
