// The cleaning view's panel and flows, headless, against a maintenance
// object over a scripted scheduler: which sheets each function opens, the
// request each OK sends (its command line and job title), the pages of a
// roller cleaning, the end of a request, and the hand-over with the test
// print view through a director of the real kind.
#include <gtest/gtest.h>

#include <filesystem>

#include "caretaker/SelectFeederSheetController.h"
#include "caretaker/VQUtilityDirector.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "cleaning_fixture.h"
#include "platform/core/bundle.h"
#include "platform/core/main_loop.h"
#include "servicekit/commandjob/VQPrinterRequestReceiverCF2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit/servicekit_keys.h"
#include "suitetest/fixture_files.h"

namespace cleaningtest {
namespace {

using caretaker::CleaningCheckTypeSheetController;
using caretaker::CleaningOpeningSheetController;
using caretaker::CleaningRadioTypeSheetController;
using caretaker::CleaningViewController;
using caretaker::GuidanceSheetController;
using caretaker::ViewController;
using platform::Array;
using platform::Dictionary;

// makeDirector gives its queue this control type. The type is compared exactly, as the test with
// the lower-case spelling shows, so the capitals here matter.
constexpr const char* kCommandFilter = "PrinterControlTypeCommandFilter";

// A change of the model list: one key of the top level, or of a cleaning
// function's entry.
std::function<void(Dictionary&)> topLevel(std::string key, platform::Value value) {
  // Key and value are captured by copy because the change runs after topLevel has returned;
  // references to its parameters would dangle by then.
  return [key, value](Dictionary& list) { list.set(key, value); };
}
// The list must already hold a Cleaning dictionary. A function without an entry there gets a new
// one holding just this key; an existing entry keeps its other keys.
std::function<void(Dictionary&)> functionKey(std::string function, std::string key,
                                             platform::Value value) {
  return [function, key, value](Dictionary& list) {
    // Both levels are copied out, changed and set back from the inside out: the entry into
    // cleaning, then cleaning into list. Without the last two calls the list itself would stay as
    // it was.
    Dictionary cleaning = *list.get("Cleaning").asDictionary();
    Dictionary entry = cleaning.get(function).isDictionary()
                           ? *cleaning.get(function).asDictionary()
                           : Dictionary{};
    entry.set(key, value);
    cleaning.set(function, entry);
    list.set("Cleaning", cleaning);
  };
}
// Joins two changes into the single one a view's settings take. The first runs before the second
// on the same list, so the second sees its result and wins where both set one key.
std::function<void(Dictionary&)> both(std::function<void(Dictionary&)> a,
                                      std::function<void(Dictionary&)> b) {
  return [a, b](Dictionary& list) {
    a(list);
    b(list);
  };
}

// Fills the struct in order, command line first and job title second. As it returns a SentRequest,
// std::vector{request(...)} deduces its element type and can be compared with the sent requests as
// a whole.
SentRequest request(std::string line, std::string title) {
  return {std::move(line), std::move(title)};
}

using CleaningView = CleaningTest;

TEST_F(CleaningView, ThePanelHasAButtonPerFunctionWithItsActionAndTitle) {
  auto view = makeView({.model = 650});
  std::vector<std::pair<std::string, std::string>> buttons;
  // Identifier and action are gathered in panel order, so the comparison below fails on a wrong
  // order as well as on a missing or extra button.
  for (auto* button : view->functionButtons())
    buttons.emplace_back(button->identifier(), button->action());
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"ZEPUtilityCleaning", "cleaning:"},
      {"ZEPUtilityRollerCleaning", "rollerCleaning:"},
      {"ZEPUtilityPlatenCleaning", "inkPlatenCleaning:"},
      {"ZEPUtilitySheetCleaning", "doSheetCleaning:"}};
  EXPECT_EQ(buttons, expected);
  // Rows of the 64-point buttons: title 17 and message 40 high (57) fit
  // the button's 64 + 10, so each row is 74 lower, the first 20 below the
  // top; the panel 40 + 4 x 74 high.
  auto& panel = *view->zep_functionView();
  // The frames read below come from this layout pass, and lastLayoutReport speaks of it too, so it
  // has to run first.
  panel.layoutSubtreeIfNeeded();
  EXPECT_TRUE(panel.lastLayoutReport().unsatisfiable.empty());
  EXPECT_EQ(panel.frame().height(), 336);
  for (std::size_t row = 0; row < 4; ++row) {
    const auto frame = view->functionButtons()[row]->frame();
    EXPECT_EQ(frame.size, (platform::ui::Size{64, 64}));
    EXPECT_EQ(frame.minX(), 20);
    // Coordinates run upwards from the panel's bottom edge, so the distance from the top is the
    // height less maxY. Row 2 has 20 + 2 x 74 = 168 above it, which puts its top edge at 336 - 168
    // = 168.
    EXPECT_EQ(panel.frame().height() - frame.maxY(), 20 + 74.0 * static_cast<double>(row));
  }
  EXPECT_EQ(view->zep_rollerCleaningName(), "Roller Cleaning");
  EXPECT_EQ(view->zep_platenCleaningName(), "Platen Cleaning");
  ASSERT_NE(view->functionButtons()[0]->image(), nullptr) << "the button's picture";
  EXPECT_EQ(view->functionButtons()[0]->image()->size(), (platform::ui::Size{64, 64}));
  // A click reaches the action through target and action.
  view->functionButtons()[2]->performClick();
  // Index 2 is the platen cleaning in the expected order above, hence the type of sheet looked for
  // here.
  EXPECT_NE(sheetAs<caretaker::PlatenOpeningSheetController>(*view), nullptr);
}

TEST_F(CleaningView, AnEmptyListGivesAPanelOfForty_AnUnknownKeyAButtonWithoutAction) {
  auto none = makeView(
      {.change = topLevel("Cleaning", Dictionary{{"ZEPUtilitySupportFunction", Array{}}})});
  // With no functions to list, the panel is still made; its height is what remains of 40 + rows x
  // 74 with no rows.
  EXPECT_TRUE(none->functionButtons().empty());
  EXPECT_EQ(none->zep_functionView()->frame().height(), 40);
  EXPECT_EQ(none->zep_functionView()->frame().width(), 640);

  auto other = makeView(
      {.change = topLevel("Cleaning",
                          Dictionary{{"ZEPUtilitySupportFunction",
                                      Array{"ZEPUtilityAgitation", "ZEPUtilityDeepCleaning"}}})});
  ASSERT_EQ(other->functionButtons().size(), 2u);
  // A function key without an action keeps its place in the panel with an empty action string, so
  // the button after it is still found at index 1.
  EXPECT_EQ(other->functionButtons()[0]->action(), "");
  EXPECT_EQ(other->functionButtons()[1]->action(), "deepCleaning:");
  EXPECT_GT(other->zep_functionView()->frame().height(), 40);
}

TEST_F(CleaningView, ACleaningWithoutGroupsOrTypeSendsTheDefaultGroupUnderItsTitle) {
  auto view = makeView({.model = 462});
  view->cleaning();
  auto* sheet = sheetAs<CleaningOpeningSheetController>(*view);
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(sheet->zep_printerImage()->isHidden());
  // Without group controls there is nothing to choose, so the group in the command line below is
  // the view's own default and not an answer from the sheet.
  EXPECT_EQ(sheet->zep_buttonGroupAll(), nullptr);
  EXPECT_EQ(sheet->zep_messageField()->stringValue(), "Clean the print head?");
  clickOK(*view);
  EXPECT_EQ(view->zep_guidanceSheet(), nullptr);
  EXPECT_EQ(
      waitForRequests(1),
      std::vector{request("ZEPUtilityCleaning ZEPUtilityCleaningGroupType=ZEPUtilityCleaning_All",
                          "Cleaning")});
}

// The panel's text list cut short: the sheet must not offer only an
// untitled button that starts the cleaning. Its texts show as their keys
// (message, OK and Cancel), and the damaged file is named on standard error.
TEST_F(CleaningView, ADamagedTextListStillGivesASheetWithAMessageAndTitledButtons) {
  // The damage is done to a copy under the test's own directory, so the bundle that other tests
  // read stays whole.
  const auto bundle = root_.path() / "Caretaker.app";
  std::filesystem::copy(CARETAKER_BUNDLE_DIR, bundle, std::filesystem::copy_options::recursive);
  const auto list = bundle / "Contents/Resources/ZEPLocalizeCleaningInfo.plist";
  // The file keeps its name and its first 500 characters. It is therefore found but ends too early
  // to be read, which is a different case from a missing list.
  suitetest::writeTextFile(list, suitetest::readTextFile(list).substr(0, 500));
  auto opened = platform::Bundle::open(bundle);
  ASSERT_TRUE(opened);
  // The main bundle is process-wide and has to be replaced before makeView, so that the view takes
  // its texts from the damaged copy.
  platform::Bundle::setMainBundle(*opened);

  // Capturing starts before the view is made and covers the opening of the sheet, so the message
  // is caught whichever of the two steps reads the list. It ends before the first check, so that a
  // failing check cannot leave it running.
  testing::internal::CaptureStderr();
  auto view = makeView({.model = 462});
  view->cleaning();
  const std::string reported = testing::internal::GetCapturedStderr();
  EXPECT_NE(reported.find("the text list " + list.string() + " cannot be read"), std::string::npos)
      << reported;
  auto* sheet = sheetAs<CleaningOpeningSheetController>(*view);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->zep_messageField()->stringValue(), "GuideMsg");
  EXPECT_EQ(sheet->zep_okButton()->title(), "GuideBtnOK");
  ASSERT_NE(sheet->zep_cancelButton(), nullptr);
  EXPECT_FALSE(sheet->zep_cancelButton()->isHidden());
  EXPECT_EQ(sheet->zep_cancelButton()->title(), "GuideBtnCancel");
  // Cancel ends the sheet without a request.
  clickCancel(*view);
  EXPECT_EQ(view->zep_guidanceSheet(), nullptr);
  // Read without waiting: no request is expected, so there is no count to wait for.
  EXPECT_TRUE(sentRequests().empty());
}

TEST_F(CleaningView, TheJobTitleGoesOnlyToCommandFilterQueues) {
  // Another control type (the type is compared exactly): no title.
  auto view = makeView({.model = 462, .controlType = "printercontroltypecommandfilter"});
  view->cleaning();
  clickOK(*view);
  const auto sent = waitForRequests(1);
  // Stops the test on a wrong count, because the next line reads the first element.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].title, "");
}

TEST_F(CleaningView, ARadioCleaningSendsTheChosenGroupAndNothingWithoutOne) {
  auto view = makeView({});
  view->cleaning();
  auto* sheet = sheetAs<CleaningRadioTypeSheetController>(*view);
  ASSERT_NE(sheet, nullptr);
  // Rows count from 0, so row 1 is group 2, the default of this model. That is why the OK below
  // sends Group2 without a click in the column.
  EXPECT_EQ(sheet->zep_groupRadio()->selectedRow(), 1);
  EXPECT_EQ(sheet->zep_extraButton()->bezelStyle(), platform::ui::BezelStyle::HelpButton);
  sheet->zep_extraButton()->performClick();
  // Comparing the whole list also shows that one click asks for help once.
  EXPECT_EQ(helpAnchors_, std::vector<std::optional<std::string>>{"PDG_INITIAL"});
  clickOK(*view);
  EXPECT_EQ(
      waitForRequests(1),
      std::vector{request(
          "ZEPUtilityCleaning ZEPUtilityCleaningGroupType=ZEPUtilityCleaning_Group2", "Cleaning")});

  // No default and nothing chosen: OK sends nothing.
  auto noDefault = makeView({.change = functionKey("ZEPUtilityCleaning", "Default", "none")});
  noDefault->cleaning();
  clickOK(*noDefault);
  EXPECT_EQ(noDefault->zep_guidanceSheet(), nullptr);
  // Both views work on the same kit_, so the count covers both; it stays at the one request of the
  // first view.
  EXPECT_EQ(sentRequests().size(), 1u);
  // Index 0 is the latest history entry, here the first view's cleaning. An empty index 1 shows
  // that the second OK left no entry either.
  EXPECT_EQ(kit_->printerHistoryActionAtIndex(1), std::nullopt);
}

TEST_F(CleaningView, ADeepCleaningIsConfirmedFromLevel20111AndItsHelpChangesAt20153) {
  // The levels lie in pairs on either side of the two limits: 20110 and 20111 for the
  // confirmation, 20152 and 20153 for the help anchor.
  const struct {
    std::int64_t level;
    bool confirmed;
    const char* help;
  } cases[] = {{20110, false, "PDG_INITIAL"},
               {20111, true, "PDG_INITIAL"},
               {20152, true, "PDG_INITIAL"},
               {20153, true, "PDG_DEEP"}};
  // Requests add up over the whole test, so the expected count is carried from case to case: 1
  // after the first, 4 after the last.
  std::size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // The anchors add up as well; without this the second case would find two of them and fail the
    // comparison.
    helpAnchors_.clear();
    auto view = makeView(
        {.change = both(topLevel(caretaker::VQPrinterInformation::kFeatureLevelKey, c.level),
                        [](Dictionary& list) {
                          // The help dictionary is copied, extended and set back, so the anchors
                          // already in it, such as PDG_INITIAL, remain. The added one differs from
                          // them, which lets the check below tell which anchor was used.
                          Dictionary help = *list.get("ZEPUtilityHelp").asDictionary();
                          help.set("InitialCheckDeepAnchor", "PDG_DEEP");
                          list.set("ZEPUtilityHelp", help);
                        })});
    view->deepCleaning();
    auto* sheet = sheetAs<CleaningCheckTypeSheetController>(*view);
    ASSERT_NE(sheet, nullptr);
    sheet->zep_extraButton()->performClick();
    EXPECT_EQ(helpAnchors_, std::vector<std::optional<std::string>>{c.help});
    // Group 1 is on by default in this model, so turning on the third box, index 2, gives the pair
    // 1 and 3. The request then names the combined group Group1_3.
    sheet->zep_inkGroupArray()[2]->performClick();  // groups 1 and 3
    clickOK(*view);
    if (c.confirmed) {
      // A plain pointer to a sheet the view holds. It is used only up to the OK that ends this
      // sheet.
      GuidanceSheetController* confirmation = view->zep_guidanceSheet().get();
      ASSERT_NE(confirmation, nullptr);
      EXPECT_EQ(confirmation->zep_messageField()->stringValue(),
                "Start the deep cleaning of groups 1 and 3?");
      EXPECT_FALSE(confirmation->zep_printerImage()->isHidden());
      EXPECT_TRUE(confirmation->zep_extraButton()->isHidden());
      clickOK(*view);
    }
    // One request per case, whether it followed the first OK or the confirmation's. The exact
    // count below would show a request sent already at the first OK.
    ++sent;
    const auto requests = waitForRequests(sent);
    ASSERT_EQ(requests.size(), sent);
    EXPECT_EQ(
        requests.back(),
        request("ZEPUtilityDeepCleaning ZEPUtilityCleaningGroupType=ZEPUtilityCleaning_Group1_3",
                "Deep Cleaning"));
  }
}

TEST_F(CleaningView, ADeepCleaningConfirmationWithoutAGroupAsksForAllColours) {
  // 352's deep cleaning has no groups; from 20111 it is confirmed.
  auto view = makeView(
      {.model = 352, .change = topLevel(caretaker::VQPrinterInformation::kFeatureLevelKey, 20111)});
  view->deepCleaning();
  ASSERT_NE(sheetAs<CleaningOpeningSheetController>(*view), nullptr);
  // This OK passes the opening sheet and brings up the confirmation; the request follows the
  // second OK.
  clickOK(*view);
  ASSERT_NE(view->zep_guidanceSheet(), nullptr);
  EXPECT_EQ(view->zep_guidanceSheet()->zep_messageField()->stringValue(),
            "Start the deep cleaning of all colours?");
  // The confirmation carries no group, and the command line below accordingly has no
  // ZEPUtilityCleaningGroupType. This differs from the plain cleaning of 462, where the view puts
  // in the group for all colours.
  EXPECT_TRUE(view->zep_guidanceSheet()->representedObject().isNull());
  clickOK(*view);
  EXPECT_EQ(waitForRequests(1), std::vector{request("ZEPUtilityDeepCleaning", "Deep Cleaning")});
}

TEST_F(CleaningView, ASystemCleaningTiedToTheInkNoticeAsksTheNetworkPrinterFirst) {
  // Simplex and local: the sheet at once, the setting unknown.
  {
    // The block ends this view before the next one is made. Its request still counts in kit_ and
    // log_, which matters for the wait further down.
    auto view = makeView({.model = 352, .simplex = true});
    view->systemCleaning();
    auto* sheet = sheetAs<CleaningRadioTypeSheetController>(*view);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->remainingInkValue()->stringValue(), "Unknown");
    clickOK(*view);  // all colours, then the confirmation
    ASSERT_NE(view->zep_guidanceSheet(), nullptr);
    EXPECT_EQ(view->zep_guidanceSheet()->zep_messageField()->stringValue(),
              "Start the system cleaning of all colours?");
    clickOK(*view);
    // Waiting here lets the cleaning finish before the second view puts its status request to the
    // same kit_.
    EXPECT_EQ(waitForRequests(1),
              std::vector{request(
                  "ZEPUtilitySystemCleaning ZEPUtilityCleaningGroupType=ZEPUtilityCleaning_All",
                  "System Cleaning")});
  }
  // Not simplex: the status request with the set 2 first; its end opens the
  // sheet with the printer's setting (none read here: off).
  auto view = makeView({.model = 352});
  view->systemCleaning();
  EXPECT_EQ(view->zep_guidanceSheet(), nullptr);
  // The latest entry is the status request and not a cleaning: the view has asked the printer and
  // shows no sheet until the answer is in.
  EXPECT_EQ(kit_->printerHistoryActionAtIndex(0), servicekit::ZEPUtilityUpdatePrinterStatus);
  EXPECT_EQ(kit_->printerHistoryParamAtIndex(0),
            platform::Value(Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 2}}));
  // The log holds the ends of both parts of the test: the first is the simplex view's cleaning,
  // the second this status request. Waiting for one would return before the answer had come.
  ASSERT_TRUE(log_.waitForCount(servicekit::kZEPPMStatusEnded, 2));
  // The view does not hear of the end by itself in this test; the notification is handed to it,
  // and must be handed over after the wait.
  view->update(endedNotification());
  auto* sheet = sheetAs<CleaningRadioTypeSheetController>(*view);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->remainingInkValue()->stringValue(), "Off");
}

TEST_F(CleaningView, TheInkNoticeSheetIsOnlyForTheRadioType) {
  // A simplex printer is used so that no status request comes first. The missing sheet below is
  // then due to the type and not to an answer still awaited.
  auto view = makeView({.model = 352,
                        .simplex = true,
                        .change = functionKey("ZEPUtilitySystemCleaning", "Type", "CheckBox")});
  view->systemCleaning();
  EXPECT_EQ(view->zep_guidanceSheet(), nullptr);
  // Calls the step that follows the status request directly, with a setting of 1, to show that it
  // checks the type itself.
  view->zepSystemCleaningOpeningWithInkDetection(1);
  EXPECT_EQ(view->zep_guidanceSheet(), nullptr);
}

TEST_F(CleaningView, ARollerCleaningSendsOnePagePerSheetWithTheSameNumber) {
  auto view = makeView({.model = 650});
  view->rollerCleaning();
  ASSERT_NE(view->zep_guidanceSheet(), nullptr);
  EXPECT_EQ(view->zep_guidanceSheet()->className(), "SelectFeederSheetController");
  // The OK of the feeder sheet fixes the feeder for all the pages and opens the sheet of page 1.
  clickOK(*view);  // Roll1, the default
  EXPECT_EQ(view->zep_feederString(), "Roll1");
  // Each round goes from the page's sheet through its OK and request to the end, which opens the
  // next sheet. In round 2 the OK records count 2, and the end then brings up page 3; after round
  // 3 no sheet follows.
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    ASSERT_NE(view->zep_guidanceSheet(), nullptr);
    EXPECT_EQ(view->zep_guidanceSheet()->zep_messageField()->stringValue(),
              "Page " + std::to_string(page) + ": load plain paper on roll 1.");
    EXPECT_EQ(view->zep_currentPage(), page);
    clickOK(*view);
    const auto sent = waitForRequests(static_cast<std::size_t>(page));
    ASSERT_EQ(sent.size(), static_cast<std::size_t>(page));
    EXPECT_EQ(sent.back(), request("ZEPUtilityRollerCleaning ZEPUtilityFeederType=Roll1 "
                                   "ZEPUtilityCleaningNumber=1",
                                   "Roller Cleaning"));
    // Index 0 is the latest entry. Its count rises with the page while its number stays 1, the
    // number also sent in the command line; the next page is worked out from this count.
    EXPECT_EQ(kit_->printerHistoryParamAtIndex(0),
              platform::Value(
                  Dictionary{{"ZEPUtilityCleaningCount", page}, {"ZEPUtilityCleaningNumber", 1}}));
    view->update(endedNotification());
  }
  EXPECT_EQ(view->zep_guidanceSheet(), nullptr) << "three pages and no more";
}

TEST_F(CleaningView, ARollerCleaningOnTheManualFeederAsksForEachManualSheet) {
  auto view = makeView({.model = 650});
  view->rollerCleaning();
  auto* feeders = dynamic_cast<caretaker::SelectFeederSheetController*>(sheet(*view));
  ASSERT_NE(feeders, nullptr);
  // The feeder column is reached through the sheet's dictionary of controls. The cast gives null
  // for a control of another kind, which the assertion below catches before the column is used.
  auto* matrix = dynamic_cast<platform::ui::Matrix*>(
      feeders->zep_controlsDictionary()
          .at(caretaker::SelectFeederSheetController::kMatrixKey)
          .get());
  ASSERT_NE(matrix, nullptr);
  // Checked before the click, so that a changed order of feeders fails here and not later as a
  // request for another feeder.
  EXPECT_EQ(matrix->cellAtRow(2, 0)->title(), "Manual feed");
  matrix->clickCell(2, 0);
  clickOK(*view);
  EXPECT_EQ(view->zep_feederString(), "Manual");
  EXPECT_EQ(view->zep_guidanceSheet()->zep_messageField()->stringValue(),
            "Page 1: prepare one sheet of plain paper.");
  clickOK(*view);
  // The manual-feeder sheet, then a request per sheet up to its count 2.
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    ASSERT_NE(view->zep_guidanceSheet(), nullptr);
    EXPECT_EQ(view->zep_guidanceSheet()->zep_messageField()->stringValue(),
              "Insert one sheet of plain paper into the manual feed slot.");
    clickOK(*view);
    const auto sent = waitForRequests(static_cast<std::size_t>(page));
    // The number is 2 on the manual feeder where it was 1 on a roll: it depends on the feeder and
    // stays the same for both sheets.
    EXPECT_EQ(sent.back(), request("ZEPUtilityRollerCleaning ZEPUtilityFeederType=Manual "
                                   "ZEPUtilityCleaningNumber=2",
                                   "Roller Cleaning"));
    EXPECT_EQ(kit_->printerHistoryParamAtIndex(0),
              platform::Value(
                  Dictionary{{"ZEPUtilityCleaningCount", page}, {"ZEPUtilityCleaningNumber", 2}}));
    // The end of sheet 1 asks for the next sheet by the same message, without the page sheet that
    // came before the first. The end of sheet 2 reaches the count and opens nothing.
    view->update(endedNotification());
  }
  EXPECT_EQ(view->zep_guidanceSheet(), nullptr);
}

TEST_F(CleaningView, PlatenAndSheetCleaningSendTheirRequestsAfterTheirPictures) {
  auto view = makeView({.model = 650});
  view->inkPlatenCleaning();
  ASSERT_NE(sheetAs<caretaker::PlatenOpeningSheetController>(*view), nullptr);
  clickOK(*view);
  EXPECT_EQ(waitForRequests(1),
            std::vector{request("ZEPUtilityPlatenCleaning", "Platen Cleaning")});
  view->doSheetCleaning();
  ASSERT_NE(sheetAs<caretaker::SheetCleaningSheetController>(*view), nullptr);
  // Cancel has to leave the view able to start the same function again, which the next call does.
  clickCancel(*view);
  EXPECT_EQ(view->zep_guidanceSheet(), nullptr);
  view->doSheetCleaning();
  clickOK(*view);
  // The platen cleaning's request was the first, so the last of the two is the sheet cleaning's.
  EXPECT_EQ(waitForRequests(2).back(), request("ZEPUtilitySheetCleaning", "Sheet Cleaning"));
}

TEST_F(CleaningView, ARollerCleaningsHistoryEntryOfAnotherKindEndsSilentlyOrReadsAsZero) {
  // The history's latest entry, as the end of a completed page finds it:
  // its parameters missing or of another kind, its count of another kind,
  // negative or huge. The count is read as an integer (none: 0).
  const struct {
    // The next page is the count plus 1 as long as the count is below the three pages: the text
    // "2" gives page 3, a list reads as 0 and gives page 1, and 3 gives no sheet. The huge count
    // has nothing but zeros in its low 32 bits, so a read cut down to them would wrongly open page
    // 1.
    const char* what;
    platform::Value param;
    std::optional<std::int32_t> nextPage;  // none: no sheet
  } cases[] = {
      {"no parameters", platform::Value(), std::nullopt},
      {"parameters as text", platform::Value("ZEPUtilityCleaningCount=2"), std::nullopt},
      {"parameters as a list", platform::Value(Array{1, 2}), std::nullopt},
      {"no count", platform::Value(Dictionary{}), 1},
      {"the count as text", platform::Value(Dictionary{{"ZEPUtilityCleaningCount", "2"}}), 3},
      {"the count as a list", platform::Value(Dictionary{{"ZEPUtilityCleaningCount", Array{2}}}),
       1},
      {"a huge count", platform::Value(Dictionary{{"ZEPUtilityCleaningCount", 1LL << 40}}),
       std::nullopt},
      {"the last page", platform::Value(Dictionary{{"ZEPUtilityCleaningCount", 3}}), std::nullopt},
  };
  auto view = makeView({.model = 650});
  view->rollerCleaning();
  clickOK(*view);  // Roll1
  clickOK(*view);  // page 1
  // One real page is run first, so that the printer stands as done and the entries below are
  // judged as the end of a completed page.
  waitForRequests(1);
  // If the request had not completed, the view would end the flow whatever the entry says, and the
  // cases without a sheet would pass for the wrong reason.
  ASSERT_TRUE(kit_->isPrinterDone());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the case's entry on top of the history without running a job, so the update on the next
    // line finds it as the latest.
    kit_->receiver().printerUpdateHistory("ZEPUtilityRollerCleaning", c.param);
    view->update(endedNotification());
    EXPECT_EQ(view->zep_guidanceSheet() != nullptr, c.nextPage.has_value());
    if (c.nextPage) {
      EXPECT_EQ(view->zep_currentPage(), *c.nextPage);
      // Closes the sheet so that the next case starts without one; a sheet left open would make a
      // case that expects none fail.
      clickCancel(*view);
    }
  }
}

// A director that records what the view passes on.
class RecordingDirector : public caretaker::DirectorLink {
 public:
  // Keeps whether there was a notification and not the pointer, which belongs to the caller and
  // may be gone when the test looks.
  void notify(const platform::Notification* event, ViewController&) override {
    passedOn.push_back(event != nullptr);
  }
  // Fixed answers for the other questions of the interface, the model number being that of the
  // view in the test.
  std::int32_t modelID() const override { return 650; }
  bool printerIsRemote_10_7() const override { return false; }
  bool printerIsRemoteInteractive() const override { return false; }
  std::vector<bool> passedOn;  // with a notification or without
};

TEST_F(CleaningView, AFinishedPlatenCleaningIsPassedOnAndARollerCleaningIsNot) {
  // Declared before the view, so it is destroyed after it: the view is given a plain pointer to
  // this object.
  RecordingDirector director;
  auto view = makeView({.model = 650});
  view->setZep_director(&director);
  view->rollerCleaning();
  clickOK(*view);  // Roll1
  clickOK(*view);  // page 1
  waitForRequests(1);
  view->update(endedNotification());
  // After the roller cleaning's first page the view carries on with its own flow, so the director
  // hears nothing.
  EXPECT_TRUE(director.passedOn.empty());
  // The end above opened the sheet of page 2; it has to be closed before another function starts.
  clickCancel(*view);  // page 2
  view->inkPlatenCleaning();
  clickOK(*view);
  waitForRequests(2);
  view->update(endedNotification());
  // One element, so the platen cleaning is passed on once, and true, so with the notification and
  // not a null pointer.
  EXPECT_EQ(director.passedOn, std::vector<bool>{true});
}

TEST_F(CleaningView, ARequestThatDidNotCompleteEndsTheFlow) {
  // The printer refuses: the job is aborted; no next page follows.
  system_->setScript([](int) {
    // A cycle in which just the job's final state is changed. The script is set before the view is
    // made, so it is in force when the request goes out.
    servicekit::test::ScriptedCycle cycle;
    cycle.jobState = servicekit::kJobStateAborted;
    return cycle;
  });
  auto view = makeView({.model = 650});
  view->rollerCleaning();
  clickOK(*view);
  clickOK(*view);
  waitForRequests(1);
  // The view is handed the same kind of ended notification as after a completed job. This flag is
  // what tells the two apart, so it is checked before the update.
  EXPECT_FALSE(kit_->isPrinterDone());
  view->update(endedNotification());
  EXPECT_EQ(view->zep_guidanceSheet(), nullptr);
}

TEST_F(CleaningView, AQueueNoLongerValidShowsTheRemoveQueueAlert) {
  auto view = makeView({.model = 462});
  view->cleaning();
  clickOK(*view);
  waitForRequests(1);
  // The queue keeps its name but now leads to a device with another serial number. The change
  // comes after the request has finished, so what notices it is the handling of the end.
  system_->setDeviceURI("cleaning", "usb://Kelvo/KLV-S1000%20Pro?serial=OTHER");
  view->update(endedNotification());
  // The alert is attached to the main window itself and is not one of the view's guidance sheets,
  // which is why the two are checked apart.
  EXPECT_NE(mainWindow_->attachedSheet(), nullptr);
  EXPECT_EQ(view->zep_guidanceSheet(), nullptr);
}

TEST_F(CleaningView, AHandOverStartsTheCleaningUnlessItAsksForSomethingElse) {
  const struct {
    const char* what;
    std::optional<platform::Notification> event;
    bool opens;
  } cases[] = {
      {"no event", std::nullopt, true},
      {"an event without a request", platform::Notification{"n", this, {}}, true},
      {"a cleaning request",
       platform::Notification{"n", this, Dictionary{{"ZEPJUtilityRequest", "ZEPUtilityCleaning"}}},
       true},
      {"another request",
       platform::Notification{"n", this,
                              Dictionary{{"ZEPJUtilityRequest", "ZEPUtilityNozzleCheck"}}},
       false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto view = makeView({});
    // The pointer goes into the table, which outlives the call; a case without an event passes
    // null.
    view->zepHandleEvent(c.event ? &*c.event : nullptr);
    // This model's cleaning is of the radio type, so a sheet of that type shows that the cleaning
    // was started.
    EXPECT_EQ(sheetAs<CleaningRadioTypeSheetController>(*view) != nullptr, c.opens);
  }
}

// ---- With the director.

// The test print view as the director sees it: records what it is told.
class StandInTestPrint : public ViewController {
 public:
  // Has no printer information or texts, just the main view, and makes an empty function view of
  // the same size where a real view would have its panel.
  explicit StandInTestPrint(platform::ui::View* mainView)
      : ViewController(nullptr, nullptr, nullptr, mainView) {
    setZep_functionView(platform::ui::View::make(mainView->bounds()));
  }
  void zepHandleEvent(const platform::Notification* event) override {
    // "none" keeps a hand-over without a notification apart from one whose request text is
    // recorded.
    handled.push_back(event == nullptr ? "none"
                                       : event->userInfo.get("ZEPJUtilityRequest").stringValue());
  }
  void resetSelectedInfo() override { ++resets; }
  std::vector<std::string> handled;
  int resets = 0;
};

class WindowOfTheDirector : public caretaker::DirectedWindowController {
 public:
  explicit WindowOfTheDirector(platform::ui::Window* window) : window_(window) {}
  platform::ui::Window* directorWindow() const override { return window_; }

 private:
  // Not owned: the window belongs to the test fixture, which also holds this controller.
  platform::ui::Window* window_;
};

class CleaningWithDirector : public CleaningTest {
 protected:
  // A director of the model's queue whose cleaning view is the real one
  // and whose test print view is the stand-in.
  void makeDirector(std::int64_t modelNumber, bool simplex) {
    caretaker::VQUtilityPrinterModel model;
    model.zep_queName = "cleaning";
    model.zep_modelNumber = modelNumber;
    model.zep_controlType = kCommandFilter;
    model.zep_isSimplex = simplex;
    caretaker::VQUtilityDirector::Parts parts;
    // The director gets the fixture's maintenance object whatever it asks with, so waitForRequests
    // and the history also cover what its views send.
    parts.maintenance = [this](auto&&...) { return kit_; };
    parts.viewController = [this](std::string_view panel, auto viewInfo, auto printerInfo, auto,
                                  auto localize,
                                  platform::ui::View* mainView) -> std::shared_ptr<ViewController> {
      if (panel == "TestPrint") {
        auto stand = std::make_shared<StandInTestPrint>(mainView);
        // Just a plain pointer is kept here; ownership goes out with the returned pointer, so
        // testPrint must not be used once the director is gone.
        testPrint = stand.get();
        return stand;
      }
      return std::make_shared<CleaningViewController>(
          std::dynamic_pointer_cast<caretaker::VQUtilityCleaningInformation>(viewInfo), printerInfo,
          std::dynamic_pointer_cast<caretaker::VQUtilityLocalizeCleaning>(localize), mainView);
    };
    director = caretaker::VQUtilityDirector::make(model, &windowController, 0, parts, loop, center);
    director->prepareViews(mainWindow_->contentView(), {"Cleaning", "TestPrint"});
    log_.attach(*kit_);  // the test follows the jobs; the views hear through update
    cleaning = dynamic_cast<CleaningViewController*>(
        director->zep_viewControllerDic().at("Cleaning").get());
    // This returns from makeDirector alone and not from the test, so the callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE; otherwise they would go on with a null view.
    ASSERT_NE(cleaning, nullptr);
  }
  void TearDown() override {
    // The director and its views go first, while the window and the maintenance object they use
    // are still set up.
    director.reset();
    CleaningTest::TearDown();
  }

  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
  // Members are initialised in the order of their declaration, so the clock has to stand before
  // the loop that takes it.
  platform::MainLoop loop{clock};
  platform::NotificationCenter center;
  // The window is taken while the fixture is being constructed, before any SetUp runs, so the base
  // class must have made it by then.
  WindowOfTheDirector windowController{mainWindow_.get()};
  // Declared after the loop, the centre and the window controller it is built with, so it is
  // destroyed before them even without TearDown.
  std::shared_ptr<caretaker::VQUtilityDirector> director;
  CleaningViewController* cleaning = nullptr;
  StandInTestPrint* testPrint = nullptr;
};

TEST_F(CleaningWithDirector, AFinishedCleaningThatAsksForANozzleCheckGoesToTheTestPrintView) {
  // 352's cleaning asks for a nozzle check.
  ASSERT_NO_FATAL_FAILURE(makeDirector(352, false));
  cleaning->cleaning();
  clickOK(*cleaning);  // all colours
  waitForRequests(1);
  // The end travels from the cleaning view to the director, which hands it to the test print view
  // with the request it should carry out.
  cleaning->update(endedNotification());
  EXPECT_EQ(testPrint->handled, std::vector<std::string>{"ZEPUtilityNozzleCheck"});
}

TEST_F(CleaningWithDirector, OtherFinishedRequestsStartNothingThere) {
  // 611's cleaning does not ask for a nozzle check; 650's platen cleaning
  // is passed on and starts nothing; its roller cleaning is not passed on.
  ASSERT_NO_FATAL_FAILURE(makeDirector(611, false));
  cleaning->cleaning();
  // The default row is already selected in this model, so OK sends the cleaning without a further
  // choice.
  clickOK(*cleaning);
  waitForRequests(1);
  cleaning->update(endedNotification());
  EXPECT_TRUE(testPrint->handled.empty());
}

TEST_F(CleaningWithDirector, ANozzleChecksCallForACleaningOpensTheCleaningSheet) {
  ASSERT_NO_FATAL_FAILURE(makeDirector(611, false));
  // Speaks as the test print view, without a notification. The cleaning view takes a missing event
  // as a call for a cleaning, as the hand-over test above shows.
  director->notify(nullptr, *testPrint);
  EXPECT_NE(sheetAs<CleaningRadioTypeSheetController>(*cleaning), nullptr);
}

TEST_F(CleaningWithDirector,
       CancelForgetsTheNozzleCheckChoiceOnlyOnSimplexPrintersAndOnlyForHeadCleanings) {
  using Start = void (CleaningViewController::*)(platform::ui::Object*);
  // The rows vary one thing at a time: the printer, the function, the sheet cancelled. With one OK
  // the system cleaning has reached its confirmation and still counts as a head cleaning, while
  // the roller cleaning has reached page 1 and does not. The system cleaning rows are simplex, so
  // their sheet opens without a status request and there is something to cancel.
  const struct {
    const char* what;
    std::int64_t model;
    bool simplex;
    Start start;
    int oksBeforeCancel;  // sheets passed with OK before the one cancelled
    int resets;
  } cases[] = {
      {"cleaning, simplex", 352, true, &CleaningViewController::cleaning, 0, 1},
      {"cleaning, not simplex", 352, false, &CleaningViewController::cleaning, 0, 0},
      {"deep cleaning, simplex", 352, true, &CleaningViewController::deepCleaning, 0, 1},
      {"system cleaning, simplex", 352, true, &CleaningViewController::systemCleaning, 0, 1},
      {"system cleaning's confirmation, simplex", 352, true,
       &CleaningViewController::systemCleaning, 1, 1},
      {"platen cleaning, simplex", 650, true, &CleaningViewController::inkPlatenCleaning, 0, 0},
      {"a roller cleaning's page, simplex", 650, true, &CleaningViewController::rollerCleaning, 1,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(makeDirector(c.model, c.simplex));
    (cleaning->*c.start)(nullptr);
    for (int i = 0; i < c.oksBeforeCancel; ++i) ASSERT_NO_FATAL_FAILURE(clickOK(*cleaning));
    ASSERT_NO_FATAL_FAILURE(clickCancel(*cleaning));
    EXPECT_EQ(cleaning->zep_guidanceSheet(), nullptr);
    EXPECT_EQ(testPrint->resets, c.resets);
    // Takes down this case's views before the next ones are put on the same window. Until
    // makeDirector runs again, cleaning and testPrint must not be used.
    director.reset();
  }
}

}  // namespace
}  // namespace cleaningtest
