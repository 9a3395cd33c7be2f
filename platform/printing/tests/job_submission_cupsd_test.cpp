// A job submitted through the printing manager reaches the filter of a
// private scheduler's queue with the options its settings and page format
// give.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/printing/job_submission.h"
#include "platform/printing/print_settings_values.h"
#include "suitetest/fixture_files.h"
#include "suitetest/options_capture.h"
#include "suitetest/private_cupsd_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// A queue whose filter captures its options.
class OptionsQueue : public suitetest::PrivateCupsdTest {
 protected:
  // A real job is sent to a queue on a private scheduler, and the options its filter received are
  // compared with the settings it was made from. SetUp starts the scheduler through the base
  // class, installs the capture, adds the queue "opts", which prints to /dev/null, and writes a
  // tiny document. An ASSERT only leaves the function it stands in, so a failed base SetUp has to
  // be noticed through HasFatalFailure before cupsd_ is used. A test then submits its job, waits
  // until it is completed and only then reads the captured options.
  void SetUp() override {
    PrivateCupsdTest::SetUp();
    if (HasFatalFailure()) return;
    auto capture = suitetest::OptionsCapture::install(*cupsd_);
    ASSERT_TRUE(capture.ok()) << capture.message();
    capture_.emplace(std::move(capture).value());
    auto added = cupsd_->addQueue("opts", PLATFORM_OPTIONS_FIXTURE, "file:///dev/null");
    ASSERT_TRUE(added.ok()) << added.message();
    document_ = cupsd_->root() / "document.pdf";
    suitetest::writeTextFile(document_, "%PDF-1.4\n%%EOF\n");
  }

  // Call this after the job has completed; before that the filter may not have run.
  std::map<std::string, std::string> capturedOptions() { return capture_->options(); }

  // Empty until SetUp has installed the capture, so capturedOptions may only be called after a
  // successful SetUp.
  std::optional<suitetest::OptionsCapture> capture_;
  fs::path document_;
};

TEST_F(OptionsQueue, SettingsMappedPaperAndSystemValuesReachTheFilter) {
  PrintSettings settings;
  PMPrintSettingsSetValue(settings, "KLVQPINPrinting", Value("True"));
  // A text value must arrive digit for digit, with its trailing zeros, unlike the mapped paper
  // name below, whose numbers are written anew.
  PMPrintSettingsSetValue(settings, "KLVQDocumentHeight", Value("21000.5000000000"));
  PMPrintSettingsSetValue(settings, "cupsBorderlessScalingFactor", Value(1.02));
  // Type 2, not suggested and a media name together make the mapped paper replace the A4 of the
  // page format.
  PMPrintSettingsSetValue(settings, kPMPageToPaperMappingTypeKey, Value(std::int32_t{2}));
  PMPrintSettingsSetValue(settings, kPMPaperInfoIsSuggestedKey, Value(false));
  PMPrintSettingsSetValue(settings, kPMPageToPaperMappingMediaNameKey,
                          Value("Custom.1700.50x2000.00"));
  PMPrintSettingsSetValue(settings, kPMPaperInfoTicketKey, Value(Dictionary{{"a", Value(1)}}));
  PMPrintSettingsSetJobName(settings, "Floor plan");
  PMSetDuplex(settings, kPMDuplexTumble);
  PageFormat pageFormat;
  pageFormat.paper = PMPaper{"A4", "A4", "A4", 595, 842, PMRect{18, 18, 36, 18}};

  auto job = PMPrinterSubmitJob("opts", settings, &pageFormat, document_, "application/pdf");
  ASSERT_TRUE(job.ok()) << job.message();
  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();

  auto options = capturedOptions();
  EXPECT_EQ(options["PageSize"], "Custom.1700.5x2000");
  // libcups sends "True" as an IPP Boolean, which reaches the filter as
  // "true"; PPD choices are matched without regard to case, so the filter
  // still marks the choice "True".
  EXPECT_EQ(options["KLVQPINPrinting"], "true");
  EXPECT_EQ(options["KLVQDocumentHeight"], "21000.5000000000");
  EXPECT_EQ(options["cupsBorderlessScalingFactor"], "1.02");
  EXPECT_EQ(options["sides"], "two-sided-short-edge");
  // No orientation was set on the page format, and 3 is the IPP value for portrait.
  EXPECT_EQ(options["orientation-requested"], "3");
  EXPECT_EQ(options.count(kPMPaperInfoTicketKey), 0u) << "dictionaries are not sent";
  auto attributes = cupsd_->jobAttributes(*job);
  ASSERT_TRUE(attributes.ok());
  EXPECT_EQ((*attributes)["job-name"], std::vector<std::string>{"Floor plan"});
  // The job name also serves as the name of the document.
  EXPECT_EQ((*attributes)["document-name-supplied"], std::vector<std::string>{"Floor plan"});
}

// Each call has one thing wrong: first the queue is unknown, then the queue exists but the
// document does not.
TEST_F(OptionsQueue, UnknownQueueAndMissingDocumentAreFailures) {
  PrintSettings settings;
  EXPECT_FALSE(PMPrinterSubmitJob("nosuch", settings, nullptr, document_, "application/pdf").ok());
  EXPECT_FALSE(
      PMPrinterSubmitJob("opts", settings, nullptr, document_.string() + ".none", "application/pdf")
          .ok());
}

}  // namespace
