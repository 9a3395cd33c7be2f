// A landscape layout followed from the layout window to the printer: the
// program Pagearranger on the test's own X server sets its sheet through
// Page Setup and prints as a person does; the job goes through the
// scheduler's own filters (pdftopdf, which honours "orientation-requested",
// and the rasterizer) and the installed Dotpress2S to a simulated printer.
// What the printer received, the CUPS raster of the job's pages, must show
// the layout's page turned exactly once: the landscape sheet lies across
// the paper as the printer feeds it, and a page turned again (the filters
// turning an already landscape page) or not at all would put the markers
// elsewhere or change the raster's size.
//
// The job's page is 400 x 300 points with a red marker (20 x 20, its middle
// at (40, 40)) near its lower left and a blue one (its middle at (360,
// 260)) near its upper right. The queues' PPDs print at 360 dpi by
// default, the models' lowest resolution, which keeps a sheet's raster
// small; the raster covers the paper's imageable area, so a point (X, Y) of
// the paper (points from its lower left) is pixel ((X - left) r, (top - Y)
// r) at r pixels a point, left and top the imageable area's edges.
// The same layout sent to the print preview (the print panel's PDF menu)
// reaches the printer the way a person prints it from there: Proofsheet,
// running on the same X server, takes the job from the preview's
// PDF-workflow item and prints it (its Print command) to the job's queue.
// IPP's landscape (orientation-requested 4) turns the page a quarter
// counter-clockwise onto the paper: a point (x, y) of a landscape page h
// points high lands on (h - y, x).
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <suite/vendor.h>
#include <sys/wait.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/paths.h"
#include "platform/core/preferences.h"
#include "suitetest/event_wait.h"
#include "suitetest/fixture_files.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/process.h"
#include "suitetest/raster_pages.h"
#include "suitetest/sim_printer_queue_test.h"
#include "suitetest/temp_root.h"
#include "suitetest/xvfb_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using suitetest::raster::SampledPage;

const fs::path kScenarios = KELVO_SIM_SCENARIOS;
constexpr unsigned kSampleStep = 5;  // a sample a point at 360 dpi, two at 720

// A point of the paper, in points from its lower left.
struct PaperPoint {
  double x, y;
};

// The paper's imageable area edges the raster starts at (its PPD's
// ImageableArea, or the margins of a custom size).
struct RasterOrigin {
  double left, top;
};

enum class Colour { Red, Blue, White };

const char* nameOf(Colour colour) {
  return colour == Colour::Red ? "red" : colour == Colour::Blue ? "blue" : "white";
}

bool looksLike(const std::array<std::uint8_t, 3>& rgb, Colour colour) {
  const auto high = [](std::uint8_t v) { return v > 200; };
  const auto low = [](std::uint8_t v) { return v < 60; };
  switch (colour) {
    case Colour::Red:
      return high(rgb[0]) && low(rgb[1]) && low(rgb[2]);
    case Colour::Blue:
      return low(rgb[0]) && low(rgb[1]) && high(rgb[2]);
    case Colour::White:
      return high(rgb[0]) && high(rgb[1]) && high(rgb[2]);
  }
  return false;
}

// What the printer should have received, worked out by hand: one page
// of this size in points and in pixels, and where the job page's markers
// and middle lie on the paper.
struct Expected {
  unsigned pageWidth, pageHeight;    // the raster's PageSize
  double rasterWidth, rasterHeight;  // the points its pixels cover, within a pixel
  RasterOrigin origin;
  PaperPoint red, blue, middle;
};
// A3 landscape on model 650, the whole sheet printed. The job is the
// landscape sheet, 1190.55 x 841.89, with PageSize A3 (portrait paper,
// 841.89 x 1190.55) and orientation-requested 4. The layout places the page
// at the printable area's top left, its corner (0, 0) at (8.5, 532.89) of
// the sheet (533.39, the print view lying 0.5 lower). Turned once onto the
// paper (X = 841.89 - y, Y = x), the page's point (u, v) lands on
// (309 - v, 8.5 + u): red (40, 40) on (269, 48.5), blue (360, 260) on
// (49, 368.5), the page's middle (200, 150) on (159, 208.5). The raster is
// A3's imageable area (8.50 8.50 833.39 1182.05), 824.89 by 1173.55
// points.
const Expected kA3Landscape = {.pageWidth = 842,
                               .pageHeight = 1191,
                               .rasterWidth = 824.89,
                               .rasterHeight = 1173.55,
                               .origin = {8.5, 1182.05},
                               .red = {269, 48.5},
                               .blue = {49, 368.5},
                               .middle = {159, 208.5}};

class LandscapeLayoutAtThePrinter : public suitetest::SimPrinterQueueTest {
 protected:
  // The printer of the scenario behind queue `queue` with the model's queue
  // PPD (testing/fixtures/reviewed-queue-ppds/<ppd>) at 360 dpi, the system's default
  // queue; the layout's option to print without the sheet's margin area as
  // the person left it.
  void start(const std::string& scenario, const std::string& queue, const std::string& ppd,
             bool withoutMarginArea) {
    ASSERT_NO_FATAL_FAILURE(startPrinterAndScheduler({.scenario = kScenarios / scenario,
                                                      .backend = KELVO_SIMBACKEND,
                                                      .installSuite = true,
                                                      .linkRasterFilter = true}));
    const std::string text = suitetest::applyPPDVariant(
        suitetest::readTextFile(suitetest::sourceRoot() / "testing/fixtures/reviewed-queue-ppds" /
                                ppd),
        {{{"DefaultResolution", ": 360x360dpi"}}});
    const fs::path queuePpd = root_.path() / (queue + ".ppd");
    suitetest::writeTextFile(queuePpd, withInstalledProfilePaths(text));
    ASSERT_NO_FATAL_FAILURE(addPrinterQueue(queue, queuePpd));
    ASSERT_TRUE(cupsd_->queueOperation(IPP_OP_CUPS_SET_DEFAULT, queue).ok());
    // The program's user defaults, here and in the program.
    ::setenv("XDG_CONFIG_HOME", (root_.path() / "config").c_str(), 1);
    platform::UserDefaults defaults(SUITE_VENDOR_PREFIX ".Pagearranger");
    ASSERT_TRUE(defaults.set("AutoCutWhenPrinting", platform::Value(withoutMarginArea)));
    ASSERT_TRUE(defaults.synchronize());
    ASSERT_TRUE(printer_->mark());
  }
  void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

  // Pagearranger with one job of a marked 400 x 300 page: Page Setup on the
  // queue's paper in landscape, then Print in the print panel, or the
  // preview item of its PDF menu and Print in the preview. Answers the
  // printer's raster of the job, once the scheduler completed it and the
  // printer ended its print job.
  enum class Route { PrintPanel, Preview };
  std::vector<SampledPage> printLandscape(const std::string& queue, const std::string& paper,
                                          Route route = Route::PrintPanel) {
    const fs::path job = platform::userTemporaryDir().value() / "landscape-job.pdf";
    suitetest::PdfBuilder()
        .page({0, 0, 400, 300})
        .rgbRect({30, 30, 50, 50}, {255, 0, 0})
        .rgbRect({350, 250, 370, 270}, {0, 0, 255})
        .write(job);
    std::map<std::string, std::optional<std::string>> environment = {
        {"DISPLAY", display_.name()},
        {"QT_QPA_PLATFORM", std::nullopt},
        {"XDG_CONFIG_HOME", (root_.path() / "config").string()}};
    std::vector<std::string> arguments = {PAGEARRANGER_PROGRAM,
                                          "--jobs",
                                          "1",
                                          "--do",
                                          "menu 202",
                                          "--do",
                                          "select pageSetupPrinterPopup " + queue,
                                          "--do",
                                          "select pageSetupPaperPopup " + paper,
                                          "--do",
                                          "select pageSetupOrientationPopup 2",
                                          "--do",
                                          "click pageSetupOKButton",
                                          "--do",
                                          "print",
                                          "--do"};
    int jobId = 0;
    if (route == Route::PrintPanel) {
      arguments.insert(arguments.end(), {"click printButton", job.string()});
      const auto printed = suitetest::runProcess(arguments, {.environment = environment});
      EXPECT_EQ(printed.exitStatus, 0) << printed.out << printed.err;
      const std::size_t line = printed.out.find("print: job ");
      EXPECT_NE(line, std::string::npos) << printed.out << printed.err;
      if (line == std::string::npos) return {};
      jobId = std::stoi(printed.out.substr(line + 11));
    } else {
      // The preview's item and the preview come from the build's install
      // folder, as from a person's install: the print panel then also shows
      // the suite's dialog extension, whose settings (720 dpi among them)
      // the job carries.
      environment["KELVO_INSTALL_DIR"] = std::string(PREVIEW_INSTALL_DIR);
      arguments.insert(arguments.end(), {"select pdfPopup Kelvo lumaTRAVE Preview", job.string()});
      if (!printThroughThePreview(arguments, environment)) return {};
      jobId = 1;  // the scheduler's only job, the preview's
    }
    auto state = cupsd_->waitForJobState(jobId, {IPP_JSTATE_COMPLETED}, 120s);
    EXPECT_TRUE(state.ok()) << state.message() << "\n" << diagnostics();
    auto ended = printer_->waitFor("ev=resp op=EndJob result=OK", 60s);
    EXPECT_TRUE(ended.ok()) << ended.message() << "\n" << diagnostics();
    // The job is what this test is about: a landscape job.
    auto attributes = cupsd_->jobAttributes(jobId);
    EXPECT_TRUE(attributes.ok()) << attributes.message();
    if (attributes.ok()) {
      const auto requested = attributes->find("orientation-requested");
      EXPECT_TRUE(requested != attributes->end() &&
                  requested->second == std::vector<std::string>{"landscape"})
          << "the job is not landscape";
    }
    return suitetest::raster::readSampledRaster(
        suitetest::readTextFile(printer_->workFolder() / "job-1.prn"), kSampleStep);
  }

  // Proofsheet started to print the one job it will be handed, then the
  // layout handing it the job through the preview item; true once the
  // preview ended with status 0.
  bool printThroughThePreview(
      const std::vector<std::string>& layout,
      const std::map<std::string, std::optional<std::string>>& environment) {
    const fs::path runtime = platform::userRuntimeDir().value();
    const fs::path socket = runtime / (std::string(SUITE_VENDOR_PREFIX) + ".Proofsheet.events");
    const fs::path output = root_.path() / "preview.out";
    suitetest::FolderWatch socketWatch(runtime);
    const suitetest::Spawned preview = suitetest::spawnProcess(
        {PROOFSHEET_PROGRAM, "--do", "print", "--answers", "1000", "--jobs", "1"},
        {.environment = suitetest::environmentWith(environment), .outputFile = output});
    EXPECT_GT(preview.pid, 0) << preview.error;
    if (preview.pid <= 0) return false;
    const bool serving = suitetest::waitUntil([&] { return fs::exists(socket); }, socketWatch,
                                              suitetest::deadlineIn(30s));
    EXPECT_TRUE(serving) << "the preview opened no event socket";
    const auto handed = serving ? suitetest::runProcess(layout, {.environment = environment})
                                : suitetest::ProcessResult{};
    EXPECT_EQ(handed.exitStatus, 0) << handed.out << handed.err;
    EXPECT_NE(handed.out.find("print: handed to the workflow item"), std::string::npos)
        << handed.out << handed.err;
    // A preview that got no job would wait for one.
    if (!serving || handed.exitStatus != 0) ::kill(preview.pid, SIGTERM);
    int status = 0;
    EXPECT_EQ(::waitpid(preview.pid, &status, 0), preview.pid);
    const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(ended) << suitetest::readTextFile(output);
    return serving && handed.exitStatus == 0 && ended;
  }

  static void expectPrinted(const std::vector<SampledPage>& pages, const Expected& expected) {
    ASSERT_EQ(pages.size(), 1u);
    const SampledPage& page = pages[0];
    EXPECT_EQ(page.header.PageSize[0], expected.pageWidth);
    EXPECT_EQ(page.header.PageSize[1], expected.pageHeight);
    const double pixelsPerPoint = page.header.HWResolution[0] / 72.0;
    ASSERT_GT(pixelsPerPoint, 0);
    EXPECT_NEAR(page.header.cupsWidth / pixelsPerPoint, expected.rasterWidth, 1 / pixelsPerPoint);
    EXPECT_NEAR(page.header.cupsHeight / pixelsPerPoint, expected.rasterHeight, 1 / pixelsPerPoint);
    const std::pair<PaperPoint, Colour> probes[] = {{expected.red, Colour::Red},
                                                    {expected.blue, Colour::Blue},
                                                    {expected.middle, Colour::White}};
    for (const auto& [point, colour] : probes) {
      const double x = (point.x - expected.origin.left) * pixelsPerPoint;
      const double y = (expected.origin.top - point.y) * pixelsPerPoint;
      ASSERT_GE(x, 0);
      ASSERT_GE(y, 0);
      const auto rgb = page.at(static_cast<unsigned>(x), static_cast<unsigned>(y));
      EXPECT_TRUE(looksLike(rgb, colour))
          << nameOf(colour) << " expected at paper point " << point.x << ", " << point.y
          << " (pixel " << x << ", " << y << "), found " << int(rgb[0]) << " " << int(rgb[1]) << " "
          << int(rgb[2]);
    }
  }

  suitetest::TempRoot root_{"kelvo-layout-landscape"};
  suitetest::XvfbDisplay display_;
};

// A3 landscape on model 650, the whole sheet printed (kA3Landscape).
TEST_F(LandscapeLayoutAtThePrinter, A3LandscapeOnModel650ArrivesTurnedOnceOnPortraitA3) {
  ASSERT_NO_FATAL_FAILURE(start("model-650.plist", "q650", "650-queue.ppd", false));
  expectPrinted(printLandscape("q650", "A3"), kA3Landscape);
}

// The same A3 landscape job sent to the preview and printed from there:
// the preview prints the job's page as it came (its print file is the
// landscape sheet, 1190.55 x 841.89) on the job's paper, A3, in landscape,
// so the printer gets the same page as above.
TEST_F(LandscapeLayoutAtThePrinter, A3LandscapePrintedFromThePreviewArrivesTurnedOnceOnA3) {
  ASSERT_NO_FATAL_FAILURE(start("model-650.plist", "q650", "650-queue.ppd", false));
  expectPrinted(printLandscape("q650", "A3", Route::Preview), kA3Landscape);
}

// The same page on model 611's oversize A4 (623.62 x 870.24) in landscape,
// printed without the sheet's margin area: the roll is cut to the layout's
// used length. The landscape sheet is 870.24 wide and 623.62 high, and its
// height lies across the printer, so the cut paper is 623.62 across and
// as long as the used width, 8.5 + 400, plus the hardware bottom margin
// 14.17 and 0.5: 423.17 (Custom.623.62x423.17, landscape). The page drawn
// on it is the landscape used area, 423.17 x 623.62; the print moves the
// layout by the hardware bottom margin less the left margin, 14.17 - 8.5,
// along the used width, so the job page's corner lies at (14.17, 323.62)
// (the layout put it at (8.5, 323.62), its top at the sheet's top). Turned
// once onto the paper (X = 623.62 - y, Y = x), (u, v) lands on
// (300 - v, 14.17 + u): red on (260, 54.17), blue on (40, 374.17), the
// middle on (150, 214.17). The raster is the custom size's imageable area
// (HWMargins 8.50 14.17 8.50 8.50): 623.62 - 17 = 606.62 by
// 423.17 - 22.67 = 400.5 points, from X 8.5 and Y 414.67.
TEST_F(LandscapeLayoutAtThePrinter, ALandscapeRollCutOnModel611ArrivesTurnedOnceAcrossTheRoll) {
  ASSERT_NO_FATAL_FAILURE(start("model-611.plist", "q611", "611-queue.ppd", true));
  expectPrinted(printLandscape("q611", "DMSIZE_A4_5MM_OVERSIZE"), {.pageWidth = 624,
                                                                   .pageHeight = 423,
                                                                   .rasterWidth = 606.62,
                                                                   .rasterHeight = 400.5,
                                                                   .origin = {8.5, 414.67},
                                                                   .red = {260, 54.17},
                                                                   .blue = {40, 374.17},
                                                                   .middle = {150, 214.17}});
}

}  // namespace
