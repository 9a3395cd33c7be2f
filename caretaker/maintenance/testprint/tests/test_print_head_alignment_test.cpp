// The head alignment's start and page guide against a recording
// maintenance object: the status query for the feeder and the alignment
// request, the PTH step of a printer's first alignment on a local simplex
// printer, the option on the first page's request, and the page guide's
// texts.
#include <gtest/gtest.h>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/SelectFeederSheetController.h"
#include "caretaker/testprint/TestPrintViewController.h"
#include "caretaker/testprint/head_alignment_rules.h"
#include "platform/ui/application.h"
#include "printercore/settings.h"
#include "servicekit/servicekit_keys.h"
#include "suitetest/fixture_files.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"
#include "test_print_fixture.h"

namespace testprinttest {
namespace {

using caretaker::testprint::kAutoAlignment;
using caretaker::testprint::kManualAlignment;
using caretaker::testprint::kSimpleAutoAlignment;
using caretaker::testprint::TestPrintViewController;
using platform::Array;
using platform::Dictionary;
using platform::Notification;
using Strings = std::vector<std::string>;

// The one key plays four parts in these tests: it names the supported function, opens its section
// in the model list, heads both levels of the alignment texts, and is the history action that
// finished() reports for a completed page. The tests drive a flow by starting it on the view,
// answering through the recording kit and pressing buttons on whatever sheet is open, then compare
// the recorded request strings.
constexpr const char* kHead = "ZEPUtilityHeadAlignment";

// Builds the TestPrint section for the listed alignment types. Array{kAutoAlignment} with first
// true gives the type list, one node for the automatic type and the first-alignment key; with
// first false that key is absent instead of stored as false.
Dictionary alignmentSection(Array types, bool first) {
  Dictionary head{{"ZEPUtilityHeadAlignmentType", types}};
  // Each listed type gets a Normal list with a single empty page, so a completed page 1 is also
  // the last one and the tests can expect the flow to end there.
  for (const auto& t : types) head.set(t.stringValue(), Dictionary{{"Normal", Array{Dictionary{}}}});
  if (first) head.set("ZEPUtilityFirstRegi", true);
  return Dictionary{{"ZEPUtilitySupportFunction", Array{kHead}}, {kHead, head}};
}

// Builds the text tree in which a text spells out where it was found, so a test that reads
// "Auto/1/GuideMsg" on a sheet proves the type, page and key the view looked up. Where two lookups
// could be mistaken for each other, the texts differ by prefix, as "check/" and "check2/" do.
Dictionary alignmentTexts() {
  Dictionary root;
  for (const char* word : {"Auto", "Manual", "SimpleAuto"}) {
    Dictionary inner;
    for (const char* page : {"1", "2"}) {
      Dictionary pageTexts;
      for (const char* k : {"GuideMsg", "GuideBtnOK"})
        pageTexts.set(k, entry(std::string(word) + "/" + page + "/" + k));
      pageTexts.set("GuideExtra", entry(std::string(word) + "/" + page + "/GuideExtra"));
      // The master setup variant sits inside the page's own texts. Its GuideExtra is keyed by
      // feeder and has an entry for the general feeder alone, which is how "master/General" comes
      // to stand on a sheet.
      pageTexts.set("MasterSetup",
                    Dictionary{{"GuideMsg", entry(std::string(word) + "/" + page + "/Master")},
                               {"GuideExtra", dictionaryEntry(Dictionary{
                                                  {"ZEPUtilityFeeder_General", "master/General"}})},
                               {"GuideBtnOK", entry("MasterOK")}});
      inner.set(page, pageTexts);
    }
    // The thickness-pattern text goes inside page 1's GuideMsg entry, beside the plain text, and
    // page 2 gets none. This has to follow the page loop, because the lookup of "1" is
    // dereferenced directly and needs the page to be there.
    inner.find("1")->asDictionary()->find("GuideMsg")->asDictionary()->set(
        "ZEPUtilityPthPattern", entry(std::string(word) + "/1/GuideMsg/Pth"));
    inner.set("GuideBtnCancel", entry("GuideBtnCancel"));
    inner.set("GuideBtnPrintAlignment", entry("GuideBtnPrintAlignment"));
    // The check's page 1 knows two feeders, the general one and Rear. A test that takes the check
    // to another feeder needs texts added elsewhere, as is done below for Cassette on page 2.
    Dictionary check{{"GuideBtnOK", entry("CheckOK")}, {"GuideBtnCancel", entry("CheckCancel")},
                     {"1", Dictionary{{"GuideMsg", dictionaryEntry(Dictionary{
                                                       {"ZEPUtilityFeeder_General", "check/General"},
                                                       {"Rear", "check/Rear"}})}}}};
    root.set(word, Dictionary{{kHead, inner}, {"ZEPUtilityPrintHeadAlignment", check}});
  }
  // A local simplex printer's feeder and cartridge sheets, the page guide
  // after a feeder choice and the check guide's second page.
  Dictionary& manual = *root.find("Manual")->asDictionary();
  // These additions edit the Manual node in place through the reference, so they come after the
  // loop that created it and before the tree is returned.
  manual.set("SelectFeederSheet",
             Dictionary{{"GuideExtra", entry("feeders/GuideExtra")},
                        {"Radio", dictionaryEntry(Dictionary{{"Rear", "radio/Rear"},
                                                             {"Cassette", "radio/Cassette"}})}});
  // The cartridge sheet's texts use the prefix "cartridges/" and include a Title, which the sheet
  // shows as the label of its radio group. The feeder sheet above has neither a message nor a
  // title of its own; its message is the page's GuideMsg.
  Dictionary cartridgeSheet{{"Radio", dictionaryEntry(Dictionary{{"Black", "radio/Black"},
                                                                 {"Colour", "radio/Colour"}})}};
  for (const char* k : {"GuideMsg", "GuideBtnOK", "GuideBtnCancel", "Title"})
    cartridgeSheet.set(k, entry(std::string("cartridges/") + k));
  manual.set("SelectInkCartridgeSheet", cartridgeSheet);
  // Page 1 has a separate Simplex node for the guide that follows a feeder choice. Its "simplex/"
  // texts let a test tell that guide from the ordinary page 1, whose message is
  // "Manual/1/GuideMsg".
  manual.find(kHead)->asDictionary()->find("1")->asDictionary()->set(
      "Simplex",
      Dictionary{{"GuideMsg", entry("simplex/1/GuideMsg")},
                 {"GuideExtra", dictionaryEntry(Dictionary{{"Rear", "simplex/Rear"},
                                                           {"Cassette", "simplex/Cassette"}})},
                 {"GuideBtnOK", entry("simplex/1/GuideBtnOK")}});
  // Page 2 of the check exists for the manual type alone, and its texts start with "check2/", so
  // the message shows at which page the check guide opened.
  manual.find("ZEPUtilityPrintHeadAlignment")
      ->asDictionary()
      ->set("2", Dictionary{{"GuideMsg", dictionaryEntry(Dictionary{{"Rear", "check2/Rear"},
                                                                    {"Cassette", "check2/Cassette"}})}});
  return Dictionary{{kHead, root}};
}

// Holds one recording kit for the whole test and a view that make() rebuilds for each table row.
// Answers and recorded requests in the kit therefore carry over from row to row until a test sets
// or clears them, while googletest gives each test a new fixture. The view is declared last, so
// its reference is released before the director whose raw pointer it holds.
class HeadAlignment : public MainWindowTest {
 protected:
  // Wires a new view to the kit, the main window and a director that reports a local printer. It
  // has to run before a flow is started or sheet() is called, since both go through view. The
  // model number 611 is the same one the director returns and the stored-setting tests use as part
  // of their key.
  void make(const Dictionary& section, bool simplex, bool commandFilter,
            std::optional<std::string> ppdPath = std::nullopt,
            std::optional<std::string> deviceURI = std::nullopt) {
    director = std::make_unique<RecordingDirector>(false);
    auto texts = std::make_shared<caretaker::VQUtilityLocalizeTestPrint>(611);
    texts->setInformation(alignmentTexts());
    view = std::make_shared<TestPrintViewController>(
        testPrintLayout(),
        printerInformation(section, simplex, commandFilter, 20143, false, std::move(ppdPath),
                           std::move(deviceURI)),
        texts,
        mainWindow->contentView());
    view->setMaintenance(kit);
    view->setZep_window(mainWindow.get());
    view->setZep_director(director.get());
  }
  // Plays the end of a printer job. The action and its parameters become the kit's latest history
  // entry before the view is notified, because the notification itself carries an empty
  // dictionary. Whether the job counts as completed is kit->printerDone, so a test sets that
  // first.
  void finished(std::optional<std::string> action, Dictionary params = {}) {
    kit->action = std::move(action);
    kit->params = params;
    view->update(Notification{"n", kit.get(), Dictionary{}});
  }
  // Returns the sheet now open, or null when there is none. The pointer is not owned, and an
  // answer can close the sheet or put another in its place, so the tests call this again after
  // each button press.
  caretaker::GuidanceSheetController* sheet() const { return view->zep_guidanceSheet().get(); }

  std::shared_ptr<RecordingMaintenance> kit = std::make_shared<RecordingMaintenance>();
  std::unique_ptr<RecordingDirector> director;
  std::shared_ptr<TestPrintViewController> view;
};

TEST_F(HeadAlignment, WithoutFeederOrRequestThePageGuideOpensAtOnce) {
  make(alignmentSection(Array{kAutoAlignment}, false), false, true);
  view->headAlignment();
  EXPECT_EQ(view->zep_alignmentType(), kAutoAlignment);
  // With neither a feeder to ask for nor an alignment request supported, no status query comes
  // first, and the guide is open as soon as headAlignment returns.
  EXPECT_TRUE(kit->sent().empty());
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->zep_messageString(), "Auto/1/GuideMsg");
  EXPECT_EQ(sheet()->zep_informativeString(), "Auto/1/GuideExtra");
  EXPECT_FALSE(sheet()->zep_extraButton()->isHidden());
  sheet()->closeSheetWithOK();
  // In the recorded line the fields after the type are page 1, the feeder, the cartridge, the
  // option and the PPD flag. A dash stands for an absent text, so this request has no cartridge
  // and no option.
  EXPECT_EQ(kit->sent(), (Strings{"headAlignment ZEPUtilityHeadAlignment_Auto 1 "
                                  "ZEPUtilityFeeder_General - - 0"}));
  // The section has one page, so its completion leaves no further guide to open.
  finished(kHead, Dictionary{{"ZEPUtilityHeadAlignmentPage", 1}});
  EXPECT_EQ(sheet(), nullptr);
}

TEST_F(HeadAlignment, ThePrintersRequestIsAskedForAndItsAnswerSetsTheStep) {
  // The step is the expected zep_pthFlag: 1 for a simple automatic run, 2 for automatic, 3 for
  // manual and 0 for an ordinary alignment. The run type is kept apart from the offered type
  // because a simple request turns automatic into simple automatic, as in the first row.
  struct Case {
    const char* type;
    Dictionary regi;
    std::int64_t step;
    const char* runType;
    const char* message;
    const char* option;
  };
  const Case cases[] = {
      {kAutoAlignment, Dictionary{{"ZEPUtilityRegiRequestSimple", true}}, 1,
       kSimpleAutoAlignment, "SimpleAuto/1/GuideMsg/Pth", "ZEPUtilityPthPattern"},
      {kAutoAlignment, Dictionary{{"ZEPUtilityRegiRequestPTH", true}}, 2, kAutoAlignment,
       "Auto/1/GuideMsg/Pth", "ZEPUtilityPthPattern"},
      {kManualAlignment, Dictionary{{"ZEPUtilityRegiRequestPTH", true}}, 3, kManualAlignment,
       "Manual/1/GuideMsg/Pth", "-"},
      {kAutoAlignment, Dictionary{}, 0, kAutoAlignment, "Auto/1/GuideMsg", "-"}};
  for (const Case& c : cases) {
    // The kit outlives the row, and the exact comparison with one "status 4" below would otherwise
    // also see the requests of the row before.
    kit->requests.clear();
    kit->regiSupported = true;
    kit->regi = c.regi;
    make(alignmentSection(Array{c.type}, false), false, false);
    view->headAlignment();
    // The view first asks the printer and opens nothing yet; the step and the guide's message are
    // settled when the answer arrives through finished().
    EXPECT_EQ(kit->sent(), (Strings{"status 4"})) << c.type;
    finished(servicekit::ZEPUtilityUpdatePrinterStatus,
             Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 4}});
    EXPECT_EQ(view->zep_pthFlag(), c.step) << c.type;
    EXPECT_EQ(view->zep_alignmentType(), c.runType);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->zep_messageString(), c.message);
    sheet()->closeSheetWithOK();
    // From 10.7 an alignment that is not manual carries the PPD flag while
    // the queue's PPD has no first-alignment record.
    const char* toPPD = std::string(c.runType) == kManualAlignment ? " 0" : " 1";
    // The first row gives "headAlignment ZEPUtilityHeadAlignment_SimpleAuto 1
    // ZEPUtilityFeeder_General - ZEPUtilityPthPattern 1". The manual row shows the pattern's
    // message too but sends a dash for the option, and its step stays 3 after the page has gone
    // out.
    EXPECT_EQ(kit->sent().back(), std::string("headAlignment ") + c.runType +
                                      " 1 ZEPUtilityFeeder_General - " + c.option + toPPD);
    // The option goes with the first page only.
    EXPECT_EQ(view->zep_pthFlag(), c.step == 3 ? 3 : 0);
  }
}

// The model's own first-alignment key is enough here: the kit supports no alignment request, so
// the step is set without a status query and the single recorded request is the alignment itself.
TEST_F(HeadAlignment, AFirstAlignmentOnALocalSimplexPrinterBecomesSimpleAutomatic) {
  make(alignmentSection(Array{kAutoAlignment}, true), true, false);
  view->headAlignment();
  EXPECT_EQ(view->zep_pthFlag(), 1);
  EXPECT_EQ(view->zep_alignmentType(), kSimpleAutoAlignment);
  ASSERT_NE(sheet(), nullptr);
  sheet()->closeSheetWithOK();
  EXPECT_EQ(kit->sent(), (Strings{"headAlignment ZEPUtilityHeadAlignment_SimpleAuto 1 "
                                  "ZEPUtilityFeeder_General - ZEPUtilityPthPattern 1"}));
}

// The rows are not simplex printers, yet the first alignment still becomes simple automatic, so
// simplex is not a condition for it. The outcome turns on the PPD's record and the system version.
TEST_F(HeadAlignment, TheFirstAlignmentRecordDecidesTheStepAndThePPDFlag) {
  suitetest::TempRoot root{"first-regi"};
  const auto recorded = root.path() / "recorded.ppd";
  const auto fresh = root.path() / "fresh.ppd";
  // The two files differ by the record line alone, so a difference between the first two rows can
  // come from nothing else in the PPD.
  suitetest::writeTextFile(recorded, "*PPD-Adobe: \"4.3\"\n*KLVQUTILFirstRegi: 1\n");
  suitetest::writeTextFile(fresh, "*PPD-Adobe: \"4.3\"\n");
  struct Case {
    const char* what;
    std::filesystem::path ppd;
    const char* osVersion;
    std::int64_t step;
    const char* sent;
  };
  const Case cases[] = {
      {"recorded in the PPD", recorded, "10.15", 0,
       "headAlignment ZEPUtilityHeadAlignment_Auto 1 ZEPUtilityFeeder_General - - 0"},
      {"a PPD without the record", fresh, "10.15", 1,
       "headAlignment ZEPUtilityHeadAlignment_SimpleAuto 1 ZEPUtilityFeeder_General - "
       "ZEPUtilityPthPattern 1"},
      // Before 10.7 the PPD is neither read nor flagged.
      {"before 10.7", recorded, "10.6.8", 1,
       "headAlignment ZEPUtilityHeadAlignment_SimpleAuto 1 ZEPUtilityFeeder_General - "
       "ZEPUtilityPthPattern 0"}};
  for (const Case& c : cases) {
    // Set ahead of make() so that the view is both built and run under the row's version. The
    // third row reuses the recorded PPD under 10.6.8 and still gets step 1 with PPD flag 0.
    suitetest::ScopedEnvironment os("KELVO_OS_VERSION", c.osVersion);
    kit->requests.clear();
    make(alignmentSection(Array{kAutoAlignment}, true), false, false, c.ppd.string());
    view->headAlignment();
    EXPECT_EQ(view->zep_pthFlag(), c.step) << c.what;
    ASSERT_NE(sheet(), nullptr) << c.what;
    sheet()->closeSheetWithOK();
    EXPECT_EQ(kit->sent(), (Strings{c.sent})) << c.what;
  }
}

TEST_F(HeadAlignment, ShiftCountsOnlyWhereTheStepIsWorkedOut) {
  platform::ui::Event shift;
  // The view takes the modifier from the application's current event, so the test sets one with
  // just the Shift bit, 1u << 17 or 131072, before the flow starts.
  shift.modifierFlags = 1u << 17;
  platform::ui::Application::shared().setCurrentEvent(shift);
  // A first alignment: the step is worked out, Shift gives the pattern.
  make(alignmentSection(Array{kManualAlignment}, true), false, false);
  view->headAlignment();
  EXPECT_TRUE(view->zep_shiftFlag());
  EXPECT_EQ(view->zep_pthFlag(), 3);
  sheet()->closeSheetWithCancel();
  // Neither request nor first alignment: Shift has no effect.
  make(alignmentSection(Array{kManualAlignment}, false), false, false);
  view->headAlignment();
  EXPECT_EQ(view->zep_pthFlag(), 0);
  sheet()->closeSheetWithCancel();
  // The application object is shared by the whole process, so an event left in place would make
  // later tests run as if Shift were held down.
  platform::ui::Application::shared().setCurrentEvent(std::nullopt);
}

TEST_F(HeadAlignment, TheGuidesExtraButtonPrintsTheAlignmentCheck) {
  // No feeder to ask for and no feeder guidance: the check goes out on the
  // general feeder under the check's title.
  make(alignmentSection(Array{kAutoAlignment}, false), false, true);
  view->headAlignment();
  ASSERT_NE(sheet(), nullptr);
  sheet()->extraButtonClick();
  // Compares the full request list, because sent() drops job titles and the title is part of what
  // is being checked. The title has to precede the job it names.
  EXPECT_EQ(kit->requests, (Strings{"title GuideBtnPrintAlignment",
                                    "headAlignmentCheck ZEPUtilityFeeder_General"}));
}

TEST_F(HeadAlignment, AnAutomaticCheckAsksForTheFeederThenShowsItsGuide) {
  kit->feederAvailable = true;
  make(alignmentSection(Array{kAutoAlignment}, false), false, false);
  // The feeder is read from these settings once the printer has answered, which is why the test
  // expects Rear after the first answer although no sheet asked for it.
  kit->settings = Dictionary{{"ZEPUtilityPlainPaperFeeder", "Rear"}};
  view->headAlignment();
  EXPECT_EQ(kit->sent(), (Strings{"status 2"}));
  finished(servicekit::ZEPUtilityUpdatePrinterStatus,
           Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 2}});
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(view->zep_feeder(), "Rear");
  sheet()->extraButtonClick();
  // The check sends the same query as the page guide did, so the query alone does not say what
  // should follow. The automatic-print flag is up between the click and the answer, and the answer
  // then opens the check guide and lowers it.
  EXPECT_EQ(kit->sent().back(), "status 2");
  EXPECT_TRUE(view->zep_autoPrintAlignmentFlag());
  finished(servicekit::ZEPUtilityUpdatePrinterStatus,
           Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 2}});
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->zep_messageString(), "check/Rear");
  EXPECT_FALSE(view->zep_autoPrintAlignmentFlag());
  sheet()->closeSheetWithOK();
  EXPECT_EQ(kit->sent().back(), "headAlignmentCheck Rear");
}

TEST_F(HeadAlignment, ASimplexPrinterChoosesTheCheckFeederOnItsSheet) {
  Dictionary section = alignmentSection(Array{kManualAlignment}, false);
  // The check has its own feeder list, separate from a list on the alignment type. The manual
  // type's node has none here, so the page guide opens first and the feeder sheet appears on the
  // extra button.
  section.find(kHead)->asDictionary()->set(
      "ZEPUtilityHeadAlignmentCheck",
      Dictionary{{"SelectFeederSheet", Dictionary{{"Radio", Array{"ZEPUtilityFeeder_General", "Rear"}}}}});
  make(section, true, false);
  view->headAlignment();
  ASSERT_NE(sheet(), nullptr);
  sheet()->extraButtonClick();
  // sheet() returns the base type, so the cast both gives access to the radio controls and proves
  // that a feeder sheet replaced the page guide.
  auto* feeders = dynamic_cast<caretaker::SelectFeederSheetController*>(sheet());
  ASSERT_NE(feeders, nullptr);
  auto* matrix = dynamic_cast<platform::ui::Matrix*>(
      feeders->zep_controlsDictionary().at(caretaker::SelectFeederSheetController::kMatrixKey).get());
  ASSERT_NE(matrix, nullptr);
  // Rows follow the order of the Radio list and count from 0, so row 1 is Rear. Row 0 would be the
  // general feeder and lead to "check/General".
  matrix->selectCellAtRow(1, 0);
  feeders->closeSheetWithOK();
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->zep_messageString(), "check/Rear");
  sheet()->closeSheetWithOK();
  EXPECT_EQ(kit->sent(), (Strings{"headAlignmentCheck Rear"}));
}

TEST_F(HeadAlignment, AnAutomaticMasterSetupPrintsItsPageAndClosesTheWindow) {
  make(alignmentSection(Array{kAutoAlignment, kManualAlignment}, false), false, false);
  // The window has to be visible beforehand, or the check at the end that the flow closed it would
  // pass without proving anything.
  mainWindow->makeKeyAndOrderFront();
  // Request 2 takes the automatic type, and the master setup flag makes the guide use the
  // MasterSetup texts of the page, hence "Auto/1/Master".
  view->startMasterSetUpAlignment(2);
  EXPECT_TRUE(view->zep_masterSetUPFlag());
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->zep_messageString(), "Auto/1/Master");
  sheet()->closeSheetWithOK();
  EXPECT_EQ(kit->sent(), (Strings{"headAlignment ZEPUtilityHeadAlignment_Auto 1 "
                                  "ZEPUtilityFeeder_General - - 0"}));
  // A page that did not complete starts again at page 1.
  kit->printerDone = false;
  // The completion state was lowered before this call because the view reads it while handling the
  // notification. The guide opens again and the window stays, and the page must be sent a second
  // time before a completed job can close it.
  finished(kHead, Dictionary{{"ZEPUtilityHeadAlignmentPage", 1}});
  ASSERT_NE(sheet(), nullptr);
  EXPECT_TRUE(mainWindow->isVisible());
  sheet()->closeSheetWithOK();
  kit->printerDone = true;
  finished(kHead, Dictionary{{"ZEPUtilityHeadAlignmentPage", 1}});
  EXPECT_FALSE(mainWindow->isVisible());
}

TEST_F(HeadAlignment, TheMasterSetupRequestChoosesTheType) {
  struct Case {
    std::int64_t request;
    Array types;
    const char* type;
  };
  // Requests 2 and 3 fix the type even when the model lists just the other one. For request 1 with
  // both listed the result is automatic, and for request 4 with manual listed it is manual.
  const Case cases[] = {{2, Array{kManualAlignment}, kAutoAlignment},
                        {3, Array{kAutoAlignment}, kManualAlignment},
                        {1, Array{kAutoAlignment, kManualAlignment}, kAutoAlignment},
                        {4, Array{kManualAlignment}, kManualAlignment}};
  for (const Case& c : cases) {
    make(alignmentSection(c.types, false), false, false);
    view->startMasterSetUpAlignment(c.request);
    EXPECT_EQ(view->zep_alignmentType(), c.type) << c.request;
    ASSERT_NE(sheet(), nullptr);
    sheet()->closeSheetWithCancel();
  }
  // Neither type offered: the type stays as it was (none), and the
  // request for the printer's alignment request still goes out.
  kit->regiSupported = true;
  make(alignmentSection(Array{}, false), false, false);
  view->startMasterSetUpAlignment(1);
  EXPECT_EQ(view->zep_alignmentType(), std::nullopt);
  EXPECT_EQ(kit->sent().back(), "status 4");
}

// A manual master setup whose feeder query did not complete prints on the
// feeder the user stored in the paper-source panel: before 10.7 the shared
// per-printer setting, from 10.7 the queue's PPD; none stored: the second.
TEST_F(HeadAlignment, AManualMasterSetupWithoutAnAnswerTakesTheStoredPaperSource) {
  const std::string uri = "usb://Kelvo/S1000?serial=41";
  suitetest::TempRoot root{"master-setup-feeder"};
  const auto bin1 = root.path() / "bin1.ppd";
  const auto none = root.path() / "none.ppd";
  suitetest::writeTextFile(bin1, "*PPD-Adobe: \"4.3\"\n*KLVQUTILPaperSourceSetting: 0\n");
  suitetest::writeTextFile(none, "*PPD-Adobe: \"4.3\"\n");
  struct Case {
    const char* what;
    const char* osVersion;
    const char* shared;  // the per-printer setting, none when null
    std::filesystem::path ppd;
    const char* feeder;
  };
  // Shared setting and PPD disagree in the rows so that the result shows which was read. Stored 0
  // gives Bin1, while 1 or nothing gives Bin2. In the third row the PPD says 0 but the version is
  // 10.6.8, so the answer is still Bin2; in the fourth the PPD's 0 wins over the shared 1.
  const Case cases[] = {
      {"shared setting 0", "10.6.8", "0", none, "ZEPUtilityFeeder_Bin1"},
      {"shared setting 1", "10.6.8", "1", bin1, "ZEPUtilityFeeder_Bin2"},
      {"nothing shared", "10.6.8", nullptr, bin1, "ZEPUtilityFeeder_Bin2"},
      {"PPD keyword 0", "10.15", "1", bin1, "ZEPUtilityFeeder_Bin1"},
      {"no PPD keyword", "10.15", "0", none, "ZEPUtilityFeeder_Bin2"}};
  kit->feederAvailable = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    suitetest::ScopedEnvironment os("KELVO_OS_VERSION", c.osVersion);
    // Each row writes its own setting, a null value where it has none, so that the value of the
    // row before cannot decide the result. The model number and URI must match those given to
    // make(), as they are the key under which the view looks.
    ASSERT_EQ(QKUtilsSetAppSettingsObjectWithPrinterSpecifier(
                  611, uri, "PaperSourceSetting",
                  c.shared ? platform::Value(c.shared) : platform::Value()),
              0);
    make(alignmentSection(Array{kManualAlignment}, false), false, false, c.ppd.string(), uri);
    view->startMasterSetUpAlignment(3);
    EXPECT_EQ(kit->sent().back(), "status 2");
    // Lowered for the feeder query alone. An ordinary alignment ends when its query fails, but the
    // manual master setup carries on with the stored feeder and opens its guide.
    kit->printerDone = false;
    finished(servicekit::ZEPUtilityUpdatePrinterStatus);
    kit->printerDone = true;
    EXPECT_EQ(view->zep_feeder(), c.feeder);
    ASSERT_NE(sheet(), nullptr);
    sheet()->closeSheetWithCancel();
  }
  kit->feederAvailable = false;
}

// An automatic master setup that completes records the first alignment
// before 10.7 when the printer supports alignment requests, and closes the
// window either way.
TEST_F(HeadAlignment, BeforeTenSevenACompletedAutomaticMasterSetupIsRecorded) {
  const std::string uri = "usb://Kelvo/S1000?serial=42";
  struct Case {
    const char* osVersion;
    bool regi;
    bool recorded;
  };
  // The second row takes away support for alignment requests and the third raises the version to
  // 10.7; either change alone is enough to leave no record.
  const Case cases[] = {{"10.6.8", true, true}, {"10.6.8", false, false}, {"10.7", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.osVersion) + (c.regi ? " regi" : ""));
    // The first row stores YES under the same URI for which the next two expect null, so nothing
    // may carry over. The root is built inside the loop for that reason and lives for one row.
    suitetest::TempRoot root{"master-setup-record"};
    suitetest::ScopedEnvironment os("KELVO_OS_VERSION", c.osVersion);
    kit->regiSupported = c.regi;
    make(alignmentSection(Array{kAutoAlignment}, false), false, false, std::nullopt, uri);
    mainWindow->makeKeyAndOrderFront();
    view->startMasterSetUpAlignment(2);
    // A printer that supports alignment requests is queried before its guide opens, so the query
    // needs its answer here or there would be no sheet to confirm.
    if (c.regi)
      finished(servicekit::ZEPUtilityUpdatePrinterStatus,
               Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 0}});
    ASSERT_NE(sheet(), nullptr);
    sheet()->closeSheetWithOK();
    finished(kHead, Dictionary{{"ZEPUtilityHeadAlignmentPage", 1}});
    EXPECT_FALSE(mainWindow->isVisible());
    const platform::Value stored =
        QKUtilsCopyAppSettingsObjectWithPrinterSpecifier(611, uri, "ZEPUtilityFirstRegi");
    if (c.recorded)
      EXPECT_EQ(stored, platform::Value("YES"));
    else
      EXPECT_TRUE(stored.isNull());
  }
  kit->regiSupported = false;
}

TEST_F(HeadAlignment, CancellingAMasterSetupPageClosesTheWindow) {
  make(alignmentSection(Array{kManualAlignment}, false), false, false);
  mainWindow->makeKeyAndOrderFront();
  view->startMasterSetUpAlignment(3);
  ASSERT_NE(sheet(), nullptr);
  // The informative text comes from the dictionary keyed by feeder, so it also shows that the
  // general feeder is in use when nothing was asked.
  EXPECT_EQ(sheet()->zep_informativeString(), "master/General");
  sheet()->closeSheetWithCancel();
  EXPECT_FALSE(mainWindow->isVisible());
  EXPECT_TRUE(kit->sent().empty());
}

TEST_F(HeadAlignment, AJobThatDidNotCompleteEndsTheFlow) {
  kit->regiSupported = true;
  make(alignmentSection(Array{kAutoAlignment}, false), false, false);
  view->headAlignment();
  // Lowered between the query and its answer, so it is the status query that fails and not an
  // alignment page. No guide opens, in contrast to a manual master setup, which goes on.
  kit->printerDone = false;
  finished(servicekit::ZEPUtilityUpdatePrinterStatus,
           Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 4}});
  EXPECT_EQ(sheet(), nullptr);
}

// ---- A local simplex printer's feeder and cartridge sheets.

// The alignment section with feeders and cartridges listed for type.
Dictionary simplexSection(const char* type, Array types, Array feeders, Array cartridges) {
  Dictionary section = alignmentSection(std::move(types), false);
  // The type must also be in the types list, since alignmentSection makes nodes for listed types
  // alone and the lookup is dereferenced directly. The reference edits the section in place.
  Dictionary& node = *section.find(kHead)->asDictionary()->find(type)->asDictionary();
  // An empty list leaves the sheet's node out altogether, which is how a test describes a printer
  // without that choice. The default is Rear, so callers that check the preselected row list Rear
  // first to find it at row 0.
  if (!feeders.empty())
    node.set("SelectFeederSheet", Dictionary{{"Radio", feeders}, {"Default", "Rear"}});
  if (!cartridges.empty())
    node.set("SelectInkCartridgeSheet", Dictionary{{"Radio", cartridges}, {"Default", "Black"}});
  return section;
}

// Serves the cartridge sheet as well, because both choices use the same controller class and
// matrix key. The result is null if the control under that key is not a matrix.
platform::ui::Matrix* radioOf(caretaker::SelectFeederSheetController& sheet) {
  return dynamic_cast<platform::ui::Matrix*>(
      sheet.zep_controlsDictionary().at(caretaker::SelectFeederSheetController::kMatrixKey).get());
}

TEST_F(HeadAlignment, OnlyASimplexPrintersManualAlignmentAsksForOneOfSeveralFeeders) {
  struct Case {
    const char* what;
    const char* type;
    bool simplex;
    Array feeders;
    bool feederSheet;
  };
  // The first row meets the three conditions for the sheet: manual type, simplex printer, more
  // than one feeder. Each later row breaks exactly one of them.
  const Case cases[] = {
      {"manual, two feeders", kManualAlignment, true, Array{"Rear", "Cassette"}, true},
      {"manual, one feeder", kManualAlignment, true, Array{"Rear"}, false},
      {"automatic, two feeders", kAutoAlignment, true, Array{"Rear", "Cassette"}, false},
      {"not simplex", kManualAlignment, false, Array{"Rear", "Cassette"}, false}};
  for (const Case& c : cases) {
    make(simplexSection(c.type, Array{c.type}, c.feeders, Array{}), c.simplex, false);
    view->headAlignment();
    ASSERT_NE(sheet(), nullptr) << c.what;
    EXPECT_EQ(sheet()->className() == "SelectFeederSheetController", c.feederSheet) << c.what;
    // Without the sheet the feeder is the general one, even in the row whose list has the single
    // entry Rear.
    if (!c.feederSheet) {
      EXPECT_EQ(view->zep_feeder(), "ZEPUtilityFeeder_General") << c.what;
    }
    sheet()->closeSheetWithCancel();
    EXPECT_TRUE(kit->sent().empty()) << c.what;
  }
}

TEST_F(HeadAlignment, TheSimplexFeederSheetLeadsToTheFeedersPageGuideOrTheCheck) {
  struct Case {
    const char* what;
    long answer;  // 1 OK, 2 Cancel, 3 the extra button
    std::optional<std::string> nextMessage;
    Strings sentAfterOK;
  };
  // An empty next message means that no sheet may follow the answer. The two other rows choose the
  // same feeder, so their different guides come from the button pressed and not from the
  // selection.
  const Case cases[] = {
      {"OK", 1, "simplex/1/GuideMsg",
       {"title -", "headAlignment ZEPUtilityHeadAlignment_Manual 1 Cassette - - 0"}},
      // The check guide opens at its second page.
      {"print the check", 3, "check2/Cassette", {"headAlignmentCheck Cassette"}},
      {"Cancel", 2, std::nullopt, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kit->requests.clear();
    make(simplexSection(kManualAlignment, Array{kManualAlignment}, Array{"Rear", "Cassette"},
                        Array{}),
         true, false);
    view->headAlignment();
    auto* feeders = dynamic_cast<caretaker::SelectFeederSheetController*>(sheet());
    ASSERT_NE(feeders, nullptr);
    // The sheet combines two sources: its message is that of the page about to be printed, while
    // the informative text is its own.
    EXPECT_EQ(feeders->zep_messageString(), "Manual/1/GuideMsg");
    EXPECT_EQ(feeders->zep_informativeString(), "feeders/GuideExtra");
    EXPECT_FALSE(feeders->zep_extraButton()->isHidden());
    EXPECT_EQ(feeders->zep_extraButton()->title(), "GuideBtnPrintAlignment");
    ASSERT_NE(radioOf(*feeders), nullptr);
    EXPECT_EQ(radioOf(*feeders)->selectedRow(), 0);  // the default, Rear
    // Cassette is chosen in the Cancel row as well, so that row shows that a changed selection has
    // no effect until it is confirmed.
    radioOf(*feeders)->selectCellAtRow(1, 0);
    if (c.answer == 1) feeders->closeSheetWithOK();
    if (c.answer == 2) feeders->closeSheetWithCancel();
    if (c.answer == 3) feeders->extraButtonClick();
    if (!c.nextMessage) {
      EXPECT_EQ(sheet(), nullptr);
      EXPECT_TRUE(kit->requests.empty());
      continue;
    }
    // The answer has replaced the feeder sheet, so the test goes on with a fresh sheet() and no
    // longer uses the earlier pointer.
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->zep_messageString(), c.nextMessage);
    EXPECT_EQ(view->zep_feeder(), "Cassette");
    if (c.answer == 1) {
      EXPECT_EQ(sheet()->zep_informativeString(), "simplex/Cassette");
      EXPECT_TRUE(sheet()->zep_extraButton()->isHidden());
    }
    sheet()->closeSheetWithOK();
    // The page after a feeder choice sets its job title on any queue.
    EXPECT_EQ(kit->requests, c.sentAfterOK);
  }
}

TEST_F(HeadAlignment, ASimplexPageGuideAsksForTheCartridgeOfThePage) {
  struct Case {
    const char* what;
    bool simplex;
    Strings sent;
  };
  // The sections are the same and the simplex flag alone differs. A simplex printer puts the
  // chosen cartridge in the field after the feeder and sends a title first; the other one ignores
  // the cartridge list and sends a dash.
  const Case cases[] = {
      {"simplex", true,
       {"title -", "headAlignment ZEPUtilityHeadAlignment_Manual 1 ZEPUtilityFeeder_General Colour - 0"}},
      {"not simplex", false,
       {"headAlignment ZEPUtilityHeadAlignment_Manual 1 ZEPUtilityFeeder_General - - 0"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kit->requests.clear();
    make(simplexSection(kManualAlignment, Array{kManualAlignment}, Array{}, Array{"Black", "Colour"}),
         c.simplex, false);
    view->headAlignment();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->zep_messageString(), "Manual/1/GuideMsg");
    sheet()->closeSheetWithOK();
    // On a simplex printer the OK on the page guide opens the cartridge sheet in place of
    // printing, so nothing may have been recorded yet. The job goes out with the second OK.
    if (c.simplex) {
      auto* cartridges = dynamic_cast<caretaker::SelectFeederSheetController*>(sheet());
      ASSERT_NE(cartridges, nullptr);
      EXPECT_TRUE(kit->requests.empty());
      EXPECT_EQ(cartridges->zep_messageString(), "cartridges/GuideMsg");
      EXPECT_EQ(cartridges->zep_radioLabelString(), "cartridges/Title");
      EXPECT_TRUE(cartridges->zep_extraButton()->isHidden());
      ASSERT_NE(radioOf(*cartridges), nullptr);
      EXPECT_EQ(radioOf(*cartridges)->selectedRow(), 0);  // the default, Black
      radioOf(*cartridges)->selectCellAtRow(1, 0);
      cartridges->closeSheetWithOK();
      EXPECT_EQ(view->zep_cartridgeType(), "Colour");
    }
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(kit->requests, c.sent);
  }
  // Cancel on the cartridge sheet sends nothing.
  kit->requests.clear();
  // A new view is needed because the loop's last row was not a simplex printer and would not show
  // the cartridge sheet.
  make(simplexSection(kManualAlignment, Array{kManualAlignment}, Array{}, Array{"Black", "Colour"}),
       true, false);
  view->headAlignment();
  sheet()->closeSheetWithOK();
  ASSERT_NE(sheet(), nullptr);
  sheet()->closeSheetWithCancel();
  EXPECT_EQ(sheet(), nullptr);
  EXPECT_TRUE(kit->requests.empty());
}

// ---- The first-alignment record before 10.7.

TEST_F(HeadAlignment, BeforeTenSevenACompletedAutomaticAlignmentIsRecordedForThePrinter) {
  const std::string uri = "usb://Kelvo/S1000?serial=31";
  auto stored = [&] {
    return QKUtilsCopyAppSettingsObjectWithPrinterSpecifier(611, uri, "ZEPUtilityFirstRegi");
  };
  struct Case {
    const char* what;
    const char* osVersion;
    const char* type;
    bool first, regi, done;
    const char* job;
    bool recorded;
  };
  // With an automatic alignment either the first-alignment key or support for alignment requests
  // leads to a record, and the third row has neither. The thickness job is recorded although its
  // section is manual and has neither, so there the job's name decides.
  const Case cases[] = {
      {"first automatic alignment", "10.6.8", kAutoAlignment, true, false, true, kHead, true},
      {"automatic, the printer asks", "10.6.8", kAutoAlignment, false, true, true, kHead, true},
      {"automatic, neither", "10.6.8", kAutoAlignment, false, false, true, kHead, false},
      {"not completed", "10.6.8", kAutoAlignment, true, false, false, kHead, false},
      {"paper-thickness job", "10.6.8", kManualAlignment, false, false, true,
       "ZEPUtilityPthPattern", true},
      {"from 10.7 the PPD records it", "10.7", kAutoAlignment, true, false, true, kHead, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Earlier rows leave YES under the same URI for which later ones expect nothing, so the root
    // is built for each row and must not be moved out of the loop.
    suitetest::TempRoot root{"first-regi-store"};
    suitetest::ScopedEnvironment os("KELVO_OS_VERSION", c.osVersion);
    kit->regiSupported = c.regi;
    // The printer supports requests but its request names no step, so the row marked as asking
    // runs an ordinary automatic alignment and is recorded all the same.
    kit->regi = Dictionary{};
    kit->printerDone = true;
    make(alignmentSection(Array{c.type}, c.first), false, false, std::nullopt, uri);
    view->headAlignment();
    // A status query for the alignment request, when the printer has one.
    if (c.regi)
      finished(servicekit::ZEPUtilityUpdatePrinterStatus,
               Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 4}});
    ASSERT_NE(sheet(), nullptr);
    sheet()->closeSheetWithOK();
    // Set just before the alignment job's result, because the status query before it has to count
    // as completed; a failed query would end the flow with no sheet to confirm.
    kit->printerDone = c.done;
    finished(c.job, Dictionary{{"ZEPUtilityHeadAlignmentPage", 1}});
    if (c.recorded)
      EXPECT_EQ(stored(), platform::Value("YES"));
    else
      EXPECT_TRUE(stored().isNull()) << platform::Value(stored()).stringValue();
  }
  kit->regiSupported = false;
  kit->printerDone = true;
}

TEST_F(HeadAlignment, BeforeTenSevenTheRecordMakesTheAlignmentAnOrdinaryOne) {
  const std::string uri = "usb://Kelvo/S1000?serial=32";
  suitetest::TempRoot root{"first-regi-read"};
  suitetest::ScopedEnvironment os("KELVO_OS_VERSION", "10.6.8");
  struct Case {
    const char* stored;
    std::int64_t step;
    const char* type;
  };
  // Only the text "YES" counts as the record.
  const Case cases[] = {{nullptr, 1, kSimpleAutoAlignment},
                        {"NO", 1, kSimpleAutoAlignment},
                        {"YES", 0, kAutoAlignment}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    // The root spans the loop here, so each row overwrites the setting itself, with null meaning
    // no record. The NO row shows that a stored value is not enough: it still gives step 1 and the
    // simple automatic type.
    ASSERT_EQ(QKUtilsSetAppSettingsObjectWithPrinterSpecifier(
                  611, uri, "ZEPUtilityFirstRegi",
                  c.stored ? platform::Value(c.stored) : platform::Value()),
              0);
    make(alignmentSection(Array{kAutoAlignment}, true), false, false, std::nullopt, uri);
    view->headAlignment();
    EXPECT_EQ(view->zep_pthFlag(), c.step);
    EXPECT_EQ(view->zep_alignmentType(), c.type);
    ASSERT_NE(sheet(), nullptr);
    // Cancelling keeps the row from running a job, so the value read in the next row is the one
    // that row writes and not a record made by this flow.
    sheet()->closeSheetWithCancel();
  }
}

}  // namespace
}  // namespace testprinttest
