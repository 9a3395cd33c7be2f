// The fixture of kelvo-print's tests (kelvo_print_fixture.h).
#include "kelvo_print_fixture.h"

#include <cups/cups.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "show_watch.h"
#include "suitetest/fixture_files.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/xvfb_application.h"

namespace kelvoprinttest {

// The ASSERT stops the set-up when staging fails, because run and pointAtTheTestsScheduler both
// dereference install_.
void KelvoPrint::SetUp() {
  std::string failure;
  install_ = suitetest::SuiteInstall::stagedForProgram(&failure);
  ASSERT_NE(install_, nullptr) << failure;
  suitetest::applicationOnXvfb();  // DISPLAY names the test's own X server
  PrivateCupsdTest::SetUp();
}

// The environment is laid down in layers and a later assignment wins: the fixed names first, then
// the scheduler's client variables, then overrides. An override of DISPLAY, for example, replaces
// the value that withDisplay chose.
suitetest::ProcessResult KelvoPrint::run(const std::string& program,
                                         std::vector<std::string> arguments, bool withDisplay,
                                         const std::map<std::string, std::string>& overrides) {
  arguments.insert(arguments.begin(), program);
  suitetest::ProcessOptions options;
  options.environment["KELVO_INSTALL_DIR"] = install_->folder().string();
  options.environment["KELVO_ROOT"] = root_.path().string();
  // With a display wanted, DISPLAY must already be set in this process, as a null from getenv
  // cannot become a string; SetUp comes first for that reason.
  options.environment["DISPLAY"] = withDisplay ? std::getenv("DISPLAY") : "";
  options.environment["QT_QPA_PLATFORM"] = "";
  for (const auto& [name, value] : cupsd_->clientEnvironment()) options.environment[name] = value;
  for (const auto& [name, value] : overrides) options.environment[name] = value;
  return suitetest::runProcess(arguments, options);
}

// Does for this process what run does for a child. The scoped variables are held in environment_
// so that they outlast this call.
void KelvoPrint::pointAtTheTestsScheduler() {
  environment_.push_back(std::make_unique<suitetest::ScopedEnvironment>(
      "KELVO_INSTALL_DIR", install_->folder().string()));
  environment_.push_back(
      std::make_unique<suitetest::ScopedEnvironment>("KELVO_ROOT", root_.path().string()));
  for (const auto& [name, value] : cupsd_->clientEnvironment())
    environment_.push_back(std::make_unique<suitetest::ScopedEnvironment>(name.c_str(), value));
}

::testing::AssertionResult KelvoPrint::addModel611ForThisProcess() {
  // The device is /dev/null, so whatever is printed to the queue is discarded. This process's
  // environment changes only once the queue has been added.
  auto added = cupsd_->addQueue("klv_s1000",
                                std::filesystem::path(UIQT_FIXTURE_PPD_DIR) / "kelvo-klv-s1000-pro.ppd",
                                "file:///dev/null");
  if (!added.ok()) return ::testing::AssertionFailure() << added.message();
  pointAtTheTestsScheduler();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult KelvoPrint::showActive(kelvoprint::PrintWindow& window) {
  // Without a dialog the window's own notice becomes the failure text.
  if (window.dialog() == nullptr)
    return ::testing::AssertionFailure() << window.notice().toStdString();
  window.show();
  if (!QTest::qWaitForWindowExposed(&window, 10000))
    return ::testing::AssertionFailure() << "the window was not shown";
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window, 10000))
    return ::testing::AssertionFailure() << "the window did not become active";
  if (window.currentRenderer() == nullptr)
    return ::testing::AssertionFailure() << "no panel is shown";
  window.currentRenderer()->syncNow();
  return ::testing::AssertionSuccess();
}

// Counts jobs of every user, finished ones included, over this process's default CUPS connection
// rather than through cupsd_. CUPS reports a failed query as -1, which is returned as it is.
int KelvoPrint::jobsOf(const std::string& queue) {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  cupsFreeJobs(count, jobs);
  return count;
}

KelvoPrint::Answered KelvoPrint::pressAndAnswerTheAlert(kelvoprint::PrintWindow& window,
                                                        const char* button) {
  Answered answered;
  suitetest::XInput input;
  // The watch is in place before the button is pressed, since a modal box runs its own event loop.
  // The recorded text doubles as the "already answered" mark: a later box is neither recorded nor
  // clicked.
  uiqttest::ShowWatch<QMessageBox> watch([&](QMessageBox& box) {
    if (!answered.text.isEmpty()) return;
    answered.text = box.text();
    answered.informative = box.informativeText();
    QAbstractButton* first = box.buttons().value(0);
    if (first != nullptr) input.click(first->mapToGlobal(first->rect().center()));
  });
  auto* pressed = window.findChild<QPushButton*>(button);
  EXPECT_NE(pressed, nullptr) << button;
  if (pressed == nullptr) return answered;
  input.click(pressed->mapToGlobal(pressed->rect().center()));
  // The text is recorded before the click on the box takes effect, so the wait also needs the
  // modal widget gone.
  const bool answeredInTime = QTest::qWaitFor(
      [&] { return !answered.text.isEmpty() && QApplication::activeModalWidget() == nullptr; },
      20000);
  EXPECT_TRUE(answeredInTime) << "no alert was shown and answered";
  return answered;
}

std::filesystem::path KelvoPrint::captureQueue611() {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  // EXPECT rather than ASSERT, as a function that returns a value cannot use ASSERT; the path
  // comes back even after a failure.
  EXPECT_TRUE(capture.ok()) << capture.message();
  if (capture.ok()) capture_ = std::make_unique<suitetest::OptionsCapture>(*capture);
  const auto ppd = root_.path() / "611.ppd";
  suitetest::writeTextFile(
      ppd, suitetest::applyPPDVariant(
               suitetest::readTextFile(std::filesystem::path(UIQT_GENERATED_PPD_DIR) /
                                       "611-queue.ppd"),
               suitetest::optionsCaptureVariant()));
  EXPECT_TRUE(cupsd_->addQueue("klv_s1000", ppd, "file:///dev/null").ok());
  return ppd;
}

std::filesystem::path KelvoPrint::document() {
  const auto path = root_.path() / "document.pdf";
  // Just a PDF header and end marker, without pages: enough to be a file that is not empty.
  suitetest::writeTextFile(path, "%PDF-1.4\n%%EOF\n");
  return path;
}

}  // namespace kelvoprinttest
