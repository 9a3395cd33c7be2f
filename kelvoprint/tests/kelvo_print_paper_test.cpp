// kelvo-print's paper and page settings against a private scheduler whose
// queue for model 352 sends its jobs to the capture filter: the "scale to
// fit" destination paper reaches the panels (its borderless sheet enables
// the Borderless panel) and the job; a custom size typed in the locale's unit and the
// pages typed arrive as the job's PageSize and page-ranges; what the
// printer cannot take is refused beside its field, with Print disabled
// until it is mended.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <map>

#include "../print_window.h"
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
#include "suitetest/xvfb_application.h"

// A namespace of its own: the test program is compiled in batches.
namespace paper_settings_test {
namespace {

const std::filesystem::path kGeneratedPPDs = UIQT_GENERATED_PPD_DIR;
const std::filesystem::path kFixtures = UIQT_FIXTURE_PPD_DIR;
constexpr const char* kQueue = "klv_l6200";

class KelvoPrintPaper : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override {
    std::string failure;
    install_ = suitetest::SuiteInstall::stagedForProgram(&failure);
    ASSERT_NE(install_, nullptr) << failure;
    suitetest::applicationOnXvfb();
    PrivateCupsdTest::SetUp();
    auto capture = suitetest::OptionsCapture::install(*cupsd_);
    ASSERT_TRUE(capture.ok()) << capture.message();
    capture_.emplace(std::move(capture).value());
    // Model 352's queue PPD as the queue setup tool writes it, its jobs
    // sent to the capture filter.
    const auto ppd = root_.path() / "352.ppd";
    suitetest::writeTextFile(
        ppd, suitetest::applyPPDVariant(suitetest::readTextFile(kGeneratedPPDs / "352-queue.ppd"),
                                        suitetest::optionsCaptureVariant()));
    ASSERT_TRUE(cupsd_->addQueue(kQueue, ppd, "file:///dev/null").ok());
    // This process's window on the test's scheduler and install, lengths
    // in inches.
    environment_.push_back(std::make_unique<suitetest::ScopedEnvironment>(
        "KELVO_INSTALL_DIR", install_->folder().string()));
    for (const auto& [name, value] : cupsd_->clientEnvironment())
      environment_.push_back(std::make_unique<suitetest::ScopedEnvironment>(name.c_str(), value));
    environment_.push_back(std::make_unique<suitetest::ScopedEnvironment>("LC_ALL", std::nullopt));
    environment_.push_back(
        std::make_unique<suitetest::ScopedEnvironment>("LC_MEASUREMENT", "en_US.UTF-8"));
  }

  // pde-host pressing Print on the queue after these steps.
  suitetest::ProcessResult pdeHostPrint(std::vector<std::string> steps) {
    steps.insert(steps.begin(), {PDE_HOST_PROGRAM, "--queue", kQueue});
    // Model 352's data shows the envelope notice for some papers: OK
    // answers it, as in the window.
    steps.insert(steps.end(), {"--print", "--answers", "1000,1000,1000"});
    suitetest::ProcessOptions options;
    options.environment["KELVO_INSTALL_DIR"] = install_->folder().string();
    for (const auto& [name, value] : cupsd_->clientEnvironment()) options.environment[name] = value;
    return suitetest::runProcess(steps, options);
  }
  // The options pde-host --print reports for the queue with these steps.
  std::map<std::string, std::string> reportedOptions(std::vector<std::string> steps) {
    const auto reported = pdeHostPrint(std::move(steps));
    EXPECT_EQ(reported.exitStatus, 0) << reported.err;
    return optionsReported(reported.out);
  }
  // The options of pde-host's "options: " line; empty without one.
  static std::map<std::string, std::string> optionsReported(const std::string& out) {
    const auto line = out.find("options: ");
    if (line == std::string::npos) return {};
    const auto start = line + std::string("options: ").size();
    return suitetest::parseOptionsLine(out.substr(start, out.find('\n', start) - start));
  }

  std::filesystem::path document() {
    const auto path = root_.path() / "document.pdf";
    suitetest::writeTextFile(path, "%PDF-1.4\n%%EOF\n");
    return path;
  }

  // Chooses the item whose data is `data` in a pop-up of the window, as a
  // person's choice does (the activated signal).
  static void choose(QComboBox& popup, const QString& data) {
    const int index = popup.findData(data);
    ASSERT_GE(index, 0) << data.toStdString();
    popup.setCurrentIndex(index);
    emit popup.activated(index);
  }
  // Types over a field's text and leaves it with Tab, through Qt's key
  // events (Return would press the default button, Print).
  static void typeOver(QLineEdit& field, const QString& text) {
    field.setFocus();
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClicks(&field, text);
    QTest::keyClick(&field, Qt::Key_Tab);
  }
  static void showActive(kelvoprint::PrintWindow& window) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
  }

  // Presses Print through the X server, answers any notice with OK and
  // waits for the job to be done; the options that reached the filter.
  std::map<std::string, std::string> printAndCapture(kelvoprint::PrintWindow& window) {
    auto* print = window.findChild<QPushButton*>("printButton");
    EXPECT_TRUE(print != nullptr && print->isEnabled());
    if (print == nullptr) return {};
    suitetest::XInput input;
    uiqttest::ShowWatch<QMessageBox> notices([&](QMessageBox& box) {
      for (QAbstractButton* button : box.buttons())
        if (box.buttonRole(button) != QMessageBox::HelpRole) {
          input.click(button->mapToGlobal(button->rect().center()));
          return;
        }
    });
    input.click(print->mapToGlobal(print->rect().center()));
    if (!QTest::qWaitFor([&] { return window.jobID().has_value(); }, 10000)) {
      ADD_FAILURE() << "no job";
      return {};
    }
    auto state = cupsd_->waitForJobState(*window.jobID(), {IPP_JSTATE_COMPLETED});
    EXPECT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
    return capture_->options();
  }

  suitetest::TempRoot root_;
  const suitetest::SuiteInstall* install_ = nullptr;
  std::optional<suitetest::OptionsCapture> capture_;
  std::vector<std::unique_ptr<suitetest::ScopedEnvironment>> environment_;
};

TEST_F(KelvoPrintPaper, ABorderlessDestinationPaperEnablesTheBorderlessPanelAndReachesTheJob) {
  // The margin kind follows the sheet the page is printed on: the
  // borderless A4 as destination paper gives KLVQMarginType 1, while the
  // same size as the document's paper alone leaves the destination
  // mapping off and the margins normal (0).
  auto asPaper = reportedOptions({"--paper", "A4.FullBleed"});
  EXPECT_EQ(asPaper["KLVQMarginType"], "0");
  auto expected = reportedOptions({"--destination-paper", "A4.FullBleed"});
  ASSERT_EQ(expected["KLVQMarginType"], "1");
  ASSERT_EQ(expected["PageSize"], "A4.FullBleed");

  platform::uiqt::QtPlatform qt;
  kelvoprint::PrintWindow window({kQueue}, kQueue, document());
  ASSERT_TRUE(window.notice().isEmpty()) << window.notice().toStdString();
  showActive(window);
  const auto borderless = window.dialog()->findPanel("org.kelvo.vq.print.pde.BorderlessPrintKind");
  ASSERT_TRUE(borderless.has_value());
  window.choosePanel(static_cast<int>(*borderless));
  auto* view = window.dialog()->currentPanelView()->viewWithIdentifier("amountOfExtensionSlider");
  ASSERT_NE(view, nullptr);
  QWidget* slider = window.currentRenderer()->widgetFor(*view);
  ASSERT_NE(slider, nullptr);
  EXPECT_FALSE(slider->isEnabled());  // A4 with margins

  auto* destination = window.findChild<QComboBox*>("destinationPaperPopup");
  ASSERT_NE(destination, nullptr);
  EXPECT_EQ(destination->itemData(0).toString(), QString());  // "None" first
  choose(*destination, "A4.FullBleed");
  EXPECT_TRUE(QTest::qWaitFor([&] { return slider->isEnabled(); }, 10000));

  const auto arrived = printAndCapture(window);
  for (const auto& [name, value] : expected) {
    ASSERT_EQ(arrived.count(name), 1u) << name;
    EXPECT_EQ(arrived.at(name), value) << name;
  }
}

TEST_F(KelvoPrintPaper, ACustomSizeInTheLocalesUnitWithinTheLimitsIsTheJobsPageSize) {
  // The PPD's custom sizes: 252.28 to 612 points wide, 360 to 1916.23
  // high; in inches (72 points) 3.50 to 8.50 by 5.00 to 26.61, in
  // millimetres (25.4 an inch) 89.0 to 215.9 by 127.0 to 676.0. 4 x 6
  // inches, 101.6 x 152.4 mm, are 288 x 432 points.
  struct Unit {
    const char* measurement;  // LC_MEASUREMENT
    const char* limits;
    std::vector<std::pair<const char*, const char*>> refused;
    std::pair<const char*, const char*> taken;
  };
  const Unit units[] = {
      {"en_US.UTF-8",
       "Width 3.50 to 8.50 in, height 5.00 to 26.61 in.",
       {{"3", "6"}, {"9", "6"}, {"4", "4.9"}, {"a", "6"}, {"4", ""}},
       {"4", "6"}},
      {"de_DE.UTF-8",
       "Width 89.0 to 215.9 mm, height 127.0 to 676.0 mm.",
       {{"76.2", "152.4"}, {"101.6", "700"}},
       {"101.6", "152.4"}},
  };
  platform::uiqt::QtPlatform qt;
  for (const auto& unit : units) {
    suitetest::ScopedEnvironment measurement("LC_MEASUREMENT", unit.measurement);
    kelvoprint::PrintWindow window({kQueue}, kQueue, document());
    showActive(window);
    auto* paper = window.findChild<QComboBox*>("paperPopup");
    auto* width = window.findChild<QLineEdit*>("customWidthField");
    auto* height = window.findChild<QLineEdit*>("customHeightField");
    auto* message = window.findChild<QLabel*>("customSizeMessage");
    auto* print = window.findChild<QPushButton*>("printButton");
    ASSERT_TRUE(paper && width && height && message && print);
    EXPECT_FALSE(width->isVisible());
    choose(*paper, "Custom");
    ASSERT_TRUE(width->isVisible());

    // Each refusal names the limits and keeps Print disabled.
    for (const auto& [typedWidth, typedHeight] : unit.refused) {
      typeOver(*width, typedWidth);
      typeOver(*height, typedHeight);
      EXPECT_TRUE(message->isVisible()) << typedWidth << " x " << typedHeight;
      EXPECT_EQ(message->text(), unit.limits) << typedWidth << " x " << typedHeight;
      EXPECT_FALSE(print->isEnabled()) << typedWidth << " x " << typedHeight;
    }
    typeOver(*width, unit.taken.first);
    typeOver(*height, unit.taken.second);
    EXPECT_FALSE(message->isVisible()) << message->text().toStdString();
    EXPECT_TRUE(print->isEnabled());
    const auto arrived = printAndCapture(window);
    ASSERT_EQ(arrived.count("PageSize"), 1u) << unit.measurement;
    EXPECT_EQ(arrived.at("PageSize"), "Custom.288x432") << unit.measurement;
  }
}

TEST_F(KelvoPrintPaper, PagesTypedArePageRangesAndBadOnesDisablePrintUntilMended) {
  platform::uiqt::QtPlatform qt;
  kelvoprint::PrintWindow window({kQueue}, kQueue, document());
  showActive(window);
  auto* pages = window.findChild<QLineEdit*>("pagesField");
  auto* message = window.findChild<QLabel*>("pagesMessage");
  auto* print = window.findChild<QPushButton*>("printButton");
  ASSERT_TRUE(pages && message && print);

  std::string thousandAndOne;
  for (int page = 1; page <= 1001; ++page)
    thousandAndOne += (page > 1 ? "," : "") + std::to_string(page);
  for (const std::string& bad :
       {std::string("0"), std::string("3-1"), std::string("a"), thousandAndOne}) {
    // Typed: a long list is put in at once but for its last character.
    pages->setFocus();
    pages->setText(QString::fromStdString(bad.substr(0, bad.size() - 1)));
    QTest::keyClicks(pages, QString::fromStdString(bad.substr(bad.size() - 1)));
    QTest::keyClick(pages, Qt::Key_Tab);
    EXPECT_FALSE(print->isEnabled()) << bad.substr(0, 20);
    EXPECT_TRUE(message->isVisible()) << bad.substr(0, 20);
  }
  // Mended: Print comes back and the ranges reach the job.
  typeOver(*pages, "2-3");
  EXPECT_TRUE(print->isEnabled());
  EXPECT_FALSE(message->isVisible());
  const auto arrived = printAndCapture(window);
  ASSERT_EQ(arrived.count("page-ranges"), 1u);
  EXPECT_EQ(arrived.at("page-ranges"), "2-3");
}

TEST_F(KelvoPrintPaper, PdeHostTakesACustomPaperAndPagesAndRefusesWhatThePrinterCannotTake) {
  struct Case {
    std::vector<std::string> steps;
    int exitStatus;
    const char* option;  // with exit status 0: the option and its value
    const char* value;   // else: what standard error names
  };
  const Case cases[] = {
      // 4 x 6 inches, 72 points an inch.
      {{"--custom-paper", "288x432"}, 0, "PageSize", "Custom.288x432"},
      {{"--pages", "2-3"}, 0, "page-ranges", "2-3"},
      // 3 inches is below the 252.28 points the PPD allows.
      {{"--custom-paper", "216x432"}, 5, nullptr, "252.28 to 612.00 points wide"},
      {{"--pages", "0"}, 5, nullptr, "\"0\""},
      {{"--pages", "3-1"}, 5, nullptr, "\"3-1\""},
      {{"--custom-paper", "288"}, 2, nullptr, "\"288\""},
  };
  for (const auto& c : cases) {
    const auto result = pdeHostPrint(c.steps);
    EXPECT_EQ(result.exitStatus, c.exitStatus) << c.steps[1] << "\n" << result.err;
    if (c.option == nullptr) {
      EXPECT_NE(result.err.find(c.value), std::string::npos) << result.err;
      continue;
    }
    const auto options = optionsReported(result.out);
    ASSERT_EQ(options.count(c.option), 1u) << c.steps[1];
    EXPECT_EQ(options.at(c.option), c.value);
  }
}

TEST_F(KelvoPrintPaper, PrinterOptionsAreOfferedOnlyWithOptionsLeftForThem) {
  // Model 611: every option is a panel's, the dialog's own or the queue
  // setup tool's, so nothing is left. Model 352 with one more option a
  // person chooses: that option alone.
  ASSERT_TRUE(
      cupsd_->addQueue("klv_s1000", kFixtures / "kelvo-klv-s1000-pro.ppd", "file:///dev/null")
          .ok());
  suitetest::PPDVariant dryingTime;
  dryingTime.append =
      "*OpenUI *KLVQDryingTime/Drying Time: PickOne\n*DefaultKLVQDryingTime: 0\n"
      "*KLVQDryingTime 0/Off: \"\"\n*KLVQDryingTime 1/On: \"\"\n*CloseUI: *KLVQDryingTime\n";
  const auto more = root_.path() / "352-more.ppd";
  suitetest::writeTextFile(
      more, suitetest::applyPPDVariant(suitetest::readTextFile(kGeneratedPPDs / "352-queue.ppd"),
                                       dryingTime));
  ASSERT_TRUE(cupsd_->addQueue("klv_l6200_more", more, "file:///dev/null").ok());

  platform::uiqt::QtPlatform qt;
  struct Case {
    const char* queue;
    std::vector<std::string> keywords;
  };
  const Case cases[] = {{"klv_s1000", {}}, {"klv_l6200_more", {"KLVQDryingTime"}}};
  for (const Case& c : cases) {
    kelvoprint::PrintWindow window({"klv_s1000", "klv_l6200_more"}, c.queue, document());
    ASSERT_NE(window.dialog(), nullptr) << c.queue;
    EXPECT_EQ(window.dialog()->genericPaneKeywords(), c.keywords) << c.queue;
    auto* panels = window.findChild<QComboBox*>("panelPopup");
    ASSERT_NE(panels, nullptr);
    const int offered = panels->findText("Printer Options");
    EXPECT_EQ(offered >= 0, !c.keywords.empty()) << c.queue;
    if (offered >= 0) {
      window.choosePanel(offered);
      EXPECT_EQ(&window.currentRenderer()->root(), &window.dialog()->genericPane());
    }
    window.dialog()->cancel();
  }
}

}  // namespace
}  // namespace paper_settings_test
