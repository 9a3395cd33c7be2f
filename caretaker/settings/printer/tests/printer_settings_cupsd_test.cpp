// The printer-settings panels end to end: a model 611 queue set up in queue
// mode under a private scheduler, the simulated printer behind it, the
// panel asking the printer and applying through the command filter, and
// the scheduler's PPD read back.
#include <gtest/gtest.h>

#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQUtilityPPDManager.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/matrix.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/slider.h"
#include "printer_settings/CustomSettingViewController.h"
#include "printer_settings/SilentModeViewController.h"
#include "printer_settings/register_views.h"
#include "servicekit/Servicekit2.h"
#include "servicekit_test/maintenance_chain.h"
#include "servicekit_test/notification_log.h"
#include "suitetest/scoped_environment.h"
#include "test_bundle.h"

namespace {
namespace printer_settings_cupsd {

using caretaker::GuidanceSheetController;
using caretaker::GuidanceSheetPresenter;
using caretaker::GuidanceSheetRequest;
using caretaker::VQPrinterInformation;
using caretaker::VQUtilityPrinterModel;
using caretaker::settings::CustomSettingViewController;
using platform::ui::Button;
using platform::ui::PopUpButton;
using platform::ui::Slider;
using servicekit::Servicekit2;

constexpr const char* kQueue = "settings611";

// Answers every sheet with OK at once.
class OKPresenter : public GuidanceSheetPresenter {
 public:
  std::shared_ptr<GuidanceSheetController> showGuidance(GuidanceSheetRequest request) override {
    ++shown;
    if (request.didEnd) request.didEnd(nullptr, 1);
    return nullptr;
  }
  int shown = 0;
};

class PrinterSettingsUnderCupsd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    chain_ = new suitetest::SimPrinterQueue();
    auto options = servicekit::test::maintenanceChainOptions(CARETAKER_SIM_SCENARIO_611);
    options.schemes = {"usb"};
    ASSERT_NO_FATAL_FAILURE(chain_->startPrinterAndScheduler(options));
    ASSERT_NO_FATAL_FAILURE(chain_->addGeneratedQueue(kQueue, "KLV-S1000 Pro"));
    const auto queueMode = chain_->setUpQueueFromPrinter(kQueue);
    ASSERT_EQ(queueMode.exitStatus, 0) << queueMode.err;
  }
  static void TearDownTestSuite() { delete chain_; }
  void SetUp() override {
    caretakertest::useInstalledBundle();
    platform::ui::Application::shared().reset();
    GuidanceSheetPresenter::setCurrent(&presenter_);
    caretaker::registerPrinterSettingViews();
  }
  void TearDown() override {
    GuidanceSheetPresenter::setCurrent(nullptr);
    platform::ui::Application::shared().reset();
  }

  // The queue's record as the utility reads it.
  static VQUtilityPrinterModel record() {
    const auto lookup = caretaker::printerModelWithQueName(kQueue);
    EXPECT_TRUE(lookup.model.has_value()) << lookup.reason << "\n" << chain_->diagnostics();
    return lookup.model.value_or(VQUtilityPrinterModel{});
  }
  static std::string setting(const std::string& name) {
    auto answer = chain_->printer().ctl("GET setting." + name);
    return answer.ok() ? *answer : answer.message();
  }

  // A panel of the queue, as the director makes it.
  template <class Panel = CustomSettingViewController>
  std::shared_ptr<Panel> panel(std::shared_ptr<Servicekit2> kit,
                               const char* name = "CustomSetting") {
    auto view = std::dynamic_pointer_cast<Panel>(
        caretaker::VQUtilityViewCreator::viewControllerWithPanel(
            name, caretaker::VQUtilityViewCreator::viewInformationWithPanel(name, ""),
            std::make_shared<VQPrinterInformation>(record()), kit,
            caretaker::VQUtilityViewCreator::localizeInformationWithPanel(name, 611),
            mainView_.get()));
    if (view) view->setZep_printerMaintenance(std::move(kit));
    return view;
  }
  // Waits for the request's end and hands the panel its notification, as
  // the director does on the main loop.
  void finishRequest(caretaker::ViewController& view) {
    ASSERT_TRUE(log_.waitForCode(servicekit::kZEPPMStatusEnded)) << chain_->diagnostics();
    const auto received = log_.received();
    view.update(platform::Notification{log_.name(), view.zep_printerMaintenance().get(),
                                       received.back()});
    log_.clear();
  }
  template <class Control>
  static Control* control(const CustomSettingViewController& view, std::string_view key) {
    const auto found = view.zep_controlsDictionary().find(key);
    return found == view.zep_controlsDictionary().end()
               ? nullptr
               : dynamic_cast<Control*>(found->second.get());
  }

  suitetest::ScopedEnvironment language_{"LANGUAGE", "en"};
  OKPresenter presenter_;
  servicekit::test::NotificationLog log_;
  std::shared_ptr<platform::ui::View> mainView_ =
      platform::ui::View::make(platform::ui::makeRect(0, 0, 520, 300));
  static suitetest::SimPrinterQueue* chain_;
};
suitetest::SimPrinterQueue* PrinterSettingsUnderCupsd::chain_ = nullptr;

TEST_F(PrinterSettingsUnderCupsd, CustomPanelShowsThePrinterAndAppliesSixtyMinutes) {
  auto kit = Servicekit2::initWithQueName(kQueue, 611, 0);
  log_.attach(*kit);
  auto view = panel(kit);
  ASSERT_NE(view, nullptr);

  // Set-up asks the printer: auto power off 30, dry level 2, paper gap on.
  view->setupView();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  auto* minutes = control<PopUpButton>(*view, "ZEPUtilitySetAutoPowerOff");
  auto* dryLevel = control<Slider>(*view, "ZEPUtilitySetDryLevel");
  auto* paperGap = control<Button>(*view, "ZEPUtilitySetPaperGap");
  ASSERT_TRUE(minutes && dryLevel && paperGap);
  EXPECT_EQ(minutes->titleOfSelectedItem(), "30 minutes");
  EXPECT_EQ(dryLevel->value(), 2);
  EXPECT_EQ(paperGap->state(), 1);

  // Apply with 60 minutes: the printer's setting B, the scheduler's PPD.
  minutes->selectItemAtIndex(3);
  view->zep_sendButton()->performClick();
  EXPECT_EQ(presenter_.shown, 1);
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  EXPECT_EQ(kit->printerHistoryActionAtIndex(0), "ZEPUtilitySetCustomSettings");
  EXPECT_EQ(setting("B"), "OK 60");
  const auto ppd = record().zep_ppdFilePath;
  ASSERT_TRUE(ppd);
  EXPECT_EQ(caretaker::VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQUTILAutoPowerOff", *ppd),
            60);
  // Values the XML command does not carry reach the PPD alone.
  EXPECT_EQ(caretaker::VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQUTILDryLevel", *ppd), 2);

  // The next status shows 60.
  minutes->selectItemAtIndex(0);
  view->setupView();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  EXPECT_EQ(minutes->titleOfSelectedItem(), "1 hour");
}

// The quiet mode set from the panel reaches the printer (its setting J 0
// off, 1 on, 2 by time; its hours as four digits) and reads back: on as
// the on row, a range 22:30 to 06:15 as those times.
TEST_F(PrinterSettingsUnderCupsd, QuietModeRoundTrip) {
  auto kit = Servicekit2::initWithQueName(kQueue, 611, 0);
  log_.attach(*kit);
  auto view = panel<caretaker::settings::SilentModeViewController>(kit, "SilentMode");
  ASSERT_NE(view, nullptr);
  platform::ui::Matrix& rows = *view->zep_radioButton();

  view->setupView();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  EXPECT_EQ(rows.selectedRow(), 0) << "the scenario's quiet mode is off";

  ASSERT_TRUE(rows.clickCell(1, 0));
  view->zep_sendButton()->performClick();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  EXPECT_EQ(kit->printerHistoryActionAtIndex(0), "ZEPUtilitySetSilentMode");
  EXPECT_EQ(setting("J"), "OK 1");
  ASSERT_TRUE(rows.clickCell(0, 0));
  view->setupView();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  EXPECT_EQ(rows.selectedRow(), 1);

  ASSERT_TRUE(rows.clickCell(2, 0));
  ASSERT_TRUE(view->zep_startTimePicker()->typeTime(22, 30));
  ASSERT_TRUE(view->zep_endTimePicker()->typeTime(6, 15));
  view->zep_sendButton()->performClick();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  EXPECT_EQ(setting("J"), "OK 2");
  EXPECT_EQ(setting("KS"), "OK 2230");
  EXPECT_EQ(setting("KE"), "OK 0615");
  ASSERT_TRUE(rows.clickCell(0, 0));
  ASSERT_TRUE(view->zep_startTimePicker()->setTime(1, 0));
  view->setupView();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  EXPECT_EQ(rows.selectedRow(), 2);
  EXPECT_EQ(view->zep_startTimePicker()->timeText(), "22:30");
  EXPECT_EQ(view->zep_endTimePicker()->timeText(), "06:15");
}

}  // namespace printer_settings_cupsd
}  // namespace
