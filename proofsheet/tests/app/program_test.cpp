// The program Proofsheet as its users run it: its usage, an argument
// hand-over before 11.0 that ends at once or is dropped for want of a printer.
#include <gtest/gtest.h>

#include "handover.h"
#include "platform/core/value.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;

class ProofsheetProgram : public ::testing::Test {
 protected:
  suitetest::ProcessResult run(std::vector<std::string> arguments, const char* osVersion = "10.15.0") {
    arguments.insert(arguments.begin(), PROOFSHEET_PROGRAM);
    return suitetest::runProcess(arguments, {.environment = {{"KELVO_ROOT", root_.path().string()},
                                                             {"KELVO_OS_VERSION", osVersion}}});
  }
  fs::path spoolJob() {
    const fs::path folder = proofsheet::previewSpoolFolder() / "job-1";
    fs::create_directories(folder);
    suitetest::PdfBuilder().page({0, 0, 100, 100}).page({0, 0, 100, 100}).page({0, 0, 100, 100})
        .write(folder / "document.pdf");
    return folder / "document.pdf";
  }
  suitetest::TempRoot root_;
};

TEST_F(ProofsheetProgram, AnswersItsUsage) {
  struct Case {
    std::vector<std::string> arguments;
    int exitStatus;
  };
  const Case cases[] = {{{"--help"}, 0}, {{"--jobs", "0"}, 2}, {{"--answers", "ok"}, 2}, {{"--frobnicate"}, 2}};
  for (const Case& c : cases) {
    auto result = run(c.arguments);
    EXPECT_EQ(result.exitStatus, c.exitStatus) << c.arguments.front() << result.err;
  }
  EXPECT_NE(run({"--help"}).out.find("usage: Proofsheet"), std::string::npos);
}

// A picture of the window needs a display: without one the program names
// DISPLAY and ends with status 3 before it takes any job.
TEST_F(ProofsheetProgram, AScreenshotWithoutADisplayEndsWithStatus3) {
  auto result = suitetest::runProcess(
      {PROOFSHEET_PROGRAM, "--screenshot", (root_.path() / "window.png").string()},
      {.environment = {{"KELVO_ROOT", root_.path().string()},
                       {"DISPLAY", std::nullopt},
                       {"WAYLAND_DISPLAY", std::nullopt},
                       {"QT_QPA_PLATFORM", std::nullopt}}});
  EXPECT_EQ(result.exitStatus, 3) << result.err;
  EXPECT_NE(result.err.find("DISPLAY"), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(root_.path() / "window.png"));
}

TEST_F(ProofsheetProgram, Before11AWrongArgumentHandOverEndsAtOnceAndDeletesNothing) {
  const fs::path pdf = spoolJob();
  const fs::path outside = root_.path() / "mine.pdf";
  fs::copy_file(pdf, outside);
  const std::vector<std::vector<std::string>> cases = {
      {"x", "Name", "copies=1"},
      {"x", "Name", "copies=1", pdf.string(), "extra"},
      {"x", "Name", "copies=1", outside.string()},
  };
  for (const auto& arguments : cases) {
    auto result = run(arguments);
    EXPECT_EQ(result.exitStatus, 1) << arguments.size() << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
  }
  EXPECT_TRUE(fs::exists(pdf));
  EXPECT_TRUE(fs::exists(outside));
}

// A job whose options name no printer is not the preview's: one
// "AL_MSG_UNSUPPORTED", answered OK, ends the program (it has no document)
// before the job's settings say more, and the dropped job leaves the spool.
// (A job of a preview queue becomes a document: ItemToPreview, with a
// scheduler.)
TEST_F(ProofsheetProgram, Before11AnArgumentJobWithoutAPrinterIsDroppedAfterOneAlert) {
  const fs::path pdf = spoolJob();
  auto result = run({"--dump", "documents", "--json", "--jobs", "1", pdf.parent_path().string(),
                     "Quarterly", "copies=1 orientation-requested=3", pdf.string()});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  // The program's bundle gives the alert its English text.
  EXPECT_EQ(result.out, "{\"alert\":\"The print preview does not support this printer.\",\"answer\":1000}\n");
  EXPECT_FALSE(fs::exists(pdf.parent_path()));
}

}  // namespace
