// The job settings against a private scheduler: queues the queue setup tool
// made for models 611 and 650 (whose PPDs carry KLVQPrintPreview) and 352
// (whose PPD does not); the intake reads the queue's PPD and accessor, and
// print() sends the window's print file through the queue's filter, which
// captures the job's options and document.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "cups_option_test_access.h"
#include "platform/core/notification_center.h"
#include "platform/core/paths.h"
#include "platform/graphics/pdf_document.h"
#include "suitetest/fixture_files.h"
#include "suitetest/options_capture_fixture.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/process.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;
using namespace proofsheet;
using namespace proofsheet::test;

std::string toolPPD(const std::string& fileName) {
  // This reads the description as the tool made it, before addQueue changes it, so tests can
  // compare what the intake read with the original numbers.
  return suitetest::readTextFile(fs::path(PROOFSHEET_TOOL_PPDS) / fileName);
}

// The numbers of a PPD line "*<keyword>: a b c d".
std::vector<double> ppdNumbers(const std::string& ppd, const std::string& keyword) {
  // The leading line end ties the match to the start of a line and the colon ends the keyword, so
  // a longer keyword with the same beginning does not match.
  const std::string start = "\n*" + keyword + ":";
  const auto at = ppd.find(start);
  std::vector<double> numbers;
  if (at == std::string::npos) return numbers;
  // The position found is that of the line end before the keyword, so the search for the line's
  // own end starts one further on. The two subtractions leave the text between the colon and that
  // end. On a last line without a line end the count is huge and substr cuts it to what is there.
  std::string line = ppd.substr(at + start.size(), ppd.find('\n', at + 1) - at - start.size());
  // The numbers may stand in quotes, which would stop the stream at the first character.
  std::replace(line.begin(), line.end(), '"', ' ');
  std::istringstream in(line);
  for (double n; in >> n;) numbers.push_back(n);
  return numbers;
}

class JobSettingsQueues : public suitetest::OptionsCaptureTest {
 protected:
  void SetUp() override {
    OptionsCaptureTest::SetUp();
    // A fatal failure in the base's SetUp returns from that function alone. Without this check the
    // queues would be added after a set-up that had failed.
    if (HasFatalFailure()) return;
    addQueue("r611", "KLV-S1000_Pro.ppd");
    addQueue("r650", "KLV-T1000_Pro.ppd");
    addQueue("c352", "KLV-L6200.ppd");
    pdf_ = root_.path() / "job.pdf";
    suitetest::PdfBuilder().page({0, 0, 595, 842}).write(pdf_);
  }

  void addQueue(const std::string& queue, const std::string& ppdFile) {
    suitetest::PPDVariant variant;
    variant.lines["cupsFilter2"] = std::nullopt;  // the tool's filters are not installed
    const fs::path path = cupsd_->root() / (queue + ".ppd");
    // The queue gets a changed copy of the description, in the scheduler's own directory, whose
    // filter captures the job.
    suitetest::writeTextFile(
        path,
        suitetest::applyPPDVariant(toolPPD(ppdFile), suitetest::optionsCaptureVariant(variant)));
    // The device is /dev/null, so what the filter passes on goes nowhere and the jobs can complete
    // without a printer.
    auto added = cupsd_->addQueue(queue, path, "file:///dev/null");
    ASSERT_TRUE(added.ok()) << added.message();
  }

  // The intake as the application runs it.
  JobOptionDictionary intake(ZEPPVCupsOption& settings, const std::string& optionString) {
    // The option string is parsed first because the later steps read its dictionary. The three
    // checks come before initializeWithOptions, which may still change the rotation that
    // rotateCheck stored.
    JobOptionDictionary options = settings.cupsOptionToPrintSettings(optionString);
    settings.centerCheck(options);
    settings.rotateCheck(options);
    settings.noTBSpaceCheck(options);
    settings.initializeWithOptions(options, pdf_);
    return options;
  }

  suitetest::TempRoot root_{"kelvo-job-settings-cupsd"};
  suitetest::ScopedEnvironment installDir_{"KELVO_INSTALL_DIR",
                                           std::string(PROOFSHEET_INSTALL_DIR)};
  fs::path pdf_;
};

TEST_F(JobSettingsQueues, TheRollModelsJobsAreReadFromTheirQueue) {
  for (const auto& [queue, ppdFile] :
       {std::pair{"r611", "KLV-S1000_Pro.ppd"}, std::pair{"r650", "KLV-T1000_Pro.ppd"}}) {
    SCOPED_TRACE(queue);
    RecordingHost host;
    ZEPPVCupsOption settings(&host);
    // The options make the geometry predictable: margin type 0 brings in the hardware margins, and
    // the requested orientation 4 turns the A4 page to landscape.
    const auto options =
        intake(settings, std::string("DestinationPrinterID=") + queue +
                             " media=A4 orientation-requested=4 KLVQMarginType=0 copies=2");
    EXPECT_TRUE(host.alerts.empty());
    EXPECT_EQ(settings.printerID(), Text(queue));
    EXPECT_EQ(options.at("copies"), "2");
    EXPECT_TRUE(settings.readPrinterDescription());
    EXPECT_TRUE(settings.hasAccessor());
    EXPECT_EQ(settingText(settings, "KLVQStartupPV"), Text("2"));
    EXPECT_EQ(settingText(settings, "copies"), Text("2"));
    // HWMargins are left, bottom, right, top.
    const std::string ppd = toolPPD(ppdFile);
    const auto hw = ppdNumbers(ppd, "HWMargins");
    // ppdNumbers returns an empty list for a missing keyword, so the size is checked before the
    // four numbers are used.
    ASSERT_EQ(hw.size(), 4u);
    EXPECT_NEAR(settings.hwMarginSize().left, hw[0], 1e-4);    // the PPD keeps floats
    EXPECT_NEAR(settings.hwMarginSize().bottom, hw[1], 1e-4);  // the PPD keeps floats
    EXPECT_NEAR(settings.hwMarginSize().right, hw[2], 1e-4);   // the PPD keeps floats
    EXPECT_NEAR(settings.hwMarginSize().top, hw[3], 1e-4);     // the PPD keeps floats
    // A bordered A4 turned to landscape: the page is the paper less the
    // hardware margins, turned.
    EXPECT_DOUBLE_EQ(settings.documentPaperRect().width(), 842);
    EXPECT_DOUBLE_EQ(settings.documentPaperRect().height(), 595);
    // After the turn the paper's old height is its width, so top and bottom come off 842, and
    // right and left come off 595 in the next line.
    EXPECT_NEAR(settings.documentPageRect().width(), 842 - hw[3] - hw[1], 1e-4);
    EXPECT_NEAR(settings.documentPageRect().height(), 595 - hw[2] - hw[0], 1e-4);
    // The list is optional and is dereferenced below, so its absence has to end the test here.
    ASSERT_TRUE(settings.choicesPaperNames().has_value());
    EXPECT_NE(
        std::find(settings.choicesPaperNames()->begin(), settings.choicesPaperNames()->end(), "A4"),
        settings.choicesPaperNames()->end());
    // The roll choices are the PPD's, the custom roll left out.
    EXPECT_FALSE(settings.getRollPapers().empty());
    EXPECT_EQ(std::count(settings.getRollPapers().begin(), settings.getRollPapers().end(), "256"),
              0);
  }
}

TEST_F(JobSettingsQueues, APrinterWithoutPreviewOrAQueueGoneIsUnsupported) {
  {
    SCOPED_TRACE("the cut-sheet model");
    RecordingHost host;
    ZEPPVCupsOption settings(&host);
    intake(settings, "DestinationPrinterID=c352 media=A4");
    // The queue is found, so the missing preview keyword is the one cause for an alert. A queue
    // that is gone gives two, as the last block shows.
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].first, kAlertUnsupported);
  }
  {
    SCOPED_TRACE("a queue without a PPD");
    // lpadmin is given no description file here, which makes a raw queue: -p names it, -E enables
    // it and lets it accept jobs, and -v sets the device.
    const auto added =
        suitetest::runProcess({"lpadmin", "-p", "raw", "-E", "-v", "file:///dev/null"});
    ASSERT_EQ(added.exitStatus, 0) << added.err;
    RecordingHost host;
    ZEPPVCupsOption settings(&host);
    intake(settings, "DestinationPrinterID=raw media=A4 orientation-requested=4");
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].first, kAlertUnsupported);
    // The job's values and the geometry still count, without the PPD's.
    EXPECT_FALSE(settings.readPrinterDescription());
    EXPECT_FALSE(settings.hasAccessor());
    // The orientation comes from the job's own request, 4 giving 2, so it needs no description,
    // and the paper is turned to a width of 842 as usual.
    EXPECT_EQ(settings.orientation(), 2);
    EXPECT_EQ(settingText(settings, "KLVQStartupPV"), Text("2"));
    EXPECT_DOUBLE_EQ(settings.documentPaperRect().width(), 842);
  }
  {
    SCOPED_TRACE("a deleted queue");
    // r650 was set up by the fixture, so the name was good until this call. The intake has to
    // notice that the queue no longer exists.
    const auto deleted = suitetest::runProcess({"lpadmin", "-x", "r650"});
    ASSERT_EQ(deleted.exitStatus, 0) << deleted.err;
    RecordingHost host;
    ZEPPVCupsOption settings(&host);
    intake(settings, "DestinationPrinterID=r650 media=A4");
    EXPECT_EQ(host.alerts.size(), 2u);
    EXPECT_EQ(settings.printerID(), std::nullopt);
    EXPECT_EQ(settingText(settings, "KLVQStartupPV"), Text("2"));
  }
}

// Observes "CloseWindow" for the test's life.
class CloseWindowRecorder {
 public:
  CloseWindowRecorder() {
    // The callback holds this, so the recorder must stay where it is while it is registered, and a
    // copy would share the token.
    token_ = platform::NotificationCenter::defaultCenter().addObserver(
        kCloseWindowNotification, nullptr, [this](const platform::Notification& n) {
          windows.push_back(n.userInfo.get("windowNum").stringValue());
        });
  }
  // The default centre outlives the recorder. Without the removal a later notification would call
  // into an object that is gone.
  ~CloseWindowRecorder() { platform::NotificationCenter::defaultCenter().removeObserver(token_); }
  std::vector<std::string> windows;

 private:
  platform::NotificationCenter::ObserverToken token_ = 0;
};

TEST_F(JobSettingsQueues, PrintSendsThePrintFileWithTheWrittenKeysFromTheFirstPage) {
  RecordingHost host;
  ZEPPVCupsOption settings(&host);
  // Two of these options are there to be overridden: the range 3-4 and the top margin of 100 must
  // both reach the filter changed.
  intake(settings, "DestinationPrinterID=r611 media=A4 page-ranges=3-4 KLVQDstSheetMgnTop=100");
  ASSERT_TRUE(host.alerts.empty());
  // The number must be set before the path is asked for, since it is the start of the file's name:
  // 7 gives "7Kelvo lumaTRAVE Preview.pdf".
  settings.setWindowNum(7);
  // These are points and are sent in hundredths of a millimetre: 18 * 2540 / 72 = 635, which
  // replaces the 100 from the option string.
  settings.setDstSheetMgn({18, 18, 18, 18});
  settings.setExpandRatio(1.5);
  auto printFile = settings.printFilePath();
  ASSERT_TRUE(printFile.ok()) << printFile.message();
  EXPECT_EQ(printFile->filename(), "7Kelvo lumaTRAVE Preview.pdf");
  suitetest::PdfBuilder builder;
  for (int page = 0; page < 5; ++page) builder.page({0, 0, 595, 842});
  // print() sends the file found at this path, so it must be written first. Its five pages give
  // the end of the page range expected below.
  builder.write(*printFile);

  // The recorder has to exist before print(), or the notification would be missed.
  CloseWindowRecorder closed;
  ASSERT_TRUE(settings.print()) << (host.alerts.empty() ? "" : host.alerts[0].second);
  EXPECT_TRUE(host.alerts.empty());
  EXPECT_EQ(closed.windows, std::vector<std::string>{"7"});
  ASSERT_TRUE(settings.submittedJobID().has_value());
  // The filter captures the options and the document while the job runs, so they are read after
  // the job has completed.
  auto state = cupsd_->waitForJobState(*settings.submittedJobID(), {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message();

  const auto options = capture_->options();
  const auto option = [&](const char* key) {
    auto it = options.find(key);
    return it == options.end() ? Text() : Text(it->second);
  };
  EXPECT_EQ(option("KLVQPaperSizeB4RotateForAdjust"), Text("260"));
  EXPECT_EQ(option("KLVQDstSheetMgnTop"), Text("635.0000000000"));
  EXPECT_EQ(option("KLVQExpandRatio"), Text("1.5000000000"));
  EXPECT_EQ(option("KLVQStartupPV"), Text("2"));
  // From the job's first page (3) to the print file's last (5).
  EXPECT_EQ(option("page-ranges"), Text("3-5"));
  EXPECT_EQ(option("PageSize"), Text("A4"));
  // The document must arrive byte for byte as it was written, without a conversion on the way.
  EXPECT_EQ(capture_->document(), suitetest::readTextFile(*printFile));
}

TEST_F(JobSettingsQueues, PrintFittingTheRollSendsACustomPaperAndKeepsTheProfileInTheSettings) {
  RecordingHost host;
  ZEPPVCupsOption settings(&host);
  intake(settings,
         "DestinationPrinterID=r611 media=A4 KLVQFitRollPaperWidth=2 KLVQColorMatchingMode=1 "
         "AP_ColorMatchingMode=AP_ApplicationColorMatching");
  ASSERT_TRUE(host.alerts.empty());
  settings.setWindowNum(3);
  settings.setSrcICCProfilePath("/profiles/source.icc");
  auto printFile = settings.printFilePath();
  ASSERT_TRUE(printFile.ok()) << printFile.message();
  // The page differs from the job's A4, so the size sent shows which of the two was used: 500 by
  // 700 points becomes "Custom.500x700".
  suitetest::PdfBuilder().page({0, 0, 500, 700}).write(*printFile);

  ASSERT_TRUE(settings.print()) << (host.alerts.empty() ? "" : host.alerts[0].second);
  ASSERT_TRUE(settings.submittedJobID().has_value());
  auto state = cupsd_->waitForJobState(*settings.submittedJobID(), {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message();
  const auto options = capture_->options();
  // The first page's size as a custom paper, in points.
  ASSERT_EQ(options.count("PageSize"), 1u);
  EXPECT_EQ(options.at("PageSize"), "Custom.500x700");
  // The profile stays in the print settings; a job's options carry no dictionary.
  EXPECT_EQ(options.count("PMCustomProfileDictionaryStr"), 0u);
  auto profiles = settings.printSettings().getValue("PMCustomProfileDictionaryStr");
  ASSERT_TRUE(profiles.ok() && profiles->has_value());
  // The dictionary is keyed by the queue's name and holds the path given to setSrcICCProfilePath.
  EXPECT_EQ((**profiles)["r611"].stringValue(), "/profiles/source.icc");
  // The job named no pages, so no range is added. In the test before, a range was given and its
  // end was moved.
  EXPECT_EQ(options.count("page-ranges"), 0u);
}

TEST_F(JobSettingsQueues, APrintThatCannotGoKeepsTheWindowAndSaysWhy) {
  enum class PrintFile { None, NotAPdf, FivePages };
  struct Case {
    const char* what;
    PrintFile file;
    // The text is added straight after "media=A4", so it has to begin with a space.
    const char* extraOptions;
    bool rejectJobs;
  };
  // The row that refuses jobs has to stay last, because r611 is not told to accept jobs again and
  // a later row would fail for that reason instead of its own. In the row before it the range
  // starts at page 8 of a file with five.
  const Case cases[] = {
      {"no print file", PrintFile::None, "", false},
      {"a print file that is no PDF", PrintFile::NotAPdf, "", false},
      {"a first page beyond the print file", PrintFile::FivePages, " page-ranges=8-9", false},
      {"a queue that refuses jobs", PrintFile::FivePages, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingHost host;
    ZEPPVCupsOption settings(&host);
    intake(settings, std::string("DestinationPrinterID=r611 media=A4") + c.extraOptions);
    ASSERT_TRUE(host.alerts.empty());
    settings.setWindowNum(9);
    auto printFile = settings.printFilePath();
    ASSERT_TRUE(printFile.ok()) << printFile.message();
    // The window number is 9 in each case, so the path is the same and the file of the case before
    // has to go. Without this the first row could also find a file.
    fs::remove(*printFile);
    if (c.file == PrintFile::NotAPdf) suitetest::writeTextFile(*printFile, "not a PDF");
    if (c.file == PrintFile::FivePages) {
      suitetest::PdfBuilder builder;
      for (int page = 0; page < 5; ++page) builder.page({0, 0, 595, 842});
      builder.write(*printFile);
    }
    if (c.rejectJobs) {
      ASSERT_TRUE(cupsd_->queueOperation(IPP_OP_CUPS_REJECT_JOBS, "r611").ok());
    }

    // The recorder is made anew for each case, so an empty list means that this print() did not
    // ask for the window to close.
    CloseWindowRecorder closed;
    EXPECT_FALSE(settings.print());
    EXPECT_TRUE(closed.windows.empty());
    // A failure is reported once, under the key for a failed print, and its second text must give
    // a reason.
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].first, kAlertPrintFailed);
    EXPECT_FALSE(host.alerts[0].second.empty());
    // The window keeps its print file for another try.
    EXPECT_EQ(fs::exists(*printFile), c.file != PrintFile::None);
    EXPECT_EQ(settings.submittedJobID(), std::nullopt);
  }
}

}  // namespace
