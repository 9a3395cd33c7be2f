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

#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/testprint/AlignmentFinishingSheetController.h"
#include "caretaker/testprint/NozzleCheckFinishingSheetController.h"
#include "caretaker/testprint/TestPrintViewController.h"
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

// Model 405 takes framed-text alignment prints and values. The utility has
// no model list for it: the view takes model 611's manual alignment.
TEST_F(TestPrintOnModels, Model405PrintsEachManualPageAndTakesItsValues) {
  ASSERT_NO_FATAL_FAILURE(queue.start(CARETAKER_SIM_SCENARIO_405, "kelvo405", 405));
  queue.open(611);
  // One type, manual, so the choice needs no custom setting.
  auto information = queue.view->zep_printerInformation();
  platform::Dictionary list = *information->information();
  platform::Dictionary testPrint = *list.get("TestPrint").asDictionary();
  platform::Dictionary head = *testPrint.get("ZEPUtilityHeadAlignment").asDictionary();
  head.set("ZEPUtilityHeadAlignmentType", platform::Array{"ZEPUtilityHeadAlignment_Manual"});
  testPrint.set("ZEPUtilityHeadAlignment", head);
  list.set("TestPrint", testPrint);
  information->setInformation(list);

  queue.view->headAlignment();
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

  queue.view->headAlignment();
  EXPECT_EQ(queue.view->zep_alignmentType(), "ZEPUtilityHeadAlignment_SimpleAuto");
  ASSERT_NO_FATAL_FAILURE(queue.ok());  // the page guide
  EXPECT_EQ(queue.kit->printerHistoryActionAtIndex(0), "ZEPUtilityHeadAlignment");
  ASSERT_NO_FATAL_FAILURE(queue.endOfRequest());
  EXPECT_FALSE(queue.kit->isPrinterDone());
  EXPECT_EQ(queue.sheet(), nullptr);
}

// Model 352 over socket, a local simplex printer: the nozzle check asks for
// the feeder on its sheet, prints with it, and the view remembers it for the
// next nozzle check until a sheet is cancelled.
TEST_F(TestPrintOnModels, Model352sSimplexNozzleCheckRemembersItsFeederUntilACancel) {
  suitetest::TempRoot ppdFolder("testprint-352");
  ASSERT_NO_FATAL_FAILURE(queue.startSocket352(CARETAKER_SIM_SCENARIO_352, ppdFolder.path()));
  queue.open(352);
  queue.view->nozzleCheck();
  // The feeder sheet sends the nozzle check with the chosen feeder (its
  // default, the rear feeder); the print ends on the result sheet.
  ASSERT_NE(queue.sheet(), nullptr);
  EXPECT_EQ(queue.sheet()->className(), "SelectFeederSheetController");
  ASSERT_NO_FATAL_FAILURE(queue.ok());
  EXPECT_EQ(queue.kit->printerHistoryActionAtIndex(0), "ZEPUtilityNozzleCheck");
  EXPECT_NE(queue.logged("type=nozzle_check"), "");
  ASSERT_NO_FATAL_FAILURE(queue.endOfRequest());
  const auto feeder = queue.view->nozzleCheckSelectedFeeder();
  EXPECT_EQ(feeder, "ZEPUtilityFeeder_Rear");
  ASSERT_NE(dynamic_cast<NozzleCheckFinishingSheetController*>(queue.sheet()), nullptr);
  queue.sheet()->closeSheetWithOK();

  // The next nozzle check takes the remembered feeder without its sheet;
  // Cancel on its guide forgets it.
  queue.view->nozzleCheck();
  ASSERT_NE(queue.sheet(), nullptr);
  EXPECT_NE(queue.sheet()->className(), "SelectFeederSheetController");
  EXPECT_EQ(queue.view->zep_feeder(), feeder);
  queue.sheet()->closeSheetWithCancel();
  EXPECT_EQ(queue.view->nozzleCheckSelectedFeeder(), std::nullopt);
}

}  // namespace models_end_to_end
}  // namespace testprinttest
