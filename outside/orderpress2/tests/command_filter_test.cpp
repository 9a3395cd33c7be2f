// The filter's run: a refused file sends nothing, says why on one "ERROR:"
// line and marks the job failed; a request that fails says so and marks
// the job failed; SIGTERM sets the cancel flag, after which no further
// request runs and nothing is marked; the exit status is 0 either way.
#include "command_filter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <vector>

namespace orderpress2 {
namespace {

struct RecordingTarget final : RequestTarget {
  std::optional<std::string> refusal(const ManagerRequest& request) override {
    if (request.method == refused) return "The request is refused.";
    return std::nullopt;
  }
  bool run(const ManagerRequest& request) override {
    methods.push_back(request.method);
    if (cancelAfterFirst) cancelFlag().store(1);
    return !failing;
  }
  std::vector<std::string> methods;
  bool cancelAfterFirst = false;
  bool failing = false;
  std::string refused;  // the method refused before anything runs
};

const FilterArguments kArguments{"42", "ana", "maintenance", "", std::nullopt};

class CommandFilterTest : public ::testing::Test {
 protected:
  void TearDown() override { cancelFlag().store(0); }

  int run(std::string_view text, RecordingTarget& target, std::ostream& errors) {
    return runCommandFilter(kArguments, text, target, errors, [this] { ++failureMarks; });
  }
  int failureMarks = 0;
};

TEST_F(CommandFilterTest, RefusedFilesSendNothingAndSayWhyOnce) {
  for (const char* text :
       {"ZEPUtilityNozzleCheck\n", "#CUPS-COMMAND\nZEPUtilityNozzleCheck\nZEPUtilityCleaning X\n",
        "#CUPS-COMMAND\nZEPUtilityCleaning\nZEPUtilitySaveAccountID ZEPUtilityUserName=bob\n"}) {
    RecordingTarget target;
    std::ostringstream errors;
    EXPECT_EQ(run(text, target, errors), 0);
    EXPECT_TRUE(target.methods.empty()) << text;
    const std::string said = errors.str();
    EXPECT_EQ(said.rfind("ERROR: ", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
  EXPECT_EQ(failureMarks, 3);
}

// The manager would refuse a request outright (a value its setting does
// not take): the file is refused whole, before any request reaches the
// printer, with the manager's reason on one line.
TEST_F(CommandFilterTest, ARequestTheManagerWouldRefuseRefusesTheWholeFile) {
  RecordingTarget target;
  target.refused = "rollerCleaning";
  std::ostringstream errors;
  EXPECT_EQ(run("#CUPS-COMMAND\nZEPUtilityNozzleCheck\n"
                "ZEPUtilityRollerCleaning ZEPUtilityCleaningNumber=99\n",
                target, errors),
            0);
  EXPECT_TRUE(target.methods.empty());
  EXPECT_EQ(errors.str(), "ERROR: The request is refused.\n");
  EXPECT_EQ(failureMarks, 1);
}

TEST_F(CommandFilterTest, RunsTheRequestsInOrderUntilACancel) {
  const char* text = "#CUPS-COMMAND\nZEPUtilityCleaning\nZEPUtilityNozzleCheck\n";
  RecordingTarget target;
  std::ostringstream errors;
  EXPECT_EQ(run(text, target, errors), 0);
  EXPECT_EQ(target.methods, (std::vector<std::string>{"cleaning", "nozzleCheck"}));
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(failureMarks, 0);

  // SIGTERM sets the flag; no request after it runs.
  installCancelHandler();
  RecordingTarget cancelled;
  ASSERT_EQ(std::raise(SIGTERM), 0);
  EXPECT_EQ(cancelFlag().load(), 1);
  EXPECT_EQ(run(text, cancelled, errors), 0);
  EXPECT_TRUE(cancelled.methods.empty());

  cancelFlag().store(0);
  RecordingTarget firstOnly;
  firstOnly.cancelAfterFirst = true;
  run(text, firstOnly, errors);
  EXPECT_EQ(firstOnly.methods, (std::vector<std::string>{"cleaning"}));
  EXPECT_EQ(failureMarks, 0) << "a cancel is no failure";
}

TEST_F(CommandFilterTest, ARequestThatFailsSaysSoUnlessCancelled) {
  const char* text = "#CUPS-COMMAND\nZEPUtilityUpdatePrinterStatus\nReportLevels\n";
  RecordingTarget target;
  target.failing = true;
  std::ostringstream errors;
  EXPECT_EQ(run(text, target, errors), 0);
  EXPECT_EQ(target.methods, (std::vector<std::string>{"updatePrinterStatus", "updateInkLevel"}));
  EXPECT_EQ(errors.str(),
            "ERROR: The printer did not complete the request (updatePrinterStatus).\n"
            "ERROR: The printer did not complete the request (updateInkLevel).\n");
  EXPECT_EQ(failureMarks, 2);

  RecordingTarget cancelled;
  cancelled.failing = cancelled.cancelAfterFirst = true;
  std::ostringstream quiet;
  run(text, cancelled, quiet);
  EXPECT_EQ(quiet.str(), "");
  EXPECT_EQ(failureMarks, 2) << "a request cancelled is no failure";
}

TEST_F(CommandFilterTest, ArgumentsAreThoseOfAPrintSystemFilter) {
  const char* five[] = {"Orderpress2", "42", "ana", "t", "1", "opts"};
  const auto parsed = parseArguments(6, five);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->jobID, "42");
  EXPECT_EQ(parsed->user, "ana");
  EXPECT_FALSE(parsed->file);
  const char* six[] = {"Orderpress2", "42", "ana", "t", "1", "opts", "/tmp/f"};
  EXPECT_EQ(parseArguments(7, six)->file, "/tmp/f");
  EXPECT_FALSE(parseArguments(5, six));
}

}  // namespace
}  // namespace orderpress2
