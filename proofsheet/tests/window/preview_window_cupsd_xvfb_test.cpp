// A fluorescent spot-colour job of a private scheduler's 611 queue taken in
// as the application takes a job in (the local "Preview" notification, the
// job settings read from the queue) and shown by the Qt renderer on the
// process's own X server: the spot-colour area check box shows, a real
// click on it leaves only the spot-colour patches on the screen, the zoom
// box stops at the limit of the job's resolution, and Print answered OK
// hands the job back to the scheduler and closes the window. Print
// confirmed by a click on the alert's OK closes the last window, and the
// application quits with it. The menus' Zoom… and Configuration… show their
// windows on the screen, and the window's items act again afterwards. The
// Print button and the scripted print send a roll-fit job alike; a page
// that draws for ever leaves the menu usable.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>

#include "ZEPPVBundle.h"
#include "ZEPPVController.h"
#include "ZEPPVDocument.h"
#include "cups_option_job_settings.h"
#include "failure_red.h"
#include "handover.h"
#include "platform/core/address_sanitizer.h"
#include "platform/core/bundle.h"
#include "platform/core/notification_center.h"
#include "platform/core/system.h"
#include "platform/graphics/background_drawing.h"
#include "platform/graphics/graphics_limits.h"
#include "platform/ui/application.h"
#include "platform/ui/application_run.h"
#include "platform/ui/document.h"
#include "platform/ui/presenter.h"
#include "platform/ui/screen.h"
#include "platform/ui_qt/qt_platform.h"
#include "platform/ui_qt/qt_presenter.h"
#include "platform/ui_qt/screen_windows.h"
#include "platform/ui_qt/view_renderer.h"
#include "platform/ui_qt/window_host.h"
#include "proofsheet/layout/ZEPPVPreviewSettings.h"
#include "proofsheet/window/window_controller.h"
#include "fit_check.h"
#include "menu_clicks.h"
#include "show_watch.h"
#include "suitetest/fixture_files.h"
#include "suitetest/hostile_pdf.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/options_capture_fixture.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"
#include "suitetest/url_opener_stand_in.h"
#include "suitetest/xvfb_application.h"

namespace proofsheet {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

// The page's four patches, points up from its lower-left corner: a
// Separation patch whose alternate is FF5500, a plain FF00FF patch (both
// fluorescent spot colours switched on for the job), a dark grey (not the
// container's ground of 128) and a red one.
void writeSpotColourJob(const fs::path& pdf) {
  suitetest::PdfBuilder()
      .page({0, 0, 595, 842})
      .separationRect({100, 550, 250, 700}, "Fluorescent", {255, 85, 0})
      .rgbRect({300, 550, 450, 700}, {255, 0, 255})
      .greyRect({100, 250, 250, 400}, 64)
      .rgbRect({300, 250, 450, 400}, {255, 0, 0})
      .write(pdf);
}

// How many pixels of each kind the picture holds within rect.
struct Colours {
  int orange = 0;   // FF5500
  int magenta = 0;  // FF00FF
  int grey = 0;     // 404040
  int red = 0;      // FF0000
};
Colours countColours(const QImage& image, const QRect& rect) {
  Colours colours;
  const auto near = [](int value, int expected) { return std::abs(value - expected) <= 24; };
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
      colours.orange += near(r, 255) && near(g, 85) && near(b, 0);
      colours.magenta += near(r, 255) && near(g, 0) && near(b, 255);
      colours.grey += near(r, 64) && near(g, 64) && near(b, 64);
      colours.red += near(r, 255) && near(g, 0) && near(b, 0);
    }
  return colours;
}

class SpotColourPreviewOnScreen : public suitetest::OptionsCaptureTest {
 protected:
  void SetUp() override {
    OptionsCaptureTest::SetUp();
    if (HasFatalFailure()) return;
    auto added = cupsd_->addQueue("q611", PREVIEW_PPD, "file:///dev/null");
    ASSERT_TRUE(added.ok()) << added.message();
    suitetest::applicationOnXvfb();
    ui::Application::shared().reset();
    qt_.emplace();
    ui::ApplicationRun::shared().reset();
    ui::DocumentController::shared().reset();
    ui::Application::shared().setPresenter(presenter_);
    auto bundle = platform::Bundle::open(PROOFSHEET_BUNDLE_DIR);
    ASSERT_TRUE(bundle.ok()) << bundle.message();
    platform::Bundle::setMainBundle(*bundle);
    registerProofsheetNibs();
    ControllerOptions options;
    options.makeJobSettings = CupsOptionJobSettings::make;
    options.documentTakenIn = [this](ZEPPVDocument& document) { takenIn_ = &document; };
    // As the program shows a document's panels.
    options.showWindow = [this](const std::shared_ptr<ui::Window>& shown) { panels_->show(shown); };
    controller_ = std::make_unique<ZEPPVController>(std::move(options));
  }
  void TearDown() override {
    panels_.reset();
    host_.reset();
    controller_.reset();
    ui::DocumentController::shared().reset();
    ui::ApplicationRun::shared().reset();
    platform::Bundle::setMainBundle(nullptr);
    qt_.reset();
    ui::Application::shared().reset();
  }

  // The job handed to the application as the item hands it over, taken in
  // and its window shown.
  void takeIn(const std::string& options) {
    host_.reset();
    takenIn_ = nullptr;
    const fs::path pdf = root_.path() / "spot.pdf";
    writeSpotColourJob(pdf);
    platform::NotificationCenter::defaultCenter().post(
        kPreviewNotification, nullptr, previewUserInfo({"Spot colours", options, pdf.string()}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return takenIn_ != nullptr; }, 20000)) << "the job is taken in";
    ASSERT_NE(takenIn_->windowController(), nullptr);
    host_ = std::make_unique<platform::uiqt::WindowHost>(takenIn_->previewWindow_);
    host_->show();
    host_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get(), 10000));
    ASSERT_TRUE(settle());
  }
  ZEPPVWindowController& window() const { return *takenIn_->windowController(); }
  QWidget* widget(const ui::View* view) const { return host_->renderer().widgetFor(*view); }
  bool settle() const {
    host_->syncNow();
    return QTest::qWaitFor([this] { return !host_->renderer().syncPending(); }, 5000);
  }
  // The roll's paper shown in the clip view, above the roll picture (at
  // the clip view's bottom), in the host's pixels.
  QRect shownPaper() const {
    QWidget* clip = widget(window().scrollView->contentView());
    QWidget* page = widget(window().baseView->pageViews().front());
    QRect shown = QRect(clip->mapTo(host_.get(), QPoint(0, 0)), clip->size())
                      .intersected(QRect(page->mapTo(host_.get(), QPoint(0, 0)), page->size()));
    shown.setBottom(std::min(shown.bottom(), clip->mapTo(host_.get(), QPoint(0, 0)).y() + clip->height() -
                                                 static_cast<int>(kRollPictureDistance) - 1));
    return shown;
  }
  static int jobsOf(const char* queue) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, jobs);
    return count;
  }

  suitetest::TempRoot root_{"kelvo-spot-preview"};
  suitetest::ScopedEnvironment installDir_{"KELVO_INSTALL_DIR", std::string(PREVIEW_INSTALL_DIR)};
  std::shared_ptr<ui::ScriptedPresenter> presenter_ = std::make_shared<ui::ScriptedPresenter>();
  std::optional<platform::uiqt::QtPlatform> qt_;
  std::unique_ptr<ZEPPVController> controller_;
  ZEPPVDocument* takenIn_ = nullptr;
  std::unique_ptr<platform::uiqt::WindowHost> host_;
  std::optional<platform::uiqt::ScreenWindows> panels_{std::in_place};
};

TEST_F(SpotColourPreviewOnScreen, TheAreaBoxLeavesOnlyThePatchesAndTheZoomStopsAtTheResolutionsLimit) {
  struct Case {
    const char* resolution;
    double limit;
  };
  // The limit is 833 percent at "600x600dpi" in any case, else 416.
  const Case cases[] = {{"600x600DPI", 833}, {"300x300dpi", 416}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resolution);
    // The glossy roll (50), whose media data offer the spot-colour print
    // purpose (4), with FF00FF and FF5500 on, as the dialog sends them.
    takeIn(std::string("DestinationPrinterID=q611 PageSize=A4 copies=1 KLVQMediaType=50 "
                       "KLVQPrintPurpose=4 KLVQFluorescenceSpotColor=true "
                       "KLVQFluorescentSpotColorFF00FF=true KLVQFluorescentSpotColorFF5500=true "
                       "Resolution=") +
           c.resolution);
    ASSERT_TRUE(takenIn_->cupsOption().isFluorescenceSpotColor());
    EXPECT_TRUE(takenIn_->previewData().containFluorescenceSpotColor());
    ZEPPVWindowController& preview = window();

    // The page as it is: all four patches show.
    QWidget* box = widget(preview.spotColorAreaButton);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    const Colours before = countColours(host_->grab().toImage(), shownPaper());
    EXPECT_GT(before.orange, 100);
    EXPECT_GT(before.magenta, 100);
    EXPECT_GT(before.grey, 100);
    EXPECT_GT(before.red, 100);

    // Checked by a click: only the spot-colour patches keep their colour.
    suitetest::XInput input;
    input.click(box->mapToGlobal(box->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.spotColorAreaButton->state() == 1; }, 10000));
    EXPECT_EQ(takenIn_->previewData().settings()->spotColorAreaDisplayMode(), 16);
    ASSERT_TRUE(settle());
    const Colours after = countColours(host_->grab().toImage(), shownPaper());
    EXPECT_NEAR(after.orange, before.orange, before.orange / 10);
    EXPECT_NEAR(after.magenta, before.magenta, before.magenta / 10);
    EXPECT_EQ(after.grey, 0);
    EXPECT_EQ(after.red, 0);

    // A ratio above the limit typed into the zoom box stops at the limit.
    auto* zoomBox = host_->findChild<QToolBar*>()->findChild<QComboBox*>();
    ASSERT_NE(zoomBox, nullptr);
    input.click(zoomBox->lineEdit()->mapToGlobal(zoomBox->lineEdit()->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return zoomBox->lineEdit()->hasFocus(); }, 10000));
    input.hold({"Control_L"});
    input.tap("a");
    input.release();
    input.type("900");
    input.tap("Return");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return std::abs(preview.baseView->zoomRatio() - c.limit) < 1e-6; }, 10000))
        << "the ratio is " << preview.baseView->zoomRatio();
  }

  // Print, answered OK: the job goes back to the queue and the window
  // closes.
  ASSERT_EQ(jobsOf("q611"), 0);
  presenter_->expectAlert().answer(1000);
  suitetest::XInput input;
  QWidget* print = widget(window()._runPrintButton);
  ASSERT_NE(print, nullptr);
  input.click(print->mapToGlobal(print->rect().center()));
  // The window closes once the scheduler took the job, which on a loaded
  // machine under the sanitizers has taken more than 20 seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !host_->isVisible(); }, 60000)) << "the window stays";
  EXPECT_EQ(jobsOf("q611"), 1);
  EXPECT_EQ(presenter_->pending(), 0u);
}

// A roll job fitted to the roll width, with the rotation switch the dialog
// sent, printed once with the Print button (clicked through the X server,
// the confirmation answered OK) and once by the scripted print: the printer
// gets the same options either way, the rotation's execution switch among
// them.
TEST_F(SpotColourPreviewOnScreen, ThePrintButtonAndTheScriptedPrintSendTheSameJob) {
  std::ifstream in(PREVIEW_PPD);
  const std::string ppd((std::istreambuf_iterator<char>(in)), {});
  const fs::path capturing = root_.path() / "capture-611.ppd";
  std::ofstream(capturing) << suitetest::applyPPDVariant(ppd, suitetest::optionsCaptureVariant());
  ASSERT_TRUE(cupsd_->addQueue("qcapture", capturing, "file:///dev/null").ok());
  const std::string options =
      "DestinationPrinterID=qcapture PageSize=A4 copies=1 KLVQFitRollPaperWidth=2 KLVQRotatePage90Deg=1";
  const auto printedOptions = [&](int job) {
    auto state = cupsd_->waitForJobState(job, {IPP_JSTATE_COMPLETED});
    EXPECT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
    return capture_->options();
  };

  takeIn(options);
  presenter_->expectAlert().answer(1000);
  suitetest::XInput input;
  QWidget* print = widget(window()._runPrintButton);
  ASSERT_NE(print, nullptr);
  input.click(print->mapToGlobal(print->rect().center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !host_->isVisible(); }, 60000)) << "the window stays";
  const auto buttonJob = takenIn_ != nullptr ? jobsOf("qcapture") : 0;
  ASSERT_EQ(buttonJob, 1);
  const std::map<std::string, std::string> byButton = printedOptions(1);

  takeIn(options);
  ASSERT_TRUE(takenIn_->printLaidOutJob());
  ASSERT_EQ(jobsOf("qcapture"), 2);
  const std::map<std::string, std::string> byScript = printedOptions(2);

  EXPECT_EQ(byButton.count("KLVQRotatePage90DegExecution"), 1u);
  // What the scheduler gives each job of its own.
  const std::set<std::string> perJob = {"job-uuid", "time-at-creation", "time-at-processing"};
  for (const auto& [key, value] : byButton) {
    if (perJob.contains(key)) continue;
    const auto other = byScript.find(key);
    EXPECT_TRUE(other != byScript.end() && other->second == value)
        << key << ": button " << value << ", script " << (other == byScript.end() ? "(none)" : other->second);
  }
  for (const auto& [key, value] : byScript)
    EXPECT_EQ(byButton.count(key), 1u) << key << " only in the scripted print: " << value;
}

// A page that takes Poppler for ever to draw (a tiling pattern of a
// hundredth of a point, 739 bytes inside every declared limit) froze the
// window for as long: the page's content was detected on the main thread.
// With the window drawing in the background, as the application's screen
// has it, the window shows, its menu opens while the page is still being
// drawn, and the page ends at the drawing budget with the reason logged.
TEST_F(SpotColourPreviewOnScreen, TheMenuOpensWhileAPageThatDrawsForEverIsDrawn) {
  platform::setOSVersion(platform::OSVersion{11, 0, 0});
  ASSERT_TRUE(controller_->launch());
  platform::BackgroundDrawing::setEnabled(true);
  const fs::path pdf = root_.path() / "tiling.pdf";
  {
    const auto bytes = suitetest::hostile::finelyTiledPage(0.01);
    std::ofstream(pdf, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  testing::internal::CaptureStderr();
  platform::NotificationCenter::defaultCenter().post(
      kPreviewNotification, nullptr,
      previewUserInfo({"Tiling", "DestinationPrinterID=q611 PageSize=A4", pdf.string()}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return takenIn_ != nullptr; }, 20000)) << "the job is taken in";
  // Before its window is drawn, only the page's content detection draws.
  EXPECT_GT(platform::BackgroundDrawing::pending(), 0)
      << "taken in while the page's content is still being detected";
  host_ = std::make_unique<platform::uiqt::WindowHost>(takenIn_->previewWindow_);
  host_->show();
  host_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get(), 10000));
  ASSERT_GT(platform::BackgroundDrawing::pending(), 0) << "the page is being drawn";

  auto* bar = host_->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_FALSE(bar->actions().isEmpty());
  suitetest::XInput input;
  input.click(bar->mapToGlobal(bar->actionGeometry(bar->actions().front()).center()));
  EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 1000))
      << "the menu opens within a second";
  EXPECT_GT(platform::BackgroundDrawing::pending(), 0) << "while the page is still drawn";
  input.tap("Escape");

  EXPECT_TRUE(platform::BackgroundDrawing::waitUntilDelivered(std::chrono::minutes(2)));
  const std::string log = testing::internal::GetCapturedStderr();
  const auto budget =
      std::chrono::duration_cast<std::chrono::seconds>(platform::GraphicsLimits{}.drawingBudget);
  EXPECT_NE(log.find("page 1 took longer than " + std::to_string(budget.count()) +
                     " s, the budget for drawing one page"),
            std::string::npos)
      << log;
  platform::BackgroundDrawing::finish();
  platform::resetOSVersion();
}

// Clicks the menu bar's first title through the X server, then Escape:
// answers whether the menu opened within a second of the click and closed
// within a second of the key. (Measured from the input: a main loop held
// for longer still answers once it turns again.)
// A second of the main loop's work is several under AddressSanitizer,
// whose build checks every memory access: there the answer may take four.
bool menuOpensAndClosesWithinASecond(QMenuBar& bar, suitetest::XInput& input) {
  const auto limit = std::chrono::seconds(platform::kUnderAddressSanitizer ? 4 : 1);
  const auto answered = [limit](auto condition) {
    const auto sent = std::chrono::steady_clock::now();
    const bool met = QTest::qWaitFor(condition, 120000);
    return met && std::chrono::steady_clock::now() - sent <= limit;
  };
  input.click(bar.mapToGlobal(bar.actionGeometry(bar.actions().front()).center()));
  const bool opened = answered([] { return QApplication::activePopupWidget() != nullptr; });
  input.tap("Escape");
  const bool closed = answered([] { return QApplication::activePopupWidget() == nullptr; });
  return opened && closed;
}

// Jobs inside every limit, turned by their orientation request, whose
// intake read the file three more times on the main loop: the first page's
// boxes for the job's geometry (the whole file read, its objects counted
// and its cross-reference table parsed), the file's bytes again for the
// orientation request, and the copy turned for the orientation (the whole
// document opened, rewritten and the rewrite opened). With 490,000 objects
// these took seconds. With 9,999 pages one layout took a second (each page
// counted the content of all pages after it), each page's detected content
// made the layout again, and each page's drawing opened the whole file
// anew. While each job is taken in, and while its pages' contents arrive,
// the open preview window's menu opens and closes within a second at
// every click and key;
// the job then shows with its bytes and its first page's size, and its
// turned page that draws for ever shows that it ran past the drawing
// budget.
TEST_F(SpotColourPreviewOnScreen, TheMenuOpensWhileAHeavyTurnedJobIsTakenIn) {
  platform::setOSVersion(platform::OSVersion{11, 0, 0});
  ASSERT_TRUE(controller_->launch());
  platform::BackgroundDrawing::setEnabled(true);
  takeIn("DestinationPrinterID=q611 PageSize=A4 copies=1");
  ASSERT_FALSE(HasFatalFailure());
  auto* bar = host_->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_FALSE(bar->actions().isEmpty());
  suitetest::XInput input;

  struct Case {
    const char* name;
    std::vector<std::uint8_t> pdf;
    std::uint64_t pages;
  };
  const Case cases[] = {
      {"490,000 objects", suitetest::hostile::manyObjects(490'000), 1},
      {"9,999 pages", suitetest::hostile::manyPages(9'999, 9'999), 9'999},
      {"a page that draws for ever", suitetest::hostile::finelyTiledPage(0.01), 1},
  };
  std::vector<std::unique_ptr<platform::uiqt::WindowHost>> shown;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path pdf = root_.path() / "heavy.pdf";
    std::ofstream(pdf, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.pdf.data()),
               static_cast<std::streamsize>(c.pdf.size()));
    takenIn_ = nullptr;
    platform::NotificationCenter::defaultCenter().post(
        kPreviewNotification, nullptr,
        previewUserInfo({c.name, "DestinationPrinterID=q611 PageSize=A4 orientation-requested=4",
                         pdf.string()}));
    int clicks = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (takenIn_ == nullptr && std::chrono::steady_clock::now() < deadline) {
      EXPECT_TRUE(menuOpensAndClosesWithinASecond(*bar, input)) << "click " << clicks + 1;
      ++clicks;
    }
    ASSERT_NE(takenIn_, nullptr) << "the job is taken in";
    EXPECT_GT(clicks, 0) << "the menu was clicked while the job was taken in";
    EXPECT_EQ(takenIn_->pageNumber(), c.pages);
    EXPECT_EQ(takenIn_->previewData().pageCount(), static_cast<std::int64_t>(c.pages));
    EXPECT_EQ(takenIn_->orientationRequestedValue(), 4);
    ASSERT_TRUE(takenIn_->printData());
    EXPECT_EQ(takenIn_->printData()->size(), c.pdf.size());
    // The generator's pages are US Letter, 612 x 792 points.
    const platform::PdfRect printing = takenIn_->cupsOption().layoutOptions()->printingRect();
    EXPECT_EQ(printing.width(), 612);
    EXPECT_EQ(printing.height(), 792);
    // Shown, as the application shows a job taken in: its page is drawn.
    shown.push_back(std::make_unique<platform::uiqt::WindowHost>(takenIn_->previewWindow_));
    shown.back()->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(shown.back().get(), 10000));
    // Its pages' contents arrive one by one and the layout is made again.
    int later = 0;
    while (platform::BackgroundDrawing::pending() > 0 && std::chrono::steady_clock::now() < deadline) {
      EXPECT_TRUE(menuOpensAndClosesWithinASecond(*bar, input)) << "click " << later + 1 << " after";
      ++later;
    }
  }
  EXPECT_TRUE(platform::BackgroundDrawing::waitUntilDelivered(
      platform::GraphicsLimits{}.drawingBudget + std::chrono::minutes(1)));
  // The page that draws for ever shows, in red, why it is not drawn (the
  // log keeps a reason once per process: the test above reads it there).
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        shown.back()->syncNow();
        return uiqttest::failureRedPixels(shown.back()->grab().toImage()) > 100;
      },
      10000))
      << "the page shows why it is not drawn";
  platform::BackgroundDrawing::finish();
  platform::resetOSVersion();
}

// The main loop takes a job in from what the reader opened, without
// reading the file again: a spool file gone once it was opened still gives
// the job its first page's size, its print data and its pages.
TEST_F(SpotColourPreviewOnScreen, AJobIsTakenInFromTheFileAsItWasOpened) {
  platform::BackgroundDrawing::setEnabled(true);
  const fs::path pdf = root_.path() / "opened.pdf";
  suitetest::PdfBuilder().page({0, 0, 595, 842}).greyRect({100, 100, 300, 300}, 64).write(pdf);
  const auto size = fs::file_size(pdf);
  // The reader's work runs at once; the file goes before the main loop
  // takes the job in.
  platform::BackgroundDrawing::setRunner([&](platform::BackgroundDrawing::Work work) {
    work();
    fs::remove(pdf);
  });
  platform::NotificationCenter::defaultCenter().post(
      kPreviewNotification, nullptr,
      previewUserInfo({"Opened", "DestinationPrinterID=q611 PageSize=A4 orientation-requested=4",
                       pdf.string()}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return takenIn_ != nullptr; }, 20000)) << "the job is taken in";
  platform::BackgroundDrawing::setRunner({});
  ASSERT_FALSE(fs::exists(pdf));
  const platform::PdfRect printing = takenIn_->cupsOption().layoutOptions()->printingRect();
  EXPECT_EQ(printing.width(), 595);
  EXPECT_EQ(printing.height(), 842);
  ASSERT_TRUE(takenIn_->printData());
  EXPECT_EQ(takenIn_->printData()->size(), size);
  EXPECT_EQ(takenIn_->previewData().pageCount(), 1);
  EXPECT_TRUE(platform::BackgroundDrawing::waitUntilDelivered(std::chrono::minutes(1)));
  platform::BackgroundDrawing::finish();
}

// A person's print of the only job: Print clicked, the confirmation's OK
// clicked on the screen. The scheduler takes the job, the window closes,
// and with the last window and no document left the application quits
// (the program's loop ends on the quit).
TEST_F(SpotColourPreviewOnScreen, PrintConfirmedOnScreenClosesTheLastWindowAndQuits) {
  ui::Application::shared().setPresenter(std::make_shared<platform::uiqt::QtPresenter>());
  ui::ApplicationRun::shared().setDelegate(controller_.get());
  bool quit = false;
  ui::ApplicationRun::shared().setQuitHandler([&] { quit = true; });
  takeIn("DestinationPrinterID=q611 PageSize=A4 copies=1");
  ASSERT_FALSE(HasFatalFailure());

  suitetest::XInput input;
  const QString ok = QString::fromStdString((*platform::Bundle::mainBundle())->localizedString("AL_BTN_OK"));
  std::vector<QString> answered;
  uiqttest::ShowWatch<QMessageBox> confirm([&](QMessageBox& box) {
    for (QAbstractButton* button : box.buttons())
      if (button->text() == ok) {
        answered.push_back(box.informativeText());
        input.click(button->mapToGlobal(button->rect().center()));
        return;
      }
  });
  QWidget* print = widget(window()._runPrintButton);
  ASSERT_NE(print, nullptr);
  input.click(print->mapToGlobal(print->rect().center()));
  // As above, the scheduler may take long on a loaded machine.
  EXPECT_TRUE(QTest::qWaitFor([&] { return quit; }, 60000)) << "the application stays";
  EXPECT_EQ(answered.size(), 1u);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !host_->isVisible(); }, 10000)) << "the window stays";
  EXPECT_TRUE(ui::DocumentController::shared().documents().empty());
  EXPECT_EQ(jobsOf("q611"), 1);
}

// The bundle's text of a key.
QString bundleText(const char* key) {
  return QString::fromStdString((*platform::Bundle::mainBundle())->localizedString(key));
}

// View > Zoom… shows the zoom panel, whose Cancel is clicked; the
// application menu's Configuration… shows the configuration panel on the
// screen, and once the preview window is clicked again its View items act.
TEST_F(SpotColourPreviewOnScreen, ZoomAndConfigurationShowTheirWindowsAndTheViewItemsStayUsable) {
  ui::Application::shared().setPresenter(std::make_shared<platform::uiqt::QtPresenter>());
  platform::setOSVersion({11, 0, 0});
  ASSERT_TRUE(ZEPPVBundle::loadNibNamed("MainMenu", controller_.get()));
  takeIn("DestinationPrinterID=q611 PageSize=A4 copies=1");
  platform::resetOSVersion();
  ASSERT_FALSE(HasFatalFailure());
  QMenuBar* bar = host_->menuBar();
  ASSERT_NE(bar, nullptr);
  suitetest::XInput input;
  uiqttest::MenuClicks menus(*bar, input);

  // Zoom…: the panel shows; its Cancel ends it.
  std::vector<QString> zoomPanels;
  uiqttest::ShowWatch<QWidget> cancelZoom(
      [&](QWidget& panel) {
        zoomPanels.push_back(panel.windowTitle());
        for (auto* button : panel.findChildren<QPushButton*>())
          if (button->text() == bundleText("ZM_BTN_CANCEL"))
            input.click(button->mapToGlobal(button->rect().center()));
      },
      [](const QWidget& shown) { return shown.objectName() == "panel"; });
  ASSERT_TRUE(menus.choose(bundleText("MB_400"), bundleText("MB_406")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !zoomPanels.empty(); }, 10000)) << "no zoom panel";
  EXPECT_EQ(zoomPanels, std::vector<QString>{bundleText("ZM_TITLE")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return ui::Application::shared().modalWindow() == nullptr; }, 10000));

  // Configuration…: its panel shows on the screen (the preview window
  // clicked first, as the panel's end left no window active).
  QWidget* page = widget(window().baseView->pageViews().front());
  input.click(page->mapToGlobal(page->rect().center()));
  ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get(), 10000));
  // The application's menu comes first.
  ASSERT_TRUE(menus.choose(bar->actions().front()->text(), bundleText("MB_102")));
  const auto configurationShown = [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->windowTitle() == bundleText("PR_TITLE")) return true;
    return false;
  };
  ASSERT_TRUE(QTest::qWaitFor(configurationShown, 10000)) << "no configuration panel";

  // Back in the preview window (a click on its page), its toolbar's items
  // are usable again.
  input.click(page->mapToGlobal(page->rect().center()));
  ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get(), 10000));
  for (const char* key : {"TB_TXT_ZOOMIN", "TB_TXT_ZOOMOUT", "TB_TXT_WHOLE"}) {
    QToolButton* item = nullptr;
    for (auto* button : host_->findChild<QToolBar*>()->findChildren<QToolButton*>())
      if (button->text() == bundleText(key)) item = button;
    ASSERT_NE(item, nullptr) << key;
    EXPECT_TRUE(QTest::qWaitFor([&] { return item->isEnabled(); }, 10000)) << key << " stays disabled";
  }
}

// Every item of the preview's menu bar clicked as a person clicks it, with
// two jobs open: each menu opened by a click on its title and the item
// clicked, every alert and modal window answered by a click on its button.
// After each item the window's picture (the red patch of the page at the
// zoom the item promises), the window or sheet that came up (its texts
// fitting), or the application's state shows what the title says; Close
// ends the second window and Quit, chosen from the first's menu bar,
// ends the application. Every enabled item the opened menus showed must
// be in the table.
TEST_F(SpotColourPreviewOnScreen, EveryItemOfTheMenuBarDoesWhatItsTitleSays) {
  // Help opens the manual's web page through xdg-open: here a stand-in
  // that notes the address.
  const suitetest::UrlOpenerStandIn urlOpener(root_.path());

  ui::Application::shared().setPresenter(std::make_shared<platform::uiqt::QtPresenter>());
  ui::ApplicationRun::shared().setDelegate(controller_.get());
  bool quit = false;
  ui::ApplicationRun::shared().setQuitHandler([&] { quit = true; });
  platform::setOSVersion({11, 0, 0});
  ASSERT_TRUE(ZEPPVBundle::loadNibNamed("MainMenu", controller_.get()));
  takeIn("DestinationPrinterID=q611 PageSize=A4 copies=1");
  ASSERT_FALSE(HasFatalFailure());
  const std::unique_ptr<platform::uiqt::WindowHost> first = std::move(host_);
  takeIn("DestinationPrinterID=q611 PageSize=A4 copies=1");
  platform::resetOSVersion();
  ASSERT_FALSE(HasFatalFailure());
  ZEPPVWindowController& preview = window();
  ui::Window& shownWindow = *takenIn_->previewWindow_;
  suitetest::XInput input;
  uiqttest::MenuClicks menus(*host_->menuBar(), input);

  const QString name = bundleText("MB_100");
  const auto checked = [&](const QString& menu, const QString& item) {
    QAction* action = menus.look(menu, item);
    return action != nullptr && action->isChecked();
  };
  // The red patch (150 points square) of the page as the window shows it.
  const auto redPatch = [&] {
    EXPECT_TRUE(settle());
    EXPECT_TRUE(platform::BackgroundDrawing::waitUntilDelivered(std::chrono::seconds(60)));
    EXPECT_TRUE(settle());
    const QImage image = host_->grab().toImage();
    const QRect area = shownPaper();
    QRect red;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (countColours(image, QRect(x, y, 1, 1)).red == 1) red |= QRect(x, y, 1, 1);
    return red;
  };
  const double initialZoom = preview.baseView->zoomRatio();
  const auto patchAtTheZoom = [&] {
    const double ratio = preview.baseView->zoomRatio();
    EXPECT_NEAR(redPatch().width(), 150 * ratio / 100, 3) << "at " << ratio << " %";
  };
  const auto windowTitled = [](const QString& title) -> QWidget* {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->windowTitle() == title) return top;
    return nullptr;
  };
  const auto shownSheetFits = [&] {
    ASSERT_TRUE(QTest::qWaitFor([&] { return host_->sheetDialog() != nullptr; }, 10000)) << "no sheet";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host_->sheetDialog(), 10000));
    host_->syncNow();
    ui::Window* sheet = shownWindow.attachedSheet();
    ASSERT_NE(sheet, nullptr);
    uiqttest::FitCheck fits([&](const ui::View& view) { return host_->sheetRenderer()->widgetFor(view); });
    fits.checkTree(*sheet->contentView(), sheet->title());
  };
  const auto endSheetBy = [&](const QString& title) {
    QAbstractButton* button = nullptr;
    for (auto* candidate : host_->sheetDialog()->findChildren<QAbstractButton*>())
      if (candidate->text() == title && candidate->isVisible()) button = candidate;
    ASSERT_NE(button, nullptr) << title.toStdString();
    input.click(button->mapToGlobal(button->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host_->sheetDialog() == nullptr; }, 10000));
  };

  struct Item {
    QString menu, item;
    std::function<void()> check;
    QString answer = {};       // the button clicked on the alert or modal window that comes up
    QString modalWindow = {};  // the title of the modal window that comes up
  };
  const QString ok = bundleText("AL_BTN_OK"), cancel = bundleText("AL_BTN_CANCEL");
  const std::vector<Item> items = {
      {"View", "Zoom In",
       [&] {
         EXPECT_GT(preview.baseView->zoomRatio(), initialZoom);
         patchAtTheZoom();
       }},
      {"View", "Zoom Out",
       [&] {
         EXPECT_NEAR(preview.baseView->zoomRatio(), initialZoom, 0.01);
         patchAtTheZoom();
       }},
      {"View", "Zoom…", [&] { EXPECT_NEAR(preview.baseView->zoomRatio(), initialZoom, 0.01); },
       bundleText("ZM_BTN_CANCEL"), bundleText("ZM_TITLE")},
      {"View", "Show Rulers",
       [&] {
         const bool shown = checked("View", "Show Rulers");
         QWidget* ruler = widget(preview.scrollView->verticalRulerView());
         EXPECT_EQ(ruler != nullptr && ruler->isVisible(), shown);
       }},
      {"View", "Show Rulers",
       [&] {
         const bool shown = checked("View", "Show Rulers");
         QWidget* ruler = widget(preview.scrollView->verticalRulerView());
         EXPECT_EQ(ruler != nullptr && ruler->isVisible(), shown);
       }},
      {"View", "High-Resolution Preview",
       [&] {
         EXPECT_TRUE(checked("View", "High-Resolution Preview"));
         patchAtTheZoom();
       }},
      {"View", "High-Resolution Preview",
       [&] {
         EXPECT_FALSE(checked("View", "High-Resolution Preview"));
         patchAtTheZoom();
       }},
      {"View", "Hide Toolbar",
       [&] {
         EXPECT_TRUE(QTest::qWaitFor([&] { return !host_->toolBar()->isVisible(); }, 5000));
         EXPECT_NE(menus.look("View", "Show Toolbar"), nullptr);
       }},
      {"View", "Show Toolbar", [&] { EXPECT_TRUE(QTest::qWaitFor([&] { return host_->toolBar()->isVisible(); }, 5000)); }},
      {"View", "Customize Toolbar…",
       [&] {
         shownSheetFits();
         endSheetBy("Done");
       }},
      // The confirmation answered Cancel: nothing is printed, the window stays.
      {"File", "Print…",
       [&] {
         EXPECT_TRUE(host_->isVisible());
         EXPECT_EQ(jobsOf("q611"), 0);
       },
       cancel},
      {name, "About " + name, [] {}, ok},
      {name, bundleText("MB_102"),
       [&] {
         ASSERT_TRUE(QTest::qWaitFor([&] { return windowTitled(bundleText("PR_TITLE")) != nullptr; }, 10000));
         // Closed as by its close box.
         windowTitled(bundleText("PR_TITLE"))->close();
         EXPECT_TRUE(QTest::qWaitFor([&] { return windowTitled(bundleText("PR_TITLE")) == nullptr; }, 10000));
       }},
      {"Window", "Zoom",
       [&] {
         const ui::Rect screen = ui::Screen::main().visibleFrame();
         EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(host_->width() - screen.size.width) <= 1; }, 5000))
             << host_->width();
         EXPECT_GE(host_->menuBar()->mapToGlobal(QPoint(0, 0)).y(), 0) << "the menu bar stays on the screen";
       }},
      {"Window", "Zoom",
       [&] {
         const ui::Rect screen = ui::Screen::main().visibleFrame();
         EXPECT_TRUE(QTest::qWaitFor([&] { return host_->width() < screen.size.width - 1; }, 5000)) << host_->width();
       }},
      {"Window", "Bring All to Front", [&] { EXPECT_TRUE(QTest::qWaitForWindowActive(host_.get(), 5000)); }},
      {name, "Hide " + name, [&] { EXPECT_TRUE(QTest::qWaitFor([&] { return shownWindow.isMiniaturized(); }, 5000)); }},
      // Both windows come back; the last one brought back is the key
      // window and the active one on the screen.
      {name, "Show All",
       [&] {
         EXPECT_TRUE(QTest::qWaitFor(
             [&] {
               return !shownWindow.isMiniaturized() && !first->window().isMiniaturized() && host_->isVisible() &&
                      !host_->isMinimized() && first->isVisible() && !first->isMinimized();
             },
             5000));
         ui::Window* key = ui::Application::shared().keyWindow();
         ASSERT_NE(key, nullptr);
         QWidget* active = key == &shownWindow ? static_cast<QWidget*>(host_.get()) : first.get();
         EXPECT_TRUE(QTest::qWaitForWindowActive(active, 5000)) << "the key window is the active one";
       }},
      {"Window", "Minimize",
       [&] {
         EXPECT_TRUE(QTest::qWaitFor([&] { return shownWindow.isMiniaturized(); }, 5000));
         EXPECT_FALSE(first->window().isMiniaturized()) << "the other window stays";
         // Brought back as from the window list, which the X server here
         // has not.
         shownWindow.deminiaturize();
       }},
      {"Help", name + " Help",
       [&] {
         ASSERT_TRUE(QTest::qWaitFor([&] { return urlOpener.opened(); }, 10000));
         EXPECT_EQ(urlOpener.address().rfind("https://", 0), 0u);
       }},
      // Close, its question answered OK, ends this window; the first stays,
      // and the application runs.
      {"File", "Close",
       [&] {
         EXPECT_TRUE(QTest::qWaitFor([&] { return !host_->isVisible(); }, 10000));
         EXPECT_TRUE(first->isVisible());
         EXPECT_FALSE(quit);
       },
       ok},
  };

  std::set<uiqttest::MenuClicks::ItemName> listed;
  for (const Item& item : items) {
    SCOPED_TRACE((item.menu + " > " + item.item).toStdString());
    listed.insert({item.menu.toStdString(), item.item.toStdString()});
    // The walked window in front and active, as a click on it leaves it.
    if (!host_->isActiveWindow()) {
      host_->raise();
      host_->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get(), 10000));
    }
    std::vector<QString> answered;
    uiqttest::ShowWatch<QMessageBox> alerts([&](QMessageBox& box) {
      answered.push_back(box.text());
      for (QAbstractButton* button : box.buttons())
        if (button->text() == item.answer) input.click(button->mapToGlobal(button->rect().center()));
    });
    uiqttest::ShowWatch<QWidget> modal(
        [&](QWidget& window) {
          answered.push_back(window.windowTitle());
          for (auto* button : window.findChildren<QPushButton*>())
            if (button->text() == item.answer && button->isVisible())
              input.click(button->mapToGlobal(button->rect().center()));
        },
        [&](const QWidget& window) { return !item.modalWindow.isEmpty() && window.windowTitle() == item.modalWindow; });
    ASSERT_TRUE(menus.choose(item.menu, item.item));
    if (!item.answer.isEmpty()) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !answered.empty(); }, 10000)) << "nothing to answer came up";
      EXPECT_TRUE(QTest::qWaitFor([] { return ui::Application::shared().modalWindow() == nullptr; }, 10000));
    }
    item.check();
    if (HasFatalFailure()) return;
  }
  // Quit, walked last, from the first window's menu bar, ends the
  // application.
  listed.insert({name.toStdString(), ("Quit " + name).toStdString()});
  for (const auto& [menu, item] : menus.offered())
    EXPECT_TRUE(listed.contains({menu, item})) << menu << " > " << item << " is not walked";

  first->raise();
  first->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(first.get(), 10000));
  uiqttest::MenuClicks firstMenus(*first->menuBar(), input);
  // A question about the open job is answered OK.
  uiqttest::ShowWatch<QMessageBox> answerOK([&](QMessageBox& box) {
    for (QAbstractButton* button : box.buttons())
      if (button->text() == ok) input.click(button->mapToGlobal(button->rect().center()));
  });
  ASSERT_TRUE(firstMenus.choose(name, "Quit " + name));
  EXPECT_TRUE(QTest::qWaitFor([&] { return quit; }, 10000)) << "the application stays";
}

}  // namespace
}  // namespace proofsheet
