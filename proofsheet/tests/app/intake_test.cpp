// The preview application taking jobs in: each hand-over path, the printer
// check, one document per job in order, the scan of the spooled PDF under
// the application-wide lock, the spool deleted with its job folder, the
// quit rules and the menu titles. In process, with the job settings faked
// behind their interface (the printers "q611" and "q650" support the
// preview, "q352" does not, other IDs are unknown).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <mutex>

#include "ZEPPVAlert.h"
#include "ZEPPVBundle.h"
#include "ZEPPVController.h"
#include "ZEPPVDocument.h"
#include "ZEPPVPDFScanner.h"
#include "cups_option_job_settings.h"
#include "handover.h"
#include "platform/core/bundle.h"
#include "platform/core/notification_center.h"
#include "platform/core/paths.h"
#include "platform/core/preferences.h"
#include "platform/graphics/pdf_document.h"
#include "platform/ui/application.h"
#include "platform/ui/document.h"
#include "platform/ui/menu_walk.h"
#include "platform/ui/window.h"
#include "platform/ui/presenter.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::Application;
using platform::ui::ApplicationRun;
using platform::ui::DocumentController;
using platform::ui::ScriptedPresenter;
using platform::ui::TerminateReply;
using proofsheet::ZEPPVController;
using proofsheet::ZEPPVDocument;

// Stands in for the printer side of a job. The printer ID is remembered by one call and judged by
// the next, and the remaining answers are fixed values that the tests compare with what a document
// reports.
class FakeJobSettings final : public proofsheet::JobSettings {
 public:
  // A job can fail the printer check at two points: an unknown ID returns false here, while "q352"
  // is known and returns true but is then turned down by previewOption().
  bool createPrinterWithID(const std::string& id) override {
    printer_ = id;
    return id == "q611" || id == "q650" || id == "q352";
  }
  bool previewOption() override { return printer_ == "q611" || printer_ == "q650"; }
  // "QuitWhileReading=1" asks the application to quit, as reading a job
  // for an unsupported printer does once its alert is confirmed.
  platform::Dictionary cupsOptionToPrintSettings(const std::string& options) override {
    platform::Dictionary parsed = proofsheet::parseCupsOptions(options);
    if (parsed.find("QuitWhileReading") != nullptr) ApplicationRun::shared().terminate();
    return parsed;
  }
  void centerCheck(const platform::Dictionary&) override {}
  void rotateCheck(const platform::Dictionary&) override {}
  void noTBSpaceCheck(const platform::Dictionary&) override {}
  // Takes over the colour matching mode and nothing else. When the option is absent the mode stays
  // "0", which counts as no application colour matching.
  void initializeWithOptions(const platform::Dictionary& options, const std::string&) override {
    if (const platform::Value* matching = options.find("KLVQColorMatchingMode"))
      appMatching_ = matching->stringValue();
  }
  // A PDF that cannot be opened counts as zero pages instead of raising an error.
  std::uint64_t getPDFPage(const std::string& pdf) override {
    auto document = platform::PdfDocument::open(pdf);
    return document.ok() ? static_cast<std::uint64_t>(document->pageCount()) : 0;
  }
  platform::ui::Rect documentPaperRect() const override { return {{0, 0}, {595, 842}}; }
  platform::ui::Rect documentPageRect() const override { return {{10, 10}, {575, 822}}; }
  proofsheet::HardwareMargins hwMarginSize() const override { return {5, 3, 5, 3}; }
  double maxCustomPaperHeight() const override { return 1000; }
  double minCustomPaperHeight() const override { return 100; }
  bool isApplicationColorMatchingMode() const override { return appMatching_ == "1"; }
  void setSrcProfDesc(const std::optional<std::string>& d) override { description_ = d; }
  std::optional<std::string> srcProfDesc() const override { return description_; }
  void setAppMatchingMode(const std::string& mode) override { appMatching_ = mode; }
  bool isFluorescenceSpotColor() const override { return false; }

 private:
  std::string printer_;
  std::string appMatching_ = "0";
  std::optional<std::string> description_;
};

class ProofsheetIntake : public ::testing::Test {
 protected:
  // The application objects are shared by the process, so state left by an earlier test is cleared
  // before this one is set up. Alerts then go to the scripted presenter, and the loop advances
  // when a test runs it.
  void SetUp() override {
    Application::shared().reset();
    ApplicationRun::shared().reset();
    DocumentController::shared().reset();
    Application::shared().setHeadless(true);
    Application::shared().setPresenter(presenter_);
    Application::shared().setRunLoop(loop_);
    // Puts an sRGB profile where the application looks for the system's own. Called without
    // options, copy_file throws if the target exists, so this relies on a fresh root for each
    // test.
    const fs::path sRGB = platform::resolvePath(proofsheet::kSystemSRGBProfile);
    fs::create_directories(sRGB.parent_path());
    fs::copy_file(SRGB_PROFILE_FILE, sRGB);
  }
  // Teardown runs in order: running scans finish first, then the controllers go, and then the
  // shared objects are reset. The controllers' callbacks write to this fixture's members, so they
  // must not outlive it.
  void TearDown() override {
    // Scans hand their end back to the loop.
    loop_->runUntil([] { return ZEPPVDocument::runningScans() == 0; }, std::chrono::seconds(30));
    controllers_.clear();
    DocumentController::shared().reset();
    ApplicationRun::shared().reset();
    Application::shared().reset();
    platform::resetOSVersion();
  }

  // Sets the system version before the controller is made, because the version decides which
  // hand-over path launching uses. Ending at once is counted instead of carried out, which keeps
  // the test process alive. The returned reference survives further launches, since the vector
  // holds pointers, but not controllers_.clear().
  ZEPPVController& launch(platform::OSVersion version, std::vector<std::string> arguments = {}) {
    platform::setOSVersion(version);
    proofsheet::ControllerOptions options;
    options.makeJobSettings = [] { return std::make_unique<FakeJobSettings>(); };
    options.arguments = std::move(arguments);
    options.endAtOnce = [this] { ++endedAtOnce_; };
    options.documentTakenIn = [this](ZEPPVDocument& document) {
      takenIn_.push_back(document.documentName());
    };
    controllers_.push_back(std::make_unique<ZEPPVController>(std::move(options)));
    EXPECT_TRUE(controllers_.back()->launch());
    return *controllers_.back();
  }

  // A job the item spooled: "<spool>/<folder>/document.pdf" of pages pages.
  fs::path spoolJob(const std::string& folder, int pages = 1, bool withImage = false) {
    const fs::path jobFolder = proofsheet::previewSpoolFolder() / folder;
    fs::create_directories(jobFolder);
    suitetest::PdfBuilder pdf;
    // The blue rectangle is drawn directly in the page content, while the optional image is a
    // single pixel in its own object. The colour matching test depends on this difference between
    // the two kinds of page.
    for (int i = 0; i < pages; ++i) {
      pdf.page({0, 0, 200, 200}).rgbRect({10, 10, 50, 50}, {0, 0, 255});
      if (withImage) pdf.image({0, 0, 50, 50}, 1, 1, {10, 20, 30});
    }
    pdf.write(jobFolder / "document.pdf");
    std::ofstream(jobFolder / "job.plist") << "<plist/>";
    return jobFolder / "document.pdf";
  }

  // Builds the four lines a notification object needs: job folder, name, options and PDF path. The
  // folder is derived from the PDF's path, so the first and last lines agree.
  static std::string object(const std::string& name, const std::string& options,
                            const fs::path& pdf) {
    return pdf.parent_path().string() + "\n" + name + "\n" + options + "\n" + pdf.string();
  }

  // Exactly one receiver must be reached, the launched controller. Delivery says nothing about
  // acceptance: an object with too few lines is also delivered and then ignored.
  static void postNewJob(const std::string& object) {
    auto reached = platform::postDistributedNotification(
        proofsheet::kNewJobNotification, {{"object", platform::Value(object)}});
    ASSERT_TRUE(reached.ok()) << reached.message();
    EXPECT_EQ(*reached, 1u);
  }

  static platform::AppEvent getURL(const std::string& name, const std::string& options,
                                   const fs::path& pdf) {
    using platform::EventDescriptor;
    return {proofsheet::kGetURLEvent,
            proofsheet::kGetURLEvent,
            {{proofsheet::kDocumentNameKeyword, EventDescriptor::text(name)},
             {proofsheet::kOptionsKeyword, EventDescriptor::text(options)},
             {proofsheet::kPdfPathKeyword, EventDescriptor::text(pdf.string())}}};
  }

  // Waits for at least count jobs and then demands exactly count, so a surplus job fails as well.
  // A failed ASSERT leaves this helper but not the calling test.
  void waitForDocuments(std::size_t count) {
    loop_->runUntil([&] { return takenIn_.size() >= count; }, std::chrono::seconds(30));
    ASSERT_EQ(takenIn_.size(), count);
  }

  // Keeps the order of the document controller, which is the order of creation. This can differ
  // from takenIn_, where a document whose scan has to wait is entered later.
  std::vector<std::shared_ptr<ZEPPVDocument>> documents() const {
    std::vector<std::shared_ptr<ZEPPVDocument>> found;
    for (const auto& document : DocumentController::shared().documents())
      found.push_back(std::dynamic_pointer_cast<ZEPPVDocument>(document));
    return found;
  }

  suitetest::TempRoot root_;
  std::shared_ptr<ScriptedPresenter> presenter_ = std::make_shared<ScriptedPresenter>();
  std::shared_ptr<platform::MainLoop> loop_ = std::make_shared<platform::MainLoop>();
  std::vector<std::unique_ptr<ZEPPVController>> controllers_;
  // Document names in the order their intake was completed, filled by the documentTakenIn
  // callback.
  std::vector<std::string> takenIn_;
  int endedAtOnce_ = 0;
};

TEST_F(ProofsheetIntake, NotificationsMakeOneDocumentPerJobInTheirOrder) {
  launch({11, 0, 0});
  const fs::path first = spoolJob("job-1", 1);
  const fs::path second = spoolJob("job-2", 3);
  // Two jobs posted back to back before the loop is run, so the second arrives while the first may
  // still be pending. The page counts 1 and 3 show that each document read its own PDF.
  postNewJob(object("Report", "DestinationPrinterID=q611 PageSize=A4", first));
  postNewJob(object("Poster", "DestinationPrinterID=q650", second));
  waitForDocuments(2);

  EXPECT_EQ(takenIn_, (std::vector<std::string>{"Report", "Poster"}));
  const auto open = documents();
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0]->displayName(), "Report");
  EXPECT_EQ(open[0]->pageNumber(), 1u);
  EXPECT_EQ(open[1]->pageNumber(), 3u);
  EXPECT_EQ(open[1]->documentPaperSize(), (platform::ui::Rect{{0, 0}, {595, 842}}));
  EXPECT_EQ(open[1]->hwMarginSize(), (proofsheet::HardwareMargins{5, 3, 5, 3}));
  EXPECT_EQ(open[1]->minCustomPaperHeight(), 100);
  EXPECT_EQ(ApplicationRun::shared().windows().size(), 2u);
  // Read, then deleted with their job folders.
  EXPECT_FALSE(fs::exists(first.parent_path()));
  EXPECT_FALSE(fs::exists(second.parent_path()));
  EXPECT_TRUE(presenter_->history().empty());
}

TEST_F(ProofsheetIntake, IncompleteOrForeignHandOversAreIgnoredAndDeleteNothing) {
  launch({11, 0, 0});
  const fs::path thesis = root_.makeDirectory("home/Documents") / "thesis.pdf";
  suitetest::PdfBuilder().page({0, 0, 100, 100}).write(thesis);
  const fs::path spooled = spoolJob("job-1");
  // The link sits in a valid job folder next to a real PDF. Refusing it must leave both the link's
  // target and the PDF beside it in place.
  fs::create_symlink(thesis, spooled.parent_path() / "link.pdf");
  const std::string options = "DestinationPrinterID=q611";
  postNewJob(object("Thesis", options, thesis));                                 // outside the spool
  postNewJob(object("Linked", options, spooled.parent_path() / "link.pdf"));     // a link
  postNewJob("job-1\nThree lines\n" + options);                                   // incomplete
  // The good job goes last: jobs are handled in order, so once it is taken in the three before it
  // have been dealt with and their effects can be checked.
  postNewJob(object("Good", options, spoolJob("job-2")));
  waitForDocuments(1);
  EXPECT_EQ(takenIn_, (std::vector<std::string>{"Good"}));
  EXPECT_TRUE(fs::exists(thesis));
  EXPECT_TRUE(fs::exists(spooled));
  EXPECT_TRUE(presenter_->history().empty());
}

TEST_F(ProofsheetIntake, APrinterWithoutThePreviewDropsTheJobAfterTheAlert) {
  launch({11, 0, 0});
  // Four routes to the same alert: a known printer without the preview, an unknown printer,
  // options that name no printer, and options with an unclosed quote.
  const std::string cases[] = {"DestinationPrinterID=q352", "DestinationPrinterID=gone",
                               "PageSize=A4", "\"unbalanced"};
  std::vector<fs::path> dropped;
  for (const std::string& options : cases) {
    // The answer is queued before the job is posted, because the alert comes up while the job is
    // being handled. 1000 stands for the alert's single button.
    presenter_->expectAlert().answer(1000);
    dropped.push_back(spoolJob("job-" + std::to_string(dropped.size())));
    postNewJob(object("Dropped", options, dropped.back()));
  }
  postNewJob(object("Kept", "DestinationPrinterID=q611", spoolJob("job-kept")));
  waitForDocuments(1);
  EXPECT_EQ(takenIn_, (std::vector<std::string>{"Kept"}));
  ASSERT_EQ(presenter_->history().size(), std::size(cases));
  for (const auto& shown : presenter_->history()) {
    EXPECT_EQ(shown.informative, "AL_MSG_UNSUPPORTED");
    EXPECT_EQ(shown.buttons.size(), 1u);
  }
  // Unlike a refused hand-over, these jobs had a valid spool file, so the preview took them and
  // their folders are deleted although no document was made.
  for (const fs::path& pdf : dropped) EXPECT_FALSE(fs::exists(pdf.parent_path())) << pdf;
}

TEST_F(ProofsheetIntake, Before11TheArgumentsGiveTheFirstJobAndGetURLEventsTheNext) {
  const fs::path first = spoolJob("job-1");
  launch({10, 15, 7}, {"Proofsheet", first.parent_path().string(), "By arguments",
                       "DestinationPrinterID=q611", first.string()});
  // The argument job's document exists once launching has finished.
  ASSERT_EQ(takenIn_, (std::vector<std::string>{"By arguments"}));
  EXPECT_EQ(endedAtOnce_, 0);

  platform::AppEvent noOptions = getURL("No options", "DestinationPrinterID=q611", spoolJob("job-2"));
  noOptions.params.erase(proofsheet::kOptionsKeyword);
  // Sending succeeds although the options parameter is missing. The event reaches the application,
  // which then ignores it, and the untouched job-2 file at the end proves that.
  ASSERT_TRUE(platform::ApplicationEvents::send(proofsheet::kProofsheetBundleID, noOptions,
                                                std::chrono::seconds(10)));
  const fs::path third = spoolJob("job-3");
  ASSERT_TRUE(platform::ApplicationEvents::send(
      proofsheet::kProofsheetBundleID, getURL("By event", "DestinationPrinterID=q650", third),
      std::chrono::seconds(10)));
  // Two in total, since the argument job already counts as one.
  waitForDocuments(2);
  EXPECT_EQ(takenIn_, (std::vector<std::string>{"By arguments", "By event"}));
  EXPECT_FALSE(fs::exists(first.parent_path()));
  EXPECT_FALSE(fs::exists(third.parent_path()));
  EXPECT_TRUE(fs::exists(proofsheet::previewSpoolFolder() / "job-2" / "document.pdf"));
}

TEST_F(ProofsheetIntake, Before11ArgumentsThatAreNotAJobEndTheApplicationAtOnce) {
  const fs::path thesis = root_.makeDirectory("home/Documents") / "thesis.pdf";
  suitetest::PdfBuilder().page({0, 0, 100, 100}).write(thesis);
  const fs::path spooled = spoolJob("job-1");
  const std::string options = "DestinationPrinterID=q611";
  // Too few arguments, too many, and the right number with a PDF outside the spool. The last has
  // the correct form and is refused for its path alone.
  const std::vector<std::vector<std::string>> cases = {
      {"Proofsheet", "x", "Four", options},
      {"Proofsheet", "x", "Six", options, spooled.string(), "extra"},
      {"Proofsheet", "x", "Outside", options, thesis.string()},
  };
  for (const auto& arguments : cases) {
    const int before = endedAtOnce_;
    launch({10, 15, 0}, arguments);
    EXPECT_EQ(endedAtOnce_, before + 1) << arguments[2];
    // The controller must be gone before the next round, or the next launch would end as a second
    // instance and the count would rise for the wrong reason.
    controllers_.clear();
  }
  EXPECT_TRUE(takenIn_.empty());
  EXPECT_TRUE(DocumentController::shared().documents().empty());
  EXPECT_TRUE(fs::exists(thesis));
  EXPECT_TRUE(fs::exists(spooled));
}

TEST_F(ProofsheetIntake, ASecondInstanceEndsAtOnce) {
  for (const platform::OSVersion version : {platform::OSVersion{11, 0, 0}, {10, 15, 0}}) {
    const fs::path pdf = spoolJob("job-" + version.toString());
    const std::vector<std::string> arguments{"Proofsheet", "x", "Job", "DestinationPrinterID=q611",
                                             pdf.string()};
    // Whichever controller launches first holds the event socket. The second finds it taken, ends
    // at once and must not claim ownership, both on the notification path (11.0.0) and on the
    // event path (10.15.0).
    ZEPPVController& first = launch(version, arguments);
    EXPECT_TRUE(first.ownsEventSocket());
    const int before = endedAtOnce_;
    ZEPPVController& second = launch(version, arguments);
    EXPECT_EQ(endedAtOnce_, before + 1) << version.toString();
    EXPECT_FALSE(second.ownsEventSocket());
    controllers_.clear();
  }
}

TEST_F(ProofsheetIntake, QuittingAsksOnlyWhileDocumentsAreOpen) {
  ZEPPVController& controller = launch({11, 0, 0});
  // With no document open the answer comes without an alert; none has been scripted at this point.
  EXPECT_EQ(controller.applicationShouldTerminate(), TerminateReply::Now);
  EXPECT_TRUE(controller.applicationShouldTerminateAfterLastWindowClosed());
  EXPECT_FALSE(controller.applicationShouldOpenUntitledFile());
  EXPECT_TRUE(controller.openFile("/any/file"));

  postNewJob(object("Open", "DestinationPrinterID=q611", spoolJob("job-1")));
  waitForDocuments(1);
  EXPECT_FALSE(controller.applicationShouldTerminateAfterLastWindowClosed());
  // 1001 is the second button and keeps the application running, 1000 is the first and lets it
  // quit. The controller merely replies: the document is still open after both answers.
  presenter_->expectAlert().answer(1001);
  EXPECT_EQ(controller.applicationShouldTerminate(), TerminateReply::Cancel);
  presenter_->expectAlert().answer(1000);
  EXPECT_EQ(controller.applicationShouldTerminate(), TerminateReply::Now);
  for (const auto& shown : presenter_->history()) {
    EXPECT_EQ(shown.informative, "AL_MSG_QUIT");
    EXPECT_EQ(shown.buttons.size(), 2u);
  }
  EXPECT_EQ(DocumentController::shared().documents().size(), 1u);
  EXPECT_FALSE(documents().front()->isDocumentEdited());
}

TEST_F(ProofsheetIntake, AQuitGrantedWhileAJobIsReadEndsItsIntake) {
  bool quit = false;
  // Takes the place of really ending the process, so the test can go on and look at what the
  // intake left behind.
  ApplicationRun::shared().setQuitHandler([&] { quit = true; });
  // The option makes the fake ask for the end while the job's options are being parsed. No
  // document exists yet, so the request is granted without an alert, and the intake must then stop
  // before it creates a document or reports the job as taken in.
  launch({10, 15, 0}, {"Proofsheet", "x", "Quitting", "DestinationPrinterID=q611 QuitWhileReading=1",
                       spoolJob("job-1").string()});
  EXPECT_TRUE(quit);
  EXPECT_TRUE(DocumentController::shared().documents().empty());
  EXPECT_TRUE(takenIn_.empty());
}

TEST_F(ProofsheetIntake, RightToLeftLayoutPutsTheRadioButtonsOnTheRight) {
  // Set before the job arrives, because the document lays out its panel when it is created.
  // Buttons and their texts move to the right, and the unit label is aligned to the opposite side.
  Application::shared().setUserInterfaceLayoutDirection(platform::ui::LayoutDirection::RightToLeft);
  launch({11, 0, 0});
  postNewJob(object("RTL", "DestinationPrinterID=q611", spoolJob("job-1")));
  waitForDocuments(1);
  auto document = documents().front();
  for (platform::ui::Matrix* matrix : {document->unitMatrix_, document->iccProfileMatrix_}) {
    ASSERT_NE(matrix, nullptr);
    for (const auto& cell : matrix->cells()) {
      EXPECT_EQ(cell->imagePosition(), platform::ui::CellImagePosition::ImageRight);
      EXPECT_EQ(cell->alignment(), platform::ui::TextAlignment::Right);
    }
  }
  EXPECT_EQ(document->unitLabel_->alignment(), platform::ui::TextAlignment::Left);
}

TEST_F(ProofsheetIntake, TheToolbarItemReadsShowOnlyWhenTheSavedToolbarIsHidden) {
  struct Case {
    std::optional<platform::Dictionary> configuration;
    const char* title;
  };
  // A missing configuration, an empty one and a shown toolbar all give the same title. A saved 0
  // is needed for the other one; the item keeps its tag 407 even while its title is "MB_408".
  const Case cases[] = {
      {std::nullopt, "MB_407"},
      {platform::Dictionary{}, "MB_407"},
      {platform::Dictionary{{"TB Is Shown", platform::Value(1)}}, "MB_407"},
      {platform::Dictionary{{"TB Is Shown", platform::Value(0)}}, "MB_408"},
  };
  for (const Case& c : cases) {
    // Written before launch, since the menu reads the saved state when it is built. The controller
    // is dropped at the end of each round so that the next launch is not taken for a second
    // instance.
    platform::UserDefaults defaults(proofsheet::kProofsheetBundleID);
    defaults.set("NSToolbar Configuration KelvoLumaTRAVEPreview",
                 c.configuration ? platform::Value(*c.configuration) : platform::Value());
    ZEPPVController& controller = launch({11, 0, 0});
    ASSERT_NE(controller.mainMenu_, nullptr);
    platform::ui::MenuItem* toolbar = controller.mainMenu_->itemWithTagInTree(407);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->title(), c.title);
    EXPECT_EQ(controller.mainMenu_->itemWithTag(400)->title(), "MB_400");
    controllers_.clear();
  }
}

// With the application's bundle, titles come from its strings table and
// "%@" takes the application's name.
TEST_F(ProofsheetIntake, TheMenuAndTheAlertsReadTheApplicationsStrings) {
  auto bundle = platform::Bundle::open(PROOFSHEET_BUNDLE_DIR);
  ASSERT_TRUE(bundle.ok()) << bundle.message();
  // Must come before launch, because the menu titles are looked up while the menu is built.
  platform::Bundle::setMainBundle(*bundle);
  ZEPPVController& controller = launch({11, 0, 0});
  EXPECT_EQ(controller.mainMenu_->itemWithTagInTree(106)->title(), "Quit Proofsheet");
  EXPECT_EQ(controller.mainMenu_->itemWithTagInTree(407)->title(), "Hide Toolbar");
  EXPECT_EQ(controller.mainMenu_->itemWithTag(200)->title(), "File");
  presenter_->expectAlert().answer(1000);
  // The first flag asks for the text to be looked up in the strings table, the second for a Cancel
  // button. With both false, as in the next call, the text appears unchanged and OK is the sole
  // button.
  EXPECT_EQ(proofsheet::ZEPPVAlert::showAlert("AL_MSG_QUIT", true, true), 1000);
  presenter_->expectAlert().answer(1000);
  proofsheet::ZEPPVAlert::showAlert("As it stands", false, false);
  // The main bundle is shared by the process. It is put back before the ASSERT below, which could
  // leave the test early and let the bundle's texts reach later tests that expect bare keys.
  platform::Bundle::setMainBundle(nullptr);
  ASSERT_EQ(presenter_->history().size(), 2u);
  EXPECT_EQ(presenter_->history()[0].message, "Print Preview");
  EXPECT_EQ(presenter_->history()[0].informative,
            "Print previews are open. Quit anyway? Their jobs will not be printed.");
  EXPECT_EQ(presenter_->history()[0].buttons, (std::vector<std::string>{"OK", "Cancel"}));
  EXPECT_EQ(presenter_->history()[1].informative, "As it stands");
  EXPECT_EQ(presenter_->history()[1].buttons, (std::vector<std::string>{"OK"}));
}

// The job settings of the program show their alerts through ZEPPVAlert: a
// print that cannot be made (here: the window's print file is missing)
// says why and posts no "CloseWindow", so the window and its file stay.
// Once a request to end was granted, they say nothing more.
TEST_F(ProofsheetIntake, TheJobSettingsAlertThroughZEPPVAlertAndAFailedPrintKeepsTheWindow) {
  proofsheet::CupsOptionJobSettings settings;
  // Window 7 has no print file, so the print fails for a reason that the alert can name.
  settings.cupsOption().setWindowNum(7);
  int closeWindowPosts = 0;
  const auto token = platform::NotificationCenter::defaultCenter().addObserver(
      proofsheet::kCloseWindowNotification, nullptr,
      [&](const platform::Notification&) { ++closeWindowPosts; });
  presenter_->expectAlert().answer(1000);
  EXPECT_FALSE(settings.cupsOption().print());
  // Removed before the first ASSERT, as the observer refers to a local variable that is gone once
  // the test returns.
  platform::NotificationCenter::defaultCenter().removeObserver(token);
  EXPECT_EQ(closeWindowPosts, 0);
  ASSERT_EQ(presenter_->history().size(), 1u);
  const std::string& shown = presenter_->history()[0].informative;
  // rfind with position 0 can match solely at the start, so this checks a prefix: the message key
  // comes first and the reason follows on the next line.
  EXPECT_EQ(shown.rfind("AL_MSG_PRINT_FAILED\n", 0), 0u) << shown;
  EXPECT_NE(shown.find("is missing"), std::string::npos) << shown;
  EXPECT_EQ(presenter_->history()[0].buttons.size(), 1u);

  proofsheet::ZEPPVAlertHost host;
  ApplicationRun::shared().terminate();  // no documents: granted
  ASSERT_TRUE(ApplicationRun::shared().hasTerminated());
  // After the granted end the host returns the first button's value without showing anything. The
  // history still holds the one alert from before, and no further answer was scripted.
  EXPECT_EQ(host.showAlert(proofsheet::kAlertUnsupported, ""), proofsheet::kAlertFirstButton);
  EXPECT_EQ(presenter_->history().size(), 1u);
}

TEST_F(ProofsheetIntake, ApplicationColourMatchingScansTheSpoolFileBeforeDeletingIt) {
  launch({11, 0, 0});
  // Scans wait for the application-wide lock: held here, both documents
  // exist with their spool files while their scans wait.
  std::unique_lock held(ZEPPVController::scanLock());
  const fs::path withImage = spoolJob("job-1", 2, true);
  const fs::path vectorOnly = spoolJob("job-2", 1, false);
  const fs::path noMatching = spoolJob("job-3", 1, true);
  const std::string options = "DestinationPrinterID=q611 KLVQColorMatchingMode=1";
  postNewJob(object("Image", options, withImage));
  postNewJob(object("Vector", options, vectorOnly));
  postNewJob(object("Vendor matching", "DestinationPrinterID=q611", noMatching));
  // The job without application colour matching is taken in at once.
  waitForDocuments(1);
  EXPECT_EQ(takenIn_, (std::vector<std::string>{"Vendor matching"}));
  EXPECT_FALSE(fs::exists(noMatching.parent_path()));
  ASSERT_EQ(documents().size(), 3u);
  // The spool files must still be there, because the waiting scans have yet to read them. The
  // folder of the job without a scan is already gone.
  EXPECT_TRUE(fs::exists(withImage));
  EXPECT_TRUE(fs::exists(vectorOnly));
  EXPECT_EQ(ZEPPVDocument::runningScans(), 2);

  held.unlock();
  waitForDocuments(3);
  // Documents are listed in the order their jobs were posted, so index 0 is the image job and
  // index 1 the vector job, whichever scan ended first.
  const auto open = documents();
  EXPECT_EQ(open[0]->cupsOption().srcProfDesc(), "sRGB IEC61966-2.1");
  EXPECT_TRUE(open[0]->cupsOption().isApplicationColorMatchingMode());
  // Nothing drawn by name: application colour matching is switched off.
  EXPECT_EQ(open[1]->cupsOption().srcProfDesc(), std::nullopt);
  EXPECT_FALSE(open[1]->cupsOption().isApplicationColorMatchingMode());
  // Holds for the unscanned job too: its spool file is deleted and no scan is marked as pending.
  for (const auto& document : open) {
    EXPECT_TRUE(document->spoolDeleted());
    EXPECT_FALSE(document->windowController()->scanPDFFlag());
  }
  EXPECT_FALSE(fs::exists(withImage.parent_path()));
  EXPECT_FALSE(fs::exists(vectorOnly.parent_path()));
}

TEST_F(ProofsheetIntake, AnOrientationRequestReadsThePrintData) {
  launch({11, 0, 0});
  const fs::path upright = spoolJob("job-1");
  const fs::path turned = spoolJob("job-2");
  // Measured before the job is posted, because taking the job in deletes the file.
  const auto turnedSize = static_cast<std::int64_t>(fs::file_size(turned));
  postNewJob(object("Upright", "DestinationPrinterID=q611 orientation-requested=abc", upright));
  postNewJob(object("Turned", "DestinationPrinterID=q611 orientation-requested=4", turned));
  waitForDocuments(2);
  const auto open = documents();
  // "abc" is no number and is read as 0, which means no request, so the print data is not loaded.
  // With 4 the whole file is kept in memory, and its size must equal the one measured above.
  EXPECT_EQ(open[0]->orientationRequestedValue(), 0);
  EXPECT_FALSE(open[0]->printData());
  EXPECT_EQ(open[1]->orientationRequestedValue(), 4);
  ASSERT_TRUE(open[1]->printData());
  EXPECT_EQ(static_cast<std::int64_t>(open[1]->printData()->size()), turnedSize);
}

TEST_F(ProofsheetIntake, TheSavedUnitModeWinsOverTheLocale) {
  // Saved before the document exists, since the unit mode is read when the document is made. 1
  // stands for inches and 0 for millimetres.
  platform::UserDefaults(proofsheet::kProofsheetBundleID)
      .set(proofsheet::kPreviewConfigurationKey,
           platform::Value(platform::Dictionary{{"UnitMode", platform::Value(1)}}));
  launch({11, 0, 0});
  postNewJob(object("Inches", "DestinationPrinterID=q611", spoolJob("job-1")));
  waitForDocuments(1);
  auto document = documents().front();
  EXPECT_EQ(document->unitMode(), 1);
  // Choosing millimetres in the panel is saved for the next documents.
  document->unitMatrix_->selectCellWithTag(0);
  document->selectunitMode();
  const platform::Dictionary saved = platform::UserDefaults(proofsheet::kProofsheetBundleID)
                                         .dictionary(proofsheet::kPreviewConfigurationKey);
  ASSERT_NE(saved.find("UnitMode"), nullptr);
  EXPECT_EQ(saved.find("UnitMode")->intValue(), 0);
}

// Every menu and toolbar item of the preview, as a person finds them with
// one job open (shown at 100 %, its scan done): each shown and enabled one
// reaches a receiver; each disabled or hidden one is so for the reason
// named here.
TEST_F(ProofsheetIntake, EveryMenuAndToolbarItemReachesAReceiverOrIsDisabledForAReason) {
  launch({11, 0, 0});
  postNewJob(object("Walk", "DestinationPrinterID=q611", spoolJob("job-1")));
  waitForDocuments(1);
  // The taken-in callback and the end of the scans are waited for separately, so no item is met in
  // a state that holds only during a scan.
  loop_->runUntil([] { return ZEPPVDocument::runningScans() == 0; }, std::chrono::seconds(30));
  auto document = documents().front();
  platform::ui::Window* window = document->windowController()->window();
  ASSERT_NE(window, nullptr);
  // Menu items that act on the current document need a key window to reach it, so the window is
  // brought forward before the walk.
  window->makeKeyAndOrderFront();
  std::vector<platform::ui::WalkedItem> items = platform::ui::walkMainMenu();
  for (platform::ui::WalkedItem& item : platform::ui::walkToolbar(*window)) items.push_back(item);
  // Without the bundle's texts the items are titled by their keys
  // ("MB_<tag>").
  const std::map<std::string, std::string> excused = {
      {"MB_300 > MB_303", "Cut: no text field has the keyboard focus"},
      {"MB_300 > MB_304", "Copy: no text field has the keyboard focus"},
      {"MB_300 > MB_305", "Paste: no text field has the keyboard focus"},
      {"MB_300 > MB_306", "Select All: no text field has the keyboard focus"},
      {"MB_100 > MB_105", "Show All: no window was hidden"},
  };
  std::string faults;
  for (const std::string& fault : platform::ui::menuWalkFaults(items, excused)) faults += fault + "\n";
  EXPECT_TRUE(faults.empty()) << faults;
  // Every item of the preview's menus and toolbar was met.
  for (const char* path : {"MB_400 > MB_401", "MB_400 > MB_402", "MB_200 > MB_202",
                           "toolbar PVToolbarZoomInItem", "toolbar PVToolbarHelpItem"}) {
    bool met = false;
    for (const auto& item : items) met = met || item.path == path;
    EXPECT_TRUE(met) << path;
  }
}

}  // namespace
