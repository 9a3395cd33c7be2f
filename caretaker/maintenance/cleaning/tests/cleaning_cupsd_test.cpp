// The cleaning view end to end: its sheets answered headless, its requests
// through the queue's maintenance object, a private scheduler, the
// installed filters and the simulated printer, whose log shows what
// arrived. Model 611 in queue mode over usb, model 352 over socket to the
// printer's raw port (a simplex queue), and model 462 in queue mode against
// its own simulated printer.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/maintenance/CleaningViewController.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/commandjob/VQPrinterRequestReceiverCF2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit_test/maintenance_chain.h"
#include "servicekit_test/notification_log.h"
#include "sim_queues.h"
#include "suitetest/process.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"
#include "test_bundle.h"

namespace {
namespace cleaning_end_to_end {

using namespace std::chrono_literals;
using caretaker::CleaningViewController;
using caretaker::GuidanceSheetController;
using caretaker::VQUtilityPrinterModel;
using servicekit::Servicekit2;

// A cleaning view on a window for one queue, with the queue's own
// maintenance object; the test answers the sheets and hands each ended
// request to the view as the director would.
class QueueView {
 public:
  QueueView(const VQUtilityPrinterModel& record, std::int16_t kitModel) {
    kit = Servicekit2::initWithQueName(record.zep_queName, kitModel, 0);
    log.attach(*kit);
    window->makeKeyAndOrderFront();
    const auto model = static_cast<std::int64_t>(record.zep_modelNumber);
    view = std::make_unique<CleaningViewController>(
        std::make_shared<caretaker::VQUtilityCleaningInformation>(),
        std::make_shared<caretaker::VQPrinterInformation>(record),
        std::make_shared<caretaker::VQUtilityLocalizeCleaning>(model), window->contentView());
    view->setZep_window(window.get());
    view->setZep_printerMaintenance(kit);
    window->contentView()->addSubview(view->zep_functionView());
  }
  GuidanceSheetController& sheet() const { return *view->zep_guidanceSheet(); }
  void ok() const {
    ASSERT_NE(view->zep_guidanceSheet(), nullptr);
    ASSERT_TRUE(sheet().zep_okButton()->isEnabled());
    sheet().zep_okButton()->performClick();
  }
  // Waits for the request's job to end; then the view hears of it.
  void endOfRequest(std::size_t count) {
    ASSERT_TRUE(log.waitForCount(servicekit::kZEPPMStatusEnded, count));
    view->update(platform::Notification{log.name(), kit.get(),
                                        platform::Dictionary{{servicekit::ZEPPMStatusCodeKey,
                                                              servicekit::kZEPPMStatusEnded}}});
  }

  std::shared_ptr<platform::ui::Window> window =
      std::make_shared<platform::ui::Window>(platform::ui::Size{640, 480});
  std::shared_ptr<Servicekit2> kit;
  servicekit::test::NotificationLog log;
  std::unique_ptr<CleaningViewController> view;
};

class CleaningsOnThePrinter : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    chain_ = new suitetest::SimPrinterQueue();
    ppdFolder_ = new suitetest::TempRoot("cleaning-ppd");
    caretakertest::startSchedulerWithQueues(*chain_, CARETAKER_SIM_SCENARIO_611,
                                            ppdFolder_->path());
  }
  static void TearDownTestSuite() {
    delete chain_;
    delete ppdFolder_;
  }
  void SetUp() override {
    if (HasFatalFailure()) GTEST_SKIP();
    caretakertest::useInstalledBundle();
    ASSERT_TRUE(chain_->printer().mark(::testing::UnitTest::GetInstance()->current_test_info()->name()).ok());
  }

  static VQUtilityPrinterModel record(const char* queue) {
    const auto lookup = caretaker::printerModelWithQueName(queue);
    EXPECT_TRUE(lookup.model.has_value()) << lookup.reason << "\n" << chain_->diagnostics();
    return lookup.model.value_or(VQUtilityPrinterModel{});
  }
  // The printer's log line of the next event holding pattern.
  static std::string logged(const char* pattern) {
    auto seen = chain_->printer().waitFor(pattern, 30s);
    EXPECT_TRUE(seen.ok()) << pattern << ": " << seen.message() << chain_->diagnostics();
    return seen.ok() ? *seen : std::string();
  }

  suitetest::ScopedEnvironment language_{"LANGUAGE", "en"};
  static suitetest::SimPrinterQueue* chain_;
  static suitetest::TempRoot* ppdFolder_;
};
suitetest::SimPrinterQueue* CleaningsOnThePrinter::chain_ = nullptr;
suitetest::TempRoot* CleaningsOnThePrinter::ppdFolder_ = nullptr;

TEST_F(CleaningsOnThePrinter, Model611sCleaningAndDeepCleaningReachThePrinterWithTheirGroups) {
  QueueView queue(record(caretakertest::kQueueMode611), 611);
  // Cleaning: the radio sheet's default, group 2.
  queue.view->cleaning();
  ASSERT_NO_FATAL_FAILURE(queue.ok());
  const std::string cleaning = logged("ev=xml op=Cleaning");
  EXPECT_NE(cleaning.find("inkgroup=group2"), std::string::npos) << cleaning;
  EXPECT_NE(cleaning.find("type=regular"), std::string::npos) << cleaning;
  ASSERT_NO_FATAL_FAILURE(queue.endOfRequest(1));
  EXPECT_TRUE(queue.kit->isPrinterDone());
  const int cleaningJob = queue.kit->receiver().zep_receiverCF2().utilityJobID();
  auto job = chain_->cupsd().jobAttributes(cleaningJob);
  ASSERT_TRUE(job.ok()) << job.message();
  EXPECT_EQ((*job)["job-name"], std::vector<std::string>{"Cleaning"});

  // Deep cleaning: group 1 checked by default, then confirmed.
  ASSERT_TRUE(chain_->printer().mark("deep").ok());
  queue.view->deepCleaning();
  ASSERT_NO_FATAL_FAILURE(queue.ok());
  EXPECT_EQ(queue.sheet().zep_messageField()->stringValue(),
            "Start the deep cleaning of group 1?");
  ASSERT_NO_FATAL_FAILURE(queue.ok());
  const std::string deep = logged("ev=xml op=Cleaning");
  EXPECT_NE(deep.find("inkgroup=group1"), std::string::npos) << deep;
  EXPECT_NE(deep.find("type=deep"), std::string::npos) << deep;
  ASSERT_NO_FATAL_FAILURE(queue.endOfRequest(2));
}

TEST_F(CleaningsOnThePrinter, AGroupCombinationGoesOutWithAnEmptyGroup) {
  QueueView queue(record(caretakertest::kQueueMode611), 611);
  queue.view->deepCleaning();
  auto* sheet = dynamic_cast<caretaker::CleaningCheckTypeSheetController*>(&queue.sheet());
  ASSERT_NE(sheet, nullptr);
  sheet->zep_inkGroupArray()[1]->performClick();  // groups 1 and 2
  ASSERT_NO_FATAL_FAILURE(queue.ok());
  ASSERT_NO_FATAL_FAILURE(queue.ok());
  const std::string deep = logged("ev=xml op=Cleaning");
  EXPECT_NE(deep.find("type=deep"), std::string::npos) << deep;
  EXPECT_EQ(deep.find("inkgroup=group"), std::string::npos) << deep;
  EXPECT_EQ(queue.kit->printerHistoryActionAtIndex(0), "ZEPUtilityDeepCleaning");
}

// A model 352 queue over the real socket backend to the printer's raw
// port, with the queue setup tool's PPD for the model (which takes command
// jobs) naming that connection.
const char* addSocket352Queue(suitetest::SimPrinterQueue& chain,
                              const std::filesystem::path& folder) {
  constexpr const char* kQueue = "socket352";
  const auto generated = chain.runQueueSetup({"-ppdgen", "KLV-L6200"});
  EXPECT_EQ(generated.exitStatus, 0) << generated.err;
  std::istringstream lines(generated.out);
  std::string ppd;
  for (std::string line; std::getline(lines, line);)
    if (!line.starts_with("*KLVQDeviceURI:")) ppd += line + "\n";
  ppd += "*KLVQDeviceURI: \"" + chain.printer().deviceURI("socket") + "\"\n";
  const auto path = folder / "socket352.ppd";
  std::ofstream(path) << ppd;
  chain.addPrinterQueue(kQueue, path, "socket");
  return kQueue;
}

TEST_F(CleaningsOnThePrinter, Model352sCleaningAndSystemCleaningOverTheSimplexQueue) {
  const char* queueName = nullptr;
  ASSERT_NO_FATAL_FAILURE(queueName = addSocket352Queue(*chain_, ppdFolder_->path()));
  const VQUtilityPrinterModel model = record(queueName);
  ASSERT_TRUE(model.zep_isSimplex);
  QueueView queue(model, 352);
  // Cleaning: all groups off, group 1 on.
  queue.view->cleaning();
  auto* opening = dynamic_cast<caretaker::CleaningOpeningSheetController*>(&queue.sheet());
  ASSERT_NE(opening, nullptr);
  opening->zep_buttonGroupAll()->performClick();
  opening->zep_buttonGroup1()->performClick();
  ASSERT_NO_FATAL_FAILURE(queue.ok());
  const std::string cleaning = logged("ev=xml op=Cleaning");
  EXPECT_NE(cleaning.find("inkgroup=group1"), std::string::npos) << cleaning;
  ASSERT_NO_FATAL_FAILURE(queue.endOfRequest(1));

  // System cleaning: a local simplex printer cannot tell its ink notice
  // setting; all colours, confirmed.
  ASSERT_TRUE(chain_->printer().mark("system").ok());
  queue.view->systemCleaning();
  auto* radio = dynamic_cast<caretaker::CleaningRadioTypeSheetController*>(&queue.sheet());
  ASSERT_NE(radio, nullptr);
  EXPECT_EQ(radio->remainingInkValue()->stringValue(), "Unknown");
  ASSERT_NO_FATAL_FAILURE(queue.ok());
  ASSERT_NO_FATAL_FAILURE(queue.ok());
  const std::string system = logged("ev=xml op=Cleaning");
  EXPECT_NE(system.find("type=choke"), std::string::npos) << system;
  EXPECT_NE(system.find("inkgroup=all"), std::string::npos) << system;
  ASSERT_NO_FATAL_FAILURE(queue.endOfRequest(2));
  EXPECT_EQ(queue.kit->printerHistoryActionAtIndex(0), "ZEPUtilitySystemCleaning");
}

TEST_F(CleaningsOnThePrinter, ASystemCleaningTiedToTheInkNoticeReadsThePrintersSettingFirst) {
  // Model 352's system cleaning on the 611 queue, which can answer: the
  // status request with the set 2, then the sheet with the printer's ink
  // notice setting (model-611.plist: M 1, on).
  VQUtilityPrinterModel model = record(caretakertest::kQueueMode611);
  ASSERT_FALSE(model.zep_isSimplex);
  model.zep_modelNumber = 352;
  QueueView queue(model, 611);
  queue.view->systemCleaning();
  EXPECT_EQ(queue.view->zep_guidanceSheet(), nullptr);
  EXPECT_EQ(queue.kit->printerHistoryParamAtIndex(0),
            platform::Value(platform::Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 2}}));
  ASSERT_NO_FATAL_FAILURE(queue.endOfRequest(1));
  auto* radio = dynamic_cast<caretaker::CleaningRadioTypeSheetController*>(&queue.sheet());
  ASSERT_NE(radio, nullptr);
  EXPECT_EQ(radio->remainingInkValue()->stringValue(), "On");
}

TEST_F(CleaningsOnThePrinter, ARollerCleaningTheXMLPrinterRefusesEndsAfterItsFirstPage) {
  // Model 650's roller cleaning on the 611 queue: the printer takes XML
  // commands, for which no roller cleaning is built. The job does not
  // complete; the view shows no second page.
  VQUtilityPrinterModel model = record(caretakertest::kQueueMode611);
  model.zep_modelNumber = 650;
  QueueView queue(model, 611);
  queue.view->rollerCleaning();
  ASSERT_NO_FATAL_FAILURE(queue.ok());  // Roll1
  ASSERT_NO_FATAL_FAILURE(queue.ok());  // page 1
  EXPECT_EQ(queue.kit->printerHistoryActionAtIndex(0), "ZEPUtilityRollerCleaning");
  ASSERT_TRUE(queue.log.waitFor([](const platform::Dictionary& status) {
    const int code = servicekit::test::statusCodeOf(status);
    return code == servicekit::kZEPPMStatusEnded || code == servicekit::kZEPPMStatusCancelled ||
           code == servicekit::kZEPPMStatusError;
  })) << chain_->diagnostics();
  EXPECT_FALSE(queue.kit->isPrinterDone());
  queue.view->update(platform::Notification{queue.log.name(), queue.kit.get(), {}});
  EXPECT_EQ(queue.view->zep_guidanceSheet(), nullptr);
  EXPECT_EQ(queue.view->zep_currentPage(), 1);
}

TEST_F(CleaningsOnThePrinter, AQueueRemovedMidFlowGivesTheRemoveQueueAlert) {
  constexpr const char* kGone = "gone611";
  ASSERT_NO_FATAL_FAILURE(chain_->addGeneratedQueue(kGone, "KLV-S1000 Pro"));
  const auto queueMode = chain_->setUpQueueFromPrinter(kGone);
  ASSERT_EQ(queueMode.exitStatus, 0) << queueMode.err;
  QueueView queue(record(kGone), 611);
  queue.view->cleaning();
  ASSERT_NO_FATAL_FAILURE(queue.ok());
  ASSERT_TRUE(queue.log.waitForCount(servicekit::kZEPPMStatusEnded, 1)) << chain_->diagnostics();
  // The queue goes before the view hears of the request's end.
  const auto removed = suitetest::runProcess({"lpadmin", "-x", kGone});
  ASSERT_EQ(removed.exitStatus, 0) << removed.err;
  EXPECT_FALSE(queue.kit->isPrinterIDValid());
  queue.view->update(platform::Notification{queue.log.name(), queue.kit.get(), {}});
  EXPECT_NE(queue.window->attachedSheet(), nullptr) << "the remove-queue alert";
  EXPECT_EQ(queue.view->zep_guidanceSheet(), nullptr);
}

// Model 462 against its own printer.
class Model462Cleaning : public ::testing::Test {
 protected:
  suitetest::ScopedEnvironment language_{"LANGUAGE", "en"};
  suitetest::SimPrinterQueue chain_;
};

TEST_F(Model462Cleaning, TheDefaultGroupReachesThePrinterAfterThePlainSheet) {
  auto options = servicekit::test::maintenanceChainOptions(CARETAKER_SIM_SCENARIO_462);
  options.schemes = {"usb"};
  ASSERT_NO_FATAL_FAILURE(chain_.startPrinterAndScheduler(options));
  ASSERT_NO_FATAL_FAILURE(chain_.addGeneratedQueue("queuemode462", "KLV-P1000"));
  const auto queueMode = chain_.setUpQueueFromPrinter("queuemode462");
  ASSERT_EQ(queueMode.exitStatus, 0) << queueMode.err;
  caretakertest::useInstalledBundle();
  const auto lookup = caretaker::printerModelWithQueName("queuemode462");
  ASSERT_TRUE(lookup.model.has_value()) << lookup.reason << chain_.diagnostics();
  EXPECT_EQ(lookup.model->zep_modelNumber, 462);
  QueueView queue(*lookup.model, 462);
  ASSERT_EQ(queue.view->functionButtons().size(), 1u);
  queue.view->functionButtons()[0]->performClick();
  EXPECT_FALSE(queue.sheet().zep_printerImage()->isHidden());
  ASSERT_NO_FATAL_FAILURE(queue.ok());
  auto seen = chain_.printer().waitFor("ev=xml op=Cleaning", 30s);
  ASSERT_TRUE(seen.ok()) << seen.message() << chain_.diagnostics();
  EXPECT_NE(seen->find("inkgroup=all"), std::string::npos) << *seen;
  ASSERT_NO_FATAL_FAILURE(queue.endOfRequest(1));
  EXPECT_TRUE(queue.kit->isPrinterDone());
}

// Model 405 (framed text), whose printer carries out roller cleanings:
// the three pages of a roller cleaning, each sent when the previous one's
// job has ended, each logged by the printer.
TEST(Model405RollerCleaning, EachOfThreePagesReachesThePrinterWithItsCount) {
  suitetest::ScopedEnvironment language{"LANGUAGE", "en"};
  suitetest::SimPrinterQueue chain;
  auto options = servicekit::test::maintenanceChainOptions(CARETAKER_SIM_SCENARIO_405);
  options.schemes = {"usb"};
  ASSERT_NO_FATAL_FAILURE(chain.startPrinterAndScheduler(options));
  ASSERT_NO_FATAL_FAILURE(chain.addDriverQueue("kelvo405", 405));
  const auto queueMode = chain.setUpQueueFromPrinter("kelvo405");
  ASSERT_EQ(queueMode.exitStatus, 0) << queueMode.err;
  caretakertest::useInstalledBundle();
  // Three pages through a feeder sheet (405's own list cleans with one
  // sheet on its fixed feeder): the view takes model 650's roller cleaning,
  // on the printer's general feeder and without a cleaning number.
  VQUtilityPrinterModel model;
  model.zep_queName = "kelvo405";
  model.zep_modelNumber = 650;
  model.zep_controlType = "PrinterControlTypeCommandFilter";
  QueueView queue(model, 405);
  auto information = queue.view->zep_printerInformation();
  platform::Dictionary list = *information->information();
  platform::Dictionary cleaning = *list.get("Cleaning").asDictionary();
  cleaning.set("ZEPUtilityRollerCleaning",
               platform::Dictionary{{"Type", "ZEPUtilitySelectFeeder"},
                                    {"Page", 3},
                                    {"SelectFeederRollerCleaning",
                                     platform::Dictionary{{"Radio", platform::Array{"ZEPUtilityFeeder_General"}},
                                                          {"Default", "ZEPUtilityFeeder_General"}}}});
  list.set("Cleaning", cleaning);
  information->setInformation(list);

  queue.view->rollerCleaning();
  ASSERT_NO_FATAL_FAILURE(queue.ok());  // the general feeder
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(chain.printer().mark("page" + std::to_string(page)).ok());
    ASSERT_NO_FATAL_FAILURE(queue.ok());
    auto seen = chain.printer().waitFor("request=ZEPUtilityRollerCleaning", 60s);
    ASSERT_TRUE(seen.ok()) << seen.message() << chain.diagnostics();
    EXPECT_NE(seen->find("text=\"ROLLERCLEAN=GEN\""), std::string::npos) << *seen;
    ASSERT_NO_FATAL_FAILURE(queue.endOfRequest(static_cast<std::size_t>(page)));
    EXPECT_TRUE(queue.kit->isPrinterDone());
    EXPECT_EQ(queue.kit->printerHistoryParamAtIndex(0),
              platform::Value(platform::Dictionary{{"ZEPUtilityCleaningCount", page},
                                                   {"ZEPUtilityCleaningNumber", 0}}));
  }
  EXPECT_EQ(queue.view->zep_guidanceSheet(), nullptr) << "three pages and no more";
}

}  // namespace cleaning_end_to_end
}  // namespace
