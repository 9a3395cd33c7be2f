// Every function view of every sample model, as a person opens it: a main
// window of the program's own kind (the director and the registered views)
// for a queue of each model under a private scheduler, each model with its
// own simulated printer, drawn by Qt under Xvfb. Each panel the window's
// pop-up offers is chosen in turn; its view must come up in the window's box
// with every text fitting its frame in the font Qt draws it with
// (fit_check.h). Each model is opened over both paths: a queue set up in
// queue mode (the command job through the queue's filter) and a queue with
// another driver's PPD that names the printer (direct control). A picture of
// each view is written to the build folder's "screenshots".
#include <gtest/gtest.h>

#include <QImage>
#include <QtTest/QTest>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../test_bundle.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/maintenance/CleaningViewController.h"
#include "caretaker/settings/media_views.h"
#include "caretaker/supplies/supply_views.h"
#include "caretaker/testprint/register.h"
#include "caretaker/windows/VQUtilityWindowController.h"
#include "caretaker/windows/window_director.h"
#include "fit_check.h"
#include "platform/ui/application_run.h"
#include "platform/ui_qt/qt_platform.h"
#include "platform/ui_qt/window_host.h"
#include "printer_settings/register_views.h"
#include "servicekit_test/maintenance_chain.h"
#include "suitetest/fixture_files.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/sim_printer_queue.h"
#include "suitetest/temp_root.h"
#include "suitetest/xvfb_application.h"

namespace {

namespace fs = std::filesystem;
using platform::uiqt::WindowHost;

const fs::path kScreenshots = CARETAKER_SCREENSHOT_DIR;

struct SampleModel {
  int id;
  const char* name;      // the model name the queue setup tool knows
  const char* scenario;  // its simulated printer
  const char* address;   // the printer's own loopback address
};

const SampleModel kModels[] = {
    {611, "KLV-S1000 Pro", CARETAKER_SIM_SCENARIO_611, nullptr},
    {650, "KLV-T1000 Pro", CARETAKER_SIM_SCENARIO_650, "127.0.0.2"},
    {352, "KLV-L6200", CARETAKER_SIM_SCENARIO_352, "127.0.0.3"},
    {405, "KLV-N1500", CARETAKER_SIM_SCENARIO_405, "127.0.0.4"},
    {462, "KLV-P1000", CARETAKER_SIM_SCENARIO_462, "127.0.0.5"},
};

// Panels a model list offers for which the program registers no view yet:
// the window's pop-up leaves them out. (Model 462's paper allocation.)
const std::set<std::string> kPanelsWithoutAView = {"PaperAllocation"};

std::string commandJobQueue(const SampleModel& m) { return "fit" + std::to_string(m.id); }
std::string directQueue(const SampleModel& m) { return "fitdirect" + std::to_string(m.id); }

class FunctionViewsFit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    suitetest::applicationOnXvfb("1280x1024x24");
    chain_ = new suitetest::SimPrinterQueue();
    ppdRoot_ = new suitetest::TempRoot("caretaker-fit-ppd");
    auto options = servicekit::test::maintenanceChainOptions(kModels[0].scenario);
    options.schemes = {"usb"};
    ASSERT_NO_FATAL_FAILURE(chain_->startPrinterAndScheduler(options));
    for (const SampleModel& m : kModels) {
      const suitetest::SimPrinter* printer = nullptr;
      if (m.address != nullptr) {
        printer = chain_->startAnotherPrinter(m.scenario, m.address);
        ASSERT_NE(printer, nullptr) << m.id;
      }
      // The command-job path: the queue set up in queue mode.
      const std::string queue = commandJobQueue(m);
      ASSERT_NO_FATAL_FAILURE(chain_->addGeneratedQueue(queue, m.name, printer));
      const auto queueMode = chain_->setUpQueueFromPrinter(queue, "usb", printer);
      ASSERT_EQ(queueMode.exitStatus, 0) << queue << ": " << queueMode.err;
      // The direct path: that PPD, which names the printer, as another
      // driver's (another PC file name).
      const fs::path foreign = ppdRoot_->path() / (directQueue(m) + ".ppd");
      suitetest::writeTextFile(
          foreign, suitetest::applyPPDVariant(
                       suitetest::readTextFile(chain_->cupsd().storedPpdPath(queue)),
                       {{{"PCFileName", ": \"GENKLV1.PPD\""}}}));
      ASSERT_NO_FATAL_FAILURE(chain_->addPrinterQueue(directQueue(m), foreign, "usb", printer));
    }
  }
  static void TearDownTestSuite() {
    delete chain_;
    delete ppdRoot_;
    chain_ = nullptr;
    ppdRoot_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(chain_, nullptr);
    caretakertest::useInstalledBundle();
    caretaker::registerCleaningViews();
    caretaker::registerMediaViews();
    caretaker::testprint::registerTestPrintViews();
    caretaker::registerSupplyViews();
    caretaker::registerPrinterSettingViews();
    qt_.emplace();
  }
  void TearDown() override {
    platform::ui::ApplicationRun::shared().reset();
    qt_.reset();
  }

  // Opens the queue's main window and every panel its pop-up offers; each
  // view must show in the box with its texts fitting. The panels opened.
  std::vector<std::string> openEveryPanel(const std::string& queue) {
    const auto lookup = caretaker::printerModelWithQueName(queue);
    EXPECT_TRUE(lookup.model.has_value()) << queue << ": " << lookup.reason;
    if (!lookup.model) return {};
    caretaker::VQUtilityWindowController controller(*lookup.model, std::nullopt, 0,
                                                    caretaker::windowDirectorMaker(), {});
    controller.showWindow();
    auto host = std::make_unique<WindowHost>(controller.window());
    host->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    const std::vector<std::string> panels = controller.popUpFunctions();
    EXPECT_FALSE(panels.empty()) << queue;
    for (const std::string& panel : panels) {
      SCOPED_TRACE(queue + " " + panel);
      controller.selectFunction(panel);
      host->syncNow();
      platform::ui::View& box = controller.boxContent();
      // The panel's own view stands in the box, with controls of its own.
      bool shown = false;
      for (const auto& view : box.subviews())
        if (!view->isHidden() && !view->subviews().empty()) shown = true;
      EXPECT_FALSE(kPanelsWithoutAView.contains(panel)) << "offered without a view";
      EXPECT_TRUE(shown) << "the box shows no view";
      auto& renderer = host->renderer();
      uiqttest::FitCheck check(
          [&renderer](const platform::ui::View& view) { return renderer.widgetFor(view); });
      check.checkTree(box, queue + " " + panel);
      fs::create_directories(kScreenshots);
      EXPECT_TRUE(host->grab().toImage().save(QString::fromStdString(
          (kScreenshots / ("caretaker-view-" + queue + "-" + panel + ".png")).string())));
    }
    // As the person closes it: the director lets go of the queue.
    controller.window()->close();
    host.reset();
    return panels;
  }

  static suitetest::SimPrinterQueue* chain_;
  static suitetest::TempRoot* ppdRoot_;
  suitetest::ScopedEnvironment language_{"LANGUAGE", "en"};
  std::optional<platform::uiqt::QtPlatform> qt_;
};
suitetest::SimPrinterQueue* FunctionViewsFit::chain_ = nullptr;
suitetest::TempRoot* FunctionViewsFit::ppdRoot_ = nullptr;

TEST_F(FunctionViewsFit, EveryViewOfEverySampleModelOpensWithItsTextsFittingOnBothPaths) {
  for (const SampleModel& m : kModels) {
    const auto viaJob = openEveryPanel(commandJobQueue(m));
    const auto direct = openEveryPanel(directQueue(m));
    // Both paths offer the same panels: the model's list decides them.
    EXPECT_EQ(viaJob, direct) << m.id;
  }
}

// Model 405 (framed text) offers a view for each of its functions.
TEST_F(FunctionViewsFit, Model405OffersAViewForEachOfItsFunctions) {
  const auto panels = openEveryPanel(commandJobQueue(kModels[3]));
  EXPECT_EQ(panels, (std::vector<std::string>{"Cleaning", "TestPrint", "InkLevel",
                                              "RemainingInkLevelSetting", "CustomSetting",
                                              "SilentMode", "PowerSetting"}));
}

}  // namespace
