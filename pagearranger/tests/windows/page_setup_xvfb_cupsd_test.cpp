// The layout's sheet set through the File menu's Page Setup as a person
// does it, the program Pagearranger on the test's own X server against a
// private scheduler whose queue of model 650 (a cut-sheet printer, the
// layout's table says at most 3169.44 points wide and at least 576 long)
// keeps each job's document: A3 landscape chosen in the sheet re-arranges
// the layout on it, prints on it and is kept for the next start, which
// saves the layout at that size; a 5 x 7 inch sheet (504 points long) is
// refused with the alert and the old sheet stays. A queue of model 611 (a
// roll printer, 3168 points wide at most, its PPD says) takes a landscape
// roll sheet, and a print without the margin area there leaves the sheet
// as it was set.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <suite/vendor.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/core/paths.h"
#include "platform/core/preferences.h"
#include "platform/graphics/pdf_document.h"
#include "suitetest/fixture_files.h"
#include "suitetest/options_capture_fixture.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"
#include "suitetest/xvfb_display.h"

namespace {

namespace fs = std::filesystem;

// The A3 sheet of the 650 PPD turned a quarter, its margins 8.5 on every
// side: the printable area's top left is (8.5, 841.89 - 8.5).
constexpr const char* kA3LandscapeSheet =
    "sheet A3 841.89 x 1190.55, orientation 1, margins left 8.50 top 8.50 right 8.50 bottom 8.50\n";
constexpr const char* kDefaultSheet =
    "sheet arch-d 1728.00 x 2592.00, orientation 0, margins left 8.50 top 8.50 right 8.50 bottom 8.50\n";

class PageSetupOnScreen : public suitetest::OptionsCaptureTest {
 protected:
  void SetUp() override {
    OptionsCaptureTest::SetUp();
    if (HasFatalFailure()) return;
    const fs::path ppd = root_.path() / "650-capture.ppd";
    std::ofstream(ppd) << suitetest::applyPPDVariant(
        suitetest::readTextFile(suitetest::sourceRoot() /
                                "testing/fixtures/reviewed-queue-ppds/650-queue.ppd"),
        suitetest::optionsCaptureVariant());
    ASSERT_TRUE(cupsd_->addQueue("q650", ppd, "file:///dev/null"));
    const fs::path rollPpd = root_.path() / "611-capture.ppd";
    std::ofstream(rollPpd) << suitetest::applyPPDVariant(
        suitetest::readTextFile(suitetest::sourceRoot() /
                                "testing/fixtures/reviewed-queue-ppds/611-queue.ppd"),
        suitetest::optionsCaptureVariant());
    ASSERT_TRUE(cupsd_->addQueue("q611", rollPpd, "file:///dev/null"));
    ASSERT_TRUE(cupsd_->queueOperation(IPP_OP_CUPS_SET_DEFAULT, "q650").ok());
    // The program's user defaults, here and in the program.
    ::setenv("XDG_CONFIG_HOME", (root_.path() / "config").c_str(), 1);
    platform::UserDefaults defaults(SUITE_VENDOR_PREFIX ".Pagearranger");
    ASSERT_TRUE(defaults.set("AutoCutWhenPrinting", platform::Value(false)));
    ASSERT_TRUE(defaults.synchronize());
  }
  void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

  // A job of two 400 x 300 pages in the hand-over folder, then the program
  // with these arguments.
  suitetest::ProcessResult run(std::vector<std::string> arguments) const {
    const fs::path job = platform::userTemporaryDir().value() / "page-setup-job.pdf";
    suitetest::PdfBuilder().page({0, 0, 400, 300}).page({0, 0, 400, 300}).write(job);
    arguments.insert(arguments.begin(), {PAGEARRANGER_PROGRAM, "--jobs", "1", "--dump", "layout"});
    arguments.push_back(job.string());
    return suitetest::runProcess(
        arguments, {.environment = {{"DISPLAY", display_.name()},
                                    {"QT_QPA_PLATFORM", std::nullopt},
                                    {"XDG_CONFIG_HOME", (root_.path() / "config").string()}}});
  }

  // The first page's size as it shows (its /Rotate applied).
  static std::pair<double, double> firstPageSize(const fs::path& pdf) {
    auto document = platform::PdfDocument::open(pdf);
    EXPECT_TRUE(document.ok()) << document.message();
    if (!document.ok() || document->pageCount() == 0 || !document->page(0).mediaBox) return {0, 0};
    const auto& page = document->page(0);
    const auto& box = *page.mediaBox;
    if (page.rotate == 90 || page.rotate == 270) return {box.height(), box.width()};
    return {box.width(), box.height()};
  }

  suitetest::TempRoot root_{"kelvo-layout-page-setup"};
  suitetest::XvfbDisplay display_;
};

const std::vector<std::string> kA3Landscape = {
    "--do", "menu 202",
    "--do", "select pageSetupPrinterPopup q650",
    "--do", "select pageSetupPaperPopup A3",
    "--do", "select pageSetupOrientationPopup 2",
    "--do", "click pageSetupOKButton"};

// The print command, its panel printing the whole sheet: the layout's
// option to print without the margin area (a paper cut to the used length)
// is off, as the user left it last time.
const std::vector<std::string> kWholeSheet = {"--do", "print"};

TEST_F(PageSetupOnScreen, A3LandscapeBecomesTheSheetIsPrintedOnAndSavedAtForTheNextStart) {
  std::vector<std::string> arguments = kA3Landscape;
  arguments.insert(arguments.end(), kWholeSheet.begin(), kWholeSheet.end());
  arguments.insert(arguments.end(), {"--do", "click printButton"});
  const auto printed = run(arguments);
  ASSERT_EQ(printed.exitStatus, 0) << printed.out << printed.err;
  // Both pages in one row from the printable area's top left.
  EXPECT_NE(printed.out.find(std::string(kA3LandscapeSheet) +
                             "layout pages 1\n"
                             "placed 1: layout page 1, 8.50 533.39 400.00 x 300.00, rotation 0\n"
                             "placed 2: layout page 1, 408.50 533.39 400.00 x 300.00, rotation 0\n"),
            std::string::npos)
      << printed.out << printed.err;
  const std::size_t job = printed.out.find("print: job ");
  ASSERT_NE(job, std::string::npos) << printed.out << printed.err;
  const int jobId = std::stoi(printed.out.substr(job + 11));
  auto state = cupsd_->waitForJobState(jobId, {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  EXPECT_EQ(capture_->options().at("PageSize"), "A3") << capture_->text();
  const fs::path document = root_.path() / "printed.pdf";
  std::ofstream(document, std::ios::binary) << capture_->document();
  const auto [printedWidth, printedHeight] = firstPageSize(document);
  EXPECT_NEAR(printedWidth, 1190.55, 0.01);
  EXPECT_NEAR(printedHeight, 841.89, 0.01);

  // The next start begins on the stored sheet and saves the layout on it.
  const auto next = run({});
  EXPECT_NE(next.out.find(kA3LandscapeSheet), std::string::npos) << next.out;
  const fs::path saved = root_.path() / "saved.pdf";
  arguments = kWholeSheet;
  arguments.insert(arguments.end(), {"--do", "select pdfPopup Save as PDF", "--save-as", saved.string()});
  const auto again = run(arguments);
  ASSERT_EQ(again.exitStatus, 0) << again.out << again.err;
  EXPECT_NE(again.out.find("print: saved " + saved.string()), std::string::npos) << again.out;
  const auto [savedWidth, savedHeight] = firstPageSize(saved);
  EXPECT_NEAR(savedWidth, 1190.55, 0.01);
  EXPECT_NEAR(savedHeight, 841.89, 0.01);
}

TEST_F(PageSetupOnScreen, ASheetShorterThanThePrintersShortestPrintIsRefusedAndTheOldOneStays) {
  const auto refused = run({"--answers", "1000", "--do", "menu 202", "--do",
                            "select pageSetupPrinterPopup q650", "--do", "select pageSetupPaperPopup 5x7",
                            "--do", "click pageSetupOKButton"});
  ASSERT_EQ(refused.exitStatus, 0) << refused.out << refused.err;
  EXPECT_NE(refused.out.find("alert: The selected paper size cannot be used with this printer."),
            std::string::npos)
      << refused.out;
  EXPECT_NE(refused.out.find(kDefaultSheet), std::string::npos) << refused.out;
  // Nothing was stored: a later start is on the default sheet too.
  const auto later = run({});
  EXPECT_NE(later.out.find(kDefaultSheet), std::string::npos) << later.out;
}

// The first start's arch-d sheet is no paper of the 650 PPD: the sheet
// offers it as the sheet in use, so OK without a choice keeps it.
TEST_F(PageSetupOnScreen, OKWithoutAChoiceKeepsTheSheetInUse) {
  const auto kept = run({"--answers", "1000", "--do", "menu 202", "--do", "select pageSetupPrinterPopup q650",
                         "--do", "click pageSetupOKButton"});
  ASSERT_EQ(kept.exitStatus, 0) << kept.out << kept.err;
  EXPECT_EQ(kept.out.find("alert:"), std::string::npos) << kept.out;
  EXPECT_EQ(kept.out.find("sheet A4"), std::string::npos) << kept.out;
  EXPECT_NE(kept.out.find(kDefaultSheet), std::string::npos) << kept.out;
}

// Model 611's 914.4 mm roll (2592 points across, as long as the printer's
// longest print, 51023.63) turned to landscape: the paper is within the
// printer's limits whichever way the layout lies on it. The layout is
// 51023.63 wide and 2592 high; the roll's margins (HWMargins 8.5 14.17 8.5
// 8.5: left, bottom, right, top) turn with it, the bottom one becoming the
// left, so the pages sit in one row from (14.17, 2592 - 8.5 - 300).
TEST_F(PageSetupOnScreen, ALandscapeRollBecomesTheSheet) {
  const auto set =
      run({"--answers", "1000", "--do", "menu 202", "--do", "select pageSetupPrinterPopup q611",
           "--do", "select pageSetupPaperPopup Roll.6", "--do",
           "select pageSetupOrientationPopup 2", "--do", "click pageSetupOKButton"});
  ASSERT_EQ(set.exitStatus, 0) << set.out << set.err;
  EXPECT_EQ(set.out.find("alert:"), std::string::npos) << set.out;
  EXPECT_NE(set.out.find("sheet Roll 914.4 mm (36 in) 2592.00 x 51023.63, orientation 1, margins "
                         "left 14.17 top 8.50 "
                         "right 8.50 bottom 8.50\n"
                         "layout pages 1\n"
                         "placed 1: layout page 1, 14.17 2283.50 400.00 x 300.00, rotation 0\n"
                         "placed 2: layout page 1, 414.17 2283.50 400.00 x 300.00, rotation 0\n"),
            std::string::npos)
      << set.out << set.err;
}

// Printed without the margin area, the landscape layout on model 611's
// oversize A4 (623.62 x 870.24) goes on a paper cut to its used length
// (623.62 across, 8.5 + 2 x 400 + the hardware bottom margin 14.17 + 0.5 =
// 823.17 long); the layout's own sheet stays the oversize A4 for what the
// person does next.
TEST_F(PageSetupOnScreen, APrintWithoutTheMarginAreaLeavesTheSheetAsSet) {
  ASSERT_TRUE(cupsd_->queueOperation(IPP_OP_CUPS_SET_DEFAULT, "q611").ok());
  platform::UserDefaults defaults(SUITE_VENDOR_PREFIX ".Pagearranger");
  ASSERT_TRUE(defaults.set("AutoCutWhenPrinting", platform::Value(true)));
  ASSERT_TRUE(defaults.synchronize());
  const auto printed = run({"--do", "menu 202", "--do", "select pageSetupPrinterPopup q611", "--do",
                            "select pageSetupPaperPopup DMSIZE_A4_5MM_OVERSIZE", "--do",
                            "select pageSetupOrientationPopup 2", "--do", "click pageSetupOKButton",
                            "--do", "print", "--do", "click printButton"});
  ASSERT_EQ(printed.exitStatus, 0) << printed.out << printed.err;
  EXPECT_NE(printed.out.find("sheet DMSIZE_A4_5MM_OVERSIZE 623.62 x 870.24, orientation 1, "),
            std::string::npos)
      << printed.out << printed.err;
  const std::size_t job = printed.out.find("print: job ");
  ASSERT_NE(job, std::string::npos) << printed.out << printed.err;
  auto state =
      cupsd_->waitForJobState(std::stoi(printed.out.substr(job + 11)), {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  // The scheduler gets the custom size's numbers in full.
  const std::string size = capture_->options().at("PageSize");
  double across = 0, along = 0;
  ASSERT_EQ(std::sscanf(size.c_str(), "Custom.%lfx%lf", &across, &along), 2) << size;
  EXPECT_NEAR(across, 623.62, 0.005) << size;
  EXPECT_NEAR(along, 823.17, 0.005) << size;
}

}  // namespace
