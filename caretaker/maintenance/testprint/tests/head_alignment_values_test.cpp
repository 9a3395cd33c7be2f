// The head alignment after a page was printed, against a recording
// maintenance object: the value sheet of manual and simple-automatic
// alignments and the values it sends, the next page or the end (the
// paper-thickness guide, the simple-automatic guide), Cancel on the value
// sheet, the master setup's pages with values, and the semi-automatic
// sheets of the automatic alignment.
#include <gtest/gtest.h>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/testprint/AlignmentFinishingSheetController.h"
#include "caretaker/testprint/TestPrintViewController.h"
#include "caretaker/testprint/head_alignment_rules.h"
#include "servicekit/servicekit_keys.h"
#include "suitetest/scoped_environment.h"
#include "test_print_fixture.h"

namespace testprinttest {
namespace values_test {

using caretaker::testprint::AlignmentFinishingSheetController;
using caretaker::testprint::kAutoAlignment;
using caretaker::testprint::kManualAlignment;
using caretaker::testprint::kSimpleAutoAlignment;
using caretaker::testprint::TestPrintViewController;
using platform::Array;
using platform::Dictionary;
using platform::Notification;
using Strings = std::vector<std::string>;

constexpr const char* kHead = "ZEPUtilityHeadAlignment";
constexpr const char* kSet = "ZEPUtilitySetHeadAlignment";

// Builds one adjustable column of a page: its range and default, and where the slider and the text
// row sit. Origins and sizes are texts of the form "x,y", as in the model's data.
Dictionary column(int type, int minimum, int maximum, int defaultValue, const char* sliderOrigin,
                  const char* rowOrigin) {
  return Dictionary{{"SliderType", type},
                    {"Minimum", minimum},
                    {"Maximum", maximum},
                    {"Default", defaultValue},
                    {"Slider", Dictionary{{"Origin", sliderOrigin}, {"Size", "120,60"}}},
                    {"TextField", Dictionary{{"Origin", rowOrigin}, {"Size", "180,30"}}}};
}

// Two pages: A and B, then C.
Array twoPages() {
  // "Set" names the keys under which the page's columns are found, so the two must agree. The
  // defaults differ, 0 for A, 1 for B and -1 for C, so an untouched column can be recognised in
  // the values sent.
  return Array{Dictionary{{"Set", "A,B"},
                          {"Size", "520,330"},
                          {"Border", Dictionary{{"Origin", "20,60"}, {"Size", "300,220"}}},
                          {"A", column(1, -5, 5, 0, "170,200", "330,230")},
                          {"B", column(2, -3, 3, 1, "170,90", "330,190")}},
               Dictionary{{"Set", "C"},
                          {"Size", "520,330"},
                          {"Border", Dictionary{{"Origin", "20,60"}, {"Size", "300,220"}}},
                          {"C", column(1, -4, 4, -1, "170,200", "330,230")}}};
}

// Each listed type gets the same two pages, so the tests differ by type and flags and not by
// layout. The extras go into the automatic type's own dictionary.
Dictionary alignmentSection(Array types, bool first, Dictionary autoExtras = {}) {
  Dictionary head{{"ZEPUtilityHeadAlignmentType", types}};
  for (const auto& t : types) head.set(t.stringValue(), Dictionary{{"Normal", twoPages()}});
  // find() gives null when the automatic type is not among the types; the extras are then dropped.
  // Otherwise the pointer leads into head itself, so the entries are added in place.
  if (Dictionary* automatic = head.find(kAutoAlignment) ? head.find(kAutoAlignment)->asDictionary()
                                                        : nullptr)
    for (const std::string& key : autoExtras.keys()) automatic->set(key, autoExtras.get(key));
  // The key is left out when first is false, so those cases run without the key rather than with a
  // false value.
  if (first) head.set("ZEPUtilityFirstRegi", true);
  return Dictionary{{"ZEPUtilitySupportFunction", Array{kHead}}, {kHead, head}};
}

// Each text spells out its place, such as "Manual/2/GuideMsg", so a test that reads a sheet's
// message knows which type, page and variant was looked up.
Dictionary alignmentTexts() {
  Dictionary root;
  for (const char* word : {"Auto", "Manual", "SimpleAuto"}) {
    Dictionary inner;
    for (const char* page : {"1", "2"}) {
      inner.set(page, Dictionary{{"GuideMsg", entry(std::string(word) + "/" + page + "/GuideMsg")},
                                 {"MasterSetup", Dictionary{{"GuideMsg",
                                                             entry(std::string(word) + "/" + page +
                                                                   "/Master")}}}});
    }
    inner.set("GuideMsg", entry(std::string(word) + "/SimpleGuide"));
    inner.set("ZEPUtilityPthPattern", Dictionary{{"GuideMsg", entry("PthGuide")}});
    root.set(word, Dictionary{{kHead, inner},
                              {kSet, Dictionary{{"GuideMsg", entry(std::string(word) + "/Values")},
                                                {"SampleName", entry("%@")}}}});
  }
  // This relies on the loop above having set "Auto": the pointer from find() is used without a
  // check.
  root.find("Auto")->asDictionary()->set(
      "ZEPUtilityHeadAlignment_SemiAuto",
      Dictionary{{"GuideMsg", entry("SemiAuto")}, {"GuideBtnPrintAlignment", entry("Check")}});
  return Dictionary{{kHead, root}};
}

class AlignmentValues : public MainWindowTest {
 protected:
  // Builds a new view and director but keeps the recording maintenance object, so requests and
  // settings from an earlier make() remain until a test clears them.
  void make(const Dictionary& section, bool simplex = false) {
    director = std::make_unique<RecordingDirector>(false);
    auto texts = std::make_shared<caretaker::VQUtilityLocalizeTestPrint>(611);
    texts->setInformation(alignmentTexts());
    view = std::make_shared<TestPrintViewController>(
        testPrintLayout(), printerInformation(section, simplex, false, 20143, false, std::nullopt),
        texts, mainWindow->contentView());
    view->setMaintenance(kit);
    view->setZep_window(mainWindow.get());
    view->setZep_director(director.get());
  }
  // Plays the maintenance object's end of a job. The notification carries an empty dictionary, so
  // action and parameters have to be in the kit before update() is called.
  void finished(std::optional<std::string> action, Dictionary params = {}) {
    kit->action = std::move(action);
    kit->params = params;
    view->update(Notification{"n", kit.get(), Dictionary{}});
  }
  // A page's alignment print ended, then its values were sent.
  void pagePrinted(std::int64_t page) {
    finished(kHead, Dictionary{{"ZEPUtilityHeadAlignmentPage", page}});
  }
  // The previous request must name the page that was printed, because the view decides from it
  // whether another page follows. These fields stay set in the kit until a test overwrites them.
  void valuesSent(std::int64_t page) {
    kit->previousAction = kHead;
    kit->previousParams = Dictionary{{"ZEPUtilityHeadAlignmentPage", page}};
    finished(kSet, Dictionary{{"ZEPUtilityHeadAlignmentPage", page}});
  }
  // Borrowed from the view, which may replace its sheet at each step; fetch it again after each
  // event instead of keeping the pointer.
  caretaker::GuidanceSheetController* sheet() const { return view->zep_guidanceSheet().get(); }
  // Null both when no sheet is open and when the open one is another kind, so a test for non-null
  // checks both at once.
  AlignmentFinishingSheetController* valueSheet() const {
    return dynamic_cast<AlignmentFinishingSheetController*>(sheet());
  }

  std::shared_ptr<RecordingMaintenance> kit = std::make_shared<RecordingMaintenance>();
  std::unique_ptr<RecordingDirector> director;
  // Declared last and therefore destroyed first, while the director it was given as a raw pointer
  // still exists.
  std::shared_ptr<TestPrintViewController> view;
};

TEST_F(AlignmentValues, AManualAlignmentSendsEachPagesValuesThenPrintsTheNextPage) {
  make(alignmentSection(Array{kManualAlignment}, false));
  // The cartridge has to be known before the value sheet opens: the sheet takes it over, and it
  // ends each setHeadAlignment request below.
  kit->cartridge = "Photo";
  view->headAlignment();
  ASSERT_NE(sheet(), nullptr);
  sheet()->closeSheetWithOK();
  pagePrinted(1);
  ASSERT_NE(valueSheet(), nullptr);
  EXPECT_EQ(valueSheet()->zep_page(), 1);
  EXPECT_EQ(valueSheet()->zep_cartridgeType(), "Photo");
  EXPECT_EQ(valueSheet()->zep_messageString(), "Manual/Values");
  // Slider "0" belongs to the first column, A, whose range of -5 to 5 includes -2. B is not
  // touched.
  ASSERT_TRUE(valueSheet()->zep_sliderDic().at("0")->trackTo(-2));
  valueSheet()->closeSheetWithOK();
  pagePrinted(1);  // a repeated notification of the same page opens the sheet again
  ASSERT_NE(valueSheet(), nullptr);
  // Cancel outside the master setup sends nothing, which is why the list at the end holds a single
  // request with values for page 1.
  valueSheet()->closeSheetWithCancel();
  // With page 1 of 2 done, the view goes on to the guide for page 2, and OK there starts the
  // print.
  valuesSent(1);
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->zep_messageString(), "Manual/2/GuideMsg");
  sheet()->closeSheetWithOK();
  pagePrinted(2);
  ASSERT_NE(valueSheet(), nullptr);
  valueSheet()->closeSheetWithOK();
  valuesSent(2);
  // The last page without a paper-thickness step ends the alignment.
  EXPECT_EQ(sheet(), nullptr);
  // The order is part of the check: each page is printed, then its values are sent, before the
  // next print. A=-2 comes from the slider, while B=1 and C=-1 are the defaults.
  EXPECT_EQ(kit->sent(),
            (Strings{"headAlignment ZEPUtilityHeadAlignment_Manual 1 ZEPUtilityFeeder_General - - 0",
                     "setHeadAlignment {A=-2,B=1} 1 Photo",
                     "headAlignment ZEPUtilityHeadAlignment_Manual 2 ZEPUtilityFeeder_General - - 0",
                     "setHeadAlignment {C=-1} 2 Photo"}));
}

// Each row ends the same two-page alignment, and the type and the first-alignment flag decide what
// follows: nothing, the paper-thickness pattern, or an automatic alignment from page 1.
TEST_F(AlignmentValues, TheLastPageEndsWithThePaperThicknessOrTheSimpleGuide) {
  struct Case {
    const char* name;
    Array types;
    bool first;
    const char* guide;  // none: the alignment ends
    Strings sentAfterOK;
  };
  const Case cases[] = {
      {"manual", Array{kManualAlignment}, false, nullptr, {}},
      // The printer's first alignment on a local queue: the step 3.
      {"first manual", Array{kManualAlignment}, true, "PthGuide",
       {"pthPattern ZEPUtilityFeeder_General 0"}},
      {"simple automatic", Array{kSimpleAutoAlignment}, false, "SimpleAuto/SimpleGuide",
       {"headAlignment ZEPUtilityHeadAlignment_Auto 1 ZEPUtilityFeeder_General - - 0"}},
  };
  // Before 10.7: the paper-thickness request carries no PPD flag.
  suitetest::ScopedEnvironment os("KELVO_OS_VERSION", "10.6.8");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit->requests.clear();
    make(alignmentSection(c.types, c.first));
    view->headAlignment();
    ASSERT_NE(sheet(), nullptr);
    sheet()->closeSheetWithOK();
    // Goes straight to page 2, as the page number in the parameters decides which value sheet
    // opens. The end of the last page is what matters here.
    pagePrinted(2);
    ASSERT_NE(valueSheet(), nullptr);
    valueSheet()->closeSheetWithOK();
    // Drops the print and the values sent so far, so that the comparison below sees just what OK
    // on the closing guide adds.
    kit->requests.clear();
    valuesSent(2);
    if (c.guide == nullptr) {
      EXPECT_EQ(sheet(), nullptr);
      // No sheet is left to press OK on, so the checks below do not apply.
      continue;
    }
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->zep_messageString(), c.guide);
    sheet()->closeSheetWithOK();
    EXPECT_EQ(kit->sent(), c.sentAfterOK);
    // The step must not outlive its guide: the first manual alignment runs with step 3, and a
    // leftover would affect the next one.
    EXPECT_EQ(view->zep_pthFlag(), 0);
  }
}

// Three ways for a notification to lead nowhere: a wrong previous request, a previous request
// without usable parameters, and a page the model does not have. None may open a sheet.
TEST_F(AlignmentValues, ValuesSentForAnotherRequestThanAPageOrWithoutItsPageEndSilently) {
  make(alignmentSection(Array{kManualAlignment}, false));
  view->headAlignment();
  sheet()->closeSheetWithOK();
  // The page is valid here, so the wrong previous action alone has to end the sequence.
  kit->previousAction = "ZEPUtilityNozzleCheck";
  kit->previousParams = Dictionary{{"ZEPUtilityHeadAlignmentPage", 1}};
  finished(kSet);
  EXPECT_EQ(sheet(), nullptr);
  kit->previousAction = kHead;
  // A text in place of the dictionary gives no page number. The right action is restored first, so
  // this is the one thing wrong.
  kit->previousParams = platform::Value("no dictionary");
  finished(kSet);
  EXPECT_EQ(sheet(), nullptr);
  // A page beyond the model's pages opens no sheet.
  pagePrinted(3);
  EXPECT_EQ(sheet(), nullptr);
}

// The master setup uses its own guide texts and restarts on Cancel, where the plain alignment
// simply closes the value sheet.
TEST_F(AlignmentValues, AManualMasterSetupEntersEachPageAndClosesTheWindowAfterTheLast) {
  make(alignmentSection(Array{kManualAlignment}, false));
  // The window must be visible at the start, or the final check that it was closed would pass
  // without anything happening.
  mainWindow->makeKeyAndOrderFront();
  view->startMasterSetUpAlignment(3);
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->zep_messageString(), "Manual/1/Master");
  sheet()->closeSheetWithOK();
  pagePrinted(1);
  ASSERT_NE(valueSheet(), nullptr);
  // Cancel on the value sheet starts again at page 1.
  valueSheet()->closeSheetWithCancel();
  // The guide is back without a new start call, and the steps that follow run through both pages
  // from the beginning.
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->zep_messageString(), "Manual/1/Master");
  sheet()->closeSheetWithOK();
  pagePrinted(1);
  valueSheet()->closeSheetWithOK();
  valuesSent(1);
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->zep_messageString(), "Manual/2/Master");
  sheet()->closeSheetWithOK();
  pagePrinted(2);
  valueSheet()->closeSheetWithOK();
  // OK on the last value sheet is not yet the end: the window stays until the values have been
  // sent, so it must not close between these two events.
  EXPECT_TRUE(mainWindow->isVisible());
  valuesSent(2);
  EXPECT_FALSE(mainWindow->isVisible());
}

// What OK does depends on the kind of sheet: the plain one prints the check, while the one that
// allows alignment prints the alignment and moves the check to the second extra button.
TEST_F(AlignmentValues, TheSemiAutomaticSheetPrintsTheCheckOrTheAlignment) {
  struct Case {
    const char* name;
    const char* frodType;
    bool feederAvailable;
    bool pressCheck;  // the allows-alignment sheet's second extra button
    Strings sent;
  };
  const Case cases[] = {
      {"semi-automatic", "", false, false, {"headAlignmentCheck ZEPUtilityFeeder_General"}},
      {"allows alignment", "AllowsAlignment", false, false,
       {"headAlignment ZEPUtilityHeadAlignment_Auto 1 ZEPUtilityFeeder_General - - 0"}},
      {"allows alignment, check", "AllowsAlignment", false, true,
       {"headAlignmentCheck ZEPUtilityFeeder_General"}},
      // The printer tells its feeder first.
      {"with a feeder", "", true, false, {"status 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit->requests.clear();
    kit->feederAvailable = c.feederAvailable;
    make(alignmentSection(Array{kAutoAlignment}, false,
                          Dictionary{{"ZEPUtilityHeadAlignment_SemiAuto", true},
                                     {"ZEPUtilityHeadAlignment_FroDType", c.frodType}}));
    view->headAlignment();
    // With a feeder, headAlignment() first sends just the status request, and the sheet opens
    // after the answer. The request is therefore checked before the answer is played.
    if (c.feederAvailable) {
      EXPECT_EQ(kit->sent(), c.sent);
      finished(servicekit::ZEPUtilityUpdatePrinterStatus,
               Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 2}});
    }
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->zep_messageString(), "SemiAuto");
    // An empty type hides the second extra button, so the check is offered there just when OK
    // starts the alignment.
    EXPECT_EQ(sheet()->zep_extra2Button()->isHidden(), c.frodType != std::string("AllowsAlignment"));
    // This row's requests were compared above; Cancel closes the sheet without printing.
    if (c.feederAvailable) {
      sheet()->closeSheetWithCancel();
      continue;
    }
    if (c.pressCheck)
      sheet()->extra2ButtonClick();
    else
      sheet()->closeSheetWithOK();
    EXPECT_EQ(kit->sent(), c.sent);
  }
}

}  // namespace values_test
}  // namespace testprinttest
