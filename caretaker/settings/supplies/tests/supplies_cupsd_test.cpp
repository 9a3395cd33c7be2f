// The supply panels of a model 611 queue against the simulated printer
// under a private scheduler. The ink level panel asks for inks and waste ink
// (request 17), and its tanks show what the printer reported: bars of the
// levels (model-611.plist: C 80, M 65, Y 40, K 12, waste 20 -> 187, 152,
// 93, 28 and 46 points: level x 234 / 100, truncated), each with its soft
// edge, and the low ink's tool tip in the words of the queue's PPD. The
// cartridge choice goes into the queue's PPD; the battery of debug mode 2
// comes from the check file. The remaining-ink panel asks the printer
// before its sheets and sends its resets and detection choices as command
// jobs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityDirector.h"
#include "caretaker/VQUtilityPPDManager.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "caretaker/supplies/BatteryLevelViewController.h"
#include "caretaker/supplies/InkCartridgeViewController.h"
#include "caretaker/supplies/InkLevelViewController.h"
#include "caretaker/supplies/RemainingInkLevelSettingViewController.h"
#include "caretaker/supplies/supply_views.h"
#include "platform/core/main_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "printercore/manual_urls.h"
#include "servicekit/Servicekit2.h"
#include "servicekit_test/maintenance_chain.h"
#include "servicekit_test/notification_log.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "sim_queues.h"
#include "suitetest/fixture_files.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"
#include "test_bundle.h"

namespace {

using caretaker::supplies::InkLevelView;
using caretaker::supplies::InkLevelViewController;
using platform::ui::FillRect;
using platform::ui::LinearGradient;

// The bars drawn (every fill but the white tanks), left to right.
std::vector<double> barWidths(InkLevelView& view) {
  std::vector<double> widths;
  for (const auto& command : view.display())
    if (const auto* fill = std::get_if<FillRect>(&command.primitive);
        fill != nullptr && fill->colour != platform::ui::RGBAColour{1, 1, 1, 1})
      widths.push_back(fill->rect.width());
  return widths;
}

std::size_t softEdges(InkLevelView& view) {
  std::size_t count = 0;
  for (const auto& command : view.display())
    if (const auto* edge = std::get_if<LinearGradient>(&command.primitive);
        edge != nullptr && edge->rect.width() == 10)
      ++count;
  return count;
}

class SuppliesUnderCupsd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new suitetest::TempRoot("caretaker-ink");
    chain_ = new suitetest::SimPrinterQueue();
    ASSERT_NO_FATAL_FAILURE(caretakertest::startSchedulerWithQueues(
        *chain_, CARETAKER_SIM_SCENARIO_611, root_->path()));
  }
  static void TearDownTestSuite() {
    delete chain_;
    delete root_;
  }
  void SetUp() override {
    caretakertest::useInstalledBundle();
    caretaker::registerSupplyViews();
    platform::ui::Application::shared().setHeadless(true);
  }
  void TearDown() override { platform::ui::Application::shared().reset(); }

  // The panel as the view creator makes it for the queue, in a window.
  std::shared_ptr<caretaker::ViewController> makePanel(
      const std::shared_ptr<servicekit::Servicekit2>& kit,
      const char* queue = caretakertest::kQueueMode611) {
    const auto lookup = caretaker::printerModelWithQueName(queue);
    EXPECT_TRUE(lookup.model.has_value()) << lookup.reason << chain_->diagnostics();
    if (!lookup.model) return nullptr;
    auto printer = std::make_shared<caretaker::VQPrinterInformation>(*lookup.model);
    window_ = std::make_shared<platform::ui::Window>(platform::ui::Size{480, 300});
    auto panel = caretaker::VQUtilityViewCreator::viewControllerWithPanel(
        "InkLevel", caretaker::VQUtilityViewCreator::viewInformationWithPanel("InkLevel", ""),
        printer, kit,
        caretaker::VQUtilityViewCreator::localizeInformationWithPanel("InkLevel", 611),
        window_->contentView());
    if (panel != nullptr) window_->contentView()->addSubview(panel->zep_functionView());
    return panel;
  }

  suitetest::ScopedEnvironment language_{"LANGUAGE", "en"};
  std::shared_ptr<platform::ui::Window> window_;
  static suitetest::TempRoot* root_;
  static suitetest::SimPrinterQueue* chain_;
};
suitetest::TempRoot* SuppliesUnderCupsd::root_ = nullptr;
suitetest::SimPrinterQueue* SuppliesUnderCupsd::chain_ = nullptr;

TEST_F(SuppliesUnderCupsd, ShownThePanelAsksForInksAndWasteAndDrawsTheirLevels) {
  auto kit = servicekit::Servicekit2::initWithQueName(caretakertest::kQueueMode611, 611, 0);
  servicekit::test::NotificationLog log;
  log.attach(*kit);
  auto made = makePanel(kit);
  auto* panel = dynamic_cast<InkLevelViewController*>(made.get());
  ASSERT_NE(panel, nullptr) << "the registered maker makes the ink level panel";
  ASSERT_NE(panel->zep_inkLevelView(), nullptr);
  ASSERT_NE(panel->zep_maintenanceView(), nullptr) << "611 lists a waste ink";

  panel->setupView();
  ASSERT_TRUE(log.waitForCode(servicekit::kZEPPMStatusEnded)) << chain_->diagnostics();
  EXPECT_EQ(kit->printerHistoryParamAtIndex(0),
            platform::Value(platform::Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 17}}));
  platform::Notification ended{log.name(), kit.get(), log.received().back()};
  panel->update(ended);

  InkLevelView& inks = *panel->zep_inkLevelView();
  InkLevelView& waste = *panel->zep_maintenanceView();
  EXPECT_EQ(barWidths(inks), (std::vector<double>{187, 152, 93, 28})) << chain_->diagnostics();
  EXPECT_EQ(softEdges(inks), 4u);
  EXPECT_EQ(barWidths(waste), (std::vector<double>{46}));
  EXPECT_EQ(softEdges(waste), 1u);

  // The pointer resting on K's tank (row 3) in the window.
  ASSERT_EQ(inks.toolTipRects().size(), 4u);
  const auto tank = inks.toolTipRects()[3].rect;
  const auto inWindow = inks.convertPointToView(
      {tank.minX() + tank.width() / 2, tank.minY() + tank.height() / 2}, nullptr);
  EXPECT_EQ(window_->toolTipAt(inWindow), "T01K : Ink is running low. Prepare a new ink tank.");

  // The queue's PPD names the head region "EU": the about button is shown
  // and opens the region's ink page.
  ASSERT_NE(panel->zep_aboutInkButton(), nullptr);
  EXPECT_FALSE(panel->zep_aboutInkButton()->isHidden());
  panel->zep_aboutInkButton()->performClick();
  const auto expected = ZEPUtilsCreateWebManualInkInfoURLString(611, "17749", "en");
  ASSERT_TRUE(expected.has_value());
  EXPECT_NE(expected->find("HRI=EU"), std::string::npos) << *expected;
  EXPECT_EQ(platform::ui::Application::shared().openedURLs(), std::vector<std::string>{*expected});
  // 611 (20143) has no EID button.
  EXPECT_EQ(panel->zep_EIDButton(), nullptr);

  // A notification of the queue whose request has not ended (a second
  // maintenance object of the queue that has finished nothing yet) leaves
  // both columns empty rather than showing the old levels.
  auto unfinished = servicekit::Servicekit2::initWithQueName(caretakertest::kQueueMode611, 611, 0);
  ASSERT_TRUE(unfinished->isPrinterIDValid());
  ASSERT_FALSE(unfinished->isPrinterDone());
  panel->setZep_printerMaintenance(unfinished);
  panel->update(platform::Notification{log.name(), unfinished.get(), {}});
  EXPECT_TRUE(barWidths(inks).empty());
  EXPECT_TRUE(barWidths(waste).empty());
  EXPECT_TRUE(inks.toolTipRects().empty());
}

class ConfirmingPresenter : public caretaker::GuidanceSheetPresenter {
 public:
  std::shared_ptr<caretaker::GuidanceSheetController> showGuidance(
      caretaker::GuidanceSheetRequest request) override {
    if (request.didEnd) request.didEnd(nullptr, 1);  // OK
    return nullptr;
  }
};

// The cartridge panel's choice, confirmed, goes into the scheduler's PPD of
// the queue, and a panel made afterwards shows it. (The panel of model
// 352's list on the 611 queue: the queue's PPD and its command filter are
// what the choice goes through.)
// Over the direct path (the same printer behind a queue of another driver:
// the queue-mode PPD under another PC file name) the panel's status read
// ends with the printer's levels, and the bars are those of the command-job
// path above: the printer's 80, 65, 40, 12 and waste 20.
TEST_F(SuppliesUnderCupsd, OverTheDirectPathThePanelDrawsThePrintersLevels) {
  constexpr const char* kDirect = "direct611";
  const auto foreignPPD = root_->path() / "direct611.ppd";
  suitetest::writeTextFile(
      foreignPPD, suitetest::applyPPDVariant(suitetest::readTextFile(chain_->cupsd().storedPpdPath(
                                                 caretakertest::kQueueMode611)),
                                             {{{"PCFileName", ": \"GENKLV1.PPD\""}}}));
  ASSERT_NO_FATAL_FAILURE(chain_->addPrinterQueue(kDirect, foreignPPD));
  auto kit = servicekit::Servicekit2::initWithQueName(kDirect, 611, 0);
  ASSERT_FALSE(kit->receiver().usesCommandJobs());
  servicekit::test::NotificationLog log;
  log.attach(*kit);
  auto made = makePanel(kit, kDirect);
  auto* panel = dynamic_cast<InkLevelViewController*>(made.get());
  ASSERT_NE(panel, nullptr);

  panel->setupView();
  ASSERT_TRUE(log.waitForCode(servicekit::kZEPPMStatusEnded, std::chrono::seconds(90)))
      << chain_->diagnostics();
  EXPECT_TRUE(kit->isPrinterDone());
  platform::Notification ended{log.name(), kit.get(), log.received().back()};
  panel->update(ended);
  EXPECT_EQ(barWidths(*panel->zep_inkLevelView()), (std::vector<double>{187, 152, 93, 28}))
      << chain_->diagnostics();
  EXPECT_EQ(barWidths(*panel->zep_maintenanceView()), (std::vector<double>{46}));
}

TEST_F(SuppliesUnderCupsd, AConfirmedCartridgeChoiceIsKeptInTheQueuesPPD) {
  ConfirmingPresenter confirm;
  caretaker::GuidanceSheetPresenter::setCurrent(&confirm);
  const auto cartridgePanel = [&](const std::shared_ptr<servicekit::Servicekit2>& kit) {
    auto lookup = caretaker::printerModelWithQueName(caretakertest::kQueueMode611);
    EXPECT_TRUE(lookup.model.has_value()) << lookup.reason;
    lookup.model->zep_modelNumber = 352;
    auto panel = std::make_unique<caretaker::supplies::InkCartridgeViewController>(
        std::make_shared<caretaker::VQUtilityInkCartridgeInformation>(),
        std::make_shared<caretaker::VQPrinterInformation>(*lookup.model),
        std::make_shared<caretaker::VQUtilityLocalizeCartridge>(352), window_->contentView());
    panel->setZep_printerMaintenance(kit);
    return panel;
  };
  window_ = std::make_shared<platform::ui::Window>(platform::ui::Size{480, 300});
  auto kit = servicekit::Servicekit2::initWithQueName(caretakertest::kQueueMode611, 611, 0);
  servicekit::test::NotificationLog log;
  log.attach(*kit);
  auto first = cartridgePanel(kit);
  EXPECT_EQ(first->zep_cartridgePopUp()->indexOfSelectedItem(), 2) << "the default first";
  first->zep_cartridgePopUp()->selectItemAtIndex(1);  // type 1
  first->applySettings();
  ASSERT_TRUE(log.waitForCode(servicekit::kZEPPMStatusEnded)) << chain_->diagnostics();
  caretaker::GuidanceSheetPresenter::setCurrent(nullptr);

  auto again = cartridgePanel(nullptr);
  EXPECT_EQ(caretaker::VQUtilityPPDManager::savedNumberFromPPDWithKey(
                "KLVQUTILCartridgeSetting", again->zep_printerInformation()->ppdFilePath()),
            1)
      << chain_->diagnostics();
  EXPECT_EQ(again->zep_cartridgePopUp()->indexOfSelectedItem(), 1);
}

class OneWindow : public caretaker::DirectedWindowController {
 public:
  explicit OneWindow(platform::ui::Window* window) : window_(window) {}
  platform::ui::Window* directorWindow() const override { return window_; }

 private:
  platform::ui::Window* window_;
};

// No path reports a battery; debug mode 2 (the user-interface check) takes
// it from the check file: the status request completes without being sent
// and the panel draws the overriding level and status.
TEST_F(SuppliesUnderCupsd, TheCheckModesBatteryComesFromTheOverrideFile) {
  const std::filesystem::path folder = caretaker::developerFolderPath();
  ASSERT_FALSE(folder.empty());
  const bool hadFolder = std::filesystem::exists(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path overrides = folder / "ZEPUICheck_611.txt";
  ASSERT_FALSE(std::filesystem::exists(overrides)) << "a check file of someone else";
  std::ofstream(overrides) << "BatteryLevel=35;BatteryStatus=LOW";
  // The check file goes again whatever the test finds.
  struct Cleanup {
    std::filesystem::path file, folder;
    bool removeFolder;
    ~Cleanup() {
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
      if (removeFolder) std::filesystem::remove(folder, ignored);
    }
  } cleanup{overrides, folder, !hadFolder};

  auto kit = servicekit::Servicekit2::initWithQueName(caretakertest::kQueueMode611, 611, 2);
  servicekit::test::NotificationLog log;
  window_ = std::make_shared<platform::ui::Window>(platform::ui::Size{480, 300});
  OneWindow windowController(window_.get());
  const auto lookup = caretaker::printerModelWithQueName(caretakertest::kQueueMode611);
  ASSERT_TRUE(lookup.model.has_value()) << lookup.reason;
  caretaker::VQUtilityDirector::Parts parts;
  parts.maintenance = [kit](auto&&...) { return kit; };
  auto director = caretaker::VQUtilityDirector::make(*lookup.model, &windowController, 2, parts);
  log.attach(*kit);
  caretaker::supplies::BatteryLevelViewController panel(
      caretaker::VQUtilityViewCreator::viewInformationWithPanel("BatteryLevel", ""),
      std::make_shared<caretaker::VQPrinterInformation>(*lookup.model),
      caretaker::VQUtilityViewCreator::localizeInformationWithPanel("BatteryLevel", 611),
      window_->contentView());
  panel.setZep_printerMaintenance(kit);
  panel.setZep_director(director.get());

  panel.setupView();
  ASSERT_TRUE(log.waitForCode(servicekit::kZEPPMStatusEnded)) << chain_->diagnostics();
  EXPECT_EQ(kit->printerHistoryParamAtIndex(0),
            platform::Value(platform::Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 8}}));
  panel.update(platform::Notification{log.name(), kit.get(), log.received().back()});
  const auto& shown = panel.batteryView()->batteryInformation();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->status, "LOW");
  EXPECT_EQ(shown->level, 35);
  EXPECT_NE(shown->statusImage, nullptr) << "the caution sign";
  EXPECT_FALSE(panel.zep_titleField()->isHidden());
  EXPECT_TRUE(panel.zep_noBatteryMessageField()->isHidden());

  director->windowWillClose();
}

class RecordingPresenter : public caretaker::GuidanceSheetPresenter {
 public:
  std::shared_ptr<caretaker::GuidanceSheetController> showGuidance(
      caretaker::GuidanceSheetRequest request) override {
    shown.push_back(std::move(request));
    return nullptr;
  }
  std::vector<caretaker::GuidanceSheetRequest> shown;
};

// Model 352's remaining-ink panel on the 611 queue (its list's functions
// through the queue's command path): the reset interlocks, so it asks for
// the ink levels (request 1) first; the printer reporting detection on, its
// check-box sheet follows, and with the printer's detection switched off
// the not-available sheet; the detection asks for the settings (request 2)
// and its radio list opens on "Enable", the printer reporting detection on.
TEST_F(SuppliesUnderCupsd, ModelThreeFiftyTwosRemainingInkFunctionsAskThePrinterFirst) {
  RecordingPresenter sheets;
  caretaker::GuidanceSheetPresenter::setCurrent(&sheets);
  auto lookup = caretaker::printerModelWithQueName(caretakertest::kQueueMode611);
  ASSERT_TRUE(lookup.model.has_value()) << lookup.reason << chain_->diagnostics();
  lookup.model->zep_modelNumber = 352;
  auto kit = servicekit::Servicekit2::initWithQueName(caretakertest::kQueueMode611, 611, 0);
  servicekit::test::NotificationLog log;
  log.attach(*kit);
  window_ = std::make_shared<platform::ui::Window>(platform::ui::Size{480, 300});
  auto made = caretaker::VQUtilityViewCreator::viewControllerWithPanel(
      "RemainingInkLevelSetting",
      caretaker::VQUtilityViewCreator::viewInformationWithPanel("RemainingInkLevelSetting", ""),
      std::make_shared<caretaker::VQPrinterInformation>(*lookup.model), kit,
      caretaker::VQUtilityViewCreator::localizeInformationWithPanel("RemainingInkLevelSetting", 352),
      window_->contentView());
  auto* panel = dynamic_cast<caretaker::supplies::RemainingInkLevelSettingViewController*>(made.get());
  ASSERT_NE(panel, nullptr);
  panel->setZep_window(window_.get());
  panel->setZep_printerMaintenance(kit);
  ASSERT_EQ(panel->functionButtons().size(), 2u);
  const auto ended = [&] {
    return platform::Notification{log.name(), kit.get(), log.received().back()};
  };

  panel->functionButtons()[0]->performClick();
  ASSERT_TRUE(log.waitForCode(servicekit::kZEPPMStatusEnded)) << chain_->diagnostics();
  EXPECT_EQ(kit->printerHistoryParamAtIndex(0),
            platform::Value(platform::Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 1}}));
  panel->update(ended());
  EXPECT_TRUE(sheets.shown.empty());
  ASSERT_NE(dynamic_cast<caretaker::supplies::InkCounterResetSheetController*>(
                panel->zep_guidanceSheet().get()),
            nullptr);
  panel->zep_guidanceSheet()->closeSheetWithCancel();

  // The printer's detection off: the counter cannot be reset.
  ASSERT_TRUE(chain_->printer().ctl("SET setting.M 0").ok());
  log.clear();
  panel->functionButtons()[0]->performClick();
  ASSERT_TRUE(log.waitForCode(servicekit::kZEPPMStatusEnded)) << chain_->diagnostics();
  EXPECT_TRUE(sheets.shown.empty()) << "no sheet before the status ends";
  panel->update(ended());
  ASSERT_TRUE(chain_->printer().ctl("SET setting.M 1").ok());
  ASSERT_EQ(sheets.shown.size(), 1u);
  EXPECT_EQ(sheets.shown[0].messageString, "The ink counter cannot be reset now.");
  EXPECT_TRUE(sheets.shown[0].hiddenCancelButton);

  log.clear();
  panel->functionButtons()[1]->performClick();
  ASSERT_TRUE(log.waitForCode(servicekit::kZEPPMStatusEnded)) << chain_->diagnostics();
  EXPECT_EQ(kit->printerHistoryParamAtIndex(0),
            platform::Value(platform::Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 2}}));
  panel->update(ended());
  auto* detection =
      dynamic_cast<caretaker::supplies::InkDetectionSheetController*>(panel->zep_guidanceSheet().get());
  ASSERT_NE(detection, nullptr) << chain_->diagnostics();
  ASSERT_TRUE(detection->isRadioForm());
  EXPECT_EQ(detection->zep_currentSetting(), 1);
  EXPECT_EQ(detection->zep_inkDetectionMatrix()->selectedRow(), 0) << "Enable";
  EXPECT_EQ(detection->currentSettingLabel()->stringValue(), "Current setting: On");
  detection->closeSheetWithCancel();
  EXPECT_EQ(panel->zep_guidanceSheet(), nullptr);
  caretaker::GuidanceSheetPresenter::setCurrent(nullptr);
}

// Model 462's remaining-ink panel on the 611 queue: the reset needs no
// status, its message-only sheet confirmed sends all groups; the detection
// asks for the settings, and its check box ticked and confirmed sends
// detection on, each as a command job of the queue.
TEST_F(SuppliesUnderCupsd, ModelFourSixtyTwosResetAndDetectionGoOutAsCommandJobs) {
  ConfirmingPresenter confirm;
  caretaker::GuidanceSheetPresenter::setCurrent(&confirm);
  auto lookup = caretaker::printerModelWithQueName(caretakertest::kQueueMode611);
  ASSERT_TRUE(lookup.model.has_value()) << lookup.reason << chain_->diagnostics();
  lookup.model->zep_modelNumber = 462;
  // Debug mode 3: the last command line is kept.
  auto kit = servicekit::Servicekit2::initWithQueName(caretakertest::kQueueMode611, 611, 3);
  servicekit::test::NotificationLog log;
  log.attach(*kit);
  window_ = std::make_shared<platform::ui::Window>(platform::ui::Size{480, 300});
  auto made = caretaker::VQUtilityViewCreator::viewControllerWithPanel(
      "RemainingInkLevelSetting",
      caretaker::VQUtilityViewCreator::viewInformationWithPanel("RemainingInkLevelSetting", ""),
      std::make_shared<caretaker::VQPrinterInformation>(*lookup.model), kit,
      caretaker::VQUtilityViewCreator::localizeInformationWithPanel("RemainingInkLevelSetting", 462),
      window_->contentView());
  auto* panel = dynamic_cast<caretaker::supplies::RemainingInkLevelSettingViewController*>(made.get());
  ASSERT_NE(panel, nullptr);
  panel->setZep_window(window_.get());
  panel->setZep_printerMaintenance(kit);

  panel->functionButtons()[0]->performClick();
  ASSERT_TRUE(log.waitForCode(servicekit::kZEPPMStatusEnded)) << chain_->diagnostics();
  EXPECT_EQ(kit->printerHistoryActionAtIndex(0), "ZEPUtilityResetInkCounter");
  ASSERT_TRUE(kit->lastCommand());
  EXPECT_NE(kit->lastCommand()->find(
                "ZEPUtilityResetInkCounter ZEPUtilityResetInkCounterGroupType="
                "ZEPUtilityResetInkCounter_All"),
            std::string::npos)
      << *kit->lastCommand();

  log.clear();
  panel->functionButtons()[1]->performClick();
  ASSERT_TRUE(log.waitForCode(servicekit::kZEPPMStatusEnded)) << chain_->diagnostics();
  EXPECT_EQ(kit->printerHistoryParamAtIndex(0),
            platform::Value(platform::Dictionary{{servicekit::ZEPUtilityUpdatePrinterStatus, 2}}));
  panel->update(platform::Notification{log.name(), kit.get(), log.received().back()});
  auto* detection =
      dynamic_cast<caretaker::supplies::InkDetectionSheetController*>(panel->zep_guidanceSheet().get());
  ASSERT_NE(detection, nullptr);
  ASSERT_FALSE(detection->isRadioForm());
  ASSERT_NE(detection->zep_buttonSetInkDetection(), nullptr);
  detection->zep_buttonSetInkDetection()->setState(1);
  log.clear();
  detection->closeSheetWithOK();
  ASSERT_TRUE(log.waitForCode(servicekit::kZEPPMStatusEnded)) << chain_->diagnostics();
  EXPECT_EQ(kit->printerHistoryActionAtIndex(0), "ZEPUtilitySetInkDetection");
  ASSERT_TRUE(kit->lastCommand());
  EXPECT_NE(kit->lastCommand()->find("ZEPUtilitySetInkDetection ZEPUtilitySetInkDetection=1"),
            std::string::npos)
      << *kit->lastCommand();
  caretaker::GuidanceSheetPresenter::setCurrent(nullptr);
}

}  // namespace
