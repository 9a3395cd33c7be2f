// Pressing Print in pde-host with the installed extension against queues of
// a private scheduler: the job and its options reach the filter as the
// harness reports them; a warning that stops the print submits nothing; a
// job routed to the print preview goes to the preview item, not the queue,
// and the item hands it to the running preview;
// the spot colour and borderless panels, set as a user sets them, give the
// job their options.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "pde_host_fixture.h"
#include "platform/core/plist.h"
#include "suitetest/fixture_files.h"
#include "suitetest/options_capture.h"
#include "suitetest/pde_host_report.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/stand_in_preview.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/process.h"
#include "suitetest/suite_install.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;

const fs::path kModelQueuePPDs = DIALOGPANE_GENERATED_PPD_DIR;

std::unique_ptr<suitetest::SuiteInstall>& printInstall() {
  static std::unique_ptr<suitetest::SuiteInstall> install;
  return install;
}

using suitetest::controlLine;
using suitetest::reported;


// Every option the harness reported reaches the filter as it was reported
// (the orientation is left to the scheduler's mapping).
void expectReportedOptionsArrived(const std::map<std::string, std::string>& options,
                                  const std::map<std::string, std::string>& arrived) {
  for (const auto& [name, value] : options) {
    if (name == "orientation-requested") continue;
    ASSERT_EQ(arrived.count(name), 1u) << name;
    EXPECT_EQ(arrived.at(name), value) << name;
  }
}

class PdeHostPrint : public suitetest::PrivateCupsdTest {
 protected:
  static void SetUpTestSuite() {
    auto install = suitetest::SuiteInstall::stage();
    ASSERT_TRUE(install.ok()) << install.message();
    printInstall() = std::move(install).value();
  }
  static void TearDownTestSuite() { printInstall().reset(); }

  void SetUp() override {
    ASSERT_NE(printInstall(), nullptr);
    PrivateCupsdTest::SetUp();
    document_ = root_.path() / "document.pdf";
    suitetest::writeTextFile(document_, "%PDF-1.4\n%%EOF\n");
  }

  // A queue of the fixture (with the options-capture filter when asked, and
  // extra PPD text appended).
  void addQueue(const std::string& queue, const std::string& fixture, const std::string& append,
                bool capture) {
    suitetest::PPDVariant variant;
    variant.append = append;
    if (capture) variant = suitetest::optionsCaptureVariant(variant);
    const auto ppd = suitetest::writePPDVariant(root_.path(), queue + ".ppd", fixture, variant);
    ASSERT_TRUE(cupsd_->addQueue(queue, ppd, "file:///dev/null").ok());
  }

  // A queue of a sample model's generated PPD whose filter captures the
  // job's options.
  void addCapturedModelQueue(const std::string& queue, const std::string& model,
                             suitetest::PPDVariant variant) {
    variant = suitetest::optionsCaptureVariant(variant);
    const auto ppd = root_.path() / (queue + ".ppd");
    suitetest::writeTextFile(
        ppd, suitetest::applyPPDVariant(
                 suitetest::readTextFile(kModelQueuePPDs / (model + "-queue.ppd")), variant));
    ASSERT_TRUE(cupsd_->addQueue(queue, ppd, "file:///dev/null").ok());
  }

  // Prints the document with pde-host and waits for the job to complete.
  // The options reported by pde-host and those the filter received.
  struct PrintedJob {
    std::map<std::string, std::string> reported = {};
    std::map<std::string, std::string> arrived = {};
    std::string report = {};  // pde-host's standard output (its dumps first)
  };
  PrintedJob printAndCapture(std::vector<std::string> arguments,
                             const suitetest::OptionsCapture& capture) {
    for (const char* argument : {"--print", "--submit"}) arguments.emplace_back(argument);
    arguments.push_back(document_.string());
    arguments.insert(arguments.end(), {"--answers", "1000,1000,1000,1000"});
    auto printed = pdeHost(arguments);
    EXPECT_EQ(printed.exitStatus, 0) << printed.err << printed.out;
    EXPECT_EQ(reported(printed.out, "result"), "printed") << printed.out;
    const std::string job = reported(printed.out, "job");
    if (job.empty()) return {};
    auto state = cupsd_->waitForJobState(std::stoi(job), {IPP_JSTATE_COMPLETED});
    EXPECT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
    return {suitetest::parseOptionsLine(reported(printed.out, "options")), capture.options(), printed.out};
  }

  suitetest::ProcessResult pdeHost(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), PDE_HOST_PROGRAM);
    suitetest::ProcessOptions options;
    options.environment["KELVO_INSTALL_DIR"] = printInstall()->folder().string();
    options.environment["KELVO_ROOT"] = root_.path().string();
    for (const auto& [name, value] : cupsd_->clientEnvironment()) options.environment[name] = value;
    return suitetest::runProcess(arguments, options);
  }

  // Model 611's generated queue PPD with what a borderless roll model's PPD
  // adds (borderless page sizes, three-sided borderless), whose filter
  // captures the job's options.
  void addBorderlessRollQueue(const std::string& queue) {
    suitetest::PPDVariant variant;
    variant.append = suitetest::readTextFile(suitetest::ppdFixtureDirectory() /
                                             "kelvo-klv-s1000-pro-borderless-roll.ppdpart");
    addCapturedModelQueue(queue, "611", variant);
  }

  int jobsOf(const std::string& queue) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, jobs);
    return count;
  }

  suitetest::TempRoot root_;
  fs::path document_;
};

TEST_F(PdeHostPrint, AnAnsweredWarningLetsTheJobGoWithTheReportedOptions) {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  addQueue("klv_l6200", "kelvo-klv-l6200.ppd", "", true);
  // Model 352's lower paper source takes the envelope Env10: a job on it
  // gets the envelope notice, whose only button lets the job go.
  auto printed = pdeHost({"--queue", "klv_l6200", "--destination-paper", "Env10", "--print",
                          "--submit", document_.string(), "--answers", "1000"});
  ASSERT_EQ(printed.exitStatus, 0) << printed.err << printed.out;
  EXPECT_NE(printed.out.find("message: Load the envelopes in the lower paper source."),
            std::string::npos)
      << printed.out;
  EXPECT_NE(printed.out.find("  buttons: [OK]\n  suppression box: none\n  answer: 1000"),
            std::string::npos)
      << printed.out;
  EXPECT_EQ(reported(printed.out, "result"), "printed");
  EXPECT_EQ(reported(printed.out, "destination"), "1");
  const int job = std::stoi(reported(printed.out, "job"));
  auto state = cupsd_->waitForJobState(job, {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  // Every option the harness reported reaches the filter as it was
  // reported (the page size and orientation as the scheduler maps them).
  const auto options = suitetest::parseOptionsLine(reported(printed.out, "options"));
  ASSERT_FALSE(options.empty());
  EXPECT_EQ(options.at("PageSize"), "Env10");
  EXPECT_EQ(options.at("KLVQPrintFromPrintDialog"), "1");
  EXPECT_EQ(options.at("KLVQNotPrintBtmMgnForFL"), "1");
  expectReportedOptionsArrived(options, capture->options());
}

TEST_F(PdeHostPrint, ARollFitJobGoesOutOnTheCustomPaperItWasFittedTo) {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  addQueue("klv_s1000_roll", "kelvo-klv-s1000-pro.ppd", "", true);
  // Model 611 on its roll, the job fitted to the roll's width (fit mode 2)
  // on the 609.6 mm roll (entry 10), loaded as a saved preset is.
  auto printed = pdeHost({"--queue", "klv_s1000_roll", "--preset", "KLVQFitRollPaperWidth=2",
                          "--preset", "KLVQRollPaperWidth=10", "--print", "--submit",
                          document_.string(), "--answers", "1000,1000,1000"});
  ASSERT_EQ(printed.exitStatus, 0) << printed.err << printed.out;
  EXPECT_EQ(reported(printed.out, "result"), "printed");
  EXPECT_EQ(reported(printed.out, "destination"), "1");
  const auto options = suitetest::parseOptionsLine(reported(printed.out, "options"));
  ASSERT_FALSE(options.empty()) << printed.out;
  EXPECT_EQ(options.at("KLVQFitRollPaperWidth"), "2");
  EXPECT_EQ(options.at("KLVQExpansionType"), "2");
  // The A4 page made as wide as the roll: 609.6 mm is 1728 points; its
  // length grows in proportion, 1728 x 297 / 210 = 2443.9 points, plus the
  // roll's margins (within 1 %).
  const std::string pageSize = options.at("PageSize");
  ASSERT_EQ(pageSize.rfind("Custom.1728x", 0), 0u) << pageSize;
  const double length = std::stod(pageSize.substr(std::string("Custom.1728x").size()));
  EXPECT_NEAR(length, 2443.9, 2443.9 * 0.01);

  const int job = std::stoi(reported(printed.out, "job"));
  auto state = cupsd_->waitForJobState(job, {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  // The scheduler took the custom size: the filter receives the options as
  // reported, the page size included.
  expectReportedOptionsArrived(options, capture->options());
}

// Model 611's roll-fit job on a printer whose longest custom paper is 2000
// points: the page fitted to the 609.6 mm roll would be about 2437 points
// long, so the user is asked; "continue" (1000) prints it cut to 2000
// points, on the custom paper the filter receives.
TEST_F(PdeHostPrint, ARollFitJobLongerThanTheLongestPaperGoesOutCutWhenTheUserAgrees) {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  suitetest::PPDVariant shortPapers;
  shortPapers.lines["ParamCustomPageSize"] = std::nullopt;
  shortPapers.lines["MaxMediaHeight"] = ": \"2000.00\"";
  shortPapers.append =
      "*ParamCustomPageSize Width: 1 points 288.00 3110.40\n"
      "*ParamCustomPageSize Height: 2 points 288.00 2000.00\n"
      "*ParamCustomPageSize WidthOffset: 3 points 0 0\n"
      "*ParamCustomPageSize HeightOffset: 4 points 0 0\n"
      "*ParamCustomPageSize Orientation: 5 int 0 0\n";
  const auto ppd =
      suitetest::writePPDVariant(root_.path(), "klv_s1000_short.ppd", "kelvo-klv-s1000-pro.ppd",
                                 suitetest::optionsCaptureVariant(shortPapers));
  ASSERT_TRUE(cupsd_->addQueue("klv_s1000_short", ppd, "file:///dev/null").ok());

  auto printed = pdeHost({"--queue", "klv_s1000_short", "--preset", "KLVQFitRollPaperWidth=2",
                          "--preset", "KLVQRollPaperWidth=10", "--print", "--submit",
                          document_.string(), "--answers", "1000"});
  ASSERT_EQ(printed.exitStatus, 0) << printed.err << printed.out;
  EXPECT_NE(printed.out.find("message: The enlarged page is longer than the longest custom paper."),
            std::string::npos)
      << printed.out;
  EXPECT_NE(printed.out.find("answer: 1000"), std::string::npos) << printed.out;
  EXPECT_EQ(reported(printed.out, "result"), "printed");
  const auto options = suitetest::parseOptionsLine(reported(printed.out, "options"));
  ASSERT_FALSE(options.empty()) << printed.out;
  EXPECT_EQ(options.at("PageSize"), "Custom.1728x2000");
  EXPECT_EQ(options.at("KLVQCustomMaxOver"), "1");  // clamped, fitting mode 2

  const int job = std::stoi(reported(printed.out, "job"));
  auto state = cupsd_->waitForJobState(job, {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  expectReportedOptionsArrived(options, capture->options());

  // Declined: the dialog stays open and the queue gets nothing more.
  auto declined = pdeHost({"--queue", "klv_s1000_short", "--preset", "KLVQFitRollPaperWidth=2",
                           "--preset", "KLVQRollPaperWidth=10", "--print", "--submit",
                           document_.string(), "--answers", "1001"});
  EXPECT_EQ(declined.exitStatus, 1) << declined.err << declined.out;
  EXPECT_NE(declined.out.find("answer: 1001"), std::string::npos) << declined.out;
  EXPECT_EQ(jobsOf("klv_s1000_short"), 1);
}

// Fitting to the roll with extension (fit mode 3) on model 611's glossy
// roll (50, borderless by default) with the borderless A3 page. On roll 19,
// 297 mm, as wide as the page, the fitted paper would come out within 1 mm
// of the page's own length, so it is made 10 mm longer than the page: 420 +
// 10 = 430 mm = 1218.90 points, raised to the whole point 1219; the width is
// the roll's, 297 mm = 841.89 points. The bottom margin grows by what the
// length grew, 10 mm less a distance under 1 mm: more than 9 mm (900
// hundredths of a millimetre) above the hardware margin. On roll 6
// (914.4 mm = 2592 points) nothing is moved: the bottom margin stays the
// hardware margin of 14.17 points (499.89 hundredths of a millimetre).
TEST_F(PdeHostPrint, FittingWithExtensionToARollAsWideAsThePageKeepsTenMillimetresClear) {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  addBorderlessRollQueue("klv_611_borderless");
  auto fitted = [&](const char* roll) {
    return printAndCapture(
        {"--queue", "klv_611_borderless", "--paper", "A3.FullBleed", "--set", "KLVQMediaType=50",
         "--panel", "org.kelvo.vq.print.pde.PageProcessing", "--do",
         std::string("select rollWidthPopup ") + roll, "--do", "select rollFitPopup 3"},
        *capture);
  };

  const auto asWide = fitted("19");
  ASSERT_FALSE(asWide.arrived.empty()) << asWide.report;
  EXPECT_EQ(asWide.arrived.at("KLVQMarginType"), "1");
  EXPECT_EQ(asWide.arrived.at("KLVQExpansionType"), "3");
  EXPECT_EQ(asWide.arrived.at("KLVQCustomMaxOver"), "0");
  EXPECT_EQ(asWide.arrived.at("PageSize"), "Custom.841.89x1219");
  EXPECT_EQ(std::stod(asWide.arrived.at("KLVQCorrectOutputHeightSize")), 1219.0);
  EXPECT_NEAR(std::stod(asWide.arrived.at("KLVQCorrectOutputWidthSize")), 841.89, 0.01);
  EXPECT_GT(std::stod(asWide.arrived.at("KLVQDstSheetMgnBtm")), 499.89 + 900);

  const auto wider = fitted("6");
  ASSERT_FALSE(wider.arrived.empty()) << wider.report;
  EXPECT_EQ(wider.arrived.at("KLVQExpansionType"), "3");
  EXPECT_EQ(wider.arrived.at("PageSize").rfind("Custom.2592x", 0), 0u)
      << wider.arrived.at("PageSize");
  EXPECT_NEAR(std::stod(wider.arrived.at("KLVQDstSheetMgnBtm")), 499.89, 0.01);
}

// The roll-width checks of a borderless page on model 611's glossy roll
// (50), whose borderless rolls are 3, 6 and 19 (1117.6, 914.4 and 297 mm).
// A page as wide as the roll prints; else, when a borderless roll would
// match the page's width or length, the user may print anyway (A4: 297 mm
// long, roll 19), or is told that none fits (A2: 420 x 594 mm). With
// three-sided borderless the page must only not be wider than the roll:
// that check stands in for the width match. Before either, a page rotated
// by 90 degrees must not be longer than the roll is wide (A3: 420 mm on
// roll 19).
TEST_F(PdeHostPrint, ABorderlessPageOnARollIsCheckedAgainstTheRollsWidth) {
  addBorderlessRollQueue("klv_611_borderless");
  const std::string heading = "message: The paper size does not match the roll paper width.";
  const std::string someRollFits =
      "informative: Borderless printing needs a roll whose width matches the paper. Do you want "
      "to continue printing?\n  buttons: [OK] [Cancel]";
  const std::string noRollFits =
      "informative: No roll width for borderless printing fits this paper size.\n  buttons: [OK]";
  const std::string notAvailable =
      "message: Borderless printing is not available.\n  informative: The page does not fit the "
      "roll for three-sided borderless printing.\n  buttons: [OK]";
  const std::string notRotated =
      "message: The page cannot be rotated by 90 degrees.\n  informative: The page is longer than "
      "the roll paper width allows when rotated.\n  buttons: [OK]";
  const char* threeSided = "threeSidedBorderlessCheckbox";
  const char* rotated = "rotate90DegCheckbox";
  struct Case {
    const char* paper;
    const char* roll;
    const char* box;  // a check box ticked, or none
    const char* answer;
    std::string alert;  // empty: none comes up
    bool printed;
  };
  const Case cases[] = {
      {"A3.FullBleed", "19", nullptr, "1000", "", true},
      {"A4.FullBleed", "3", nullptr, "1000", heading + "\n  " + someRollFits, true},
      {"A4.FullBleed", "3", nullptr, "1001", heading + "\n  " + someRollFits, false},
      {"A2.FullBleed", "3", nullptr, "1000", heading + "\n  " + noRollFits, false},
      {"A2.FullBleed", "19", threeSided, "1000", notAvailable, false},
      {"A3.FullBleed", "19", threeSided, "1000", "", true},
      {"A4.FullBleed", "3", threeSided, "1000", "", true},
      {"A3.FullBleed", "19", rotated, "1000", notRotated, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.paper) + " on roll " + c.roll + ", " + (c.box ? c.box : "no box") +
                 ", answered " + c.answer);
    std::vector<std::string> arguments = {
        "--queue", "klv_611_borderless",
        "--paper", c.paper,
        "--set",   "KLVQMediaType=50",
        "--panel", "org.kelvo.vq.print.pde.PageProcessing",
        "--do",    std::string("select rollWidthPopup ") + c.roll};
    if (c.box) arguments.insert(arguments.end(), {"--do", std::string("click ") + c.box});
    arguments.insert(arguments.end(), {"--print", "--answers", c.answer});
    auto pressed = pdeHost(arguments);
    EXPECT_EQ(pressed.exitStatus, c.printed ? 0 : 1) << pressed.err << pressed.out;
    if (c.alert.empty()) {
      EXPECT_EQ(pressed.out.find("alert:"), std::string::npos) << pressed.out;
    } else {
      EXPECT_NE(pressed.out.find(c.alert), std::string::npos) << pressed.out;
    }
    EXPECT_EQ(reported(pressed.out, "result") == "printed", c.printed) << pressed.out;
    if (c.printed) {
      const auto options = suitetest::parseOptionsLine(reported(pressed.out, "options"));
      ASSERT_TRUE(options.contains("KLVQThreeSidedBorderless")) << pressed.out;
      EXPECT_EQ(options.at("PageSize"), c.paper);
      EXPECT_EQ(options.at("KLVQMarginType"), "1");
      EXPECT_EQ(options.at("KLVQThreeSidedBorderless"), c.box == threeSided ? "True" : "False");
    }
  }
  EXPECT_EQ(jobsOf("klv_611_borderless"), 0);
}

TEST_F(PdeHostPrint, AWarningThatStopsThePrintSubmitsNothingAndTooFewAnswersAreAUsageError) {
  // A printer that keeps jobs in its storage: without a document title the
  // notice stops the print (its one button answers "stop").
  addQueue("klv_l6200_hdd", "kelvo-klv-l6200.ppd",
           suitetest::pickOneOption("KLVQOutputMethod", {0, 2}, 2), false);
  auto stopped = pdeHost(
      {"--queue", "klv_l6200_hdd", "--print", "--submit", document_.string(), "--answers", "1000"});
  EXPECT_EQ(stopped.exitStatus, 1) << stopped.err << stopped.out;
  EXPECT_NE(stopped.out.find("message: The document has no title."), std::string::npos)
      << stopped.out;
  EXPECT_NE(stopped.out.find("result: kept open by"), std::string::npos) << stopped.out;
  EXPECT_EQ(jobsOf("klv_l6200_hdd"), 0);

  struct Case {
    std::vector<std::string> arguments;
    const char* named;
  };
  const Case cases[] = {
      {{"--print", "--submit", document_.string()}, "no answer left"},
      {{"--print", "--submit", (root_.path() / "missing.pdf").string(), "--answers", "1000"},
       "missing.pdf"},
      {{"--submit", document_.string()}, "--submit needs --print"},
      {{"--print", "--answers", "1000,yes"}, "yes"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"--queue", "klv_l6200_hdd"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    auto refused = pdeHost(arguments);
    EXPECT_EQ(refused.exitStatus, 2) << c.named << "\n" << refused.err;
    EXPECT_NE(refused.err.find(c.named), std::string::npos) << refused.err;
  }
  EXPECT_EQ(jobsOf("klv_l6200_hdd"), 0);
}

// The test stands in for a running print preview: it serves the preview's
// event socket and observes its new-job notification, so the item hands
// the job over to it (and starts no preview of its own).
TEST_F(PdeHostPrint, APreviewedJobGoesToThePreviewItemAndNotToTheQueue) {
  addQueue("klv_s1000", "kelvo-klv-s1000-pro.ppd",
           suitetest::pickOneOption("KLVQPrintPreviewChkBox", {0, 1}, 1), false);
  auto preview = suitetest::StandInPreview::start();
  ASSERT_TRUE(preview.ok()) << preview.message();

  auto printed = pdeHost({"--queue", "klv_s1000", "--print", "--submit", document_.string()});
  ASSERT_EQ(printed.exitStatus, 0) << printed.err << printed.out;
  EXPECT_EQ(reported(printed.out, "destination"),
            "5 file:///Library/PDF%20Services/Kelvo%20lumaTRAVE%20Preview");
  const auto options = suitetest::parseOptionsLine(reported(printed.out, "options"));
  EXPECT_EQ(options.at("KLVQStartupPV"), "2");
  EXPECT_EQ(jobsOf("klv_s1000"), 0);
  // The item kept the job in the user's spool (below the test's root).
  std::vector<fs::path> kept;
  for (const auto& entry : fs::recursive_directory_iterator(root_.path()))
    if (entry.path().filename() == "job.plist") kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1u);
  auto record = platform::readPropertyListFile(kept.front());
  ASSERT_TRUE(record.ok()) << record.message();
  EXPECT_EQ((*record)["PrinterID"].stringValue(), "klv_s1000");
  EXPECT_EQ(suitetest::parseOptionsLine((*record)["Options"].stringValue()).at("KLVQStartupPV"), "2");
  const fs::path jobFolder = kept.front().parent_path();
  std::ifstream pdf(jobFolder / "document.pdf");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(pdf), {}), "%PDF-1.4\n%%EOF\n");

  // ... and handed it over once: "<job folder>\n<name>\n<options>\n<PDF>",
  // the options naming the printer.
  const auto objects = (*preview)->waitForJobs(1, std::chrono::seconds(30));
  ASSERT_EQ(objects.size(), 1u);
  const auto lines = suitetest::StandInPreview::linesOf(objects.front());
  ASSERT_EQ(lines.size(), 4u) << objects.front();
  EXPECT_EQ(lines[0], jobFolder.string());
  const auto handed = suitetest::parseOptionsLine(lines[2]);
  EXPECT_EQ(handed.at("DestinationPrinterID"), "klv_s1000");
  EXPECT_EQ(handed.at("KLVQStartupPV"), "2");
  EXPECT_EQ(lines[3], (jobFolder / "document.pdf").string());
}

// The preview box chosen as the generic pane chooses an option (--set),
// over the PPD's default either way: the quality/media panel takes the
// choice into its own settings, so Print routes by it (the box on: the
// preview's item, no job in the queue; off: the queue).
TEST_F(PdeHostPrint, ThePreviewBoxSetFromOutsideThePanelRoutesTheJob) {
  auto preview = suitetest::StandInPreview::start();
  ASSERT_TRUE(preview.ok()) << preview.message();
  struct Case {
    const char* queue;
    int ppdDefault;
    const char* set;
    const char* destination;
    int queuedJobs;
    const char* startup;
  };
  const Case cases[] = {
      {"klv_box_on", 0, "KLVQPrintPreviewChkBox=1",
       "5 file:///Library/PDF%20Services/Kelvo%20lumaTRAVE%20Preview", 0, "2"},
      {"klv_box_off", 1, "KLVQPrintPreviewChkBox=0", "1", 1, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queue);
    addQueue(c.queue, "kelvo-klv-s1000-pro.ppd",
             suitetest::pickOneOption("KLVQPrintPreviewChkBox", {0, 1}, c.ppdDefault), false);
    auto printed =
        pdeHost({"--queue", c.queue, "--set", c.set, "--print", "--submit", document_.string()});
    ASSERT_EQ(printed.exitStatus, 0) << printed.err << printed.out;
    EXPECT_EQ(reported(printed.out, "destination"), c.destination);
    const auto options = suitetest::parseOptionsLine(reported(printed.out, "options"));
    EXPECT_EQ(options.at("KLVQStartupPV"), c.startup);
    EXPECT_EQ(jobsOf(c.queue), c.queuedJobs);
  }
  // The previewed job reached the preview, naming its printer.
  const auto objects = (*preview)->waitForJobs(1, std::chrono::seconds(30));
  ASSERT_EQ(objects.size(), 1u);
  const auto lines = suitetest::StandInPreview::linesOf(objects.front());
  ASSERT_EQ(lines.size(), 4u) << objects.front();
  EXPECT_EQ(suitetest::parseOptionsLine(lines[2]).at("DestinationPrinterID"), "klv_box_on");
}

TEST_F(PdeHostPrint, AJobForTheHardDiskCarriesItsTitleAndBoxAndAPINJobItsPIN) {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  // Model 650: a roll printer with a hard disk and PIN printing.
  addCapturedModelQueue("klv_650", "650", {});
  struct Case {
    const char* what;
    std::vector<const char*> acts;
    std::map<std::string, std::string> expected;
  };
  const Case cases[] = {
      {"stored in box 7",
       {"select outputMethodRadioButton 2", "type documentTitleTextField Site plan",
        "select boxNumberPopup 7"},
       {{"KLVQOutputMethod", "2"}, {"KLVQDocumentTitle", "Site plan"}, {"KLVQJobBoxNumber", "7"}}},
      {"printed with a PIN",
       {"click pinPrintingCheckbox", "type pinTextField 4711"},
       // The scheduler passes a Boolean option's value in lower case.
       {{"KLVQOutputMethod", "1"}, {"KLVQPINPrinting", "true"}, {"KLVQPINPrintingValue", "4711"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> arguments = {"--queue", "klv_650", "--panel",
                                          "org.kelvo.vq.print.pde.AdditionalSettingsKind"};
    for (const char* act : c.acts) arguments.insert(arguments.end(), {"--do", act});
    const auto job = printAndCapture(arguments, *capture);
    for (const auto& [name, value] : c.expected) {
      ASSERT_TRUE(job.arrived.contains(name)) << name;
      EXPECT_EQ(job.arrived.at(name), value) << name;
    }
    // The roll job's markers arrive beside them.
    EXPECT_EQ(job.arrived.at("KLVQPrintFromPrintDialog"), "1");
    EXPECT_EQ(job.arrived.at("KLVQStartupPV"), "1");
    // pde-host's own report never shows the PIN.
    if (job.reported.contains("KLVQPINPrintingValue")) {
      EXPECT_EQ(job.reported.at("KLVQPINPrintingValue"), "********");
    }
  }
}

TEST_F(PdeHostPrint, ARollJobCarriesItsSheetKindScalingAndProfileToTheFilter) {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  // Model 611 with a bottom hardware margin of 10 points (neither of the
  // two oversize margins, 8.5 and 14.17) and the paper table's A4 with 3 mm
  // over each edge (216 x 303 mm: 612.28 x 858.90 points).
  suitetest::PPDVariant variant;
  variant.lines["HWMargins"] = ": 8.50 10.00 8.50 8.50";
  variant.append =
      "*PageSize DMSIZE_A4_OVERSIZE/A4 Oversize: \"<</PageSize[612.28 858.90]>>setpagedevice\"\n"
      "*ImageableArea DMSIZE_A4_OVERSIZE/A4 Oversize: \"8.50 10.00 603.78 850.40\"\n"
      "*PaperDimension DMSIZE_A4_OVERSIZE/A4 Oversize: \"612.28 858.90\"\n";
  addCapturedModelQueue("klv_611", "611", variant);
  auto profiles = [](const char* printer) {
    return std::string(
               "PMCustomProfileDictionaryStr=<?xml version=\"1.0\"?><plist "
               "version=\"1.0\"><dict><key>") +
           printer + "</key><string>/profiles/roll.icc</string></dict></plist>";
  };
  struct Case {
    const char* paper;
    std::string profiles;
    const char* marginType;
    const char* profilePath;
  };
  // An oversize paper whose bottom margin is another: kind -1; the roll's
  // A4: 0. The profile path of this printer, or empty when the dictionary
  // has none for it. The document is printed on the paper it was made for
  // (expansion 2, the same size): the borderless scaling factor is 1.
  const Case cases[] = {
      {"DMSIZE_A4_OVERSIZE", profiles("klv_611"), "-1", "/profiles/roll.icc"},
      {"A4", profiles("another_printer"), "0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper);
    const auto job = printAndCapture(
        {"--queue", "klv_611", "--paper", c.paper, "--preset", c.profiles}, *capture);
    ASSERT_FALSE(job.arrived.empty());
    EXPECT_EQ(job.arrived.at("PageSize"), c.paper);
    EXPECT_EQ(job.arrived.at("KLVQDstSheetMarginType"), c.marginType);
    ASSERT_TRUE(job.arrived.contains("KLVQProfilePath"));
    EXPECT_EQ(job.arrived.at("KLVQProfilePath"), c.profilePath);
    ASSERT_TRUE(job.arrived.contains("cupsBorderlessScalingFactor"));
    EXPECT_EQ(std::stod(job.arrived.at("cupsBorderlessScalingFactor")), 1.0);
  }
}

// The fluorescent spot colour panel end to end on model 611, as a user
// reaches it: the glossy roll (50) is the medium whose media data offer
// the spot-colour print purpose (4); the quality/media panel's check box
// puts spot colours in effect; the spot colour panel, brought to the front,
// first clears every colour (the PPD turns FF00FF on by default) and then
// ticks FF00FF and FF5500. The job carries each colour's choice "True" or
// "False", which the scheduler passes as a Boolean (lower case).
TEST_F(PdeHostPrint, SpotColoursChosenOnTheGlossyRollReachTheFilterAsBooleans) {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  addCapturedModelQueue("klv_611", "611", {});
  std::vector<std::string> arguments = {"--queue", "klv_611",
                                        "--do",    "select mediaTypePopup 50",
                                        "--do",    "select printPurposePopup 4",
                                        "--do",    "click fluorescentSpotCheckbox"};
  for (const char* act :
       {"show org.kelvo.vq.print.pde.FluorescenceSpotKind", "click fSDeselectAllButton",
        "click fSFF00FFCheckbox", "click fSFF5500Checkbox"})
    arguments.insert(arguments.end(), {"--do", act});
  arguments.insert(arguments.end(), {"--dump", "summary,controls"});
  const auto job = printAndCapture(arguments, *capture);
  ASSERT_FALSE(job.arrived.empty()) << job.report;
  EXPECT_EQ(job.arrived.at("KLVQMediaType"), "50");
  EXPECT_EQ(job.arrived.at("KLVQPrintPurpose"), "4");
  EXPECT_EQ(job.arrived.at("KLVQFluorescenceSpotColor"), "true");
  // The eleven colours in the panel's order; FF00FF (first) and FF5500
  // (tenth) chosen.
  const char* const colours[] = {"FF00FF", "FF55FF", "FFAAFF", "FF00AA", "FF55AA", "FFAAAA",
                                 "FF0055", "FF5555", "FFAA55", "FF5500", "FFAA00"};
  std::string summary = "Fluorescent Spot Colors:\n";
  for (const char* colour : colours) {
    const bool chosen = std::string(colour) == "FF00FF" || std::string(colour) == "FF5500";
    const std::string key = std::string("KLVQFluorescentSpotColor") + colour;
    ASSERT_TRUE(job.arrived.contains(key)) << key;
    EXPECT_EQ(job.arrived.at(key), chosen ? "true" : "false") << key;
    // Each line: the colour's label, then the master option's choice name.
    summary += std::string("  Spot Color ") + colour + (chosen ? ": On\n" : ": Off\n");
  }
  EXPECT_NE(job.report.find(summary), std::string::npos) << job.report;
  const std::string box = controlLine(job.report, "Button #fSFF5500Checkbox ");
  EXPECT_NE(box.find("enabled=true"), std::string::npos) << job.report;
  EXPECT_NE(box.find("state=1"), std::string::npos) << box;

  // Plain paper (0) offers no spot-colour purpose: the item stays disabled
  // and selecting it is refused.
  auto plain = pdeHost({"--queue", "klv_611", "--do", "select mediaTypePopup 0", "--do",
                        "select printPurposePopup 4"});
  EXPECT_EQ(plain.exitStatus, 2) << plain.err;
  EXPECT_NE(plain.err.find("no enabled item of \"printPurposePopup\" carries \"4\""),
            std::string::npos)
      << plain.err;
}

// The borderless panel end to end on model 352 (cut sheet): its slider
// follows the destination sheet's margin kind. On the borderless A4 sheet
// the slider is usable; moved to its maximum end (3, "Large") the job
// carries the amount of extension with the borderless margin type and
// paper. On the bordered A4 sheet the slider is disabled and cannot be
// moved.
TEST_F(PdeHostPrint, TheBorderlessAmountChosenOnABorderlessSheetReachesTheFilter) {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  addCapturedModelQueue("klv_352", "352", {});
  const std::vector<std::string> borderlessPanel = {"--queue", "klv_352", "--panel",
                                                    "org.kelvo.vq.print.pde.BorderlessPrintKind"};

  auto arguments = borderlessPanel;
  arguments.insert(arguments.end(),
                   {"--destination-paper", "A4.FullBleed", "--do",
                    "select amountOfExtensionSlider 3", "--dump", "summary,controls"});
  const auto job = printAndCapture(arguments, *capture);
  ASSERT_FALSE(job.arrived.empty()) << job.report;
  EXPECT_EQ(job.arrived.at("KLVQAmountOfExtension"), "3");
  EXPECT_EQ(job.arrived.at("KLVQMarginType"), "1");
  EXPECT_EQ(job.arrived.at("PageSize"), "A4.FullBleed");
  EXPECT_NE(job.report.find("Borderless Printing:\n  Amount of Extension: Large\n"),
            std::string::npos)
      << job.report;
  const std::string slider = controlLine(job.report, "Slider #amountOfExtensionSlider ");
  EXPECT_NE(slider.find("enabled=true"), std::string::npos) << job.report;
  EXPECT_NE(slider.find("value=3"), std::string::npos) << slider;

  arguments = borderlessPanel;
  arguments.insert(arguments.end(),
                   {"--destination-paper", "A4", "--do", "select amountOfExtensionSlider 3"});
  auto bordered = pdeHost(arguments);
  EXPECT_EQ(bordered.exitStatus, 2) << bordered.err;
  EXPECT_NE(bordered.err.find("\"amountOfExtensionSlider\" cannot be moved"), std::string::npos)
      << bordered.err;

  // A sheet the printer does not have is refused and changes nothing.
  arguments = borderlessPanel;
  arguments.insert(arguments.end(), {"--destination-paper", "A0.FullBleed", "--dump", "options"});
  auto unknown = pdeHost(arguments);
  EXPECT_EQ(unknown.exitStatus, 5) << unknown.err;
  EXPECT_NE(unknown.err.find("the printer has no paper \"A0.FullBleed\""), std::string::npos)
      << unknown.err;
  EXPECT_EQ(suitetest::parseOptionsLine(unknown.out).at("KLVQMarginType"), "0");
}

}  // namespace
