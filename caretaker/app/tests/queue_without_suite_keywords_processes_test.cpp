// Queues whose PPD lost what the command-job path needs, made as a person
// makes them: "lpadmin -m kelvo-queuesetup:///611", then the PPD the
// scheduler serves, edited, installed again with "lpadmin -P". The installed
// Caretaker (run alone on an X server of the test's own) and
// kelvo-servicekit work on them against the simulated model 611.
//
// - Every line naming one of the suite's KLVQ keywords removed, the PC file
//   name kept (so the queue still counts as the driver's own): the utility
//   names the keywords the PPD lacks once on standard error, and a cleaning
//   still reaches the printer, since the suite's command filter needs none
//   of them to build it.
// - The same PPD without its *cupsFilter lines as well: the scheduler would
//   hand a command job to its PostScript command filter, which fails it and
//   leaves it stopped in the queue. The utility names the missing filter, a
//   cleaning is refused with that reason on the window's error sheet and by
//   kelvo-servicekit (exit status 1), and no job is left in the queue.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "caretaker_on_xvfb.h"
#include "suitetest/fixture_files.h"
#include "suitetest/process.h"
#include "suitetest/sim_printer_queue.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kWithoutKeywords = "nokeywords611";
constexpr const char* kWithoutFilter = "nofilter611";

// The keywords the utility reads on the command-job path, as it names them.
constexpr const char* kLackedKeywords =
    "lacks the suite's keywords KLVQSNMPType, KLVQOSVer, KLVQParamModuleType, KLVQMediaType "
    "and KLVQMediaSupply";
constexpr const char* kLackedFilter =
    "names no filter for maintenance commands (*cupsFilter for application/vnd.cups-command)";
constexpr const char* kRefusal =
    "The queue's PPD names no filter for maintenance commands (*cupsFilter for "
    "application/vnd.cups-command), so the request was not sent to the printer.";

// A PPD's text without the lines that carry a KLVQ keyword (main keywords,
// option blocks, defaults, constraints), its PC file name kept.
std::string withoutSuiteKeywords(const std::string& text) {
  std::istringstream in(text);
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    if (line.find("KLVQ") != std::string::npos && !line.starts_with("*PCFileName:")) continue;
    kept += line + "\n";
  }
  return kept;
}

std::string withoutFilterLines(const std::string& text) {
  return std::regex_replace(text, std::regex("\\*cupsFilter2?:[^\n]*\n"), "");
}

class QueueWithoutSuiteKeywords : public caretakertest::OneModelOnXvfb {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(
        startDisplayAndQueue(CARETAKER_SIM_SCENARIO_611, kWithoutKeywords, 611));
    ASSERT_NO_FATAL_FAILURE(chain_->addDriverQueue(kWithoutFilter, 611));
    ppdRoot_ = new suitetest::TempRoot("caretaker-edited-ppd");
    ASSERT_NO_FATAL_FAILURE(installEdited(kWithoutKeywords, withoutSuiteKeywords));
    ASSERT_NO_FATAL_FAILURE(installEdited(kWithoutFilter, [](const std::string& text) {
      return withoutFilterLines(withoutSuiteKeywords(text));
    }));
  }
  static void TearDownTestSuite() {
    delete ppdRoot_;
    ppdRoot_ = nullptr;
    OneModelOnXvfb::TearDownTestSuite();
  }

  // The PPD the scheduler serves for the queue, edited, installed again
  // with "lpadmin -p <queue> -P <file>".
  static void installEdited(const std::string& queue,
                            const std::function<std::string(const std::string&)>& edit) {
    const std::string served = suitetest::readTextFile(chain_->cupsd().storedPpdPath(queue));
    const std::string edited = edit(served);
    ASSERT_NE(edited, served) << "the edit changed nothing";
    const fs::path file = ppdRoot_->path() / (queue + ".ppd");
    suitetest::writeTextFile(file, edited);
    std::map<std::string, std::optional<std::string>> environment;
    for (const auto& [name, value] : chain_->childEnvironment()) environment[name] = value;
    const auto installed = suitetest::runProcess({"lpadmin", "-p", queue, "-P", file.string()},
                                                 {.environment = environment});
    ASSERT_EQ(installed.exitStatus, 0) << installed.err;
  }

  suitetest::ProcessResult run(const std::vector<std::string>& argv) const {
    return suitetest::runProcess(
        argv, {.environment = caretakertest::caretakerOnXvfbEnvironment(*chain_, root_.path(),
                                                                        *display_),
               .timeLimit = 300s});
  }
  // The installed Caretaker on the queue's window, run alone to its end with
  // the acts, then --dump.
  suitetest::ProcessResult caretaker(const std::string& queue,
                                     const std::vector<std::string>& acts) const {
    std::vector<std::string> argv{program().string(), "--queue", queue};
    for (const std::string& act : acts) argv.insert(argv.end(), {"--do", act});
    argv.push_back("--dump");
    return run(argv);
  }

  // The queue's jobs not yet completed, cancelled or aborted (a stopped job
  // stays among them), as "lpstat -o" lists them.
  static int unfinishedJobs(const char* queue) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(count, jobs);
    return count;
  }

  static inline suitetest::TempRoot* ppdRoot_ = nullptr;
  suitetest::TempRoot root_{"caretaker-edited-queue"};
};

TEST_F(QueueWithoutSuiteKeywords, TheUtilityNamesTheLackedKeywordsAndTheCleaningStillRuns) {
  ASSERT_TRUE(chain_->printer().mark(kWithoutKeywords).ok());
  const auto cleaning =
      caretaker(kWithoutKeywords, {"click ZEPUtilityCleaning", "click zep_okButton", "idle 120"});
  EXPECT_EQ(cleaning.exitStatus, 0) << cleaning.err << chain_->diagnostics();
  EXPECT_NE(cleaning.err.find("the PPD of the queue \"" + std::string(kWithoutKeywords) + "\" " +
                              kLackedKeywords),
            std::string::npos)
      << cleaning.err;
  // The suite's command filter is still named: nothing is said of it.
  EXPECT_EQ(cleaning.err.find(kLackedFilter), std::string::npos) << cleaning.err;
  const auto done = chain_->printer().waitFor("ev=op-end op=Cleaning result=OK", 30s);
  EXPECT_TRUE(done.ok()) << done.message() << "\n" << cleaning.err << chain_->diagnostics();
  EXPECT_EQ(unfinishedJobs(kWithoutKeywords), 0);
}

TEST_F(QueueWithoutSuiteKeywords, WithoutTheCommandFilterACleaningIsRefusedWithTheReason) {
  // The window: the queue's lack is named when it opens, and the cleaning's
  // error sheet gives the reason with its OK.
  const auto shown = caretaker(kWithoutFilter, {"click ZEPUtilityCleaning", "click zep_okButton",
                                                "wait zep_button 60 OK"});
  EXPECT_EQ(shown.exitStatus, 0) << shown.out << shown.err << chain_->diagnostics();
  EXPECT_NE(shown.err.find("the PPD of the queue \"" + std::string(kWithoutFilter) + "\" " +
                           kLackedFilter),
            std::string::npos)
      << shown.err;
  EXPECT_NE(shown.out.find(kRefusal), std::string::npos) << shown.out;
  EXPECT_EQ(unfinishedJobs(kWithoutFilter), 0) << chain_->diagnostics();

  // kelvo-servicekit: refused with the same reason, a failure.
  const auto refused = run({SERVICEKIT_TOOL, "--timeout", "60", kWithoutFilter, "cleaning"});
  EXPECT_EQ(refused.exitStatus, 1) << refused.out << refused.err;
  EXPECT_NE(refused.out.find(kRefusal), std::string::npos) << refused.out;
  EXPECT_EQ(unfinishedJobs(kWithoutFilter), 0) << chain_->diagnostics();
}

}  // namespace
