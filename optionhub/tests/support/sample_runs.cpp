#include "sample_runs.h"

#include <regex>

namespace optionhubtest {

Options driverOptions(const Options& options) {
  Options driver;
  for (const auto& [name, value] : options) {
    if (name.starts_with("KLVQ") || name.starts_with("kKLVQ") || name == "PageSize" ||
        name == "Resolution" || name == "cupsBorderlessScalingFactor" || name == "sides") {
      driver[name] = value;
    }
  }
  return driver;
}

void expectOptions(Options actual, const Options& expected, const char* what) {
  const auto factor = actual.find("cupsBorderlessScalingFactor");
  const auto wanted = expected.find("cupsBorderlessScalingFactor");
  if (factor != actual.end() && wanted != expected.end()) {
    EXPECT_DOUBLE_EQ(std::stod(factor->second), std::stod(wanted->second)) << what;
    factor->second = wanted->second;
  }
  for (const auto& [name, value] : expected) {
    const auto found = actual.find(name);
    if (found == actual.end()) {
      ADD_FAILURE() << what << ": missing " << name << "=" << value;
    } else if (found->second != value) {
      ADD_FAILURE() << what << ": " << name << "=" << found->second << ", expected " << value;
    }
  }
  for (const auto& [name, value] : actual) {
    if (!expected.contains(name)) ADD_FAILURE() << what << ": unexpected " << name << "=" << value;
  }
}

suitetest::ProcessResult SampleTest::sample(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {OPTIONHUB_SAMPLE, "--library", library_});
  suitetest::ProcessOptions options;
  for (const auto& [name, value] : cupsd_->clientEnvironment()) options.environment[name] = value;
  options.environment["KELVO_INSTALL_DIR"] = OPTIONHUB_INSTALL_DIR;
  // Sanitizer builds: see the file for why the program's open media table
  // file is no leak.
  options.environment["LSAN_OPTIONS"] =
      std::string("suppressions=") + OPTIONHUB_SAMPLE_LEAK_SUPPRESSIONS + ":print_suppressions=0";
  return suitetest::runProcess(arguments, options);
}

Options SampleTest::printed(std::vector<std::string> arguments) {
  arguments.insert(arguments.end(), {"--print", document_.string()});
  const auto run = sample(arguments);
  EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
  std::smatch job;
  if (!std::regex_search(run.out, job, std::regex("job: ([0-9]+)"))) {
    ADD_FAILURE() << "no job in: " << run.out << run.err;
    return {};
  }
  auto state = cupsd_->waitForJobState(std::stoi(job[1]), {IPP_JSTATE_COMPLETED});
  EXPECT_TRUE(state.ok()) << state.message();
  return driverOptions(capture_->options());
}

}  // namespace optionhubtest
