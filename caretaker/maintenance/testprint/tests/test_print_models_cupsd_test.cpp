// The test-print view end to end on the other models, each against its own
// simulated printer under a private scheduler, with the queue's own
// maintenance object; the test answers the sheets and hands each ended
// request to the view as the director would. The framed-text model 405
// carries out alignment prints and takes values: a manual alignment of two
// pages with the value sheet in between. The XML printers (650, 462) refuse
// what XML commands cannot say (agitation, alignment prints): the view
// hears a request that did not complete and shows nothing more. Models 650
// and 462 print their nozzle checks.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "caretaker/SelectFeederSheetController.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/testprint/AlignmentFinishingSheetController.h"
#include "caretaker/testprint/NozzleCheckFinishingSheetController.h"
#include "caretaker/testprint/TestPrintViewController.h"
#include "printercore/settings.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit_test/maintenance_chain.h"
#include "servicekit_test/notification_log.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"
#include "test_bundle.h"

namespace testprinttest {
namespace models_end_to_end {

using namespace std::chrono_literals;
using caretaker::GuidanceSheetController;
using caretaker::VQUtilityPrinterModel;
using caretaker::testprint::AlignmentFinishingSheetController;
using caretaker::testprint::NozzleCheckFinishingSheetController;
using caretaker::testprint::TestPrintViewController;
using servicekit::Servicekit2;

// A queue set up in queue mode from its simulated printer, and a test-print
// view of a model list on it.
class ModelQueue {
 public:
  // Starts the printer of scenario and the scheduler with the queue.
  void start(const char* scenario, const char* queue, int modelID) {
    auto options = servicekit::test::maintenanceChainOptions(scenario);
    options.schemes = {"usb"};
    ASSERT_NO_FATAL_FAILURE(chain.startPrinterAndScheduler(options));
    ASSERT_NO_FATAL_FAILURE(chain.addDriverQueue(queue, modelID));
    const auto queueMode = chain.setUpQueueFromPrinter(queue);
    ASSERT_EQ(queueMode.exitStatus, 0) << queueMode.err;
    caretakertest::useInstalledBundle();
    queue_ = queue;
    kitModel_ = static_cast<std::int16_t>(modelID);
  }
  // Starts the printer of scenario and the scheduler with a model 352 queue
  // over the socket backend to the printer's raw port: a local simplex
  // printer, which does not answer status queries.
  void startSocket352(const char* scenario, const std::filesystem::path& ppdFolder) {
    auto options = servicekit::test::maintenanceChainOptions(scenario);
    options.schemes = {"socket"};
    ASSERT_NO_FATAL_FAILURE(chain.startPrinterAndScheduler(options));
    const auto generated = chain.runQueueSetup({"-ppdgen", "KLV-L6200"});
    ASSERT_EQ(generated.exitStatus, 0) << generated.err;
    std::istringstream lines(generated.out);
    std::string ppd;
    for (std::string line; std::getline(lines, line);)
      if (!line.starts_with("*KLVQDeviceURI:")) ppd += line + "\n";
    ppd += "*KLVQDeviceURI: \"" + chain.printer().deviceURI("socket") + "\"\n";
    const auto path = ppdFolder / "socket352.ppd";
    std::ofstream(path) << ppd;
    ASSERT_NO_FATAL_FAILURE(chain.addPrinterQueue("socket352", path, "socket"));
    caretakertest::useInstalledBundle();
    queue_ = "socket352";
    kitModel_ = 352;
    simplex_ = true;
  }
  // The view of the model list of listModel on the queue.
  void open(std::int64_t listModel) {
    VQUtilityPrinterModel record;
    record.zep_queName = queue_;
    record.zep_modelNumber = listModel;
    record.zep_isSimplex = simplex_;
    record.zep_controlType = std::string(caretaker::kPrinterControlTypeCommandFilter);
    // The queue's device URI names the printer in the shared settings.
    record.zep_printerURI = chain.printer().deviceURI(simplex_ ? "socket" : "usb");
    kit = Servicekit2::initWithQueName(queue_, kitModel_, 0);
    log.attach(*kit);
    window->makeKeyAndOrderFront();
    view = std::make_unique<TestPrintViewController>(
        std::make_shared<caretaker::VQUtilityTestPrintInformation>(),
        std::make_shared<caretaker::VQPrinterInformation>(record),
        std::make_shared<caretaker::VQUtilityLocalizeTestPrint>(listModel), window->contentView());
    view->setZep_window(window.get());
    view->setZep_printerMaintenance(kit);
  }
  GuidanceSheetController* sheet() const { return view->zep_guidanceSheet().get(); }
  void ok() const {
    ASSERT_NE(sheet(), nullptr);
    sheet()->closeSheetWithOK();
  }
  // Waits for the next request's job to end; then the view hears of it.
  void endOfRequest() {
    ++ended_;
    ASSERT_TRUE(log.waitForCount(servicekit::kZEPPMStatusEnded, ended_)) << chain.diagnostics();
    view->update(platform::Notification{log.name(), kit.get(),
                                        platform::Dictionary{{servicekit::ZEPPMStatusCodeKey,
                                                              servicekit::kZEPPMStatusEnded}}});
  }
  std::string logged(const std::string& pattern) {
    auto seen = chain.printer().waitFor(pattern, 60s);
    EXPECT_TRUE(seen.ok()) << pattern << ": " << seen.message() << chain.diagnostics();
    return seen.ok() ? *seen : std::string();
  }

  suitetest::SimPrinterQueue chain;
  std::shared_ptr<platform::ui::Window> window =
      std::make_shared<platform::ui::Window>(platform::ui::Size{640, 480});
  std::shared_ptr<Servicekit2> kit;
  servicekit::test::NotificationLog log;
  std::unique_ptr<TestPrintViewController> view;

 private:
  std::string queue_;
  std::int16_t kitModel_ = 0;
  bool simplex_ = false;
  std::size_t ended_ = 0;
};

class TestPrintOnModels : public ::testing::Test {
 protected:
  suitetest::ScopedEnvironment language_{"LANGUAGE", "en"};
  ModelQueue queue;
};

// Model 405 takes framed-text alignment prints and values. Its model list
// offers the automatic and the manual alignment; a view without a Custom
// Setting view beside it aligns by hand.
TEST_F(TestPrintOnModels, Model405PrintsEachManualPageAndTakesItsValues) {
  ASSERT_NO_FATAL_FAILURE(queue.start(CARETAKER_SIM_SCENARIO_405, "kelvo405", 405));
  queue.open(405);
  queue.view->headAlignment();
  EXPECT_EQ(queue.view->zep_alignmentType(), "ZEPUtilityHeadAlignment_Manual");
  const std::vector<std::pair<int, std::string>> pages = {{1, "A"}, {2, "D"}};
  for (const auto& [page, column] : pages) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(queue.chain.printer().mark("page" + std::to_string(page)).ok());
    ASSERT_NO_FATAL_FAILURE(queue.ok());  // the page's guide
    const std::string printed = queue.logged("request=ZEPUtilityHeadAlignment");
    ASSERT_NO_FATAL_FAILURE(queue.endOfRequest());
    EXPECT_TRUE(queue.kit->isPrinterDone());
    auto* values = dynamic_cast<AlignmentFinishingSheetController*>(queue.sheet());
    ASSERT_NE(values, nullptr) << printed;
    EXPECT_EQ(values->zep_page(), page);
    ASSERT_TRUE(values->zep_sliderDic().at("0")->trackTo(-2));
    values->closeSheetWithOK();
    // One line per value: the prefix, the page, the column and the value.
    const std::string sent = queue.logged(std::to_string(page) + column + "-2");
    EXPECT_NE(sent.find("request=ZEPUtilitySetHeadAlignment"), std::string::npos) << sent;
    ASSERT_NO_FATAL_FAILURE(queue.endOfRequest());
  }
  // The last page's values end the alignment.
  EXPECT_EQ(queue.sheet(), nullptr);
  EXPECT_EQ(queue.kit->printerHistoryActionAtIndex(0), "ZEPUtilitySetHeadAlignment");
}

// Model 650's printer takes XML commands: the ink quality's agitation and
// the semi-automatic alignment's print do not complete, and the view ends
// there; its nozzle check prints and ends on the image-less result sheet.
TEST_F(TestPrintOnModels, Model650sRefusedRequestsEndQuietlyAndItsNozzleCheckPrints) {
  ASSERT_NO_FATAL_FAILURE(queue.start(CARETAKER_SIM_SCENARIO_650, "kelvo650", 650));
  queue.open(650);
  queue.view->inkQuality();
  ASSERT_NO_FATAL_FAILURE(queue.ok());
  ASSERT_NO_FATAL_FAILURE(queue.endOfRequest());
  EXPECT_EQ(queue.kit->printerHistoryActionAtIndex(0), "ZEPUtilityAgitation");
  EXPECT_FALSE(queue.kit->isPrinterDone());
  EXPECT_EQ(queue.sheet(), nullptr);

  // The allows-alignment sheet of the semi-automatic variant.
  queue.view->headAlignment();
  ASSERT_NE(queue.sheet(), nullptr);
  EXPECT_FALSE(queue.sheet()->zep_extra2Button()->isHidden());
  ASSERT_NO_FATAL_FAILURE(queue.ok());
  ASSERT_NO_FATAL_FAILURE(queue.endOfRequest());
  EXPECT_EQ(queue.kit->printerHistoryActionAtIndex(0), "ZEPUtilityHeadAlignment");
  EXPECT_FALSE(queue.kit->isPrinterDone());
  EXPECT_EQ(queue.sheet(), nullptr);

  queue.view->nozzleCheck();
  for (int step = 0; step < 4 && dynamic_cast<NozzleCheckFinishingSheetController*>(queue.sheet()) == nullptr; ++step) {
    if (queue.sheet() != nullptr)
      ASSERT_NO_FATAL_FAILURE(queue.ok());
    else
      ASSERT_NO_FATAL_FAILURE(queue.endOfRequest());
  }
  auto* result = dynamic_cast<NozzleCheckFinishingSheetController*>(queue.sheet());
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->zep_imageLess());
  EXPECT_NE(queue.logged("type=nozzle_check"), "");
}

// Model 462's own printer: its nozzle check prints; its simple-automatic
// alignment (one print, no values) is an alignment print the XML printer
// refuses, and the view ends quietly.
TEST_F(TestPrintOnModels, Model462PrintsItsNozzleCheckAndRefusesTheAlignmentPrint) {
  suitetest::TempRoot sharedSettings("testprint-462");  // the test's own settings
  ASSERT_NO_FATAL_FAILURE(queue.start(CARETAKER_SIM_SCENARIO_462, "kelvo462", 462));
  queue.open(462);
  queue.view->nozzleCheck();
  for (int step = 0; step < 4 && queue.kit->printerHistoryActionAtIndex(0) != "ZEPUtilityNozzleCheck";
       ++step) {
    if (queue.sheet() != nullptr)
      ASSERT_NO_FATAL_FAILURE(queue.ok());
    else
      ASSERT_NO_FATAL_FAILURE(queue.endOfRequest());
  }
  EXPECT_NE(queue.logged("type=nozzle_check"), "");
  ASSERT_NO_FATAL_FAILURE(queue.endOfRequest());
  EXPECT_TRUE(queue.kit->isPrinterDone());

  // Before 10.7 a first alignment is recorded only once its print
  // completed; this one is refused.
  suitetest::ScopedEnvironment legacy("KELVO_OS_VERSION", "10.6.8");
  const auto uri = queue.view->zep_printerInformation()->deviceURI();
  ASSERT_TRUE(uri.has_value());
  queue.view->headAlignment();
  EXPECT_EQ(queue.view->zep_alignmentType(), "ZEPUtilityHeadAlignment_SimpleAuto");
  ASSERT_NO_FATAL_FAILURE(queue.ok());  // the page guide
  EXPECT_EQ(queue.kit->printerHistoryActionAtIndex(0), "ZEPUtilityHeadAlignment");
  ASSERT_NO_FATAL_FAILURE(queue.endOfRequest());
  EXPECT_FALSE(queue.kit->isPrinterDone());
  EXPECT_EQ(queue.sheet(), nullptr);
  EXPECT_TRUE(QKUtilsCopyAppSettingsObjectWithPrinterSpecifier(462, *uri, "ZEPUtilityFirstRegi")
                  .isNull());
}

// The history entry of the latest request: its feeder and cartridge.
std::pair<std::string, std::string> feederAndCartridge(Servicekit2& kit) {
  const platform::Value params = kit.printerHistoryParamAtIndex(0);
  const platform::Dictionary* d = params.asDictionary();
  if (d == nullptr) return {};
  auto textAt = [d](const char* key) {
    const platform::Value* v = d->find(key);
    return v != nullptr && v->isString() ? *v->asString() : std::string("-");
  };
  return {textAt(servicekit::ZEPUtilityFeederType), textAt(servicekit::ZEPUtilityCartridgeType)};
}

void chooseRow(GuidanceSheetController* sheet, int row) {
  auto* choice = dynamic_cast<caretaker::SelectFeederSheetController*>(sheet);
  ASSERT_NE(choice, nullptr);
  auto* radio = dynamic_cast<platform::ui::Matrix*>(
      choice->zep_controlsDictionary().at(caretaker::SelectFeederSheetController::kMatrixKey).get());
  ASSERT_NE(radio, nullptr);
  radio->selectCellAtRow(row, 0);
}

// Model 352 over socket, a local simplex printer with two feeders and two
// cartridges: the first nozzle check asks for the feeder, the next one for
// the cartridge, and the one after that asks nothing; the result sheet's
// Cancel forgets both.
TEST_F(TestPrintOnModels, Model352sSimplexNozzleCheckRemembersFeederAndCartridgeUntilACancel) {
  suitetest::TempRoot ppdFolder("testprint-352");
  ASSERT_NO_FATAL_FAILURE(queue.startSocket352(CARETAKER_SIM_SCENARIO_352, ppdFolder.path()));
  queue.open(352);
  queue.view->nozzleCheck();
  // The feeder sheet sends the nozzle check at once with the chosen feeder
  // (its default, the rear feeder) and no cartridge.
  ASSERT_NE(queue.sheet(), nullptr);
  EXPECT_EQ(queue.sheet()->className(), "SelectFeederSheetController");
  ASSERT_NO_FATAL_FAILURE(queue.ok());
  EXPECT_EQ(queue.kit->printerHistoryActionAtIndex(0), "ZEPUtilityNozzleCheck");
  EXPECT_EQ(feederAndCartridge(*queue.kit),
            (std::pair<std::string, std::string>{"ZEPUtilityFeeder_Rear", "-"}));
  EXPECT_NE(queue.logged("type=nozzle_check"), "");
  ASSERT_NO_FATAL_FAILURE(queue.endOfRequest());
  EXPECT_EQ(queue.view->nozzleCheckSelectedFeeder(), "ZEPUtilityFeeder_Rear");
  ASSERT_NE(dynamic_cast<NozzleCheckFinishingSheetController*>(queue.sheet()), nullptr);
  queue.sheet()->closeSheetWithOK();  // asks for a cleaning, keeps the choices

  // The remembered feeder skips its sheet; the guide's OK asks for the
  // cartridge, whose pictures the result sheet then shows.
  ASSERT_TRUE(queue.chain.printer().mark("second").ok());
  queue.view->nozzleCheck();
  ASSERT_NE(queue.sheet(), nullptr);
  EXPECT_NE(queue.sheet()->className(), "SelectFeederSheetController");
  EXPECT_EQ(queue.view->zep_feeder(), "ZEPUtilityFeeder_Rear");
  ASSERT_NO_FATAL_FAILURE(queue.ok());
  ASSERT_NE(queue.sheet(), nullptr);
  EXPECT_EQ(queue.sheet()->className(), "SelectFeederSheetController");
  EXPECT_EQ(queue.sheet()->zep_messageString(), "Which ink cartridge should the pattern check?");
  ASSERT_NO_FATAL_FAILURE(chooseRow(queue.sheet(), 1));
  ASSERT_NO_FATAL_FAILURE(queue.ok());
  EXPECT_EQ(feederAndCartridge(*queue.kit),
            (std::pair<std::string, std::string>{"ZEPUtilityFeeder_Rear",
                                                 "ZEPUtilityInkCartridge_Color"}));
  EXPECT_NE(queue.logged("type=nozzle_check"), "");
  ASSERT_NO_FATAL_FAILURE(queue.endOfRequest());
  auto* result = dynamic_cast<NozzleCheckFinishingSheetController*>(queue.sheet());
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->zep_cartridgeType(), "ZEPUtilityInkCartridge_Color");
  result->closeSheetWithOK();

  // Both remembered: the guide's OK sends at once.
  ASSERT_TRUE(queue.chain.printer().mark("third").ok());
  queue.view->nozzleCheck();
  ASSERT_NO_FATAL_FAILURE(queue.ok());
  EXPECT_EQ(queue.sheet(), nullptr);
  EXPECT_EQ(feederAndCartridge(*queue.kit),
            (std::pair<std::string, std::string>{"ZEPUtilityFeeder_Rear",
                                                 "ZEPUtilityInkCartridge_Color"}));
  EXPECT_NE(queue.logged("type=nozzle_check"), "");
  ASSERT_NO_FATAL_FAILURE(queue.endOfRequest());
  ASSERT_NE(dynamic_cast<NozzleCheckFinishingSheetController*>(queue.sheet()), nullptr);
  queue.sheet()->closeSheetWithCancel();
  EXPECT_EQ(queue.view->nozzleCheckSelectedFeeder(), std::nullopt);
  EXPECT_EQ(queue.view->nozzleCheckSelectedInkCartridge(), std::nullopt);
  queue.view->nozzleCheck();
  ASSERT_NE(queue.sheet(), nullptr);
  EXPECT_EQ(queue.sheet()->className(), "SelectFeederSheetController");
  queue.sheet()->closeSheetWithCancel();
}

// Model 352's manual alignment on the same simplex queue: the feeder sheet,
// then the page guide for the chosen feeder, whose request carries it. The
// printer takes XML commands and refuses the alignment print: the view
// ends there.
TEST_F(TestPrintOnModels, Model352sSimplexAlignmentPrintsOnTheChosenFeeder) {
  suitetest::TempRoot ppdFolder("testprint-352-align");
  ASSERT_NO_FATAL_FAILURE(queue.startSocket352(CARETAKER_SIM_SCENARIO_352, ppdFolder.path()));
  queue.open(352);
  queue.view->headAlignment();
  EXPECT_EQ(queue.view->zep_alignmentType(), "ZEPUtilityHeadAlignment_Manual");
  ASSERT_NE(queue.sheet(), nullptr);
  EXPECT_EQ(queue.sheet()->className(), "SelectFeederSheetController");
  EXPECT_FALSE(queue.sheet()->zep_extraButton()->isHidden());
  ASSERT_NO_FATAL_FAILURE(chooseRow(queue.sheet(), 1));  // the cassette
  ASSERT_NO_FATAL_FAILURE(queue.ok());
  ASSERT_NE(queue.sheet(), nullptr);
  EXPECT_EQ(queue.sheet()->zep_messageString(),
            "Print page 1 of the alignment pattern on the chosen feeder?");
  EXPECT_EQ(queue.sheet()->zep_informativeString(),
            "Load plain A4 paper in the cassette, then click Print.");
  ASSERT_NO_FATAL_FAILURE(queue.ok());
  EXPECT_EQ(queue.kit->printerHistoryActionAtIndex(0), "ZEPUtilityHeadAlignment");
  EXPECT_EQ(feederAndCartridge(*queue.kit),
            (std::pair<std::string, std::string>{"ZEPUtilityFeeder_Cassette", "-"}));
  ASSERT_NO_FATAL_FAILURE(queue.endOfRequest());
  EXPECT_FALSE(queue.kit->isPrinterDone());
  EXPECT_EQ(queue.sheet(), nullptr);
}

// Before 10.7 the view itself records a printer's first alignment in the
// shared per-printer settings of the model and device URI, once the
// alignment job completed: model 462's simple-automatic alignment (one
// print, no values) on the framed-text printer 405, whose job completes
// (model 462's own XML printer refuses it).
TEST_F(TestPrintOnModels, BeforeTenSevenACompletedFirstAlignmentIsRecordedForThePrinter) {
  suitetest::ScopedEnvironment legacy("KELVO_OS_VERSION", "10.6.8");
  suitetest::TempRoot sharedSettings("testprint-first-regi");  // the test's own settings
  ASSERT_NO_FATAL_FAILURE(queue.start(CARETAKER_SIM_SCENARIO_405, "kelvo405first", 405));
  queue.open(462);
  const auto uri = queue.view->zep_printerInformation()->deviceURI();
  ASSERT_TRUE(uri.has_value());
  auto record = [&] {
    return QKUtilsCopyAppSettingsObjectWithPrinterSpecifier(462, *uri, "ZEPUtilityFirstRegi");
  };
  ASSERT_TRUE(record().isNull());
  queue.view->headAlignment();
  EXPECT_EQ(queue.view->zep_alignmentType(), "ZEPUtilityHeadAlignment_SimpleAuto");
  ASSERT_NO_FATAL_FAILURE(queue.ok());  // the page guide
  ASSERT_NO_FATAL_FAILURE(queue.endOfRequest());
  ASSERT_TRUE(queue.kit->isPrinterDone()) << queue.chain.diagnostics();
  EXPECT_EQ(record(), platform::Value("YES"));
  // One print, no values: the alignment ends here.
  EXPECT_EQ(queue.sheet(), nullptr);
}

}  // namespace models_end_to_end
}  // namespace testprinttest
