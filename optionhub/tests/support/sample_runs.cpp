/*
 * Runs the sample program as a process of its own and turns the outcome into options a test can
 * compare. printed adds the print arguments, calls sample, finds the job number in the program's
 * output, waits for the private scheduler to complete that job and keeps the driver's part of the
 * options the filter captured. expectOptions can then compare such a result and report each
 * difference.
 */
#include "sample_runs.h"

#include <cctype>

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
  // The factors are compared as doubles, then the expected text replaces the actual one so that
  // the exact comparison below accepts another spelling, such as 1.0 for 1. If one side lacks the
  // factor, the loops below report it.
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

std::optional<std::pair<double, double>> customPageSize(const std::string& pageSize) {
  const std::string prefix = "Custom.";
  if (!pageSize.starts_with(prefix)) return std::nullopt;
  const auto x = pageSize.find('x', prefix.size());
  if (x == std::string::npos) return std::nullopt;
  const std::string width = pageSize.substr(prefix.size(), x - prefix.size());
  const std::string height = pageSize.substr(x + 1);
  // std::stod would accept a sign or an exponent and ignore trailing text, so the characters are
  // checked first: "Custom.612x792" gives 612 and 792, while "Custom.210x297mm" gives nullopt.
  for (const std::string& number : {width, height}) {
    if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos) {
      return std::nullopt;
    }
  }
  return std::pair{std::stod(width), std::stod(height)};
}

Options SampleTest::printed(std::vector<std::string> arguments) {
  arguments.insert(arguments.end(), {"--print", document_.string()});
  const auto run = sample(arguments);
  EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
  // The first "job: " followed by digits.
  std::size_t at = run.out.find("job: ");
  // For a match at the very end of the output, index at + 5 is the string's terminating null,
  // which is no digit, so the search goes on and ends at npos.
  while (at != std::string::npos && !std::isdigit(static_cast<unsigned char>(run.out[at + 5]))) {
    at = run.out.find("job: ", at + 1);
  }
  if (at == std::string::npos) {
    ADD_FAILURE() << "no job in: " << run.out << run.err;
    return {};
  }
  auto state = cupsd_->waitForJobState(std::stoi(run.out.substr(at + 5)), {IPP_JSTATE_COMPLETED});
  EXPECT_TRUE(state.ok()) << state.message();
  return driverOptions(capture_->options());
}

}  // namespace optionhubtest
