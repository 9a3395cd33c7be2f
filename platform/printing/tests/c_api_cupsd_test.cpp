// The C interface against a private scheduler: a session's current printer,
// its default page format, and a document submitted with the session's
// print objects, whose options reach the queue's filter.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/printing/pm_c_api.h"
#include "suitetest/fixture_files.h"
#include "suitetest/options_capture.h"
#include "suitetest/private_cupsd_fixture.h"

namespace {

// Each test gets its own scheduler with one queue, "opts", a small document and an open session.
// The options capture stands in the fixture so that a test can read back what the queue's filter
// received.
class CApiQueue : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override {
    PrivateCupsdTest::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so without this check the code
    // below would go on to use a scheduler that did not start.
    if (HasFatalFailure()) return;
    auto capture = suitetest::OptionsCapture::install(*cupsd_);
    ASSERT_TRUE(capture.ok()) << capture.message();
    capture_.emplace(std::move(capture).value());
    ASSERT_TRUE(cupsd_->addQueue("opts", PLATFORM_OPTIONS_FIXTURE, "file:///dev/null").ok());
    document_ = cupsd_->root() / "document.pdf";
    suitetest::writeTextFile(document_, "%PDF-1.4\n%%EOF\n");
    ASSERT_EQ(PMCreateSession(&session_), kPMNoError);
  }
  // Runs even when SetUp stopped early; session_ is then still null, which PMRelease ignores.
  void TearDown() override { PMRelease(session_); }

  std::optional<suitetest::OptionsCapture> capture_;
  std::filesystem::path document_;
  PMPrintSession session_ = nullptr;
};

// The first two calls need a session without a printer, so they come before any successful
// PMSessionSetCurrentPrinter.
TEST_F(CApiQueue, SessionNamesItsPrinterAndRefusesWhatIsNoQueue) {
  const char* id = nullptr;
  EXPECT_EQ(PMSessionGetCurrentPrinterID(session_, &id), kPMInvalidPrintSession);
  PMPageFormat pageFormat = nullptr;
  EXPECT_EQ(PMSessionCreateDefaultPageFormat(session_, &pageFormat), kPMInvalidPrintSession);
  // The slash makes this ID malformed, whereas "nosuch" on the next line is well formed and fails
  // only when the scheduler is asked.
  EXPECT_EQ(PMSessionSetCurrentPrinter(session_, "a/b"), kPMInvalidParameter);
  EXPECT_EQ(PMSessionSetCurrentPrinter(session_, "nosuch"), kPMInvalidPrinter);
  EXPECT_EQ(PMSessionSetCurrentPrinter(session_, nullptr), kPMInvalidParameter);
  ASSERT_EQ(PMSessionSetCurrentPrinter(session_, "opts"), kPMNoError);
  ASSERT_EQ(PMSessionGetCurrentPrinterID(session_, &id), kPMNoError);
  EXPECT_STREQ(id, "opts");
}

TEST_F(CApiQueue, SubmittedDocumentCarriesTheSettingsDuplexAndPaper) {
  ASSERT_EQ(PMSessionSetCurrentPrinter(session_, "opts"), kPMNoError);
  PMPageFormat pageFormat = nullptr;
  ASSERT_EQ(PMSessionCreateDefaultPageFormat(session_, &pageFormat), kPMNoError);
  char name[16];
  ASSERT_EQ(PMPageFormatCopyPPDPaperName(pageFormat, name, sizeof name, nullptr), kPMNoError);
  EXPECT_STREQ(name, "A4") << "the fixture's *DefaultPageSize";
  PMPrintSettings settings = nullptr;
  ASSERT_EQ(PMCreatePrintSettings(&settings), kPMNoError);
  ASSERT_EQ(PMPrintSettingsSetValueText(settings, "KLVQMediaType", "50"), kPMNoError);
  ASSERT_EQ(PMSetDuplex(settings, kPMDuplexNoTumble), kPMNoError);

  int32_t job = 0;
  ASSERT_EQ(PMSessionSubmitDocument(session_, settings, pageFormat, document_.c_str(),
                                    "application/pdf", &job),
            kPMNoError);
  // The submit call returns just a job number. The options are read only after the job has
  // completed, when the filter has run.
  auto state = cupsd_->waitForJobState(job, {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  auto options = capture_->options();
  EXPECT_EQ(options["KLVQMediaType"], "50");
  // kPMDuplexNoTumble set above arrives at the filter as the standard sides keyword for turning on
  // the long edge.
  EXPECT_EQ(options["sides"], "two-sided-long-edge");
  // The test sets no PageSize in the settings; A4 is the paper of the page format passed along.
  EXPECT_EQ(options["PageSize"], "A4");

  // The same session, settings and page format just worked, so the missing file alone causes this
  // error.
  EXPECT_EQ(PMSessionSubmitDocument(session_, settings, pageFormat, "/no/such/document.pdf",
                                    "application/pdf", &job),
            kPMGeneralError);
  PMRelease(settings);
  PMRelease(pageFormat);
}

}  // namespace
