// The media setting panel with the installed lists of models 611 and 650:
// which rows a local or a remote queue gets, and the update and correction
// chains driven through their sheets with scripted answers of the
// maintenance object (the results a printer and the privileged helper give
// only in rare states), status notification by status notification.
#include <gtest/gtest.h>

#include <deque>

#include "../../../tests/sheets/sheet_test_support.h"
#include "caretaker/GuidanceSheetController.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "caretaker/settings/MediaSettingViewController.h"
#include "caretaker/settings/media_views.h"

namespace caretakertest {
namespace {

using caretaker::MediaSettingViewController;
using platform::Array;
using platform::Dictionary;
using platform::Value;

// The installed English texts the sheets must show.
constexpr const char* kCheckText = "Check whether the printer holds newer media information?";
constexpr const char* kOfferText =
    "The printer holds newer media information. Update the print queue now?";
constexpr const char* kUpToDateText = "The media information of the print queue is up to date.";
constexpr const char* kFinishedText = "The media information has been updated.";
// Expected for update result 128, which has a text of its own instead of counting as a failure.
constexpr const char* kNoMediaText = "The printer holds no media information to update.";
// Expected for the update results 2, 4, 8 and 0xFFFF, which all end in the same sheet.
constexpr const char* kFailedText = "The media information could not be updated.";
// Expected when there is no correction dictionary, or when none of its orders is 2.
constexpr const char* kCompleteText = "Every color profile this printer's media need is installed.";
// Expected when the dictionary's ICCOrder_Number is 1, even if its orders would otherwise lead to
// an offer.
constexpr const char* kNothingToCorrectText = "This printer offers no media to correct.";
constexpr const char* kCorrectOfferText =
    "Some color profiles of this printer's media are missing. Install them now?";
constexpr const char* kCorrectedText = "The missing color profiles have been installed.";
constexpr const char* kCorrectFailedText = "The color profiles could not be installed.";

// Stands in for the maintenance object. Requests are recorded and return at once, and nothing ends
// by itself: a test sets the result fields and then calls ended() to play the end of the request.
class ScriptedMaintenance : public caretaker::MediaMaintenance {
 public:
  bool valid = true;
  bool done = true;
  // Empty until ended() fills it with the name of the request that is supposed to have finished.
  std::optional<std::string> action;
  bool headerDiffers = false;
  std::uint32_t updateResult = 0;
  std::uint32_t correctResult = 0;
  Value correction;
  // Requests sent to the printer or helper, in order. Plain queries are not recorded, so an empty
  // list proves that the panel sent nothing.
  std::vector<std::string> calls;
  Value updateRequest;
  Value correctRequest;

  bool isPrinterIDValid() override { return valid; }
  bool isPrinterDone() override { return done; }
  std::optional<std::string> lastAction() override { return action; }
  void updatePrinterStatusWithRequests(std::int32_t) override { calls.push_back("status"); }
  Value mediaParametersArray() override { return {}; }
  // Returns true without any result. The answer to the check is given later through headerDiffers,
  // once the test ends the request.
  bool checkMediaUpdate() override {
    calls.push_back("checkMediaUpdate");
    return true;
  }
  // Read when the check has ended: true leads to the offer to update, false to the "up to date"
  // sheet.
  bool isPopHeaderDifference() override { return headerDiffers; }
  bool updateMediaWithInformation(const Value& information) override {
    calls.push_back("updateMediaWithInformation");
    // Keeps the dictionary so that a test can compare the flags the panel passed on with those
    // listed for the model.
    updateRequest = information;
    return true;
  }
  std::uint32_t updateMediaResult() override { return updateResult; }
  Value correctMediaDictionary() override { return correction; }
  bool correctMediaWithCorrectMediaDictionary(const Value& request) override {
    calls.push_back("correctMediaWithCorrectMediaDictionary");
    correctRequest = request;
    return true;
  }
  std::uint32_t correctMediaResult() override { return correctResult; }
};

// One flag answers both remote queries, so they never disagree in a test. The model is 650 even
// while a 611 panel is shown, so 611's rows cannot come from this number.
class QueueDirector : public caretaker::DirectorLink {
 public:
  bool remote = false;
  bool cancelled = false;
  void notify(const platform::Notification*, caretaker::ViewController&) override {}
  std::int32_t modelID() const override { return 650; }
  bool printerIsRemote_10_7() const override { return remote; }
  bool printerIsRemoteInteractive() const override { return remote; }
  bool isStatusRequestCancelled() const override { return cancelled; }
};

// The queue's main window controller: the views find the director through it.
class QueueWindowController : public platform::ui::WindowController,
                              public caretaker::MainWindowLink {
 public:
  QueueWindowController(std::shared_ptr<platform::ui::Window> window, QueueDirector& director)
      : platform::ui::WindowController(std::move(window)), director_(director) {}
  platform::ui::Rect zep_defaultWindowRect() const override { return {}; }
  platform::ui::Rect zep_defaultViewRect() const override { return {}; }
  caretaker::DirectorLink* zep_director() const override { return &director_; }

 private:
  // Not owned: the director has to outlive this controller.
  QueueDirector& director_;
};

// The members are public because the steps in the launch window test reach them through a
// MediaSetting reference, which a derived test class may not do with protected members.
class MediaSetting : public SheetTest {
 public:
  void SetUp() override {
    SheetTest::SetUp();
    // The window has to be visible from the start, since several tests decide by its visibility
    // whether a chain closed it.
    mainWindow->makeKeyAndOrderFront();
  }
  // Makes a panel for the model with a fresh scripted object, so its recorded calls start empty.
  // The remote flag goes into both the director and the printer record, and the director gets it
  // before the panel is made.
  std::unique_ptr<MediaSettingViewController> makeView(std::int64_t model, bool remote) {
    director.remote = remote;
    caretaker::VQUtilityPrinterModel record;
    record.zep_modelName = std::to_string(model);
    record.zep_modelNumber = model;
    record.zep_queName = "media" + std::to_string(model);
    record.zep_isRemote = remote;
    auto view = std::make_unique<MediaSettingViewController>(
        caretaker::VQUtilityViewCreator::viewInformationWithPanel("MediaSetting", ""),
        std::make_shared<caretaker::VQPrinterInformation>(record),
        caretaker::VQUtilityViewCreator::localizeInformationWithPanel("MediaSetting", model),
        mainWindow->contentView());
    // As the director does: the view shows in the window's box.
    mainWindow->contentView()->addSubview(view->zep_functionView());
    view->setZep_director(&director);
    view->setZep_window(mainWindow.get());
    auto scripted = std::make_unique<ScriptedMaintenance>();
    // Points at the newest panel's object only. A second call moves it on, and it must not be used
    // after that panel is gone.
    maintenance = scripted.get();
    view->setMediaMaintenance(std::move(scripted));
    return view;
  }
  // The message of the sheet on the window; "(none)" without one. The
  // panel's sheets have no extra button: one shown is named after the text.
  static std::string shownSheet(const MediaSettingViewController& view) {
    // A sheet object can remain after its sheet was closed, so its existence is not enough: it
    // also has to be shown.
    const auto& sheet = view.zep_guidanceSheet();
    if (!sheet || !sheet->isShown()) return "(none)";
    std::string shown = sheet->zep_messageString().value_or("(no message)");
    if (sheet->zep_extraButton() != nullptr && !sheet->zep_extraButton()->isHidden())
      shown += " (with an extra button)";
    return shown;
  }
  // A request of the maintenance object ended with the action.
  void ended(MediaSettingViewController& view, const char* action) {
    // The action is set before the notification, because the panel decides by the last action
    // whether, and how, to go on with its chain.
    maintenance->action = action;
    view.update(platform::Notification{"ZEPUtilityWindowUpdatemedia", nullptr, {}});
  }

  QueueDirector director;
  QueueWindowController windowController{mainWindow, director};
  ScriptedMaintenance* maintenance = nullptr;
};

// Covers both models on both kinds of queue. Only a remote 611 ends up without a row, and then the
// panel must have no help button and shrink to its bare height.
TEST_F(MediaSetting, ALocalQueueGetsTheUpdateRowAndARemoteOneTheCorrectionRow) {
  const struct {
    std::int64_t model;
    bool remote;
    std::vector<std::string> rows;
  } cases[] = {
      {650, false, {"ZEPUtilityUpdateMediaSetting"}},
      {650, true, {"ZEPUtilityCorrectMediaSetting"}},
      {611, false, {"ZEPUtilityUpdateMediaSetting"}},
      {611, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.model) + (c.remote ? " remote" : " local"));
    auto view = makeView(c.model, c.remote);
    EXPECT_EQ(view->shownFunctions(), c.rows);
    if (c.rows.empty()) {
      // No row: no help button, and 40 + 2 points.
      EXPECT_EQ(view->zep_helpButton(), nullptr);
      EXPECT_EQ(view->zep_functionView()->frame().height(), 42);
    } else {
      ASSERT_NE(view->zep_helpButton(), nullptr);
      // With a row, the panel must be taller than its bare 42 points and the help button together,
      // which leaves room for the row itself.
      EXPECT_GT(view->zep_functionView()->frame().height(),
                42 + view->zep_helpButton()->frame().height());
    }
  }
}

// Each result runs the whole chain on a new panel: question, check, offer, update, closing sheet.
// Results 1 and 256 end without a sheet, 0 and 128 have their own texts, and the others listed
// count as failures.
TEST_F(MediaSetting, TheUpdateChainAsksChecksOffersAndEndsByTheResult) {
  const struct {
    std::uint32_t result;
    const char* sheet;
  } cases[] = {
      {0, kFinishedText}, {1, "(none)"},      {128, kNoMediaText},    {256, "(none)"},
      {2, kFailedText},   {4, kFailedText},   {8, kFailedText},       {0xFFFF, kFailedText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    auto view = makeView(650, false);
    view->zepCheckUpdateMediaSetting();
    EXPECT_EQ(shownSheet(*view), kCheckText);
    view->zep_guidanceSheet()->closeSheetWithOK();
    // The whole list is compared, so OK on the question must send the check and nothing else. The
    // update has to wait for the second OK.
    EXPECT_EQ(maintenance->calls, std::vector<std::string>{"checkMediaUpdate"});
    // Must be set before the check ends, since the panel picks the next sheet at that moment.
    maintenance->headerDiffers = true;
    ended(*view, "ZEPUtilityCheckUpdateMedia");
    EXPECT_EQ(shownSheet(*view), kOfferText);
    view->zep_guidanceSheet()->closeSheetWithOK();
    // 650's flags for the update function: presets and localised names on,
    // general presets off.
    EXPECT_EQ(maintenance->updateRequest, Value(Dictionary{{"IsSupportPreset", true},
                                                           {"IsSupportLocalizedENMedia", true},
                                                           {"IsSupportGeneralPreset", false}}));
    maintenance->updateResult = c.result;
    ended(*view, "ZEPUtilityUpdateMedia");
    EXPECT_EQ(shownSheet(*view), c.sheet);
    EXPECT_TRUE(mainWindow->isVisible()) << "a window the user opened closed";
    // All cases share one window, so a sheet left open here would still be on it when the next
    // panel shows its question.
    if (view->zep_guidanceSheet() && view->zep_guidanceSheet()->isShown())
      view->zep_guidanceSheet()->closeSheetWithOK();
  }
}

TEST_F(MediaSetting, NoNewerMediaShowsUpToDateAndCancelSendsNothing) {
  auto view = makeView(650, false);
  view->zepCheckUpdateMediaSetting();
  view->zep_guidanceSheet()->closeSheetWithOK();
  // headerDiffers is still false, so the finished check leads to "up to date" instead of the
  // offer.
  ended(*view, "ZEPUtilityCheckUpdateMedia");
  EXPECT_EQ(shownSheet(*view), kUpToDateText);
  view->zep_guidanceSheet()->closeSheetWithOK();

  view->zepCheckUpdateMediaSetting();
  view->zep_guidanceSheet()->closeSheetWithCancel();
  // The one call is left from the first round. Had Cancel sent a check as well, there would be
  // two.
  EXPECT_EQ(maintenance->calls, std::vector<std::string>{"checkMediaUpdate"});
}

// A launch that opened the window closes it wherever the chain ends; one
// that found the window open leaves it.
TEST_F(MediaSetting, ALaunchWindowClosesWhenTheChainEnds) {
  // Each entry starts with the question sheet already open and plays the chain to a different end.
  const struct {
    const char* end;
    std::function<void(MediaSetting&, MediaSettingViewController&)> run;
  } ends[] = {
      {"Cancel on the question",
       [](MediaSetting&, MediaSettingViewController& v) {
         v.zep_guidanceSheet()->closeSheetWithCancel();
       }},
      {"nothing newer",
       [](MediaSetting& t, MediaSettingViewController& v) {
         v.zep_guidanceSheet()->closeSheetWithOK();
         t.ended(v, "ZEPUtilityCheckUpdateMedia");
         // OK on the "up to date" sheet is the last step of this chain.
         v.zep_guidanceSheet()->closeSheetWithOK();
       }},
      {"the authorisation cancelled",
       [](MediaSetting& t, MediaSettingViewController& v) {
         v.zep_guidanceSheet()->closeSheetWithOK();
         t.maintenance->headerDiffers = true;
         t.ended(v, "ZEPUtilityCheckUpdateMedia");
         v.zep_guidanceSheet()->closeSheetWithOK();
         // Result 256 shows no sheet, so no further click follows: the end of the update must
         // itself close a launch window.
         t.maintenance->updateResult = 256;
         t.ended(v, "ZEPUtilityUpdateMedia");
       }},
      {"the status sheet cancelled",
       [](MediaSetting& t, MediaSettingViewController& v) {
         v.zep_guidanceSheet()->closeSheetWithOK();
         // The check does end, but the director reports the request as cancelled. The chain has to
         // stop there, without another sheet to click.
         t.director.cancelled = true;
         t.ended(v, "ZEPUtilityCheckUpdateMedia");
       }},
  };
  for (const auto& end : ends) {
    // Each end runs both ways, because a chain that always closed the window, or never did, would
    // pass one half.
    for (const bool newWindow : {true, false}) {
      SCOPED_TRACE(std::string(end.end) + (newWindow ? ", new window" : ", window kept"));
      // The last entry sets this flag. Left on, it would stop the chain of the following run at
      // its first status.
      director.cancelled = false;
      // The run before may have closed the window, so it is shown again. Otherwise the check for a
      // kept window would fail for the wrong reason.
      mainWindow->makeKeyAndOrderFront();
      // The update row is listed, so even a remote queue starts the check.
      auto view = makeView(650, true);
      view->startCheckMediaUpdateWithIsNewLaunch(newWindow);
      EXPECT_EQ(shownSheet(*view), kCheckText);
      end.run(*this, *view);
      EXPECT_EQ(mainWindow->isVisible(), !newWindow);
    }
  }
}

TEST_F(MediaSetting, TheCorrectionIsOfferedOnlyForMissingProfilesAndEndsByTheResult) {
  // An order of 2 is what leads to the offer. One is enough, even next to an order of 0, while a
  // list holding only 0 and 3 counts as complete.
  const Array orders{Dictionary{{"Order", 0}}, Dictionary{{"Order", 2}, {"Name", "glossy.icc"}}};
  const struct {
    const char* what;
    Value dictionary;
    const char* sheet;
  } starts[] = {
      {"no dictionary", Value(), kCompleteText},
      {"number 1 wins over orders", Dictionary{{"ICCOrder_Number", 1}, {"ICCOrder_Array", orders}},
       kNothingToCorrectText},
      {"orders of 0 only",
       Dictionary{{"ICCOrder_Number", 2},
                  {"ICCOrder_Array", Array{Dictionary{{"Order", 0}}, Dictionary{{"Order", 3}}}}},
       kCompleteText},
      {"an order 2", Dictionary{{"ICCOrder_Number", 2}, {"ICCOrder_Array", orders}},
       kCorrectOfferText},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(start.what);
    auto view = makeView(650, true);
    maintenance->correction = start.dictionary;
    view->zepUpdateRemoteICCSetting();
    EXPECT_EQ(shownSheet(*view), start.sheet);
    // OK is pressed on each sheet, the purely informative ones included. Only OK on the offer may
    // send a request, so the call count is 1 there and 0 elsewhere.
    view->zep_guidanceSheet()->closeSheetWithOK();
    const bool offered = std::string(start.sheet) == kCorrectOfferText;
    EXPECT_EQ(maintenance->calls.size(), offered ? 1u : 0u);
  }

  const struct {
    std::uint32_t result;
    const char* sheet;
  } results[] = {{0, kCorrectedText}, {1, "(none)"}, {256, "(none)"}, {3, kCorrectFailedText}};
  for (const auto& r : results) {
    SCOPED_TRACE(r.result);
    auto view = makeView(650, true);
    maintenance->correction = Dictionary{{"ICCOrder_Number", 2}, {"ICCOrder_Array", orders}};
    view->zepUpdateRemoteICCSetting();
    view->zep_guidanceSheet()->closeSheetWithOK();
    // 650's flags for the correction function, and the offered orders.
    EXPECT_EQ(maintenance->correctRequest,
              Value(Dictionary{{"IsSupportPreset", true},
                               {"IsSupportLocalizedENMedia", true},
                               {"IsSupportGeneralPreset", false},
                               {"MediaArray", orders}}));
    maintenance->correctResult = r.result;
    ended(*view, "ZEPUtilityCorrectMedia");
    EXPECT_EQ(shownSheet(*view), r.sheet);
    if (view->zep_guidanceSheet() && view->zep_guidanceSheet()->isShown())
      view->zep_guidanceSheet()->closeSheetWithOK();
    EXPECT_TRUE(mainWindow->isVisible()) << "the correction never closes the window";
  }
}

TEST_F(MediaSetting, StatusOfAnotherRequestChangesNothingAndALostQueueShowsTheRemoveSheet) {
  auto view = makeView(650, false);
  ended(*view, "ZEPUtilityUpdatePrinterStatus");
  // Neither the panel's own sheet nor any other may be on the window, so both are checked.
  EXPECT_EQ(shownSheet(*view), "(none)");
  EXPECT_EQ(mainWindow->attachedSheet(), nullptr);
  EXPECT_TRUE(maintenance->calls.empty());

  // The update's result is still 0, which would normally show the "has been updated" sheet. The
  // lost queue must be noticed first, so a sheet is attached to the window, but it is not the
  // panel's guidance sheet.
  maintenance->valid = false;
  ended(*view, "ZEPUtilityUpdateMedia");
  EXPECT_EQ(shownSheet(*view), "(none)") << "a lost queue went on with the chain";
  EXPECT_NE(mainWindow->attachedSheet(), nullptr) << "no remove-queue sheet";
}

TEST_F(MediaSetting, TheHelpButtonOpensTheRowsHelpAnchor) {
  std::vector<std::string> opened;
  // The opener is set on the class and not on a panel, so one setting serves both panels made
  // below.
  MediaSettingViewController::setHelpOpener(
      [&](const std::optional<std::string>& anchor, const caretaker::VQPrinterInformation&) {
        opened.push_back(anchor.value_or("(none)"));
      });
  auto local = makeView(650, false);
  local->zep_helpButton()->performClick();
  auto remote = makeView(650, true);
  remote->zep_helpButton()->performClick();
  // Has to be reset before the test returns: the opener is shared by the whole program and refers
  // to the local list, which is gone afterwards.
  MediaSettingViewController::setHelpOpener(nullptr);
  // The anchor follows the row shown: the local queue's update row opens the first, the remote
  // queue's correction row the second.
  EXPECT_EQ(opened, (std::vector<std::string>{"PDG_UPDATE_MEDIA1", "PDG_UPDATE_MEDIA2"}));
}

// The printer information, the service object and the main view are all null here, so the panel
// must be constructible without them. The cast checks that the name leads to the right class, not
// just to some panel.
TEST_F(MediaSetting, TheProgramsRegistrationMakesThePanel) {
  caretaker::registerMediaViews();
  auto view = caretaker::VQUtilityViewCreator::viewControllerWithPanel(
      "MediaSetting", caretaker::VQUtilityViewCreator::viewInformationWithPanel("MediaSetting", ""),
      nullptr, nullptr,
      caretaker::VQUtilityViewCreator::localizeInformationWithPanel("MediaSetting", 650), nullptr);
  EXPECT_NE(dynamic_cast<MediaSettingViewController*>(view.get()), nullptr);
}

// The launcher's 'MDUP' request reaches the panel through the director as
// a media update starter: it opens the update check.
TEST_F(MediaSetting, TheMediaUpdateRequestStartsTheUpdateCheck) {
  auto view = makeView(650, false);
  // The cast mirrors a caller that knows only the starter interface, so the panel has to keep
  // deriving from it.
  auto* starter = dynamic_cast<caretaker::MediaUpdateStarter*>(view.get());
  ASSERT_NE(starter, nullptr);
  starter->startMediaUpdateWithIsNewLaunch(true);
  EXPECT_EQ(shownSheet(*view), kCheckText);
  // The panel has to remember the flag past this call, because it decides only at the end of the
  // chain whether to close the window.
  EXPECT_TRUE(view->zep_isNewLaunch());
}

}  // namespace
}  // namespace caretakertest
