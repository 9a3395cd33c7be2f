// The preview window controller, headless: the window's set-up from the
// job (roll and rotation choices, the controls a job turns off), the zoom
// commands and their limits, menu and toolbar validation, paging by
// scrolling, closing, the kept window frame and rulers, and the help
// address. The job's settings are a ZEPPVCupsOption filled as the intake
// would leave it; every expected value is worked out by hand beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ZEPPVAlert.h"
#include "ZEPPVBundle.h"
#include "ZEPPVDocument.h"
#include "cups_option_test_access.h"
#include "window_controller_test_support.h"
#include "platform/core/bundle.h"
#include "platform/core/notification_center.h"
#include "platform/core/preferences.h"
#include "platform/ui/application.h"
#include "platform/ui/application_run.h"
#include "platform/ui/document.h"
#include "platform/ui/presenter.h"
#include "platform/ui/screen.h"
#include "printercore/manual_urls.h"
#include "proofsheet/window/window_controller.h"
#include "ruler_label_check.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/temp_root.h"

namespace proofsheet {
namespace {

namespace ui = platform::ui;
using test::Access;

// Opens real documents and their windows without a display. A test calls open() with a function
// that adjusts the job, then addPages() if it needs pages, and then drives the controller's
// members and commands directly. Alerts are answered from the scripted presenter. The application,
// its run, the document controller, the screen and the main bundle are shared by the whole
// process, so both ends of a test put them back.
class PreviewWindow : public ::testing::Test {
 protected:
  // Clears the shared objects before configuring them, so a test does not start with what an
  // earlier one left. The nibs and the main bundle have to be in place before the first open(),
  // which loads a window and its texts.
  void SetUp() override {
    ui::Application::shared().reset();
    ui::ApplicationRun::shared().reset();
    ui::DocumentController::shared().reset();
    ui::Application::shared().setHeadless(true);
    ui::Application::shared().setPresenter(presenter_);
    registerProofsheetNibs();
    auto bundle = platform::Bundle::open(PROOFSHEET_BUNDLE_DIR);
    ASSERT_TRUE(bundle.ok()) << bundle.message();
    platform::Bundle::setMainBundle(*bundle);
  }
  void TearDown() override {
    // What closing windows left on the main loop (a closed document's
    // release) runs before the application goes.
    platform::MainLoop& loop = ui::Application::shared().runLoop();
    // The flag is set by a task of the test's own, queued behind the closing work. Waiting for it
    // gives that work its turn while the application still exists.
    bool drained = false;
    loop.post([&] { drained = true; });
    loop.runUntil([&] { return drained; });
    // The documents go before the application objects their windows use are reset.
    documents_.clear();
    ui::DocumentController::shared().reset();
    ui::ApplicationRun::shared().reset();
    ui::Application::shared().reset();
    ui::Screen::reset();
    platform::Bundle::setMainBundle(nullptr);
  }

  // A document of the job, its window loaded (set up from the job).
  ZEPPVWindowController& open(const std::function<void(WindowJobSettings&)>& prepare) {
    // rollJob fills in the common roll job first, so whatever prepare sets afterwards wins.
    auto settings = std::make_unique<WindowJobSettings>();
    rollJob(settings->job);
    prepare(*settings);
    // The plain pointer is taken before ownership moves into the document. Moving a unique_ptr
    // leaves the object at its address, so job() can go on reading what the controller writes.
    settings_ = settings.get();
    auto document = ZEPPVDocument::initWithCupsOption(std::move(settings));
    document->makeWindowControllers();
    // Kept until TearDown, so the returned controller reference outlives this call, also when a
    // test opens several windows in a loop.
    documents_.push_back(document);
    EXPECT_NE(document->windowController(), nullptr);
    return *document->windowController();
  }
  // Belongs to the window opened last, since each open() replaces settings_. Before the first
  // open() the pointer is null.
  ZEPPVCupsOption& job() const { return settings_->job; }
  // The last document opened; calling this before open() would read the back of an empty vector.
  ZEPPVDocument& document() const { return *documents_.back(); }

  // n pages of portrait A4 laid out by the document's model.
  void addPages(ZEPPVWindowController& controller, int pages) {
    // The steps run in this order because each uses the one before: the model receives the pages,
    // takes up the job's settings, the controller rebuilds its page views from the model, and only
    // then is there a page to fit the zoom to.
    suitetest::PdfBuilder pdf;
    for (int i = 0; i < pages; ++i) pdf.page({0, 0, 595, 842}).greyRect({100, 100, 300, 300}, 0);
    document().previewData().AddPDF(std::make_shared<const std::vector<std::uint8_t>>(pdf.build()), &job());
    document().previewData().updateFromCupsOption(&job());
    controller.reloadView();
    controller.initializeZoomRatio();
  }

  suitetest::TempRoot root_;
  // Created with the fixture, before SetUp hands it to the application. Tests queue answers on it
  // ahead of the alert: 1000 goes on, 1001 cancels.
  std::shared_ptr<ui::ScriptedPresenter> presenter_ = std::make_shared<ui::ScriptedPresenter>();
  std::vector<std::shared_ptr<ZEPPVDocument>> documents_;
  // Not owned: the settings were handed over to the document in open().
  WindowJobSettings* settings_ = nullptr;
};

// --- set-up ---------------------------------------------------------------------------------

TEST_F(PreviewWindow, CutSheetsTurnOffTheRollChoicesAndTheRotationBeforeTheWindowShows) {
  // The job asks for a turned page and for the no-blank option, both at 2, so the values of 1 read
  // back below can only come from the set-up overruling them.
  ZEPPVWindowController& window = open([](WindowJobSettings& s) {
    Access::cutStr(s.job) = "1";
    s.job.setRotateValue(2);
    s.job.setNoTBSpaceStr("2");
  });
  ASSERT_NE(window._rollPaperPopUpButton, nullptr);
  // Cut sheets select "Custom" at index 0, while the roll jobs of the next test select "36 in" at
  // index 2.
  EXPECT_EQ(window._rollPaperPopUpButton->itemTitles(), (std::vector<std::string>{"Custom", "24 in", "36 in"}));
  EXPECT_EQ(window._rollPaperPopUpButton->indexOfSelectedItem(), 0);
  EXPECT_FALSE(window._rollPaperPopUpButton->isEnabled());
  EXPECT_FALSE(window.noTBSpaceButton->isEnabled());
  EXPECT_FALSE(window.rotatePopUpButton->itemAtIndex(1)->isEnabled());
  EXPECT_EQ(window.rotatePopUpButton->indexOfSelectedItem(), 0);
  // The tags are the job's rotation values, one above the index: item 0 stands for 1 and item 1
  // for 2.
  EXPECT_EQ(window.rotatePopUpButton->itemAtIndex(0)->tag(), 1);
  EXPECT_EQ(window.rotatePopUpButton->itemAtIndex(1)->tag(), 2);
  // The choices are written back to the job as well as shown. Disabled controls alone would leave
  // the job holding 2 for the rotation.
  EXPECT_EQ(job().getRotate(), 1);
  EXPECT_EQ(job().getNoTBSpaceStr(), "1");
  EXPECT_EQ(job().getRollFit(), "1");
  EXPECT_EQ(job().getStartFitRollPaperWidth(), "1");
  // The titles come from the application's strings table.
  EXPECT_EQ(window.rotatePopUpButton->itemTitles(), (std::vector<std::string>{"None", "Rotate 90°"}));
  EXPECT_EQ(window._runPrintButton->title(), "Print");
}

TEST_F(PreviewWindow, RollJobsSelectTheirRollAndTurnOnlyWhatTheRollTakes) {
  // An absent pdeEnable is a case of its own and not the same as "0": only the "0" rows have the
  // turned page checked against the roll.
  struct Case {
    const char* name;
    std::optional<std::string> pdeEnable;
    std::int64_t rotate;
    platform::PdfRect paper;  // the document paper, points
    long selected;            // the rotation item
    bool rotateEnabled;
    std::int64_t rotateAfter;
  };
  // The custom roll is 61000 hundredths of a millimetre wide: a turned page
  // of height 1800 points is 1800 x 2540 / 72 = 63500 > 61000 long across it.
  const Case cases[] = {
      {"turned, fits", "0", 2, platform::geometry::makeRect(0, 0, 595, 842), 1, true, 2},
      {"turned, longer than the roll is wide", "0", 2,
       platform::geometry::makeRect(0, 0, 595, 1800), 0, true, 1},
      {"turned, the dialog's flag absent", std::nullopt, 2,
       platform::geometry::makeRect(0, 0, 595, 1800), 1, true, 2},
      // 842 x 595 points: 29704 x 20990 hundredths, wider than long.
      {"landscape", "0", 1, platform::geometry::makeRect(0, 0, 842, 595), 0, false, 1},
      {"portrait", "0", 1, platform::geometry::makeRect(0, 0, 595, 842), 0, true, 1},
  };
  // Each row opens a fresh window, because the rotation is decided while the window is set up.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZEPPVWindowController& window = open([&](WindowJobSettings& s) {
      Access::pdeEnable(s.job) = c.pdeEnable;
      Access::documentPaperRectLaidOut(s.job) = c.paper;
      s.job.setRotateValue(c.rotate);
    });
    EXPECT_EQ(window._rollPaperPopUpButton->indexOfSelectedItem(), 2);  // roll "36"
    EXPECT_TRUE(window._rollPaperPopUpButton->isEnabled());
    // Row two shows the selection and the enabling apart: 63500 does not fit into 61000, so the
    // page is turned back to item 0, yet item 1 can still be picked.
    EXPECT_EQ(window.rotatePopUpButton->indexOfSelectedItem(), c.selected);
    EXPECT_EQ(window.rotatePopUpButton->itemAtIndex(1)->isEnabled(), c.rotateEnabled);
    EXPECT_EQ(job().getRotate(), c.rotateAfter);
    // The dialog's flag 0 turns the side controls off.
    EXPECT_EQ(window.rotatePopUpButton->isEnabled(), c.pdeEnable != "0");
  }
}

TEST_F(PreviewWindow, BorderlessJobsAreNotCentredAndUnsupportedControlsHide) {
  // Centring is asked for and the printer can centre, so the borderless setting is the only reason
  // left for the box to be off.
  ZEPPVWindowController& window = open([](WindowJobSettings& s) {
    Access::noMarginStr(s.job) = "1";
    s.job.setCenterPrintStr("2");
    Access::printCentered(s.job) = "1";
  });
  // The box is disabled but stays visible, as opposed to the two controls at the end, which are
  // hidden because the job has no use for them.
  EXPECT_FALSE(window.centerPrintButton->isEnabled());
  EXPECT_EQ(window.centerPrintButton->state(), 0);
  // The text and the number of the setting are both checked, so that one cannot keep the old 2
  // while the other is reset.
  EXPECT_EQ(job().getCenterPrintStr(), "1");
  EXPECT_EQ(job().getCenterPrint(), 1);
  EXPECT_EQ(job().getBanner(), "1");
  EXPECT_FALSE(window.centerPrintButton->isHidden());
  // The printer does not know the no-blank option; no spot colours.
  EXPECT_TRUE(window.noTBSpaceButton->isHidden());
  EXPECT_TRUE(window.spotColorAreaButton->isHidden());
}

// --- zoom -----------------------------------------------------------------------------------

TEST_F(PreviewWindow, ZoomCommandsStepWithinTheLimits) {
  // asked is read for showZoom: only; the step commands work from the current ratio and leave it
  // at 0.
  struct Case {
    const char* command;
    double from;
    double asked;  // the zoom box's entry
    double expected;
  };
  const Case cases[] = {
      {"zoomOut:", 40, 0, 10},   // 40 - 50 is below 10: 10, not -10
      {"zoomOut:", 100, 0, 50},  //
      {"zoomIn:", 380, 0, 400},  // the container clamps 430 to 400
      {"zoomIn:", 100, 0, 150},  //
      {"showZoom:", 100, 7, 10},  // an entry of 7 is raised to 10
      {"showZoom:", 100, 100.4, 100},  // rounds to the current 100: nothing changes
      {"showZoom:", 100, 250, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " from " + std::to_string(c.from));
    ZEPPVWindowController& window = open([](WindowJobSettings&) {});
    addPages(window, 1);
    // Replaces the fitted ratio that addPages leaves, which depends on the window's size. The
    // assertion below makes sure the command starts from the row's value.
    window.baseView->setZoomRatio(c.from);
    window.baseView->zoomUpdate();
    ASSERT_NEAR(window.baseView->zoomRatio(), c.from, 1e-6);
    if (std::string(c.command) == "showZoom:") {
      // The entry is placed in the box first, because showZoom takes the ratio from the control it
      // is given.
      window.zoomComboBox->setOutRangeValue(static_cast<float>(c.asked));
      window.showZoom(window.zoomComboBox);
    } else {
      // Sent by name, as a menu or toolbar item sends it, so the test also fails if no one in the
      // chain answers to the command.
      ASSERT_TRUE(window.tryToPerform(c.command, nullptr));
    }
    EXPECT_NEAR(window.baseView->zoomRatio(), c.expected, 1e-6);
    // The box shows the container's ratio; images are kept up to 100.
    EXPECT_NEAR(window.zoomComboBox->numberValue(), c.expected, 1e-4);
    // The limit of 100 is included: 10, 50 and 100 keep the images, while 150, 250 and 400 do not.
    EXPECT_EQ(document().imageKeep(), c.expected <= 100);
  }
}

TEST_F(PreviewWindow, AboveOneHundredPercentThePageIsRenderedAtTheZoom) {
  struct Case {
    double ratio;
    std::int64_t resolution;  // dots per inch of the page's bitmap
  };
  // Images are kept (72 dpi) up to 100 percent; above, the bitmap follows
  // the zoom: 72 x 2 = 144 at 200, 72 x 3.5 = 252 at 350.
  const Case cases[] = {{100, 72}, {200, 144}, {350, 252}};
  // A new window for each ratio, so a bitmap drawn for an earlier ratio cannot be the one
  // measured.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    ZEPPVWindowController& window = open([](WindowJobSettings& s) { Access::cutStr(s.job) = "1"; });
    addPages(window, 1);
    window.zoomComboBox->setOutRangeValue(static_cast<float>(c.ratio));
    window.showZoom(window.zoomComboBox);
    ASSERT_NEAR(window.baseView->zoomRatio(), c.ratio, 1e-6);
    const std::vector<ZEPPVPageView*> pages = window.baseView->pageViews();
    ASSERT_EQ(pages.size(), 1u);
    // The bitmap is made when the view draws. Without this call the record would not yet hold an
    // image at the ratio just set.
    pages[0]->display();
    ZEPPVPageData* record = document().previewData().pageData();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->previewImage()->imageResolution(), c.resolution);
  }
}

TEST_F(PreviewWindow, TheInitialZoomFitsThePageAndTheBoxShowsIt) {
  ZEPPVWindowController& window = open([](WindowJobSettings&) {});
  addPages(window, 1);
  // The exact fit depends on the window's layout, so the test only bounds it: the ratio has to lie
  // strictly between the lowest zoom and full size.
  const double ratio = window.baseView->zoomRatio();
  EXPECT_EQ(window.baseView->zoomMode(), 0);
  EXPECT_GT(ratio, 10);
  EXPECT_LT(ratio, 100);
  // Adding 0.5 and cutting off the fraction rounds to the nearest whole number: 63.6 would show as
  // "64%".
  EXPECT_EQ(window.zoomComboBox->stringValue(), std::to_string(static_cast<int>(ratio + 0.5)) + "%");
  EXPECT_EQ(window.zoomComboBox->numberMax(), 400);
  EXPECT_EQ(window.zoomComboBox->numberMin(), 10);
}

TEST_F(PreviewWindow, ZoomInStopsAtTheJobsLimitAndZoomOutAtTen) {
  struct Case {
    bool fluorescent;
    const char* resolution;
    double limit;
    bool eightHundredPreset;
  };
  // The limit is cut down, not rounded: 300 / 72 is 416.67 percent and gives 416. Without
  // fluorescent inks it stays 400 whatever the resolution, as the last row shows with the 600 of
  // the first.
  const Case cases[] = {
      {true, "600X600DPI", 833, true},  // 600 / 72 as a percentage, any case
      {true, "300x300dpi", 416, false},
      {false, "600x600dpi", 400, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resolution);
    ZEPPVWindowController& window = open([&](WindowJobSettings& s) {
      s.fluorescent = c.fluorescent;
      Access::resolution(s.job) = c.resolution;
    });
    addPages(window, 1);
    // The 800% preset appears only where the limit reaches it: 833 does, 416 and 400 do not.
    const auto& presets = window.zoomComboBox->items();
    EXPECT_EQ(std::find(presets.begin(), presets.end(), "800%") != presets.end(),
              c.eightHundredPreset);
    EXPECT_EQ(window.baseView->maxZoomRatio(), c.limit);
    EXPECT_EQ(window.spotColorAreaButton->isHidden(), !c.fluorescent);
    const ui::UserInterfaceItem zoomIn{"zoomIn:"}, zoomOut{"zoomOut:"};
    // Validation compares the rounded ratio. With a limit of 833, 832 still allows zooming in, but
    // 832.6 rounds to 833 and does not.
    window.baseView->setZoomRatio(c.limit - 1);
    EXPECT_TRUE(window.validateUserInterfaceItem(zoomIn));
    window.baseView->setZoomRatio(c.limit - 0.4);  // rounds to the limit
    EXPECT_FALSE(window.validateUserInterfaceItem(zoomIn));
    window.baseView->setZoomRatio(11);
    EXPECT_TRUE(window.validateUserInterfaceItem(zoomOut));
    // The lower end is inclusive: at 10 there is nothing left to zoom out to, at 11 there is.
    window.baseView->setZoomRatio(10);
    EXPECT_FALSE(window.validateUserInterfaceItem(zoomOut));
  }
}

// --- validation, paging, closing --------------------------------------------------------------

TEST_F(PreviewWindow, PrintWaitsForTheSpoolScanAndTheToggleItemsShowTheirState) {
  ZEPPVWindowController& window = open([](WindowJobSettings&) {});
  const ui::UserInterfaceItem print{"runPrint:"};
  // Printing is held back for as long as the scan flag is set, and clearing the flag is enough to
  // allow it again.
  window.setScanPDFFlag(true);
  EXPECT_FALSE(window.validateUserInterfaceItem(print));
  window.setScanPDFFlag(false);
  EXPECT_TRUE(window.validateUserInterfaceItem(print));

  // validateMenuItem does two things: it returns whether the item is enabled and sets the item's
  // check mark from the window's state.
  ui::MenuItem rulers("Show Rulers"), toolbar("Hide Toolbar"), highResolution("High-Resolution");
  rulers.setAction("toggleRulerShown:");
  toolbar.setAction("toggleToolbar:");
  // Starts at 1 so that the 0 expected below proves that validation wrote the state.
  toolbar.setState(1);
  highResolution.setAction("toggleHighResolutionView:");
  EXPECT_TRUE(window.validateMenuItem(rulers));
  EXPECT_EQ(rulers.state(), 1);  // no stored value: rulers shown
  EXPECT_TRUE(window.validateMenuItem(toolbar));
  EXPECT_EQ(toolbar.state(), 0);
  // High resolution is the opposite of keeping images, so turning the keeping off must show the
  // item as checked.
  document().setImageKeep(false);
  EXPECT_TRUE(window.validateMenuItem(highResolution));
  EXPECT_EQ(highResolution.state(), 1);
}

TEST_F(PreviewWindow, ScrollingPastAPagesEndPagesThroughTheJobAndStopsAtItsEnds) {
  ZEPPVWindowController& window = open([](WindowJobSettings& s) { Access::cutStr(s.job) = "1"; });
  addPages(window, 3);
  ZEPPVData& model = document().previewData();
  ASSERT_EQ(model.pageCount(), 3);
  ASSERT_NE(window.verticalScroll_, nullptr);
  // Moves the scroller and then reports the scroll by hand, since no real scrolling happens here
  // to do it.
  const auto scrollTo = [&](double value) {
    window.verticalScroll_->setDoubleValue(value, 0.5);
    window.didScroll();
  };
  struct Step {
    double value;
    std::int64_t page;
  };
  // Traced from page 0: 0 stays on the first page, 1 goes on to page 1, 0.5 changes nothing, 1
  // goes on to page 2, and another 1 stays on the last page. Then 0 goes back to page 1, a second
  // 0 to page 0, and the third stays. A repeated end value pages again without a step to the
  // middle between.
  const Step steps[] = {{0, 0}, {1, 1}, {0.5, 1}, {1, 2}, {1, 2}, {0, 1}, {0, 0}, {0, 0}};
  for (const Step& step : steps) {
    scrollTo(step.value);
    EXPECT_EQ(model.currentPage(), step.page) << "at " << step.value;
  }
}

TEST_F(PreviewWindow, CloseWindowClosesOnlyTheWindowOfItsNumber) {
  ZEPPVWindowController& window = open([](WindowJobSettings&) {});
  // Gives the job its window's number, the one a close notification is matched with.
  window.initializeWindowNumber();
  ui::Window* shown = window.window();
  shown->makeKeyAndOrderFront();
  const long number = shown->windowNumber();
  EXPECT_EQ(job().getWindowNum(), number);
  platform::MainLoop& loop = ui::Application::shared().runLoop();
  // Posts the notification with the number as text, then waits one turn of the loop so the result
  // can be checked at once.
  const auto closeNumber = [&](long asked) {
    platform::NotificationCenter::defaultCenter().post(kCloseWindowNotification, nullptr,
                                                       {{"windowNum", platform::Value(std::to_string(asked))}});
    // The window closes on the next turn of the loop.
    bool turned = false;
    loop.post([&] { turned = true; });
    loop.runUntil([&] { return turned; });
  };
  // The wrong number comes first: were numbers ignored, the window would be gone before its own
  // was sent.
  closeNumber(number + 1);
  EXPECT_TRUE(shown->isVisible());
  closeNumber(number);
  EXPECT_FALSE(shown->isVisible());
}

TEST_F(PreviewWindow, ClosingAsksFirstAndKeepsTheFrame) {
  ZEPPVWindowController& window = open([](WindowJobSettings&) {});
  ui::Window* shown = window.window();
  shown->makeKeyAndOrderFront();
  // The answer has to be queued before performClose, which asks during the call. 1001 makes it
  // return false and leaves the window open.
  presenter_->expectAlert().answer(1001);
  EXPECT_FALSE(shown->performClose());
  EXPECT_TRUE(shown->isVisible());
  // Moved after the refused close, so the values kept below must be those at the moment of the
  // real close.
  shown->setFrame(ui::Rect{{120, 80}, {800, 600}}, false);
  presenter_->expectAlert().answer(1000);
  EXPECT_TRUE(shown->performClose());
  const platform::Dictionary kept = ZEPPVWindowController::defaults().dictionary(kPreviewWindowFrameKey);
  ASSERT_NE(kept.find("X"), nullptr);
  EXPECT_EQ(kept.find("X")->doubleValue(), 120);
  EXPECT_EQ(kept.find("Y")->doubleValue(), 80);
  EXPECT_EQ(kept.find("width")->doubleValue(), 800);
  EXPECT_EQ(kept.find("height")->doubleValue(), 600);
}

TEST_F(PreviewWindow, PrintAsksWithTheCopiesAndACancelLeavesTheJobAlone) {
  ZEPPVWindowController& window = open([](WindowJobSettings&) {});
  // Selecting the item in code changes the control only; the job's rotation state is still the old
  // one, as the assertion after next confirms.
  window.rotatePopUpButton->selectItemAtIndex(1);
  const std::int64_t before = job().getRotateState();
  // If the state were already 2, the final comparison could not tell a cancelled print from one
  // that wrote it.
  ASSERT_NE(before, 2);
  presenter_->expectAlert().answer(1001);
  window.runPrint();
  // Stops the test when no alert, or more than one, was shown, since the lines below read the
  // first entry.
  ASSERT_EQ(presenter_->history().size(), 1u);
  EXPECT_EQ(presenter_->history()[0].informative, "Print this job now? Copies: 2");
  EXPECT_EQ(presenter_->history()[0].buttons, (std::vector<std::string>{"OK", "Cancel"}));
  // Cancelled before the rotation state (2 for the turned item) was written.
  EXPECT_EQ(job().getRotateState(), before);
}

TEST_F(PreviewWindow, WithoutInstalledProfilesTheSourceProfileIsSRGB) {
  ZEPPVWindowController& window = open([](WindowJobSettings&) {});
  // With no profile to list, the field shows only its general title, while both paths in the job
  // still receive the sRGB profile so that neither is left empty.
  window.initializeIccProfilePopup();
  EXPECT_EQ(window.iccProfileField_->stringValue(), "Source profile");
  EXPECT_EQ(job().srcIccProfilePath(), kSRGBProfilePath);
  EXPECT_EQ(job().selectIccProfilePath(), kSRGBProfilePath);
}

TEST_F(PreviewWindow, TheSideColumnSitsRightOfThePageScrollView) {
  ZEPPVWindowController& window = open([](WindowJobSettings&) {});
  // Each constraint keeps the text it was made from, so the layout can be checked by its rules as
  // well as by the frames that come out.
  std::vector<std::string> sources;
  for (const ui::LayoutConstraint& constraint : window.window()->contentView()->constraints())
    sources.push_back(constraint.source);
  const auto has = [&](const std::string& source) {
    return std::find(sources.begin(), sources.end(), source) != sources.end();
  };
  // The negative distance puts the scroll view's top edge 2 points above that of the content.
  EXPECT_TRUE(has("V:|-(-2)-[scrollView]|"));
  EXPECT_TRUE(has("H:[scrollView]-20-[rollCaption(==captionWidth)]-20-|"));
  // The profile name is indented: 32 from the scroll view, 12 more than the caption, which puts it
  // at 700 + 32 = 732.
  EXPECT_TRUE(has("H:[scrollView]-32-[profileName]-20-|"));
  EXPECT_TRUE(has("print centred"));
  // The caption keeps its 160 points, 20 from the window's right edge
  // (900 - 20 - 160 = 720); the scroll view ends 20 before it.
  EXPECT_DOUBLE_EQ(window.rollPaperWidthToPreview->frame().origin.x, 720);
  EXPECT_DOUBLE_EQ(window.scrollView->frame().size.width, 700);
  EXPECT_DOUBLE_EQ(window._rollPaperPopUpButton->frame().origin.x, 720);
}

TEST_F(PreviewWindow, RightToLeftTheColumnAlignsRightAndItsLeadingEdgesBecomeTrailing) {
  // Set before open(), because the column is arranged while the window is loaded.
  ui::Application::shared().setUserInterfaceLayoutDirection(ui::LayoutDirection::RightToLeft);
  ZEPPVWindowController& window = open([](WindowJobSettings&) {});
  EXPECT_EQ(window.rollPaperWidthToPreview->alignment(), ui::TextAlignment::Right);
  EXPECT_EQ(window.centerPrintButton->imagePosition(), ui::CellImagePosition::ImageRight);
  EXPECT_EQ(window.rotatePopUpButton->userInterfaceLayoutDirection(), ui::LayoutDirection::RightToLeft);
  // The scroll view keeps the left edge. Only the inside of the column is mirrored, not the order
  // of the pages and the column.
  EXPECT_EQ(window.scrollView->frame().origin.x, 0);
  int leading = 0, trailing = 0;
  for (const ui::LayoutConstraint& constraint : window.window()->contentView()->constraints()) {
    if (constraint.source != "column leading") continue;
    // Each comparison adds 1 when true. A trailing constraint counts only if both of its ends are
    // trailing, so one joining a leading to a trailing edge would leave the total short of 7.
    leading += constraint.firstAttribute == ui::LayoutAttribute::Leading;
    trailing += constraint.firstAttribute == ui::LayoutAttribute::Trailing &&
                constraint.secondAttribute == ui::LayoutAttribute::Trailing;
  }
  EXPECT_EQ(leading, 0);
  EXPECT_EQ(trailing, 7);  // the roll caption against six controls and the roll pop-up
}

TEST_F(PreviewWindow, SoftProofStartsOffAndTheCheckBoxHandsTheOutputProfileBack) {
  // The job arrives with an output profile, which the set-up withholds while soft proof is off;
  // the profile's name is shown all the same.
  ZEPPVWindowController& window = open([](WindowJobSettings& s) {
    Access::colorSync(s.job) = "AP_ApplicationColorMatching";
    Access::profilePath(s.job) = SRGB_PROFILE_FILE;
  });
  EXPECT_EQ(job().getProfilePath(), std::nullopt);
  EXPECT_FALSE(window.softProofButton->isHidden());
  EXPECT_FALSE(window.profileName->isHidden());
  EXPECT_FALSE(window.profileName->stringValue().empty());
  addPages(window, 1);
  // Setting the state in code does not run the box's action, so softProof is called after it, as a
  // click would.
  window.softProofButton->setState(1);
  window.softProof();
  EXPECT_EQ(job().getProfilePath(), SRGB_PROFILE_FILE);
  window.softProofButton->setState(0);
  window.softProof();
  EXPECT_EQ(job().getProfilePath(), std::nullopt);
}

TEST_F(PreviewWindow, SpotColourAreasOfAJobWithoutThemWarnAndStillShow) {
  ZEPPVWindowController& window = open([](WindowJobSettings& s) {
    // The job claims fluorescent colours, but the added page holds only a grey square, which is
    // what brings up the warning.
    Access::cutStr(s.job) = "1";
    s.fluorescent = true;
  });
  addPages(window, 1);
  ASSERT_FALSE(window.spotColorAreaButton->isHidden());
  // One answer is queued for the whole test: switching the display on warns, switching it off must
  // not, as the last count confirms.
  presenter_->expectAlert().answer(1000);
  window.spotColorAreaButton->setState(1);
  window.spotColorAreaDisplay();
  ASSERT_EQ(presenter_->history().size(), 1u);
  EXPECT_EQ(presenter_->history()[0].informative,
            "The job asks for fluorescent spot colours, but none of its pages contains one.");
  ZEPPVPageData* record = document().previewData().pageData();
  ASSERT_NE(record, nullptr);
  // The warning does not hold the display back: the mode is set on the page's image after the
  // alert is answered, and returns to 0 with the box off.
  EXPECT_EQ(record->previewImage()->spotColorAreaDisplayMode(), 16);
  window.spotColorAreaButton->setState(0);
  window.spotColorAreaDisplay();
  EXPECT_EQ(record->previewImage()->spotColorAreaDisplayMode(), 0);
  EXPECT_EQ(presenter_->history().size(), 1u);
}

// --- the kept frame and rulers ----------------------------------------------------------------

TEST(PreviewWindowFrame, AStoredFrameIsFittedIntoTheScreen) {
  const ui::Rect screen{{0, 0}, {1440, 900}};
  struct Case {
    const char* name;
    ui::Rect stored;
    ui::Rect fitted;
  };
  // In each row only one direction is out of bounds, and the other must come back unchanged. An
  // overhang that the free space on the opposite side can absorb moves the frame and keeps its
  // size; a larger one gives the frame the screen's full extent from 0.
  const Case cases[] = {
      // Right edge 1540, 100 past the screen's 1440: moved left by 100.
      {"past the right edge", {{500, 100}, {1040, 600}}, {{400, 100}, {1040, 600}}},
      // Right edge 1550, 110 past; x 50 is below 110: the screen's width from 0.
      {"wider than the screen", {{50, 100}, {1500, 600}}, {{0, 100}, {1440, 600}}},
      // 30 left of the screen with 340 to spare on the right: x 0.
      {"left of the screen", {{-30, 100}, {1100, 600}}, {{0, 100}, {1100, 600}}},
      // 50 below with 250 to spare above: y 0.
      {"below the screen", {{100, -50}, {800, 700}}, {{100, 0}, {800, 700}}},
      // Top 1000, 100 above; y 300 is more: moved down by 100.
      {"above the top", {{100, 300}, {800, 700}}, {{100, 200}, {800, 700}}},
      // Top 1000, 950 above; y 50 is less: the screen's height.
      {"taller than the screen", {{100, 50}, {800, 950}}, {{100, 0}, {800, 900}}},
      {"inside", {{10, 20}, {300, 400}}, {{10, 20}, {300, 400}}},
  };
  for (const Case& c : cases) EXPECT_EQ(fittedWindowFrame(c.stored, screen), c.fitted) << c.name;
}

TEST_F(PreviewWindow, AStoredFrameAppliesOnlyWhenWhole) {
  // The second rectangle is the visible part, 25 points lower than the screen. The frame used here
  // ends at 700 and fits both.
  ui::Screen::setMain(ui::Rect{{0, 0}, {1440, 900}}, ui::Rect{{0, 0}, {1440, 875}});
  const platform::Value nan(std::nan(""));
  struct Case {
    const char* name;
    platform::Value stored;
    bool applied;
  };
  // Builds a complete frame around the x under test, so a rejected row fails because of that one
  // value.
  const auto frame = [](platform::Value x) {
    return platform::Value(platform::Dictionary{{"X", std::move(x)},
                                                {"Y", platform::Value(100.0)},
                                                {"width", platform::Value(1040.0)},
                                                {"height", platform::Value(600.0)}});
  };
  const Case cases[] = {
      {"whole", frame(platform::Value(500.0)), true},
      {"x missing", platform::Value(platform::Dictionary{{"Y", platform::Value(1.0)},
                                                         {"width", platform::Value(1.0)},
                                                         {"height", platform::Value(1.0)}}),
       false},
      {"x not a number", frame(platform::Value("500")), false},
      {"x not finite", frame(nan), false},
      {"not a dictionary", platform::Value("500,100"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZEPPVWindowController::defaults().set(kPreviewWindowFrameKey, c.stored);
    ZEPPVWindowController& window = open([](WindowJobSettings&) {});
    // Read before the load, so a rejected frame has to leave the window just where it was. The
    // accepted one is moved: 500 + 1040 is 100 past 1440, which gives x 400.
    const ui::Rect expected = c.applied ? ui::Rect{{400, 100}, {1040, 600}} : window.window()->frame();
    window.loadWindowFrame(kPreviewWindowFrameKey);
    EXPECT_EQ(window.window()->frame(), expected);
  }
}

TEST_F(PreviewWindow, RulersShowUnlessStoredOtherwise) {
  struct Case {
    const char* name;
    platform::Value stored;
    bool shown;
  };
  // Only the exact text "YES" or no value at all shows the rulers; other spellings and types count
  // as no.
  const Case cases[] = {
      {"absent", platform::Value(), true},
      {"YES", platform::Value("YES"), true},
      {"NO", platform::Value("NO"), false},
      {"yes in small letters", platform::Value("yes"), false},
      {"a number", platform::Value(1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stored before open(), since the window reads the setting while it is set up.
    ZEPPVWindowController::defaults().set(kPreviewRulerVisibleKey, c.stored);
    ZEPPVWindowController& window = open([](WindowJobSettings&) {});
    EXPECT_EQ(window.scrollView->rulersVisible(), c.shown);
  }
  // The last row left the number 1 stored, so this window opens with its rulers hidden. The first
  // toggle therefore shows them and stores "YES", the second stores "NO".
  ZEPPVWindowController& window = open([](WindowJobSettings&) {});
  window.toggleRulerShown();
  EXPECT_TRUE(window.scrollView->rulersVisible());
  EXPECT_EQ(ZEPPVWindowController::defaults().object(kPreviewRulerVisibleKey).stringValue(), "YES");
  window.toggleRulerShown();
  EXPECT_EQ(ZEPPVWindowController::defaults().object(kPreviewRulerVisibleKey).stringValue(), "NO");
}

// Both rulers of a roll job at the zoom's ends and in the middle: every
// label in the label font, whole across the ruler and clear of its marks.
TEST_F(PreviewWindow, BothRulersLabelsReadWholeAtTenHundredAndFourHundredPercent) {
  // Labels are measured through the application, so the measurer for digits goes in before any
  // ruler is laid out and the fixed one comes back at the end.
  ui::Application::shared().setTextMeasurer(std::make_shared<rulertest::SansDigitsMeasurer>());
  for (const char* units : {kRulerMillimetres, kRulerInches}) {
    ZEPPVWindowController& window = open([](WindowJobSettings&) {});
    addPages(window, 3);
    // Set after the pages are added, and the ratio is changed after that, so every check sees the
    // labels for the unit and zoom named in its message.
    window.scrollView->setRulerMeasurementUnits(units);
    for (double ratio : {10.0, 100.0, 400.0}) {
      window.baseView->setZoomRatio(ratio);
      for (ui::RulerView* ruler : {window.scrollView->horizontalRulerView(), window.scrollView->verticalRulerView()}) {
        ASSERT_NE(ruler, nullptr);
        const std::string where = std::string(units) + " at " + std::to_string(static_cast<int>(ratio)) + " %, " +
                                  (ruler == window.scrollView->verticalRulerView() ? "vertical" : "horizontal");
        // The helper checks the single labels; its result must also hold something, or a ruler
        // without labels would pass.
        EXPECT_FALSE(rulertest::expectRulerLabelsReadable(*ruler, where).empty()) << where;
      }
    }
  }
  ui::Application::shared().setTextMeasurer(std::make_shared<ui::FixedTextMeasurer>());
}

TEST_F(PreviewWindow, TheToolbarHoldsTheZoomAndHelpItemsAndTogglesWithItsMenuItem) {
  ZEPPVWindowController& window = open([](WindowJobSettings&) {});
  const std::shared_ptr<ui::Toolbar>& toolbar = window.window()->toolbar();
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(toolbar->toolbarIdentifier(), "KelvoLumaTRAVEPreview");
  EXPECT_TRUE(toolbar->isVisible());
  EXPECT_TRUE(toolbar->allowsUserCustomization());
  EXPECT_EQ(toolbar->displayMode(), ui::ToolbarDisplayMode::IconAndLabel);
  // The order is part of the check, and the lines below rely on it when they take item 0 as zoom
  // in and item 2 as the zoom box.
  EXPECT_EQ(toolbar->itemIdentifiers(),
            (std::vector<std::string>{"PVToolbarZoomInItem", "PVToolbarZoomOutItem", "PVToolbarZoomItem",
                                      "PVToolbarZoomWideItem", "PVToolbarZoomAllItem", "PVToolbarHelpItem"}));
  const ui::ToolbarItem& zoomIn = *toolbar->items()[0];
  EXPECT_EQ(zoomIn.label(), "Zoom In");
  EXPECT_EQ(zoomIn.toolTip(), "Zoom In");
  EXPECT_EQ(zoomIn.action(), "zoomIn:");
  // Without a target the action travels along the responder chain, which is how it reaches the
  // window's controller.
  EXPECT_EQ(zoomIn.target(), nullptr);
  EXPECT_NE(zoomIn.image(), nullptr);
  const ui::ToolbarItem& zoomBox = *toolbar->items()[2];
  EXPECT_EQ(zoomBox.view(), window.zoomItemView);
  EXPECT_EQ(zoomBox.minSize(), window.zoomItemView->frame().size);
  // When the toolbar has no room, an item with its own view is shown as a menu entry. This one is
  // disabled, as the entry has no box to type into.
  ASSERT_NE(zoomBox.menuFormRepresentation(), nullptr);
  EXPECT_FALSE(zoomBox.menuFormRepresentation()->isEnabled());
  EXPECT_EQ(zoomBox.menuFormRepresentation()->title(), "Zoom");
  // An unknown identifier: an item with nothing set.
  auto unknown = window.itemForItemIdentifier(*toolbar, "Other", true);
  EXPECT_TRUE(unknown->label().empty());
  EXPECT_TRUE(unknown->action().empty());
  // The View menu's item hides and shows it, retitled.
  ui::MenuItem toggle("Hide Toolbar");
  // The title names what the next click will do, so it changes together with the visibility, and a
  // second toggle must restore both.
  window.toggleToolbar(&toggle);
  EXPECT_FALSE(toolbar->isVisible());
  EXPECT_EQ(toggle.title(), "Show Toolbar");
  window.toggleToolbar(&toggle);
  EXPECT_TRUE(toolbar->isVisible());
  EXPECT_EQ(toggle.title(), "Hide Toolbar");
}

TEST_F(PreviewWindow, EveryTextOfTheWindowHasAnEnglishText) {
  const char* keys[] = {
      "SCALING_FORMAT_STR", "SCALING_FORMAT_INT", "MW_TXT_LAYOUT", "MW_TXT_PREVIEW", "MW_CHK_CENTERING",
      "MW_CHK_BLANK", "MW_CHK_SPOTCOLOR_AREA_DISPLAY", "MW_BTN_PRINT", "MW_CHK_SOFTPROOF", "MW_LST_NONE",
      "MW_LST_ROTATE90DEG", "MW_TXT_PROFILE", "AL_MSG_SPOTCOLOR_NOT_EXISTS", "AL_MSG_PRINT", "AL_MSG_QUIT",
      "AL_MSG_PRINT_FAILED", "MB_405", "MB_406", "MB_407", "MB_408", "TB_TXT_ZOOMIN", "TB_TXT_ZOOMOUT",
      "TB_TXT_ZOOM", "TB_TXT_ROLLWIDTH", "TB_TXT_WHOLE", "TB_TXT_HELP"};
  // A text equal to its key counts as missing, just like an empty one: it would put the bare key
  // on the screen.
  for (const char* key : keys) {
    const std::string text = localizedString(key);
    EXPECT_FALSE(text.empty() || text == key) << key;
  }
  // The confirmation takes the copies as its one number.
  EXPECT_EQ(applyFormat(localizedString("AL_MSG_PRINT"), "2"), "Print this job now? Copies: 2");
}

// --- help -----------------------------------------------------------------------------------

TEST(PreviewHelp, TheManualsLanguageAndAddress) {
  // The codes are not simply the localization in capitals: ja gives JP, and Chinese is told apart
  // by script, so plain zh has no code, like an unsupported or empty name.
  const std::pair<const char*, std::optional<std::string>> codes[] = {
      {"ja", "JP"}, {"en", "EN"}, {"zh-Hans", "SC"}, {"zh-Hant", "TC"}, {"nb", "NO"},
      {"cs", "CS"}, {"th", "TH"}, {"el", std::nullopt}, {"zh", std::nullopt}, {"", std::nullopt}};
  for (const auto& [localization, code] : codes)
    EXPECT_EQ(webManualLanguageStringWithAppLanguage(localization), code) << localization;
  // The page's path is sent as a parameter, so its slash appears as %2F. The next check shows that
  // a language without a code leaves LNG empty and the rest of the address unchanged.
  EXPECT_EQ(previewHelpURL("de", "2.1.0"), "https://" + ZEPUtilsManualRedirectHost() +
                                                "/go2.cgi?FNC=PRV&OSV=M&SFV=2.1.0&CTV=1.3&LNG=DE&CTN=PRV%2FTop.html");
  EXPECT_EQ(previewHelpURL("el", "2.1.0"), "https://" + ZEPUtilsManualRedirectHost() +
                                                "/go2.cgi?FNC=PRV&OSV=M&SFV=2.1.0&CTV=1.3&LNG=&CTN=PRV%2FTop.html");
}

TEST_F(PreviewWindow, TheHelpItemOpensTheManual) {
  ZEPPVWindowController& window = open([](WindowJobSettings&) {});
  ASSERT_TRUE(window.tryToPerform("zepPVShowHelp:", nullptr));
  // Headless, the application records the address it is asked to open, so the test reads it back
  // from there.
  ASSERT_EQ(ui::Application::shared().openedURLs().size(), 1u);
  // Searching backwards from position 0 can only match at the very start, which makes this a
  // prefix check. It ends at SFV= because the version after it is the bundle's own.
  EXPECT_EQ(ui::Application::shared().openedURLs()[0].rfind("https://" + ZEPUtilsManualRedirectHost() +
                                                                "/go2.cgi?FNC=PRV&OSV=M&SFV=",
                                                            0),
            0u);
}

}  // namespace
}  // namespace proofsheet
