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

constexpr const char* kHead = "ZEPUtilityHeadAlignment";

Dictionary alignmentSection(Array types, bool first) {
  Dictionary head{{"ZEPUtilityHeadAlignmentType", types}};
  for (const auto& t : types) head.set(t.stringValue(), Dictionary{{"Normal", Array{Dictionary{}}}});
  if (first) head.set("ZEPUtilityFirstRegi", true);
  return Dictionary{{"ZEPUtilitySupportFunction", Array{kHead}}, {kHead, head}};
}

Dictionary alignmentTexts() {
  Dictionary root;
  for (const char* word : {"Auto", "Manual", "SimpleAuto"}) {
    Dictionary inner;
    for (const char* page : {"1", "2"}) {
      Dictionary pageTexts;
      for (const char* k : {"GuideMsg", "GuideBtnOK"})
        pageTexts.set(k, entry(std::string(word) + "/" + page + "/" + k));
      pageTexts.set("GuideExtra", entry(std::string(word) + "/" + page + "/GuideExtra"));
      pageTexts.set("MasterSetup",
                    Dictionary{{"GuideMsg", entry(std::string(word) + "/" + page + "/Master")},
                               {"GuideExtra", dictionaryEntry(Dictionary{
                                                  {"ZEPUtilityFeeder_General", "master/General"}})},
                               {"GuideBtnOK", entry("MasterOK")}});
      inner.set(page, pageTexts);
    }
    inner.find("1")->asDictionary()->find("GuideMsg")->asDictionary()->set(
        "ZEPUtilityPthPattern", entry(std::string(word) + "/1/GuideMsg/Pth"));
    inner.set("GuideBtnCancel", entry("GuideBtnCancel"));
    inner.set("GuideBtnPrintAlignment", entry("GuideBtnPrintAlignment"));
    Dictionary check{{"GuideBtnOK", entry("CheckOK")}, {"GuideBtnCancel", entry("CheckCancel")},
                     {"1", Dictionary{{"GuideMsg", dictionaryEntry(Dictionary{
                                                       {"ZEPUtilityFeeder_General", "check/General"},
                                                       {"Rear", "check/Rear"}})}}}};
    root.set(word, Dictionary{{kHead, inner}, {"ZEPUtilityPrintHeadAlignment", check}});
  }
  return Dictionary{{kHead, root}};
}

class HeadAlignment : public MainWindowTest {
 protected:
  void make(const Dictionary& section, bool simplex, bool commandFilter,
            std::optional<std::string> ppdPath = std::nullopt) {
    director = std::make_unique<RecordingDirector>(false);
    auto texts = std::make_shared<caretaker::VQUtilityLocalizeTestPrint>(611);
    texts->setInformation(alignmentTexts());
    view = std::make_shared<TestPrintViewController>(
        testPrintLayout(),
        printerInformation(section, simplex, commandFilter, 20143, false, std::move(ppdPath)), texts,
        mainWindow->contentView());
    view->setMaintenance(kit);
    view->setZep_window(mainWindow.get());
    view->setZep_director(director.get());
  }
  void finished(std::optional<std::string> action, Dictionary params = {}) {
    kit->action = std::move(action);
    kit->params = params;
    view->update(Notification{"n", kit.get(), Dictionary{}});
  }
  caretaker::GuidanceSheetController* sheet() const { return view->zep_guidanceSheet().get(); }

  std::shared_ptr<RecordingMaintenance> kit = std::make_shared<RecordingMaintenance>();
  std::unique_ptr<RecordingDirector> director;
  std::shared_ptr<TestPrintViewController> view;
};

TEST_F(HeadAlignment, WithoutFeederOrRequestThePageGuideOpensAtOnce) {
  make(alignmentSection(Array{kAutoAlignment}, false), false, true);
  view->headAlignment();
  EXPECT_EQ(view->zep_alignmentType(), kAutoAlignment);
  EXPECT_TRUE(kit->sent().empty());
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->zep_messageString(), "Auto/1/GuideMsg");
  EXPECT_EQ(sheet()->zep_informativeString(), "Auto/1/GuideExtra");
  EXPECT_FALSE(sheet()->zep_extraButton()->isHidden());
  sheet()->closeSheetWithOK();
  EXPECT_EQ(kit->sent(), (Strings{"headAlignment ZEPUtilityHeadAlignment_Auto 1 "
                                  "ZEPUtilityFeeder_General - - 0"}));
  finished(kHead, Dictionary{{"ZEPUtilityHeadAlignmentPage", 1}});
  EXPECT_EQ(sheet(), nullptr);
}

TEST_F(HeadAlignment, ThePrintersRequestIsAskedForAndItsAnswerSetsTheStep) {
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
    kit->requests.clear();
    kit->regiSupported = true;
    kit->regi = c.regi;
    make(alignmentSection(Array{c.type}, false), false, false);
    view->headAlignment();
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
    EXPECT_EQ(kit->sent().back(), std::string("headAlignment ") + c.runType +
                                      " 1 ZEPUtilityFeeder_General - " + c.option + toPPD);
    // The option goes with the first page only.
    EXPECT_EQ(view->zep_pthFlag(), c.step == 3 ? 3 : 0);
  }
}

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

TEST_F(HeadAlignment, TheFirstAlignmentRecordDecidesTheStepAndThePPDFlag) {
  suitetest::TempRoot root{"first-regi"};
  const auto recorded = root.path() / "recorded.ppd";
  const auto fresh = root.path() / "fresh.ppd";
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
  platform::ui::Application::shared().setCurrentEvent(std::nullopt);
}

TEST_F(HeadAlignment, TheGuidesExtraButtonPrintsTheAlignmentCheck) {
  // No feeder to ask for and no feeder guidance: the check goes out on the
  // general feeder under the check's title.
  make(alignmentSection(Array{kAutoAlignment}, false), false, true);
  view->headAlignment();
  ASSERT_NE(sheet(), nullptr);
  sheet()->extraButtonClick();
  EXPECT_EQ(kit->requests, (Strings{"title GuideBtnPrintAlignment",
                                    "headAlignmentCheck ZEPUtilityFeeder_General"}));
}

TEST_F(HeadAlignment, AnAutomaticCheckAsksForTheFeederThenShowsItsGuide) {
  kit->feederAvailable = true;
  make(alignmentSection(Array{kAutoAlignment}, false), false, false);
  kit->settings = Dictionary{{"ZEPUtilityPlainPaperFeeder", "Rear"}};
  view->headAlignment();
  EXPECT_EQ(kit->sent(), (Strings{"status 2"}));
  finished(servicekit::ZEPUtilityUpdatePrinterStatus,
           Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 2}});
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(view->zep_feeder(), "Rear");
  sheet()->extraButtonClick();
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
  section.find(kHead)->asDictionary()->set(
      "ZEPUtilityHeadAlignmentCheck",
      Dictionary{{"SelectFeederSheet", Dictionary{{"Radio", Array{"ZEPUtilityFeeder_General", "Rear"}}}}});
  make(section, true, false);
  view->headAlignment();
  ASSERT_NE(sheet(), nullptr);
  sheet()->extraButtonClick();
  auto* feeders = dynamic_cast<caretaker::SelectFeederSheetController*>(sheet());
  ASSERT_NE(feeders, nullptr);
  auto* matrix = dynamic_cast<platform::ui::Matrix*>(
      feeders->zep_controlsDictionary().at(caretaker::SelectFeederSheetController::kMatrixKey).get());
  ASSERT_NE(matrix, nullptr);
  matrix->selectCellAtRow(1, 0);
  feeders->closeSheetWithOK();
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->zep_messageString(), "check/Rear");
  sheet()->closeSheetWithOK();
  EXPECT_EQ(kit->sent(), (Strings{"headAlignmentCheck Rear"}));
}

TEST_F(HeadAlignment, AnAutomaticMasterSetupPrintsItsPageAndClosesTheWindow) {
  make(alignmentSection(Array{kAutoAlignment, kManualAlignment}, false), false, false);
  mainWindow->makeKeyAndOrderFront();
  view->startMasterSetUpAlignment(2);
  EXPECT_TRUE(view->zep_masterSetUPFlag());
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->zep_messageString(), "Auto/1/Master");
  sheet()->closeSheetWithOK();
  EXPECT_EQ(kit->sent(), (Strings{"headAlignment ZEPUtilityHeadAlignment_Auto 1 "
                                  "ZEPUtilityFeeder_General - - 0"}));
  // A page that did not complete starts again at page 1.
  kit->printerDone = false;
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

TEST_F(HeadAlignment, CancellingAMasterSetupPageClosesTheWindow) {
  make(alignmentSection(Array{kManualAlignment}, false), false, false);
  mainWindow->makeKeyAndOrderFront();
  view->startMasterSetUpAlignment(3);
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->zep_informativeString(), "master/General");
  sheet()->closeSheetWithCancel();
  EXPECT_FALSE(mainWindow->isVisible());
  EXPECT_TRUE(kit->sent().empty());
}

TEST_F(HeadAlignment, AJobThatDidNotCompleteEndsTheFlow) {
  kit->regiSupported = true;
  make(alignmentSection(Array{kAutoAlignment}, false), false, false);
  view->headAlignment();
  kit->printerDone = false;
  finished(servicekit::ZEPUtilityUpdatePrinterStatus,
           Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 4}});
  EXPECT_EQ(sheet(), nullptr);
}

}  // namespace
}  // namespace testprinttest
