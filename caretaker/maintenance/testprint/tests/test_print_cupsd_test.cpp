// The test-print view end to end: a model 611 queue set up in queue mode
// under a private scheduler, the simulated printer behind it over usb, and
// the window's director with the queue's own maintenance object, and the
// same printer behind a queue of another driver (the direct path). On
// either path the nozzle check takes the media route (status request 32,
// the printer's two inputs on the media sheet, the request with the chosen
// bin) and ends on the result sheet, and the feed adjustment prints on the
// chosen input.
#include <gtest/gtest.h>

#include <chrono>

#include "caretaker/VQUtilityDirector.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/testprint/NozzleCheckFinishingSheetController.h"
#include "caretaker/testprint/SelectMediaTypeRadioSheetController.h"
#include "caretaker/testprint/TestPrintViewController.h"
#include "caretaker/testprint/register.h"
#include "servicekit/Servicekit2.h"
#include "servicekit_test/maintenance_chain.h"
#include "suitetest/fixture_files.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"
#include "test_bundle.h"

namespace testprinttest {
namespace {

using namespace std::chrono_literals;
using caretaker::VQUtilityDirector;
using caretaker::testprint::NozzleCheckFinishingSheetController;
using caretaker::testprint::SelectMediaTypeRadioSheetController;
using caretaker::testprint::TestPrintViewController;

constexpr const char* kQueue = "testprint611";
constexpr const char* kDirectQueue = "testprint611direct";

class WindowOwner : public caretaker::DirectedWindowController {
 public:
  explicit WindowOwner(platform::ui::Window* window) : window_(window) {}
  platform::ui::Window* directorWindow() const override { return window_; }

 private:
  platform::ui::Window* window_;
};

class TestPrintEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    chain_ = new suitetest::SimPrinterQueue();
    auto options = servicekit::test::maintenanceChainOptions(CARETAKER_SIM_SCENARIO_611);
    options.schemes = {"usb"};
    ASSERT_NO_FATAL_FAILURE(chain_->startPrinterAndScheduler(options));
    ASSERT_NO_FATAL_FAILURE(chain_->addGeneratedQueue(kQueue, "KLV-S1000 Pro"));
    const auto queueMode = chain_->setUpQueueFromPrinter(kQueue);
    ASSERT_EQ(queueMode.exitStatus, 0) << queueMode.err;
    // The same printer behind a queue of another driver (the queue-mode
    // PPD under another PC file name): the direct path.
    ppdRoot_ = new suitetest::TempRoot("testprint-direct");
    const auto foreignPPD = ppdRoot_->path() / "foreign611.ppd";
    suitetest::writeTextFile(
        foreignPPD,
        suitetest::applyPPDVariant(suitetest::readTextFile(chain_->cupsd().storedPpdPath(kQueue)),
                                   {{{"PCFileName", ": \"GENKLV1.PPD\""}}}));
    ASSERT_NO_FATAL_FAILURE(chain_->addPrinterQueue(kDirectQueue, foreignPPD));
  }
  static void TearDownTestSuite() {
    delete chain_;
    delete ppdRoot_;
  }
  virtual const char* queue() const { return kQueue; }

  void SetUp() override {
    caretakertest::useInstalledBundle();
    caretaker::testprint::registerTestPrintViews();
    const auto lookup = caretaker::printerModelWithQueName(queue());
    ASSERT_TRUE(lookup.model.has_value()) << lookup.reason << chain_->diagnostics();
    director_ = VQUtilityDirector::make(*lookup.model, &owner_, 0, {}, loop_, center_);
    director_->prepareViews(window_->contentView(), {"TestPrint"});
    director_->prepareNotifier();
    director_->changePanel(window_->contentView(), "TestPrint");
    view_ = dynamic_cast<TestPrintViewController*>(director_->zep_currentViewController());
    ASSERT_NE(view_, nullptr);
  }
  void TearDown() override {
    if (director_) director_->windowWillClose();
  }

  template <typename Sheet>
  Sheet* waitForSheet() {
    Sheet* found = nullptr;
    loop_.runUntil(
        [&] {
          found = dynamic_cast<Sheet*>(view_->zep_guidanceSheet().get());
          return found != nullptr && found->isShown();
        },
        90s);
    return found;
  }
  // The nozzle check asks the printer for its media (status request 32);
  // its media sheet offers the printer's two inputs with what they hold.
  void openNozzleCheckMediaSheet(SelectMediaTypeRadioSheetController*& media) {
    view_->nozzleCheck();
    EXPECT_EQ(director_->zep_printerMaintenance()->printerHistoryActionAtIndex(0),
              "ZEPUtilityUpdatePrinterStatus");
    EXPECT_EQ(director_->zep_printerMaintenance()->printerHistoryParamAtIndex(0)
                  ["ZEPUtilityUpdatePrinterStatus"],
              platform::Value(32));
    media = waitForSheet<SelectMediaTypeRadioSheetController>();
    ASSERT_NE(media, nullptr) << chain_->diagnostics();
    ASSERT_EQ(media->inputFields().size(), 2u);
    EXPECT_EQ(media->zep_matrix()->cellAtRow(0, 0)->title(), "Sheet Feeder");
    EXPECT_EQ(media->inputFields()[0].typeValue->stringValue(), "Plain Paper");
    EXPECT_EQ(media->inputFields()[0].secondValue->stringValue(), "A4");
    EXPECT_EQ(media->zep_matrix()->cellAtRow(1, 0)->title(), "Upper Roll");
    EXPECT_EQ(media->inputFields()[1].typeValue->stringValue(), "Sample Glossy Roll");
    EXPECT_EQ(media->inputFields()[1].secondValue->stringValue(), "610mm");
  }
  // Chooses the input named `title` on the media sheet and confirms it.
  void chooseInput(SelectMediaTypeRadioSheetController& sheet, const std::string& title) {
    for (int row = 0; row < sheet.zep_matrix()->numberOfRows(); ++row)
      if (sheet.zep_matrix()->cellAtRow(row, 0)->title() == title)
        sheet.zep_matrix()->selectCellAtRow(row, 0);
    sheet.closeSheetWithOK();
  }

  suitetest::ScopedEnvironment language_{"LANGUAGE", "en"};
  platform::MainLoop loop_;
  platform::NotificationCenter center_;
  std::shared_ptr<platform::ui::Window> window_ =
      std::make_shared<platform::ui::Window>(platform::ui::Size{640, 480});
  WindowOwner owner_{window_.get()};
  std::shared_ptr<VQUtilityDirector> director_;
  TestPrintViewController* view_ = nullptr;
  static suitetest::SimPrinterQueue* chain_;
  static suitetest::TempRoot* ppdRoot_;
};
suitetest::SimPrinterQueue* TestPrintEndToEnd::chain_ = nullptr;
suitetest::TempRoot* TestPrintEndToEnd::ppdRoot_ = nullptr;

// The test-print view on either path: on the direct path the plug-in reads
// the printer's media itself.
class TestPrintOnEitherPath : public TestPrintEndToEnd,
                              public ::testing::WithParamInterface<const char*> {
 protected:
  const char* queue() const override { return GetParam(); }
};

// On either path the nozzle check first asks the printer for its media,
// and its media sheet offers the printer's two inputs with what they hold.
TEST_P(TestPrintOnEitherPath, TheNozzleCheckOffersThePrintersInputs) {
  SelectMediaTypeRadioSheetController* media = nullptr;
  ASSERT_NO_FATAL_FAILURE(openNozzleCheckMediaSheet(media));
  media->closeSheetWithCancel();
}

// On either path the pattern is printed on the input chosen on the media
// sheet (on the direct path the plug-in names the bin through the queue's
// PPD), and the check ends on its result sheet.
TEST_P(TestPrintOnEitherPath, TheNozzleCheckPrintsOnTheChosenRollAndEndsOnTheResultSheet) {
  SelectMediaTypeRadioSheetController* media = nullptr;
  ASSERT_NO_FATAL_FAILURE(openNozzleCheckMediaSheet(media));
  EXPECT_EQ(media->zep_matrix()->selectedRow(), 0);

  ASSERT_TRUE(chain_->printer().mark().ok());
  chooseInput(*media, "Upper Roll");
  auto kit = director_->zep_printerMaintenance();
  EXPECT_EQ(kit->printerHistoryActionAtIndex(0), "ZEPUtilityNozzleCheck");
  // The printer prints the pattern on its bin 2, the upper roll.
  auto printed = chain_->printer().waitFor("op=TestPrint", 60s);
  ASSERT_TRUE(printed.ok()) << printed.message() << chain_->diagnostics();
  EXPECT_NE(printed->find("type=nozzle_check"), std::string::npos) << *printed;
  EXPECT_NE(printed->find("inputbin=inputbin_p2"), std::string::npos) << *printed;

  auto* result = waitForSheet<NozzleCheckFinishingSheetController>();
  ASSERT_NE(result, nullptr) << chain_->diagnostics();
  EXPECT_FALSE(result->zep_imageLess());
  EXPECT_NE(result->okImageView(), nullptr);
  EXPECT_EQ(result->zep_messageField()->stringValue(), "Check the printed pattern.");
  result->closeSheetWithCancel();
}

// On either path the feed adjustment prints on the input chosen on its
// media sheet.
TEST_P(TestPrintOnEitherPath, TheFeedAdjustmentPrintsOnTheChosenSheetFeeder) {
  view_->zepFeedAjustment();
  auto* media = waitForSheet<SelectMediaTypeRadioSheetController>();
  ASSERT_NE(media, nullptr) << chain_->diagnostics();
  ASSERT_TRUE(chain_->printer().mark().ok());
  chooseInput(*media, "Sheet Feeder");
  auto kit = director_->zep_printerMaintenance();
  EXPECT_EQ(kit->printerHistoryActionAtIndex(0), "ZEPUtilityFeedAdjustment");
  auto printed = chain_->printer().waitFor("type=lf_adjust", 60s);
  ASSERT_TRUE(printed.ok()) << printed.message() << chain_->diagnostics();
  EXPECT_NE(printed->find("inputbin=inputbin_p1"), std::string::npos) << *printed;
  // The print's job has ended before the next test asks the printer.
  auto ended = chain_->printer().waitFor("ev=resp op=EndJob", 60s);
  EXPECT_TRUE(ended.ok()) << ended.message() << chain_->diagnostics();
}

INSTANTIATE_TEST_SUITE_P(Paths, TestPrintOnEitherPath, ::testing::Values(kQueue, kDirectQueue),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == kQueue ? "CommandJobs" : "Direct";
                         });

}  // namespace
}  // namespace testprinttest
