// The program Proofsheet as its users run it: its usage, an argument
// hand-over before 11.0 that ends at once or is dropped for want of a printer.
#include <gtest/gtest.h>

#include "handover.h"
#include "platform/core/value.h"
#include "suitetest/fixture_files.h"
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
    // Headless: without a display only a headless preview takes jobs.
    std::vector<std::string> headless{"--headless"};
    headless.insert(headless.end(), arguments.begin(), arguments.end());
    auto result = run(headless);
    EXPECT_EQ(result.exitStatus, 1) << arguments.size() << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
  }
  EXPECT_TRUE(fs::exists(pdf));
  EXPECT_TRUE(fs::exists(outside));
}

// A hand-over the preview does not take is refused with one line naming
// the path and the reason (on standard error, as in the system log), and
// nothing it names is read, changed or deleted.
TEST_F(ProofsheetProgram, Before11ARefusedHandOverPathIsNamedWithItsReason) {
  const fs::path spool = proofsheet::previewSpoolFolder();
  const fs::path pdf = spoolJob();
  const fs::path mine = root_.path() / "mine.pdf";
  fs::copy_file(pdf, mine);
  const fs::path elsewhere = root_.path() / "elsewhere";
  fs::create_directories(elsewhere);
  fs::copy_file(pdf, elsewhere / "document.pdf");
  fs::create_directories(spool / "job-2");
  fs::create_symlink(mine, spool / "job-2" / "link.pdf");
  fs::create_directory_symlink(elsewhere, spool / "job-3");
  fs::copy_file(pdf, spool / "direct.pdf");
  const std::string dotDot = (spool / "job-1" / fs::relative(mine, spool / "job-1")).string();
  ASSERT_NE(dotDot.find("/../"), std::string::npos) << dotDot;

  struct Case {
    std::string path;
    std::string reason;
  };
  const std::string notInAJob =
      "not in a job folder of the preview spool (" + fs::canonical(spool).string() + ")";
  const Case cases[] = {
      {mine.string(), notInAJob},
      {dotDot, notInAJob},
      {"/etc/passwd", notInAJob},
      {(spool / "job-2" / "link.pdf").string(), "a link, not a spooled PDF"},
      {(spool / "job-3" / "document.pdf").string(), "its job folder is a link"},
      {(spool / "direct.pdf").string(), "not inside a job folder of the preview spool"},
      {(spool / "job-1" / "missing.pdf").string(),
       "cannot be looked at: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto result = run({"--headless", "x", "Name", "copies=1", c.path});
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_EQ(result.err, "Proofsheet: refused the hand-over (by arguments) of \"" + c.path +
                              "\": " + c.reason + "\n");
  }
  for (const fs::path& kept : {mine, elsewhere / "document.pdf", spool / "direct.pdf", pdf})
    EXPECT_EQ(suitetest::readTextFile(kept), suitetest::readTextFile(mine)) << kept;
}

// Started by hand, the preview says what it needs instead of waiting with
// no window: from 11.0 on a file named on the command line is refused (the
// preview takes print jobs); without a display it names DISPLAY and ends
// with status 3, at a terminal as when another program starts it.
TEST_F(ProofsheetProgram, StartedByHandItSaysWhatItNeeds) {
  const fs::path document = root_.path() / "doc.pdf";
  suitetest::PdfBuilder().page({0, 0, 100, 100}).write(document);
  auto named = suitetest::runProcess(
      {PROOFSHEET_PROGRAM, document.string()},
      {.environment = {{"KELVO_ROOT", root_.path().string()}, {"KELVO_OS_VERSION", std::nullopt}},
       .timeLimit = std::chrono::seconds(20)});
  EXPECT_EQ(named.exitStatus, 2) << named.err;
  EXPECT_NE(named.err.find("\"" + document.string() + "\" is not taken"), std::string::npos)
      << named.err;
  EXPECT_NE(named.err.find("\"Print Preview\" box ticked"), std::string::npos) << named.err;
  EXPECT_TRUE(fs::exists(document));

  // `script` gives the program a terminal as its standard input.
  const std::map<std::string, std::optional<std::string>> noDisplay = {
      {"KELVO_ROOT", root_.path().string()},
      {"KELVO_OS_VERSION", std::nullopt},
      {"DISPLAY", std::nullopt},
      {"WAYLAND_DISPLAY", std::nullopt},
      {"QT_QPA_PLATFORM", std::nullopt}};
  auto atTerminal = suitetest::runProcess(
      {"script", "-qec", "'" + std::string(PROOFSHEET_PROGRAM) + "'", "/dev/null"},
      {.environment = noDisplay, .timeLimit = std::chrono::seconds(20)});
  EXPECT_EQ(atTerminal.exitStatus, 3) << atTerminal.out << atTerminal.err;
  EXPECT_NE(atTerminal.out.find("Proofsheet: no display"), std::string::npos) << atTerminal.out;

  // Standard input not a terminal, as the preview's item starts it.
  auto started = suitetest::runProcess({PROOFSHEET_PROGRAM},
                                       {.environment = noDisplay, .timeLimit = std::chrono::seconds(20)});
  EXPECT_EQ(started.exitStatus, 3) << started.err;
  EXPECT_NE(started.err.find("Proofsheet: no display"), std::string::npos) << started.err;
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
