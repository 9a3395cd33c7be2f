// pde-host with the installed Dialogpane.bundle (the build installed into a
// folder of its own): a bare PPD needs no scheduler; a queue of a private
// scheduler whose filter captures its options shows that the options the
// dialog gives, after a change and the panel's validation, reach the filter
// exactly and mark without conflict on the scheduler's PPD.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <map>

#include "platform/printing/cups_ppd.h"
#include "platform/printing/job_submission.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/fixture_files.h"
#include "suitetest/options_capture.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/process.h"
#include "suitetest/suite_install.h"
#include "suitetest/temp_root.h"

namespace {

const std::filesystem::path kFixtures = DIALOGPANE_FIXTURE_PPD_DIR;

std::unique_ptr<suitetest::SuiteInstall>& installed() {
  static std::unique_ptr<suitetest::SuiteInstall> install;
  return install;
}

std::map<std::string, std::string> parseOptions(const std::string& line) {
  cups_option_t* options = nullptr;
  const int count = cupsParseOptions(line.c_str(), 0, &options);
  std::map<std::string, std::string> parsed;
  for (int i = 0; i < count; ++i) parsed[options[i].name] = options[i].value;
  cupsFreeOptions(count, options);
  return parsed;
}

class PdeHost : public suitetest::PrivateCupsdTest {
 protected:
  static void SetUpTestSuite() {
    auto install = suitetest::SuiteInstall::stage();
    ASSERT_TRUE(install.ok()) << install.message();
    installed() = std::move(install).value();
  }
  static void TearDownTestSuite() { installed().reset(); }

  void SetUp() override {
    ASSERT_NE(installed(), nullptr);
    PrivateCupsdTest::SetUp();
  }

  suitetest::ProcessResult pdeHost(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), PDE_HOST_PROGRAM);
    suitetest::ProcessOptions options;
    options.environment["KELVO_INSTALL_DIR"] = installed()->folder().string();
    options.environment["KELVO_ROOT"] = root_.path().string();
    for (const auto& [name, value] : cupsd_->clientEnvironment()) options.environment[name] = value;
    return suitetest::runProcess(arguments, options);
  }

  suitetest::TempRoot root_;
};

TEST_F(PdeHost, LoadsTheInstalledBundleForABarePPDAndRefusesWhatItMust) {
  const std::string ppd = (kFixtures / "kelvo-klv-s1000-pro.ppd").string();
  auto shown = pdeHost({"--ppd", ppd, "--dump", "summary,controls"});
  ASSERT_EQ(shown.exitStatus, 0) << shown.err;
  EXPECT_NE(shown.out.find("Quality & Media:\n  Media Type: Plain Paper"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("PopUpButton #mediaTypePopup"), std::string::npos);
  EXPECT_NE(shown.out.find("- \"Photo Paper\""), std::string::npos);  // the grouped menu

  struct Case {
    std::vector<std::string> arguments;
    int exitStatus;
    const char* named;  // what standard error names
  };
  const Case cases[] = {
      {{"--ppd", ppd, "--extension", "/etc/Dialogpane.bundle"}, 3, "/etc/Dialogpane.bundle"},
      {{"--ppd", ppd, "--extension", "/Library/Printers/Kelvo/QKPrinter/PDEs/Missing.bundle"}, 3,
       "Missing.bundle"},
      {{"--queue", "no_such_queue"}, 3, "no_such_queue"},
      {{"--ppd", ppd, "--do", "click noSuchControl"}, 2, "noSuchControl"},
      {{"--ppd", ppd, "--do", "select mediaTypePopup 4711"}, 2, "4711"},
      {{"--ppd", ppd, "--set", "KLVQMediaType"}, 2, "KLVQMediaType"},
      {{"--ppd", ppd, "--bogus"}, 2, "--bogus"},
      {{"--ppd", ppd, "--set", "KLVQMediaType=4711", "--dump", "options"}, 0, "KLVQMediaType=4711"},
  };
  for (const auto& c : cases) {
    auto result = pdeHost(c.arguments);
    EXPECT_EQ(result.exitStatus, c.exitStatus) << c.arguments.back() << "\n" << result.err;
    EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
  }
  // The refused change changed nothing.
  auto refused = pdeHost({"--ppd", ppd, "--set", "KLVQMediaType=4711", "--dump", "options"});
  EXPECT_EQ(parseOptions(refused.out)["KLVQMediaType"], "0");
}

TEST_F(PdeHost, AMediaChangeReachesTheFilterAndMarksWithoutConflict) {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  suitetest::PPDVariant captured;
  captured.lines["cupsFilter"] = std::nullopt;
  captured.append = "*cupsFilter2: \"application/pdf application/vnd.kelvo-options 0 " +
                    std::string(suitetest::kOptionsCaptureFilter) + "\"\n";
  const auto ppd = suitetest::writePPDVariant(root_.path(), "611.ppd",
                                                   "kelvo-klv-s1000-pro.ppd", captured);
  ASSERT_TRUE(cupsd_->addQueue("klv_s1000", ppd, "file:///dev/null").ok());

  auto before = pdeHost({"--queue", "klv_s1000", "--dump", "options,summary"});
  ASSERT_EQ(before.exitStatus, 0) << before.err;
  EXPECT_NE(before.out.find("Media Type: Plain Paper"), std::string::npos) << before.out;
  auto after = pdeHost({"--queue", "klv_s1000", "--set", "KLVQMediaType=50", "--dump",
                        "options,summary,controls"});
  ASSERT_EQ(after.exitStatus, 0) << after.err;
  EXPECT_NE(after.out.find("Media Type: Sample Glossy Roll"), std::string::npos) << after.out;
  EXPECT_NE(after.out.find("title=\"Sample Glossy Roll\""), std::string::npos);

  const std::string line = after.out.substr(0, after.out.find('\n'));
  const auto options = parseOptions(line);
  ASSERT_EQ(options.at("KLVQMediaType"), "50");
  platform::PrintSettings settings;
  for (const auto& [name, value] : options)
    if (name != "PageSize" && name != "orientation-requested") settings.setValue(name, platform::Value(value));
  platform::PageFormat pageFormat;
  pageFormat.paper = platform::PMPaper{"iso-a4", "iso-a4", "A4", 595.28, 841.89,
                                       PMRect{0, 0, 0, 0}};
  const auto document = root_.path() / "document.pdf";
  suitetest::writeTextFile(document, "%PDF-1.4\n%%EOF\n");
  auto job = platform::PMPrinterSubmitJob("klv_s1000", settings, &pageFormat, document,
                                          "application/pdf");
  ASSERT_TRUE(job.ok()) << job.message();
  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  const auto arrived = capture->options();
  for (const auto& [name, value] : options) {
    if (name == "PageSize" || name == "orientation-requested") continue;
    ASSERT_EQ(arrived.count(name), 1u) << name;
    EXPECT_EQ(arrived.at(name), value) << name;
  }
  // The scheduler's PPD takes every option without a conflict.
  platform::ppd::File stored = platform::ppd::open(cupsd_->storedPpdPath("klv_s1000").c_str());
  ASSERT_NE(stored, nullptr);
  platform::ppd::markDefaults(stored.get());
  cups_option_t* marks = nullptr;
  int count = 0;
  for (const auto& [name, value] : arrived) count = cupsAddOption(name.c_str(), value.c_str(), count, &marks);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  cupsMarkOptions(stored.get(), count, marks);
#pragma GCC diagnostic pop
  cupsFreeOptions(count, marks);
  EXPECT_EQ(platform::ppd::conflicts(stored.get()), 0);
  ppd_choice_t* media = platform::ppd::findMarkedChoice(stored.get(), "KLVQMediaType");
  ASSERT_NE(media, nullptr);
  EXPECT_STREQ(media->choice, "50");
}

}  // namespace
