// kelvo-print against a private scheduler: what it refuses before any
// window, the screenshot of model 611's dialog as the X server shows it,
// Print from the window, whose job reaches the capture filter with the
// options pde-host --print reports for the same queue, and a warning raised
// by Print whose second button keeps the window open without a job.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <map>
#include <set>

#include "../tools/kelvo_print/print_window.h"
#include "platform/ui_qt/qt_platform.h"
#include "show_watch.h"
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

// Model 611's PPD with one more paper, chosen by default, that the panel's
// checks at Print warn about: a strip 100 mm wide and 5 m long (283.46 x
// 14173.23 points), a custom size to the printer, which fitted to the width
// of the 609.6 mm roll would grow 6.1 times, to about 30 m.
std::string withLongStripPaper(std::string text) {
  const std::pair<std::string, std::string> additions[] = {
      {"*PageSize iso-a4/",
       "*PageSize long-strip/Long Strip: \"<</PageSize[283.46 14173.23]/ImagingBBox "
       "null>>setpagedevice\"\n"},
      {"*PageRegion iso-a4/",
       "*PageRegion long-strip/Long Strip: \"<</PageSize[283.46 14173.23]/ImagingBBox "
       "null>>setpagedevice\"\n"},
      {"*ImageableArea iso-a4/",
       "*ImageableArea long-strip/Long Strip: \"8.50 8.50 274.96 14164.73\"\n"},
      {"*PaperDimension iso-a4/", "*PaperDimension long-strip/Long Strip: \"283.46 14173.23\"\n"},
  };
  for (const auto& [before, line] : additions) {
    const auto at = text.find(before);
    if (at == std::string::npos) return {};
    text.insert(at, line);
  }
  suitetest::PPDVariant longByDefault;
  longByDefault.lines["DefaultPageSize"] = ": long-strip";
  longByDefault.lines["DefaultPageRegion"] = ": long-strip";
  longByDefault.lines["DefaultImageableArea"] = ": long-strip";
  longByDefault.lines["DefaultPaperDimension"] = ": long-strip";
  return suitetest::applyPPDVariant(text, longByDefault);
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

  // The window of this process on the scheduler and install of the test
  // (the environment stays set while the test runs).
  void pointAtTheTestsScheduler() {
    environment_.push_back(std::make_unique<suitetest::ScopedEnvironment>(
        "KELVO_INSTALL_DIR", install_->folder().string()));
    for (const auto& [name, value] : cupsd_->clientEnvironment())
      environment_.push_back(std::make_unique<suitetest::ScopedEnvironment>(name.c_str(), value));
  }

  int jobsOf(const std::string& queue) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, jobs);
    return count;
  }

  std::filesystem::path document() {
    const auto path = root_.path() / "document.pdf";
    suitetest::writeTextFile(path, "%PDF-1.4\n%%EOF\n");
    return path;
  }

  suitetest::TempRoot root_;
  const suitetest::SuiteInstall* install_ = nullptr;
  std::vector<std::unique_ptr<suitetest::ScopedEnvironment>> environment_;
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
      {{"--printer", "klv_s1000", "--panel", "no.such.Kind", file}, true, 2, "no.such.Kind"},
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
  // The first panel (quality and media), and the colour panel chosen.
  const std::vector<std::string> panels[] = {{},
                                             {"--panel", "org.kelvo.vq.print.pde.ColorOptionKind"}};
  std::vector<QImage> pictures;
  for (const auto& panel : panels) {
    const auto shot = root_.path() / ("dialog" + std::to_string(pictures.size()) + ".png");
    std::vector<std::string> arguments = {"--printer", "klv_s1000"};
    arguments.insert(arguments.end(), panel.begin(), panel.end());
    arguments.insert(arguments.end(), {"--screenshot", shot.string(), document().string()});
    auto result = run(KELVO_PRINT_PROGRAM, arguments);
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
    pictures.push_back(picture);
  }
  EXPECT_NE(pictures[0], pictures[1]);
}

TEST_F(KelvoPrint, PrintSendsTheOptionsPdeHostPrintReportsForTheSameQueue) {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  const auto ppd = suitetest::writePPDVariant(root_.path(), "611.ppd", "kelvo-klv-s1000-pro.ppd",
                                              suitetest::optionsCaptureVariant());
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

  pointAtTheTestsScheduler();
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

TEST_F(KelvoPrint, AWarningOfPrintAnsweredByItsSecondButtonKeepsTheWindowOpenAndSubmitsNothing) {
  const std::string text =
      withLongStripPaper(suitetest::readTextFile(kFixtures / "kelvo-klv-s1000-pro.ppd"));
  ASSERT_FALSE(text.empty());
  const auto ppd = root_.path() / "611-long.ppd";
  suitetest::writeTextFile(ppd, text);
  ASSERT_TRUE(cupsd_->addQueue("klv_s1000", ppd, "file:///dev/null").ok());

  // What pde-host reports for the same queue and choices, the second button
  // answering.
  auto reported = run(PDE_HOST_PROGRAM, {"--queue", "klv_s1000", "--paper", "long-strip",
                                         "--preset", "KLVQFitRollPaperWidth=2", "--preset",
                                         "KLVQRollPaperWidth=10", "--print", "--answers", "1001"});
  EXPECT_EQ(reported.exitStatus, 1) << reported.err;
  ASSERT_NE(reported.out.find("result: kept open by"), std::string::npos) << reported.out;
  const auto line = reported.out.find("message: ");
  ASSERT_NE(line, std::string::npos) << reported.out;
  const auto start = line + std::string("message: ").size();
  const std::string expected = reported.out.substr(start, reported.out.find('\n', start) - start);
  EXPECT_NE(reported.out.find("buttons: [OK] [Cancel]"), std::string::npos) << reported.out;

  pointAtTheTestsScheduler();
  platform::uiqt::QtPlatform qt;
  kelvoprint::PrintWindow window({"klv_s1000"}, "klv_s1000", document());
  ASSERT_TRUE(window.notice().isEmpty()) << window.notice().toStdString();
  ASSERT_NE(window.dialog(), nullptr);
  // The long strip chosen in the paper pop-up (the queue's own default
  // paper is a custom size to the scheduler), and the page fitted to the
  // width of the 609.6 mm roll (entry 10), as a saved preset brings it.
  auto* paper = window.findChild<QComboBox*>("paperPopup");
  ASSERT_NE(paper, nullptr);
  const int strip = paper->findData(QString("long-strip"));
  ASSERT_GE(strip, 0);
  paper->setCurrentIndex(strip);
  emit paper->activated(strip);
  platform::Dictionary fitted;
  fitted.set("KLVQFitRollPaperWidth", platform::Value("2"));
  fitted.set("KLVQRollPaperWidth", platform::Value("10"));
  window.dialog()->applyPreset(fitted);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  auto* print = window.findChild<QPushButton*>("printButton");
  ASSERT_NE(print, nullptr);

  // The warning runs its own modal loop inside the click on Print: the
  // watch answers it from within that loop once it is shown, clicking its
  // second button through the X server as a person would.
  uiqttest::XInput input;
  QString warning;
  QStringList buttons;
  uiqttest::ShowWatch<QMessageBox> watch([&](QMessageBox& box) {
    if (!warning.isEmpty()) return;
    warning = box.text();
    QList<QAbstractButton*> answers;
    for (QAbstractButton* button : box.buttons())
      if (box.buttonRole(button) != QMessageBox::HelpRole) answers << button;
    for (QAbstractButton* button : answers) buttons << button->text();
    if (answers.size() >= 2)
      input.click(answers.at(1)->mapToGlobal(answers.at(1)->rect().center()));
  });
  input.click(print->mapToGlobal(print->rect().center()));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !warning.isEmpty() && QApplication::activeModalWidget() == nullptr; }, 20000));

  EXPECT_EQ(warning.toStdString(), expected);
  EXPECT_EQ(buttons, (QStringList{"OK", "Cancel"}));
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.jobID().has_value());
  EXPECT_EQ(jobsOf("klv_s1000"), 0);
  window.dialog()->cancel();
}

}  // namespace
