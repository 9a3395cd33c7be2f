// The program Pagearranger with its layout window on an X server of the
// test's own: the window shown through Qt after a job, the toolbar's zoom
// box and toolbar items used as a user does (--do), the window's state
// (--dump window) and its picture (--screenshot, left in pictures/ of the
// build folder for a person to look at).
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/paths.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"
#include "suitetest/xvfb_display.h"

namespace {

namespace fs = std::filesystem;

// How many pixels of a PNG file are pure red (each channel within 40);
// -1 when the file cannot be read.
long redPixels(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return -1;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return -1;
  long red = 0;
  for (std::size_t at = 0; at + 2 < pixels.size(); at += 3)
    red += pixels[at] >= 215 && pixels[at + 1] <= 40 && pixels[at + 2] <= 40;
  return red;
}

class PagearrangerOnScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { display_ = std::make_unique<suitetest::XvfbDisplay>(); }
  static void TearDownTestSuite() { display_.reset(); }

  // A job of two A4 pages where the layout item leaves it; painted red all
  // over when asked.
  fs::path job(bool red = false) const {
    const fs::path path = platform::userTemporaryDir().value() / "job.pdf";
    suitetest::PdfBuilder builder;
    for (int page = 0; page < 2; ++page) {
      builder.page({0, 0, 595, 842});
      if (red) builder.rgbRect({0, 0, 595, 842}, {255, 0, 0});
    }
    builder.write(path);
    return path;
  }
  suitetest::ProcessResult run(std::vector<std::string> arguments, bool redJob = false) const {
    arguments.insert(arguments.begin(), PAGEARRANGER_PROGRAM);
    arguments.push_back(job(redJob).string());
    return suitetest::runProcess(
        arguments, {.environment = {{"DISPLAY", display_->name()},
                                    {"QT_QPA_PLATFORM", std::nullopt},
                                    {"CUPS_SERVER", (root_.path() / "no-scheduler.sock").string()},
                                    {"XDG_CONFIG_HOME", (root_.path() / "config").string()}}});
  }
  static fs::path picture(const std::string& name) {
    fs::create_directories(PAGEARRANGER_PICTURES);
    return fs::path(PAGEARRANGER_PICTURES) / name;
  }

  static std::unique_ptr<suitetest::XvfbDisplay> display_;
  suitetest::TempRoot root_{"kelvo-pagearranger-screen"};
};

std::unique_ptr<suitetest::XvfbDisplay> PagearrangerOnScreen::display_;

TEST_F(PagearrangerOnScreen, theZoomBoxAndToolbarClicksZoomTheShownWindow) {
  const fs::path png = picture("layout-window.png");
  fs::remove(png);
  // 150 typed, then zoom in (200), zoom out twice (150, 100).
  const auto result = run({"--jobs", "1", "--answers", "1000", "--dump", "window", "--do",
                           "zoom 150", "--do", "toolbar TBZoomInItem", "--do",
                           "toolbar TBZoomOutItem", "--do", "toolbar TBZoomOutItem",
                           "--screenshot", png.string()});
  ASSERT_EQ(0, result.exitStatus) << result.err;
  EXPECT_NE(std::string::npos, result.out.find("zoom: 100%\n")) << result.out;
  EXPECT_NE(std::string::npos, result.out.find("previews: cached\n")) << result.out;
  EXPECT_NE(std::string::npos, result.out.find("rulers: shown\n")) << result.out;
  EXPECT_NE(std::string::npos, result.out.find("screenshot " + png.string() + " ")) << result.out;
  ASSERT_TRUE(fs::exists(png));
  EXPECT_GT(fs::file_size(png), 1000u);
}

TEST_F(PagearrangerOnScreen, atTheLimitTheZoomInItemIsDisabledAndAHighZoomDrawsSharp) {
  const auto result = run({"--jobs", "1", "--answers", "1000", "--dump", "window", "--do",
                           "zoom 5000", "--do", "toolbar TBZoomInItem", "--screenshot",
                           picture("layout-window-400.png").string()});
  ASSERT_EQ(0, result.exitStatus) << result.err;
  EXPECT_NE(std::string::npos, result.out.find("zoom: 400%\n")) << result.out;
  EXPECT_NE(std::string::npos, result.out.find("previews: high resolution\n")) << result.out;
  EXPECT_NE(std::string::npos, result.out.find("  TBZoomInItem (disabled)\n")) << result.out;
  // The refused click is reported.
  EXPECT_NE(std::string::npos, result.err.find("TBZoomInItem")) << result.err;
}

// A drag in the editing view ("layoutView", flipped, one unit a layout
// point) moves the first placed page and snaps its top left corner to the
// grid. The first job's page 1 (595 x 842) lies at x 8.5 with its top 8.5
// below the 2592-point sheet's top; dragged by (300, 300) its corner would
// be at 308.5, 308.5 from the sheet's top left; the grid's step is one
// quarter of 50 mm (141.73 / 4 = 35.433 points), so it snaps to 9 steps,
// 318.90, on both axes: x 318.90, y 2592 - 318.90 - 842 = 1431.10.
TEST_F(PagearrangerOnScreen, aDragInTheEditingViewMovesAPageOntoTheGrid) {
  const fs::path png = picture("layout-window-drag.png");
  const auto result = run({"--jobs", "1", "--answers", "1000", "--dump", "layout", "--do", "pick",
                           "--do", "drag layoutView 306,429 606,729", "--screenshot", png.string()});
  ASSERT_EQ(0, result.exitStatus) << result.err;
  EXPECT_NE(std::string::npos,
            result.out.find("placed 1: layout page 1, 318.90 1431.10 595.00 x 842.00, rotation 0\n"))
      << result.out;
  EXPECT_NE(std::string::npos, result.out.find("selection 1\n")) << result.out;
}

// The placed pages are drawn whatever the zoom and the preview resolution:
// at 100 % (a cached picture at 72 pixels an inch), above 100 % and with
// View > High Resolution View on at 100 % (pictures of the part shown, at
// the zoom's resolution). The job's pages are red all over; at 100 % the
// window shows more than 100 x 100 pixels of the first.
TEST_F(PagearrangerOnScreen, thePlacedPagesAreDrawnAtEveryZoomAndResolution) {
  struct Case {
    const char* name;
    std::vector<std::string> acts;
  };
  const Case cases[] = {
      {"100", {"--do", "zoom 100"}},
      {"150", {"--do", "zoom 150"}},
      {"100-high-resolution", {"--do", "zoom 100", "--do", "menu 412"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path png = picture(std::string("layout-window-pages-") + c.name + ".png");
    fs::remove(png);
    std::vector<std::string> arguments{"--jobs", "1", "--answers", "1000", "--screenshot", png.string()};
    arguments.insert(arguments.end(), c.acts.begin(), c.acts.end());
    const auto result = run(arguments, true);
    ASSERT_EQ(0, result.exitStatus) << result.err;
    EXPECT_GT(redPixels(png), 100 * 100) << png;
  }
}

}  // namespace
