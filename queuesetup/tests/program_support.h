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

// The sample models the tool writes PPDs for, each with its model ID (the
// reviewed PPDs are named by it).
// KLV-T1000 Pro (model 650) is above model 649, where the steps differ.
struct SampleModel {
  const char* name;
  const char* id;
};
inline const std::vector<SampleModel> kSampleModelIDs = {{"KLV-S1000 Pro", "611"},
                                                         {"KLV-L6200", "352"},
                                                         {"KLV-T1000 Pro", "650"},
                                                         {"KLV-N1500", "405"},
                                                         {"KLV-P1000", "462"}};
inline const std::vector<std::string> kSampleModels = {"KLV-S1000 Pro", "KLV-L6200",
                                                       "KLV-T1000 Pro", "KLV-N1500", "KLV-P1000"};

// What a run of the tool sees: the installed data, a root of its own, the
// system version every sample PPD was written for; `environment` adds or
// replaces variables (KELVO_INSTALL_DIR among them).
inline suitetest::ProcessOptions toolOptions(
    const suitetest::TempRoot& root, const std::map<std::string, std::string>& environment = {}) {
  suitetest::ProcessOptions options;
  options.environment["KELVO_INSTALL_DIR"] = kInstall.string();
  options.environment["KELVO_ROOT"] = root.path().string();
  options.environment["KELVO_OS_VERSION"] = "10.15.0";
  for (const auto& [name, value] : environment) options.environment[name] = value;
  return options;
}

// Runs the tool with these arguments.
inline suitetest::ProcessResult runQueuesetup(
    const suitetest::TempRoot& root, std::vector<std::string> arguments,
    const std::map<std::string, std::string>& environment = {}) {
  arguments.insert(arguments.begin(), QUEUESETUP_PROGRAM);
  return suitetest::runProcess(arguments, toolOptions(root, environment));
}

// The run of "-ppdgen <model>" over the installed data, made once per test
// program and shared by its tests: the tool writes the same PPD each time,
// and each run cost about a processor second under the sanitizers. Tests
// that change the data or the arguments run the tool themselves. The run
// has a root of its own, gone when it has ended.
inline const suitetest::ProcessResult& generatedPPD(const std::string& model) {
  static std::map<std::string, suitetest::ProcessResult> runs;
  auto found = runs.find(model);
  if (found == runs.end()) {
    const suitetest::TempRoot root("queuesetup-generated");
    found = runs.emplace(model, runQueuesetup(root, {"-ppdgen", model})).first;
  }
  return found->second;
}

}  // namespace queuesetuptest
