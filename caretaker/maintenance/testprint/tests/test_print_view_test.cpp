// The test-print view's flows against a recording maintenance object: the
// buttons it builds, the routing of status notifications, the nozzle check
// on a network printer and on a local simplex printer, the media route of
// the nozzle check and the feed adjustment, the result sheet and its
// hand-over to the cleaning, and the ink quality.
#include <gtest/gtest.h>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/SelectFeederSheetController.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "caretaker/testprint/NozzleCheckFinishingSheetController.h"
#include "caretaker/testprint/SelectMediaTypeRadioSheetController.h"
#include "caretaker/testprint/TestPrintViewController.h"
#include "caretaker/testprint/register.h"
#include "platform/ui/alert.h"
#include "platform/ui/application.h"
#include "platform/ui/sheet.h"
#include "platform/ui/testing.h"
#include "servicekit/servicekit_keys.h"
#include "test_print_fixture.h"

namespace testprinttest {
namespace {

using caretaker::GuidanceSheetController;
using caretaker::SelectFeederSheetController;
using caretaker::ViewController;
using caretaker::testprint::NozzleCheckFinishingSheetController;
using caretaker::testprint::SelectMediaTypeRadioSheetController;
using caretaker::testprint::TestPrintViewController;
using platform::Array;
using platform::Dictionary;
using platform::Notification;
using Strings = std::vector<std::string>;

// The same string serves as entry of the support list, as key of the function's own section, as
// action of the finished request and as value of a hand-over's request.
constexpr const char* kNozzle = "ZEPUtilityNozzleCheck";

// The SelectMediaSheet entry is what sends the nozzle check through the printer's media list;
// simplexSection has none and offers radio choices for feeder and cartridge instead.
Dictionary mediaRouteSection() {
  return Dictionary{{"ZEPUtilitySupportFunction",
                     Array{kNozzle, "ZEPUtilityFeedAdjustment", "ZEPUtilityInkQuality"}},
                    {kNozzle, Dictionary{{"SelectMediaSheet", Dictionary{{"Kind", "Media"}}}}}};
}

// A null patternType leaves the Type key out altogether. That is a case of its own: the result
// sheet then comes up in its pattern variant, while "ImageLess" gives the other variant and "None"
// gives no sheet.
Dictionary simplexSection(const char* patternType) {
  Dictionary nozzle{
      {"ZEPUtilityCleaning", true},
      {"SelectFeederSheet", Dictionary{{"Radio", Array{"Rear", "Cassette"}}, {"Default", "Rear"}}},
      {"SelectInkCartridgeSheet",
       Dictionary{{"Radio", Array{"Black", "Colour"}}, {"Default", "Black"}}}};
  if (patternType != nullptr) nozzle.set("Type", patternType);
  return Dictionary{{"ZEPUtilitySupportFunction", Array{kNozzle}}, {kNozzle, nozzle}};
}

// Each test builds a view with make, starts a function on it, and plays the printer's answer with
// finished. The maintenance object lives through the whole test while make replaces director and
// view, so recorded requests pile up over several make calls unless a test clears them.
class TestPrintView : public MainWindowTest {
 protected:
  void make(const Dictionary& section, bool simplex, bool commandFilter,
            bool remoteInteractive = false, bool remote = false) {
    director = std::make_unique<RecordingDirector>(remoteInteractive);
    // The fourth argument of printerInformation is the feature level. 20143 lies below the 20153
    // from which the help button opens the nozzle page, so the help test builds its view without
    // make.
    view = std::make_shared<TestPrintViewController>(
        testPrintLayout(),
        printerInformation(section, simplex, commandFilter, 20143, remote), testPrintTexts(),
        mainWindow->contentView());
    view->setMaintenance(kit);
    // Window and director are handed over as raw pointers; the fixture stays their owner and has
    // to keep them while the view uses them.
    view->setZep_window(mainWindow.get());
    view->setZep_director(director.get());
    mainWindow->contentView()->addSubview(view->zep_functionView());
  }
  // A status notification of the finished request.
  void finished(std::optional<std::string> action, Dictionary params = {}) {
    // The notification's own dictionary is empty, so the view can learn action and parameters only
    // from the maintenance object. Both must be in place before update runs.
    kit->action = std::move(action);
    kit->params = params;
    view->update(Notification{"n", kit.get(), Dictionary{}});
  }
  // A borrowed pointer, null while no sheet is open. Closing a sheet can end it or bring up the
  // next one, so fetch it again after every close.
  GuidanceSheetController* sheet() const { return view->zep_guidanceSheet().get(); }
  // A new main window for the next case; the view and its sheets go
  // first, as in the program, where the window outlives its views.
  void freshWindow() {
    view.reset();
    mainWindow = std::make_shared<platform::ui::Window>(platform::ui::Size{640, 480});
  }
  // Null means either that no sheet is open or that the open one is of another class; a test that
  // needs the difference checks sheet() as well.
  template <typename T>
  T* sheetAs() const {
    return dynamic_cast<T*>(sheet());
  }

  std::shared_ptr<RecordingMaintenance> kit = std::make_shared<RecordingMaintenance>();
  std::unique_ptr<RecordingDirector> director;
  // Declared last and so destroyed first, before the director whose raw pointer it was given.
  std::shared_ptr<TestPrintViewController> view;
};

TEST_F(TestPrintView, TheViewCreatorMakesItForTheTestPrintPanel) {
  // The registration has to come before the creator is asked for the "TestPrint" panel by name.
  caretaker::testprint::registerTestPrintViews();
  auto made = caretaker::VQUtilityViewCreator::viewControllerWithPanel(
      "TestPrint", testPrintLayout(), printerInformation(mediaRouteSection(), false, false),
      nullptr, testPrintTexts(), mainWindow->contentView());
  EXPECT_NE(dynamic_cast<TestPrintViewController*>(made.get()), nullptr);
}

TEST_F(TestPrintView, ButtonsPerFunctionAndAnEmptyListGivesFortyPoints) {
  make(Dictionary{{"ZEPUtilitySupportFunction", Array{}}}, false, false);
  EXPECT_EQ(view->zep_functionView()->frame().height(), 40);
  EXPECT_TRUE(view->zep_functionView()->subviews().empty());

  // A function name the view does not know still gets its row: two names with three subviews each
  // give the six expected below.
  make(Dictionary{{"ZEPUtilitySupportFunction", Array{kNozzle, "ZEPUtilityNoSuchFunction"}}},
       false, false);
  EXPECT_EQ(view->zep_functionView()->subviews().size(), 6u);  // two rows of three
  EXPECT_GT(view->zep_functionView()->frame().height(), 40);
  // The test texts answer with the path of the key, joined by slashes, so the expected strings in
  // these tests show which text was looked up.
  EXPECT_EQ(view->zep_nozzleCheckName(), "ZEPUtilityNozzleCheck/Title");
}

TEST_F(TestPrintView, TheMediaRouteAsksForStatus32AndSendsTheChosenInput) {
  make(mediaRouteSection(), false, true);
  view->nozzleCheck();
  // Nothing is printed yet and no sheet is open: the choices come from the printer, so the flow
  // pauses here until a status notification arrives.
  EXPECT_EQ(kit->sent(), (Strings{"status 32"}));
  // The two rows differ in both ids, so the request reveals which one was taken: row 1 has
  // INPUTBINID 2 and MediaID16 50, which must come out as "2 50".
  kit->media = Array{Dictionary{{"input", Dictionary{{"Message", "Sheet Feeder"},
                                                     {"INPUTBINID", 1},
                                                     {"INPUTBINTYPE", 2}}},
                                {"type", Dictionary{{"Message", "Plain Paper"}, {"MediaID16", 0}}},
                                {"size", Dictionary{{"Message", "A4"}}}},
                     Dictionary{{"input", Dictionary{{"Message", "Upper Roll"},
                                                     {"INPUTBINID", 2},
                                                     {"INPUTBINTYPE", 1}}},
                                {"type", Dictionary{{"Message", "Sample Glossy Roll"},
                                                    {"MediaID16", 50}}},
                                {"wid", "610mm"}}};
  // A status request without the media bit opens nothing.
  finished(servicekit::ZEPUtilityUpdatePrinterStatus,
           Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 2}});
  EXPECT_EQ(sheet(), nullptr);
  finished(servicekit::ZEPUtilityUpdatePrinterStatus,
           Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 32}});
  auto* media = sheetAs<SelectMediaTypeRadioSheetController>();
  ASSERT_NE(media, nullptr);
  // Row 0 is preselected. Moving to row 1 before OK shows that the selection is read when the
  // sheet closes, not when it opens.
  EXPECT_EQ(media->zep_matrix()->selectedRow(), 0);
  media->zep_matrix()->selectCellAtRow(1, 0);
  media->closeSheetWithOK();
  EXPECT_EQ(kit->requests.back(), "nozzleCheckWithInputBin 2 50");
  // The title belongs to the job that follows it, so it has to be the request directly before the
  // check.
  EXPECT_EQ(kit->requests[kit->requests.size() - 2], "title ZEPUtilityNozzleCheck/Title");
  // The printed check ends on the result sheet.
  finished(kNozzle);
  EXPECT_NE(sheetAs<NozzleCheckFinishingSheetController>(), nullptr);
}

TEST_F(TestPrintView, TheFeedAdjustmentAlwaysTakesTheMediaRoute) {
  // This section has no SelectMediaSheet entry and the queue no command filter, yet the adjustment
  // still asks for the media list first.
  make(Dictionary{{"ZEPUtilitySupportFunction", Array{"ZEPUtilityFeedAdjustment"}}}, false, false);
  view->zepFeedAjustment();
  EXPECT_EQ(kit->sent(), (Strings{"status 32"}));
  kit->media = Array{Dictionary{{"input", Dictionary{{"INPUTBINID", 4}}},
                                {"type", Dictionary{{"MediaID16", 9}}}}};
  // 0x22 is 32 + 2: the media bit counts even when other bits are set beside it, so the view must
  // test the bit and not compare the whole number.
  finished(servicekit::ZEPUtilityUpdatePrinterStatus,
           Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 0x22}});
  ASSERT_NE(sheetAs<SelectMediaTypeRadioSheetController>(), nullptr);
  sheet()->closeSheetWithOK();
  // The title is set on every queue for the feed adjustment.
  EXPECT_EQ(kit->requests.back(), "feedAdjustmentWithInputBin 4 9");
  EXPECT_EQ(kit->requests[kit->requests.size() - 2], "title ZEPUtilityFeedAdjustment/Title");
}

// With the simplex flag set on a local printer both functions stop before the status request;
// without it the same section sends "status 32".
TEST_F(TestPrintView, OnALocalSimplexPrinterTheMediaRouteSendsNothing) {
  make(mediaRouteSection(), true, false);
  view->nozzleCheck();
  view->zepFeedAjustment();
  EXPECT_TRUE(kit->requests.empty());
}

TEST_F(TestPrintView, AMediaErrorShowsItsAlertInsteadOfARequest) {
  struct Case {
    int err;
    bool remote;
    const char* message;
  };
  // Error 2 gives the same message on local and remote queues. Error 5 depends on the queue:
  // "Remote" on a remote one, "Unknown" on a local one.
  const Case cases[] = {{2, false, "NoMedia"}, {2, true, "NoMedia"}, {5, true, "Remote"},
                        {5, false, "Unknown"}};
  for (const Case& c : cases) {
    // The recorder outlives the window and view of each case, so its list is emptied by hand;
    // otherwise the single "status 32" expected below would hold for the first case only.
    kit->requests.clear();
    freshWindow();
    make(mediaRouteSection(), false, false, false, c.remote);
    view->nozzleCheck();
    kit->media = Array{Dictionary{{"input", Dictionary{{"INPUTBINID", 1}}},
                                  {"type", Dictionary{{"Err", c.err}}}}};
    finished(servicekit::ZEPUtilityUpdatePrinterStatus,
             Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 32}});
    ASSERT_NE(sheet(), nullptr);
    // The faulty row does not keep the media sheet from opening. The error is acted on at OK,
    // where the alert takes the place of the print request.
    sheet()->closeSheetWithOK();
    EXPECT_EQ(kit->sent(), (Strings{"status 32"})) << c.message;
    ASSERT_NE(mainWindow->attachedSheet(), nullptr) << c.message;
    auto* alert = platform::ui::find<platform::ui::TextField>(
        *mainWindow->attachedSheet()->contentView(), "alertMessage");
    ASSERT_NE(alert, nullptr) << c.message;
    EXPECT_EQ(alert->stringValue(),
              std::string("ZEPUtilityNozzleCheck/SelectMediaSheet/AlertMessage/") + c.message);
  }
}

TEST_F(TestPrintView, ASimplexPrinterAsksForTheFeederOnceAndRemembersIt) {
  make(simplexSection(nullptr), true, false);
  view->nozzleCheck();
  auto* feeders = sheetAs<SelectFeederSheetController>();
  ASSERT_NE(feeders, nullptr);
  EXPECT_EQ(feeders->zep_radioDefaultRepresantation(), "Rear");
  // The last part of the recorded request is the cartridge, "-" when none was chosen. The first
  // run sends the check without asking for one.
  feeders->closeSheetWithOK();
  // No further guidance sheet: the check goes out with the chosen feeder.
  EXPECT_EQ(kit->sent(), (Strings{"nozzleCheck Rear -"}));
  EXPECT_EQ(view->nozzleCheckSelectedFeeder(), "Rear");
  EXPECT_EQ(sheet(), nullptr);
  // Later the remembered feeder skips the sheet; the cartridge sheet follows.
  view->nozzleCheck();
  ASSERT_NE(sheet(), nullptr);
  // A sheet is open but it is not a radio sheet: with the feeder known, a plain guidance sheet
  // comes first and its OK leads to the cartridges.
  EXPECT_EQ(sheetAs<SelectFeederSheetController>(), nullptr);
  sheet()->closeSheetWithOK();
  // Feeder and cartridge choices share one controller class, so the class alone cannot tell them
  // apart; "Black" in the request below does.
  auto* cartridges = sheetAs<SelectFeederSheetController>();
  ASSERT_NE(cartridges, nullptr);
  cartridges->closeSheetWithOK();
  EXPECT_EQ(kit->sent().back(), "nozzleCheck Rear Black");
  // The cartridge is remembered too, until a job does not complete.
  kit->printerDone = false;
  finished(kNozzle);
  // A nozzle check that ends with the printer not done drops both remembered choices.
  EXPECT_EQ(view->nozzleCheckSelectedFeeder(), std::nullopt);
  EXPECT_EQ(view->nozzleCheckSelectedInkCartridge(), std::nullopt);
}

TEST_F(TestPrintView, ANetworkPrinterPrintsOnTheGeneralFeeder) {
  // The section still lists feeders and cartridges, but they are not offered when the simplex flag
  // is off; the general feeder is sent without a choice.
  make(simplexSection(nullptr), false, true);
  view->nozzleCheck();
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->zep_informativeString(), "extra/General");
  EXPECT_FALSE(sheet()->zep_extraButton()->isHidden());
  sheet()->closeSheetWithOK();
  EXPECT_EQ(kit->requests,
            (Strings{"title ZEPUtilityNozzleCheck/Title", "nozzleCheck ZEPUtilityFeeder_General -"}));
}

TEST_F(TestPrintView, PatternTypeNoneEndsAfterTheJobButCountsThePrints) {
  Dictionary section = simplexSection("None");
  // Changes the nested dictionary in place, so it must happen before make hands the section to the
  // view.
  section.find(kNozzle)->asDictionary()->set("ZEPUtilityUpdatePrintNumber", true);
  make(section, false, false);
  kit->totalAvailable = true;
  kit->total = 120;
  finished(kNozzle);
  EXPECT_EQ(sheet(), nullptr);
  EXPECT_EQ(view->zep_printNumber(), 120);
}

TEST_F(TestPrintView, TheResultSheetsAnswerThatAsksForACleaning) {
  struct Case {
    const char* type;
    long code;
    bool cleaning;
  };
  // Code 1 is OK and 2 is Cancel. The meaning flips with the variant: Cancel asks for the cleaning
  // on the image-less sheet, OK does on the pattern sheet. Together with the default buttons
  // checked below, the default answer never starts a cleaning.
  const Case cases[] = {{"ImageLess", 2, true}, {"ImageLess", 1, false}, {nullptr, 1, true},
                        {nullptr, 2, false}};
  for (const Case& c : cases) {
    freshWindow();
    make(simplexSection(c.type), false, false);
    finished(kNozzle);
    auto* result = sheetAs<NozzleCheckFinishingSheetController>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->zep_imageLess(), c.type != nullptr);
    // OK is the default of the image-less variant, Cancel of the pattern.
    EXPECT_EQ(result->window()->defaultButton() == result->zep_okButton(), c.type != nullptr);
    if (c.code == 1)
      result->closeSheetWithOK();
    else
      result->closeSheetWithCancel();
    EXPECT_EQ(sheet(), nullptr);
    ASSERT_EQ(director->notified.size(), c.cleaning ? 1u : 0u) << c.code;
    if (c.cleaning) {
      // The hand-over to the cleaning passes no notification, whereas a finished request of
      // another function is passed on with its notification.
      EXPECT_FALSE(director->notified[0].has_value());
    }
  }
}

TEST_F(TestPrintView, OtherFinishedRequestsGoToTheDirectorUnchanged) {
  make(simplexSection(nullptr), false, false);
  finished("ZEPUtilityCleaning");
  ASSERT_EQ(director->notified.size(), 1u);
  ASSERT_TRUE(director->notified[0].has_value());
  EXPECT_EQ(director->notified[0]->sender, kit.get());
}

TEST_F(TestPrintView, AHandOverStartsTheNozzleCheckOnlyWhenItAsksForOne) {
  make(simplexSection(nullptr), false, false);
  const Notification other{"d", nullptr, Dictionary{{"ZEPJUtilityRequest", "ZEPUtilityCleaning"}}};
  view->zepHandleEvent(&other);
  EXPECT_EQ(sheet(), nullptr);
  const Notification asks{"d", nullptr, Dictionary{{"ZEPJUtilityRequest", kNozzle}}};
  view->zepHandleEvent(&asks);
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(view->zep_testPrintFunction(), kNozzle);
  sheet()->closeSheetWithCancel();
  // A null event starts the check just as an explicit request does. The sheet was cancelled
  // before, so the one found now is new.
  view->zepHandleEvent(nullptr);
  EXPECT_NE(sheet(), nullptr);
}

TEST_F(TestPrintView, InkQualitySendsTheAgitationWithATitleOnlyOnCommandQueues) {
  for (bool commandFilter : {false, true}) {
    kit->requests.clear();
    make(mediaRouteSection(), false, commandFilter);
    view->inkQuality();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->zep_messageString(), "ZEPUtilityInkQuality/GuideMsg");
    sheet()->closeSheetWithOK();
    const Strings expected = commandFilter ? Strings{"title ZEPUtilityInkQuality/Title", "agitation"}
                                           : Strings{"agitation"};
    EXPECT_EQ(kit->requests, expected);
    // Once the agitation is sent no function stays pending in the view.
    EXPECT_EQ(view->zep_testPrintFunction(), std::nullopt);
  }
}

TEST_F(TestPrintView, ARemovedQueueStopsTheRouting) {
  make(simplexSection(nullptr), false, false);
  // The same finished check would otherwise open the result sheet; with an invalid printer id
  // neither the sheet nor the director is reached.
  kit->idValid = false;
  finished(kNozzle);
  EXPECT_EQ(sheet(), nullptr);
  EXPECT_TRUE(director->notified.empty());
}

TEST_F(TestPrintView, HistoryOfAnotherKindEndsTheStepSilently) {
  struct Case {
    const char* what;
    std::optional<std::string> action;
    platform::Value params;
  };
  // Each case spoils one condition of the media route. The text "32" must not be converted to a
  // number, and 1 is a number without the 32 bit.
  const Case cases[] = {
      {"no action", std::nullopt, Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 32}}},
      {"parameters missing", servicekit::ZEPUtilityUpdatePrinterStatus, platform::Value()},
      {"parameters not a dictionary", servicekit::ZEPUtilityUpdatePrinterStatus, Array{32}},
      {"the request as text", servicekit::ZEPUtilityUpdatePrinterStatus,
       Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, "32"}}},
      {"another request", servicekit::ZEPUtilityUpdatePrinterStatus,
       Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 1}}}};
  for (const Case& c : cases) {
    make(mediaRouteSection(), false, false);
    view->nozzleCheck();
    // Set directly and not through finished, which takes only a dictionary and could not pass the
    // empty value or the array.
    kit->action = c.action;
    kit->params = c.params;
    view->update(Notification{"n", kit.get(), Dictionary{}});
    EXPECT_EQ(sheet(), nullptr) << c.what;
    EXPECT_TRUE(director->notified.empty()) << c.what;
  }
}

TEST_F(TestPrintView, TheHelpButtonOpensTheNozzleCheckPageFromItsFeatureLevelOn) {
  std::vector<std::string> opened;
  TestPrintViewController::setHelpOpener(
      [&opened](const std::optional<std::string>& anchor, const caretaker::VQPrinterInformation&) {
        opened.push_back(anchor.value_or("-"));
      });
  struct Case {
    std::int64_t featureLevel;
    const char* anchor;
  };
  // The two levels sit on either side of the switch: 20152 still opens "INITIAL", 20153 is the
  // first to open "NOZZLE".
  for (const Case& c : {Case{20152, "INITIAL"}, Case{20153, "NOZZLE"}}) {
    opened.clear();
    freshWindow();
    director = std::make_unique<RecordingDirector>(false);
    view = std::make_shared<TestPrintViewController>(
        testPrintLayout(), printerInformation(simplexSection(nullptr), false, false, c.featureLevel),
        testPrintTexts(), mainWindow->contentView());
    view->setMaintenance(kit);
    view->setZep_window(mainWindow.get());
    view->nozzleCheck();
    ASSERT_NE(sheet(), nullptr);
    sheet()->extraButtonClick();
    EXPECT_EQ(opened, (Strings{c.anchor})) << c.featureLevel;
    // Help leaves the sheet open, so the user can read the page and go on; the test has to cancel
    // the sheet itself.
    EXPECT_TRUE(sheet()->isShown());
    sheet()->closeSheetWithCancel();
  }
  // The opener is static and its lambda refers to the local vector, so it is taken out before that
  // vector goes out of scope.
  TestPrintViewController::setHelpOpener(nullptr);
}

}  // namespace
}  // namespace testprinttest
