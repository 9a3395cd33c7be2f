// Proofsheet showing the window of a job through Qt on the test's own X
// server: the item hands it a job of a private scheduler's preview queue
// (q611); the program takes a picture of the window, acts on it and prints
// what the window holds. The picture is left in pictures/ of the build
// folder for a person to look at.
#include <gtest/gtest.h>
#include <suite/vendor.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/core/paths.h"
#include "suitetest/event_wait.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"
#include "suitetest/xvfb_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kBundleID = SUITE_VENDOR_PREFIX ".Proofsheet";

// The width and height a PNG file states in its header.
std::pair<std::uint32_t, std::uint32_t> pngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> head(24);
  in.read(reinterpret_cast<char*>(head.data()), 24);
  if (in.gcount() != 24 || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return {0, 0};
  const auto word = [&](int at) {
    return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 | std::uint32_t(head[at + 2]) << 8 |
           std::uint32_t(head[at + 3]);
  };
  return {word(16), word(20)};
}

class PreviewWindowOnScreen : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override {
    PrivateCupsdTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(cupsd_->addQueue("q611", PREVIEW_PPD, "file:///dev/null"));
    pdf_ = root_.path() / "report.pdf";
    suitetest::PdfBuilder().page({0, 0, 595, 842}).rgbRect({100, 100, 300, 300}, {0, 0, 255}).write(pdf_);
    runtime_ = platform::userRuntimeDir().value();
  }

  std::map<std::string, std::optional<std::string>> environment() const {
    return {{"KELVO_ROOT", root_.path().string()},
            {"KELVO_INSTALL_DIR", PREVIEW_INSTALL_DIR},
            {"KELVO_OS_VERSION", std::nullopt},
            {"DISPLAY", display_.name()},
            {"QT_QPA_PLATFORM", std::nullopt}};
  }

  suitetest::TempRoot root_;
  suitetest::XvfbDisplay display_;
  fs::path pdf_;
  fs::path runtime_;
};

TEST_F(PreviewWindowOnScreen, ThePictureIsTakenBeforeTheActsAndTheDumpShowsTheirEffect) {
  const fs::path pictures = PICTURES_DIR;
  fs::create_directories(pictures);
  const fs::path picture = pictures / "preview-window-611.png";
  fs::remove(picture);
  const fs::path output = root_.path() / "preview.out";
  fs::create_directories(runtime_);
  suitetest::FolderWatch socketWatch(runtime_);
  const suitetest::Spawned preview = suitetest::spawnProcess(
      {PROOFSHEET_PROGRAM, "--screenshot", picture.string(), "--do", "zoom 200", "--do",
       "click centerPrintButton", "--dump", "window", "--answers", "1000", "--jobs", "1"},
      {.environment = suitetest::environmentWith(environment()), .outputFile = output});
  ASSERT_GT(preview.pid, 0) << preview.error;
  const fs::path socket = runtime_ / (std::string(kBundleID) + ".events");
  ASSERT_TRUE(suitetest::waitUntil([&] { return fs::exists(socket); }, socketWatch, suitetest::deadlineIn(30s)));
  const auto item = suitetest::runProcess({PREVIEW_ITEM_PROGRAM, "Report", "PageSize=A4", pdf_.string(), "q611"},
                                          {.environment = environment()});
  EXPECT_EQ(item.exitStatus, 0) << item.err;
  int status = 0;
  ASSERT_EQ(::waitpid(preview.pid, &status, 0), preview.pid);
  std::ifstream in(output);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
  // The window: 900 points wide, 700 high below its toolbar.
  const auto [width, height] = pngSize(picture);
  EXPECT_EQ(width, 900u) << text;
  EXPECT_GT(height, 700u) << text;
  EXPECT_NE(text.find("screenshot " + picture.string()), std::string::npos) << text;
  // The dump follows the acts: the page container at 200 percent (its
  // frame twice its bounds), centring on.
  const std::size_t container = text.find("ZEPPVBaseView #baseView frame=[");
  ASSERT_NE(container, std::string::npos) << text;
  double x = 0, y = 0, frameWidth = 0, frameHeight = 0, bx = 0, by = 0, boundsWidth = 0;
  ASSERT_EQ(std::sscanf(text.c_str() + container, "ZEPPVBaseView #baseView frame=[%lf,%lf,%lf,%lf] bounds=[%lf,%lf,%lf",
                        &x, &y, &frameWidth, &frameHeight, &bx, &by, &boundsWidth),
            7)
      << text;
  EXPECT_NEAR(frameWidth / boundsWidth, 2.0, 1e-6);
  const std::size_t centring = text.find("Button #centerPrintButton");
  ASSERT_NE(centring, std::string::npos) << text;
  EXPECT_NE(text.substr(centring, text.find('\n', centring) - centring).find("state=1"), std::string::npos) << text;
  EXPECT_NE(text.find("toolbar #KelvoLumaTRAVEPreview shown=true"), std::string::npos) << text;
}

}  // namespace
