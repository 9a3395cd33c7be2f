/*
 * Stages one suite installation per test suite and runs pde-host against it. The installation
 * lives in a function-local static that the suite-level hooks fill and release, so the tests share
 * it, while root_ belongs to a single test. The text helpers pick results out of the program's
 * output, and the job check builds on them.
 */
#include "pde_host_fixture.h"

#include <cups/cups.h>

#include <memory>

namespace dialogpanetest {

namespace {

std::unique_ptr<suitetest::SuiteInstall>& install() {
  static std::unique_ptr<suitetest::SuiteInstall> staged;
  return staged;
}

}  // namespace

std::string lineOf(const std::string& text, const std::string& head) {
  std::size_t at = 0;
  while ((at = text.find(head, at)) != std::string::npos) {
    const std::size_t start = text.rfind('\n', at) + 1;  // npos + 1 == 0
    // A hit counts only if nothing but spaces precedes it on its line: in "  job: 12", start is 0
    // and "job: " is found at 2, the first non-space. On a last line without a newline, substr
    // clamps the huge length to the end of the text.
    if (text.find_first_not_of(' ', start) == at) return text.substr(at, text.find('\n', at) - at);
    at += head.size();
  }
  return {};
}

std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  // Stepping by one counts overlapping hits: "aa" occurs twice in "aaa".
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

void PdeHostTest::SetUpTestSuite() {
  auto staged = suitetest::SuiteInstall::stage();
  // A failure returns here and leaves install() null, which SetUp turns into a failure of each
  // test.
  ASSERT_TRUE(staged.ok()) << staged.message();
  install() = std::move(staged).value();
}

void PdeHostTest::TearDownTestSuite() { install().reset(); }

void PdeHostTest::SetUp() {
  ASSERT_NE(install(), nullptr);
  PrivateCupsdTest::SetUp();
}

suitetest::SuiteInstall& PdeHostTest::installed() { return *install(); }

suitetest::ProcessResult PdeHostTest::pdeHost(
    std::vector<std::string> arguments, const std::map<std::string, std::string>& environment) {
  arguments.insert(arguments.begin(), PDE_HOST_PROGRAM);
  suitetest::ProcessOptions options;
  // The caller's variables go in first, so the assignments below win over entries of the same
  // name.
  options.environment.insert(environment.begin(), environment.end());
  options.environment["KELVO_INSTALL_DIR"] = installed().folder().string();
  options.environment["KELVO_ROOT"] = root_.path().string();
  for (const auto& [name, value] : cupsd_->clientEnvironment()) options.environment[name] = value;
  return suitetest::runProcess(arguments, options);
}

testing::AssertionResult PdeHostTest::submittedJobCompleted(const std::string& out) {
  const std::string jobLine = lineOf(out, "job: ");
  if (jobLine.empty()) return testing::AssertionFailure() << "no job line in\n" << out;
  // "job: 42" leaves " 42", whose leading space stoi skips.
  auto state = cupsd_->waitForJobState(std::stoi(jobLine.substr(jobLine.find(':') + 1)),
                                       {IPP_JSTATE_COMPLETED});
  if (!state.ok())
    return testing::AssertionFailure() << state.message() << "\n" << cupsd_->errorLogText();
  return testing::AssertionSuccess();
}

}  // namespace dialogpanetest
