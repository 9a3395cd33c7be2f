// The print operation: the print info's range of the view's pages drawn
// into one PDF of the print info's paper and handed to a private
// scheduler's queue (whose filter keeps the options and the document), to
// a file ("Save as PDF") or to a PDF-workflow item; a queue that is gone,
// stopped or refusing shows the scheduler's reason and gets nothing.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/core/paths.h"
#include "platform/graphics/pdf_document.h"
#include "platform/printdialog/print_operation.h"
#include "platform/printing/page_ranges.h"
#include "platform/printing/print_settings_values.h"
#include "platform/ui/application.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/presenter.h"
#include "suitetest/options_capture.h"
#include "suitetest/private_cupsd.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// Reads a file byte for byte; the stream buffer iterators skip no white space. A file that can't
// be opened gives an empty string, which then fails the caller's checks.
std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A view that notes the rectangles it is asked to draw and marks each
// printed page with a 10 x 10 square at the strip's lower-left corner.
class StripView : public ui::View {
 public:
  using View::View;
  void drawRect(ui::GraphicsContext& context, ui::Rect rect) override {
    // Noted in the order of the calls, which is how the tests learn which pages were drawn and in
    // what sequence.
    strips.push_back(rect);
    context.fillRect({ui::makeRect(rect.minX(), rect.minY(), 10, 10), ui::RGBAColour{}});
  }
  std::vector<ui::Rect> strips;
};

// Paper 200 x 300 with margins 10 all round: strips of 280 points, so a
// view 180 x 840 has three pages.
std::shared_ptr<PrintInfo> sheetPrintInfo() {
  auto printInfo = std::make_shared<PrintInfo>();
  // Runs through the four setters as pointers to members. Margins of 10 leave 200 - 20 = 180 by
  // 300 - 20 = 280 points to draw on, exactly the width of the test's view and a third of its
  // height.
  for (auto set : {&PrintInfo::setLeftMargin, &PrintInfo::setRightMargin, &PrintInfo::setTopMargin,
                   &PrintInfo::setBottomMargin})
    ((*printInfo).*set)(10);
  // The job options name this paper by its size, Custom.200x300, not by this name.
  printInfo->setPaperName("Plan");
  printInfo->setPaperSize({200, 300});
  return printInfo;
}

// One scheduler and one capture serve all the tests of the suite, as starting them is costly; the
// temporary directory, the presenter and the view are new for each test.
class PrintOperationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto started = suitetest::PrivateCupsd::start();
    ASSERT_TRUE(started.ok()) << started.message();
    // Released into a plain static pointer, so the scheduler outlives this function;
    // TearDownTestSuite deletes it.
    cupsd_ = std::move(started).value().release();
    auto capture = suitetest::OptionsCapture::install(*cupsd_);
    ASSERT_TRUE(capture.ok()) << capture.message();
    capture_ = new suitetest::OptionsCapture(std::move(capture).value());
    // The device is /dev/null: jobs run through the queue's filter, but the output goes nowhere.
    for (const char* queue : {"opts", "paused", "closed"}) {
      auto added = cupsd_->addQueue(queue, PLATFORM_OPTIONS_FIXTURE, "file:///dev/null");
      ASSERT_TRUE(added.ok()) << added.message();
    }
    // Two different states: "paused" is stopped but may still take jobs, while "closed" refuses
    // new ones. The operation has to notice both before it submits anything.
    ASSERT_TRUE(cupsd_->queueOperation(IPP_OP_PAUSE_PRINTER, "paused").ok());
    ASSERT_TRUE(cupsd_->queueOperation(IPP_OP_CUPS_REJECT_JOBS, "closed").ok());
  }
  static void TearDownTestSuite() {
    // The capture goes first, since it was installed on the scheduler.
    delete capture_;
    delete cupsd_;
  }

  void SetUp() override {
    ui::Application::shared().reset();
    // Set after the reset, so that alerts during the test go to this scripted presenter and end up
    // in its history.
    ui::Application::shared().setPresenter(presenter_);
  }
  void TearDown() override { ui::Application::shared().reset(); }

  // Makes a new view for each call, so strips noted by an earlier operation in the same test are
  // not counted again. The view is kept in view_ for the test to look at afterwards.
  std::shared_ptr<PrintOperation> operation(std::shared_ptr<PrintInfo> printInfo) {
    view_ = std::make_shared<StripView>(ui::makeRect(0, 0, 180, 840));
    auto made = PrintOperation::printOperationWithView(view_, std::move(printInfo));
    made->setJobTitle("Floor plan");
    return made;
  }

  static suitetest::PrivateCupsd* cupsd_;
  static suitetest::OptionsCapture* capture_;
  suitetest::TempRoot root_;
  // Shared with the application. Its history runs on through a whole test, so a test with several
  // operations looks at the last entry.
  std::shared_ptr<ui::ScriptedPresenter> presenter_ = std::make_shared<ui::ScriptedPresenter>();
  std::shared_ptr<StripView> view_;
};

suitetest::PrivateCupsd* PrintOperationTest::cupsd_ = nullptr;
suitetest::OptionsCapture* PrintOperationTest::capture_ = nullptr;

TEST_F(PrintOperationTest, SaveAsPDFWritesTheRangesPagesOfThePaperInOrder) {
  struct Case {
    const char* name;
    std::optional<bool> allPages;      // "NSPrintAllPages"; none: absent
    long first, last;                  // "NSFirstPage", "NSLastPage"
    std::vector<double> stripBottoms;  // the view's strips drawn, in order
  };
  // The strips of 280 points counted from the view's top (840): page 1 is
  // 560..840, page 2 280..560, page 3 0..280.
  const Case cases[] = {
      {"all pages, no range keys", std::nullopt, 0, 0, {560, 280, 0}},
      {"all pages over a range", true, 2, 2, {560, 280, 0}},
      {"from page 2", false, 2, 3, {280, 0}},
      {"a last page past the view's end", false, 2, 9, {280, 0}},
      {"page 1 alone", false, 1, 1, {560}},
  };
  // Each case has its own print info, so range keys from one case can't carry over into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto printInfo = sheetPrintInfo();
    // Sets all three keys or none. The case with none covers a print info whose range was never
    // touched; the one with true and 2 to 2 shows that "all pages" wins over a range still lying
    // there.
    if (c.allPages) {
      printInfo->dictionary().set(kNSPrintAllPages, Value(*c.allPages));
      printInfo->dictionary().set(kNSPrintFirstPage, Value(c.first));
      printInfo->dictionary().set(kNSPrintLastPage, Value(c.last));
    }
    // The same name for all the cases, so each save after the first has to replace an existing
    // file. Left-over content would show in the page count.
    const fs::path file = root_.path() / "Floor plan.pdf";
    ASSERT_EQ(PMSessionSetDestination(printInfo->printSession(), &printInfo->printSettings(),
                                      kPMDestinationFile, "application/pdf",
                                      fileURLWithPath(file.string())),
              kPMNoError);
    auto printing = operation(printInfo);
    // Stays empty until the completion runs, which tells "not called" apart from "called with
    // false". It is read right after the call, so the completion must have run by then.
    std::optional<bool> heard;
    printing->runOperationModalForWindow(nullptr, [&](bool printed) { heard = printed; });
    EXPECT_EQ(heard, true);
    ASSERT_TRUE(printing->lastHandOver());
    EXPECT_EQ(printing->lastHandOver()->file, file);

    std::vector<double> bottoms;
    for (const auto& strip : view_->strips) {
      bottoms.push_back(strip.minY());
      EXPECT_EQ(strip.height(), 280);
      EXPECT_EQ(strip.width(), 180);
    }
    // For "from page 2" the strips start at 280 and then 0: pages run down from the view's top
    // while y grows upwards. With 9 as last page the result is the same, as the range is cut at
    // page 3.
    EXPECT_EQ(bottoms, c.stripBottoms);
    auto pdf = PdfDocument::open(file);
    ASSERT_TRUE(pdf.ok()) << pdf.message();
    // One PDF page for each strip drawn.
    ASSERT_EQ(pdf->pageCount(), static_cast<int>(c.stripBottoms.size()));
    for (int i = 0; i < pdf->pageCount(); ++i) {
      ASSERT_TRUE(pdf->page(i).mediaBox);
      // The page is the whole paper, 200 x 300, and not just the 180 x 280 inside the margins.
      EXPECT_EQ(*pdf->page(i).mediaBox, (geometry::makeRect(0, 0, 200, 300)));
    }
  }
  EXPECT_TRUE(presenter_->history().empty()) << "nothing went wrong, nothing was shown";
}

TEST_F(PrintOperationTest, AnEmptyRangeIsAFailureShownAndNothingIsWritten) {
  auto printInfo = sheetPrintInfo();
  printInfo->dictionary().set(kNSPrintAllPages, Value(false));
  // First page 3, last page 2: a range that holds no page, although both pages exist in the view.
  printInfo->dictionary().set(kNSPrintFirstPage, Value(3));
  printInfo->dictionary().set(kNSPrintLastPage, Value(2));
  const fs::path file = root_.path() / "none.pdf";
  PMSessionSetDestination(printInfo->printSession(), &printInfo->printSettings(),
                          kPMDestinationFile, "application/pdf", fileURLWithPath(file.string()));
  // Announced before the operation runs, because the alert comes up during the call.
  presenter_->expectAlert();
  std::optional<bool> heard;
  operation(printInfo)->runOperationModalForWindow(nullptr, [&](bool printed) { heard = printed; });
  EXPECT_EQ(heard, false);
  EXPECT_FALSE(fs::exists(file));
  // The range is rejected before any drawing, so the view was not asked for a strip.
  EXPECT_TRUE(view_->strips.empty());
}

TEST_F(PrintOperationTest, AQueueGetsTheRangesPagesWithTheSettingsAndNoPageRanges) {
  auto printInfo = sheetPrintInfo();
  // With a printer set and no file destination, the pages go to the queue as a job.
  ASSERT_EQ(printInfo->setPrinter("opts"), kPMNoError);
  printInfo->dictionary().set(kNSPrintAllPages, Value(false));
  printInfo->dictionary().set(kNSPrintFirstPage, Value(2));
  printInfo->dictionary().set(kNSPrintLastPage, Value(3));
  PMPrintSettingsSetValue(printInfo->printSettings(), "KLVQOpenDialogFromFL", Value(true));
  // A range the panel may have left in the settings: the PDF already holds
  // only the range's pages, so it must not reach the scheduler.
  PMSetPageRanges(printInfo->printSettings(), {{2, 3}});

  auto printing = operation(printInfo);
  std::optional<bool> heard;
  printing->runOperationModalForWindow(nullptr, [&](bool printed) { heard = printed; });
  // If printing fails, the alert's text is printed with the failure, as it holds the reason.
  ASSERT_EQ(heard, true) << (presenter_->history().empty() ? ""
                                                           : presenter_->history()[0].informative);
  ASSERT_TRUE(printing->lastHandOver() && printing->lastHandOver()->jobID);
  const int job = *printing->lastHandOver()->jobID;
  // The queue's filter notes the options and the document while the job runs, so they are read
  // after the job is completed. The scheduler's error log goes along with a failure.
  auto state = cupsd_->waitForJobState(job, {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();

  auto options = capture_->options();
  // Sent along, 2-3 would be taken as pages of the two-page PDF, and just its second page would
  // come out.
  EXPECT_EQ(options.count("page-ranges"), 0u);
  EXPECT_EQ(options["KLVQOpenDialogFromFL"], "true");
  EXPECT_EQ(options["PageSize"], "Custom.200x300");
  auto attributes = cupsd_->jobAttributes(job);
  ASSERT_TRUE(attributes.ok()) << attributes.message();
  EXPECT_EQ((*attributes)["job-name"], std::vector<std::string>{"Floor plan"});
  // The document as the queue's filter received it, not a file the operation left behind.
  const std::string document = capture_->document();
  auto pdf = PdfDocument::open(std::make_shared<const std::vector<std::uint8_t>>(
      std::vector<std::uint8_t>(document.begin(), document.end())));
  ASSERT_TRUE(pdf.ok()) << pdf.message();
  // Pages 2 and 3 of the view's three.
  EXPECT_EQ(pdf->pageCount(), 2);
}

TEST_F(PrintOperationTest, AQueueGoneStoppedOrRefusingShowsTheSchedulersReasonAndGetsNothing) {
  struct Case {
    const char* queue;
    const char* says;  // what the alert's text names
  };
  const Case cases[] = {
      {"paused", "is stopped"},
      {"closed", "is not accepting jobs"},
      {"gone", "no print queue \"gone\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.queue);
    auto printInfo = sheetPrintInfo();
    // A queue removed after it was chosen: the session still names it.
    if (std::string(c.queue) == "gone") {
      // The queue has to exist when it is chosen and be gone when printing starts, so it is added,
      // set as the printer and then deleted.
      ASSERT_TRUE(cupsd_->addQueue("gone", PLATFORM_OPTIONS_FIXTURE, "file:///dev/null").ok());
      ASSERT_EQ(printInfo->setPrinter("gone"), kPMNoError);
      ASSERT_TRUE(cupsd_->queueOperation(IPP_OP_CUPS_DELETE_PRINTER, "gone").ok());
    } else {
      ASSERT_EQ(printInfo->setPrinter(c.queue), kPMNoError);
    }
    std::string reason;
    // A deleted queue has no attributes to ask for; for the other two the scheduler's own message
    // is fetched to look for it in the alert.
    if (std::string(c.queue) != "gone") {
      auto attributes = cupsd_->printerAttributes(c.queue);
      ASSERT_TRUE(attributes.ok()) << attributes.message();
      const auto& message = (*attributes)["printer-state-message"];
      // An empty reason skips the second check below, so a queue without a message is tested for
      // its state alone.
      if (!message.empty()) reason = message[0];
    }
    presenter_->expectAlert();
    auto printing = operation(printInfo);
    std::optional<bool> heard;
    printing->runOperationModalForWindow(nullptr, [&](bool printed) { heard = printed; });
    EXPECT_EQ(heard, false);
    EXPECT_FALSE(printing->lastHandOver());
    ASSERT_FALSE(presenter_->history().empty());
    // The last entry, since alerts from the earlier cases are in the history too.
    const std::string shown = presenter_->history().back().informative;
    EXPECT_NE(shown.find(c.says), std::string::npos) << shown;
    if (!reason.empty()) {
      EXPECT_NE(shown.find(reason), std::string::npos) << shown;
    }
    cups_job_t* jobs = nullptr;
    // Asks for jobs of all users and in all states, so a job that was submitted and has already
    // ended would be found as well. The call gives -1 on failure, which may be the answer for the
    // deleted queue; the check therefore accepts anything up to zero.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, c.queue, 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, jobs);
    EXPECT_LE(count, 0) << "nothing is submitted";
  }
}

TEST_F(PrintOperationTest, AWorkflowItemRunsWithTheTitleOptionsAndThePDF) {
  // With the install directory set below, /Library/PDF Services/... in a destination URL is looked
  // up here.
  const fs::path items = root_.makeDirectory("install/PDF Services");
  const fs::path noted = root_.path() / "arguments";
  const fs::path keptPdf = root_.path() / "kept.pdf";
  // A small shell script as workflow item: it writes its arguments one to a line, copies the
  // third, the PDF, aside and prints a word. The copy lets the test open the PDF after the
  // operation is over. The temporary stream closes at the end of the statement, so the script is
  // complete before it is run.
  std::ofstream(items / "Noting item")
      << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << noted.string() << "\"\ncp \"$3\" \""
      << keptPdf.string() << "\"\necho handed\n";
  // A newly written file is not executable; the owner needs that right for the item to be started.
  fs::permissions(items / "Noting item", fs::perms::owner_all);
  std::ofstream(items / "Failing item") << "#!/bin/sh\nexit 3\n";
  fs::permissions(items / "Failing item", fs::perms::owner_all);
  // Must stay in force for both runs below, as each looks up its item anew.
  suitetest::ScopedEnvironment install(kInstallDirEnvironmentVariable,
                                       (root_.path() / "install").string());

  auto printInfo = sheetPrintInfo();
  ASSERT_EQ(printInfo->setPrinter("opts"), kPMNoError);
  ASSERT_EQ(PMSessionSetDestination(printInfo->printSession(), &printInfo->printSettings(),
                                    kPMDestinationProcessPDF, "application/pdf",
                                    fileURLWithPath("/Library/PDF Services/Noting item")),
            kPMNoError);
  auto printing = operation(printInfo);
  std::optional<bool> heard;
  printing->runOperationModalForWindow(nullptr, [&](bool printed) { heard = printed; });
  ASSERT_EQ(heard, true);
  // What the item wrote to its standard output, kept as it is with the newline.
  EXPECT_EQ(printing->lastHandOver()->workflowItemOutput, "handed\n");
  const std::string arguments = contentsOf(noted);
  // rfind from position 0 tests for a prefix: the job's title is the first argument.
  EXPECT_EQ(arguments.rfind("Floor plan\n", 0), 0u) << arguments;
  EXPECT_NE(arguments.find("PageSize=Custom.200x300"), std::string::npos) << arguments;
  // The queue's name as a whole line, so "opts" inside another argument does not count.
  EXPECT_NE(arguments.find("\nopts\n"), std::string::npos) << arguments;
  auto pdf = PdfDocument::open(keptPdf);
  ASSERT_TRUE(pdf.ok()) << pdf.message();
  // No range was set, so the item gets all three pages.
  EXPECT_EQ(pdf->pageCount(), 3);

  // An item that fails: the failure is shown, the completion hears it.
  PMSessionSetDestination(printInfo->printSession(), &printInfo->printSettings(),
                          kPMDestinationProcessPDF, "application/pdf",
                          fileURLWithPath("/Library/PDF Services/Failing item"));
  presenter_->expectAlert();
  // The same operation runs again after the print info's destination changed, so the destination
  // is read when it runs and not when it is made. heard is still true from the first run; false
  // proves that the completion was called again.
  printing->runOperationModalForWindow(nullptr, [&](bool printed) { heard = printed; });
  EXPECT_EQ(heard, false);
  ASSERT_FALSE(presenter_->history().empty());
  // The 3 is the failing script's exit status, carried into the text the user sees.
  EXPECT_NE(presenter_->history().back().informative.find("failed (status 3)"), std::string::npos);
}

}  // namespace
