// kelvo-print against a private scheduler: what it refuses before any
// window, the screenshot of model 611's dialog as the X server shows it,
// and Print from the window, whose job reaches the capture filter with the
// options pde-host --print reports for the same queue.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <map>
#include <set>

#include "../tools/kelvo_print/print_window.h"
#include "platform/ui_qt/qt_platform.h"
#include "suitetest/fixture_files.h"
#include "suitetest/options_capture.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/process.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/suite_install.h"
#include "suitetest/temp_root.h"
#include "xvfb_display.h"

namespace {

const std::filesystem::path kFixtures = UIQT_FIXTURE_PPD_DIR;

std::map<std::string, std::string> parseOptions(const std::string& line) {
  cups_option_t* options = nullptr;
  const int count = cupsParseOptions(line.c_str(), 0, &options);
  std::map<std::string, std::string> parsed;
  for (int i = 0; i < count; ++i) parsed[options[i].name] = options[i].value;
  cupsFreeOptions(count, options);
  return parsed;
}

class KelvoPrint : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override {
    std::string failure;
    install_ = suitetest::SuiteInstall::stagedForProgram(&failure);
    ASSERT_NE(install_, nullptr) << failure;
    uiqttest::applicationOnXvfb();  // DISPLAY names the test's own X server
    PrivateCupsdTest::SetUp();
  }

  suitetest::ProcessResult run(const std::string& program, std::vector<std::string> arguments,
                               bool withDisplay = true) {
    arguments.insert(arguments.begin(), program);
    suitetest::ProcessOptions options;
    options.environment["KELVO_INSTALL_DIR"] = install_->folder().string();
    options.environment["KELVO_ROOT"] = root_.path().string();
    options.environment["DISPLAY"] = withDisplay ? std::getenv("DISPLAY") : "";
    options.environment["QT_QPA_PLATFORM"] = "";
    for (const auto& [name, value] : cupsd_->clientEnvironment()) options.environment[name] = value;
    return suitetest::runProcess(arguments, options);
  }

  std::filesystem::path document() {
    const auto path = root_.path() / "document.pdf";
    suitetest::writeTextFile(path, "%PDF-1.4\n%%EOF\n");
    return path;
  }

  suitetest::TempRoot root_;
  const suitetest::SuiteInstall* install_ = nullptr;
};

TEST_F(KelvoPrint, RefusesBadInputBeforeAnyWindow) {
  ASSERT_TRUE(
      cupsd_->addQueue("klv_s1000", kFixtures / "kelvo-klv-s1000-pro.ppd", "file:///dev/null")
          .ok());
  const std::string file = document().string();
  struct Case {
    std::vector<std::string> arguments;
    bool display;
    int exitStatus;
    const char* named;  // what standard error names
  };
  const Case cases[] = {
      {{file}, false, 3, "DISPLAY"},
      {{(root_.path() / "missing.pdf").string()}, true, 2, "missing.pdf"},
      {{"--printer", "no_such_queue", file}, true, 2, "no_such_queue"},
      {{"--bogus", file}, true, 2, "--bogus"},
      {{}, true, 2, "FILE"},
      {{file, file}, true, 2, file.c_str()},
  };
  for (const auto& c : cases) {
    auto result = run(KELVO_PRINT_PROGRAM, c.arguments, c.display);
    EXPECT_EQ(result.exitStatus, c.exitStatus) << c.named << "\n" << result.err;
    EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
  }
  auto help = run(KELVO_PRINT_PROGRAM, {"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_NE(help.out.find("--screenshot"), std::string::npos);
}

TEST_F(KelvoPrint, TheScreenshotOfModel611IsTheWindowAsShown) {
  ASSERT_TRUE(
      cupsd_->addQueue("klv_s1000", kFixtures / "kelvo-klv-s1000-pro.ppd", "file:///dev/null")
          .ok());
  const auto shot = root_.path() / "dialog.png";
  auto result = run(KELVO_PRINT_PROGRAM,
                    {"--printer", "klv_s1000", "--screenshot", shot.string(), document().string()});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  // "screenshot FILE WxH": the window's size as the program knew it.
  int width = 0, height = 0;
  const auto at = result.out.rfind(' ');
  ASSERT_NE(at, std::string::npos) << result.out;
  ASSERT_EQ(std::sscanf(result.out.c_str() + at + 1, "%dx%d", &width, &height), 2) << result.out;
  const QImage picture(QString::fromStdString(shot.string()));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(width, height));
  // Not blank: a drawn dialog has text, frames and controls in many shades.
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 2)
    for (int x = 0; x < picture.width(); x += 2) colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 8u);
}

TEST_F(KelvoPrint, PrintSendsTheOptionsPdeHostPrintReportsForTheSameQueue) {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  suitetest::PPDVariant captured;
  captured.lines["cupsFilter"] = std::nullopt;
  captured.append = "*cupsFilter2: \"application/pdf application/vnd.kelvo-options 0 " +
                    std::string(suitetest::kOptionsCaptureFilter) + "\"\n";
  const auto ppd =
      suitetest::writePPDVariant(root_.path(), "611.ppd", "kelvo-klv-s1000-pro.ppd", captured);
  ASSERT_TRUE(cupsd_->addQueue("klv_s1000", ppd, "file:///dev/null").ok());
  // pde-host presses Print without handing a document off: the options it
  // reports are those the job would carry.
  auto reported = run(PDE_HOST_PROGRAM, {"--queue", "klv_s1000", "--print"});
  ASSERT_EQ(reported.exitStatus, 0) << reported.err;
  const auto line = reported.out.find("options: ");
  ASSERT_NE(line, std::string::npos) << reported.out;
  const auto start = line + std::string("options: ").size();
  const auto expected =
      parseOptions(reported.out.substr(start, reported.out.find('\n', start) - start));
  ASSERT_FALSE(expected.empty());

  // The window in this process, on the scheduler and install of the test.
  std::vector<std::unique_ptr<suitetest::ScopedEnvironment>> environment;
  environment.push_back(std::make_unique<suitetest::ScopedEnvironment>(
      "KELVO_INSTALL_DIR", install_->folder().string()));
  const auto client = cupsd_->clientEnvironment();
  for (const auto& [name, value] : client)
    environment.push_back(std::make_unique<suitetest::ScopedEnvironment>(name.c_str(), value));
  platform::uiqt::QtPlatform qt;
  kelvoprint::PrintWindow window({"klv_s1000"}, "klv_s1000", document());
  ASSERT_TRUE(window.notice().isEmpty()) << window.notice().toStdString();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  auto* print = window.findChild<QPushButton*>("printButton");
  ASSERT_NE(print, nullptr);
  uiqttest::XInput input;
  input.click(print->mapToGlobal(print->rect().center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.jobID().has_value(); }, 10000));

  auto state = cupsd_->waitForJobState(*window.jobID(), {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  const auto arrived = capture->options();
  for (const auto& [name, value] : expected) {
    ASSERT_EQ(arrived.count(name), 1u) << name;
    EXPECT_EQ(arrived.at(name), value) << name;
  }
}

}  // namespace
