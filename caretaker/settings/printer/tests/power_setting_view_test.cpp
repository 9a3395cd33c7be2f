// The power panel and its auto power sheet, headless: the rows, the
// sheet's two layouts and initial selections, its Default, what its end
// returns, the apply question and the simplex flow.
#include <gtest/gtest.h>

#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/window.h"
#include "printer_settings/PowerSettingViewController.h"
#include "printer_settings/register_views.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "settings_test_support.h"
#include "suitetest/temp_root.h"
#include "test_bundle.h"

namespace {
namespace power_setting_view {

using caretaker::GuidanceSheetController;
using caretaker::GuidanceSheetPresenter;
using caretaker::GuidanceSheetRequest;
using caretaker::settings::AutoPowerSheetController;
using caretaker::settings::PowerSettingViewController;
using platform::Dictionary;
using printersettingstest::printerOfModel;

// Drives the power panel and the auto power sheet without a user, through a fixture that puts a
// recording presenter in place as the current one. A panel's question or alert then lands in a
// list and stays unanswered, so a test reads its text and, where the flow must go on, calls the
// request's end handler itself. Sheets built by the fixture are shown directly on a window
// instead, and their end handler copies the returned dictionary for the test to compare. The
// current presenter and the application object are shared by the whole process, so they are set
// before each test and put back after it.
class RecordingPresenter : public GuidanceSheetPresenter {
 public:
  std::shared_ptr<GuidanceSheetController> showGuidance(GuidanceSheetRequest request) override {
    requests.push_back(std::move(request));
    // No controller exists for a recorded request. The request is kept whole with its didEnd, so a
    // test can end it later.
    return nullptr;
  }
  std::vector<GuidanceSheetRequest> requests;
};

class PowerSettingView : public ::testing::Test {
 protected:
  void SetUp() override {
    caretakertest::useInstalledBundle();
    platform::ui::Application::shared().reset();
    GuidanceSheetPresenter::setCurrent(&presenter_);
    caretaker::registerPrinterSettingViews();
  }
  void TearDown() override {
    // The presenter is a member of the fixture and dies with it, so the shared pointer must be
    // cleared here.
    GuidanceSheetPresenter::setCurrent(nullptr);
    platform::ui::Application::shared().reset();
  }
  std::shared_ptr<caretaker::VQUtilityLocalize> texts(std::int64_t model) {
    return caretaker::VQUtilityViewCreator::localizeInformationWithPanel("PowerSetting", model);
  }
  // The sheet of the model with the input settings, shown on a window.
  std::unique_ptr<AutoPowerSheetController> sheetOf(std::int64_t model, Dictionary settings) {
    auto sheet = std::make_unique<AutoPowerSheetController>(printerOfModel(model), texts(model),
                                                            std::move(settings));
    sheet->setZep_mainWindow(mainWindow_.get());
    // Set before the sheet is shown. The handler captures the fixture, so a sheet must not outlive
    // the test body. A null context is stored as an empty dictionary, which keeps "ended without
    // values" apart from "not ended".
    sheet->setEndGuidance(nullptr, [this](GuidanceSheetController&, Dictionary* context) {
      ended = context != nullptr ? *context : Dictionary{};
    });
    sheet->showGuidance();
    return sheet;
  }

  RecordingPresenter presenter_;
  std::shared_ptr<platform::ui::Window> mainWindow_ =
      std::make_shared<platform::ui::Window>(platform::ui::Size{640, 480});
  // Empty until a sheet's end handler runs; each later call overwrites it.
  std::optional<Dictionary> ended;
  suitetest::TempRoot root_{"power-view"};
};

TEST_F(PowerSettingView, ThePanelHasAPowerOffAndAnAutoPowerRow) {
  auto mainView = platform::ui::View::make(platform::ui::makeRect(0, 0, 520, 300));
  auto view = std::dynamic_pointer_cast<PowerSettingViewController>(
      caretaker::VQUtilityViewCreator::viewControllerWithPanel(
          "PowerSetting",
          caretaker::VQUtilityViewCreator::viewInformationWithPanel("PowerSetting", ""),
          printerOfModel(611), nullptr, texts(611), mainView.get()));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->zep_localizedPowerOffButtonName(), "Power Off");
  auto* powerOff = view->zep_functionView()->viewWithIdentifier("ZEPUtilityPowerOff");
  ASSERT_NE(powerOff, nullptr);
  auto* autoPower = view->zep_functionView()->viewWithIdentifier("ZEPUtilityAutoPower");
  ASSERT_NE(autoPower, nullptr);
  EXPECT_TRUE(view->zep_functionView()->lastLayoutReport().unsatisfiable.empty());
  // The first row 20 below the top, the second under it.
  EXPECT_EQ(view->zep_functionView()->frame().height() - powerOff->frame().maxY(), 20);
  EXPECT_LT(autoPower->frame().maxY(), powerOff->frame().minY());
  dynamic_cast<platform::ui::Button*>(powerOff)->performClick();
  ASSERT_EQ(presenter_.requests.size(), 1u);
  EXPECT_EQ(presenter_.requests[0].messageString, "The printer is turned off.");
}

TEST_F(PowerSettingView, StandardSheetSelectsTheStoredMinutesOrTheFirstEntry) {
  // The indexes are positions in the model's lists, not minutes: 60 is entry 3 of the off list and
  // 1 is entry 1 of the on list. 45 is in no entry and gives 0, not the default 2, so a stored but
  // unknown value differs from nothing stored.
  struct Case {
    const char* name;
    Dictionary in;
    long offIndex;
    long onIndex;
  };
  // 611: off [0, 15, 30, 60, 120] default entry 2; on [0, 1] default 0.
  const Case cases[] = {
      {"nothing stored: the defaults", Dictionary{}, 2, 0},
      {"stored minutes", Dictionary{{"ZEPUtilityAutoPowerOff", 60}, {"ZEPUtilityAutoPowerOn", 1}}, 3, 1},
      {"minutes no entry holds: the first", Dictionary{{"ZEPUtilityAutoPowerOff", 45}}, 0, 0},
  };
  for (const Case& c : cases) {
    auto sheet = sheetOf(611, c.in);
    ASSERT_NE(sheet->zep_autoPowerOffPopUp(), nullptr) << c.name;
    ASSERT_NE(sheet->zep_autoPowerOnPopUp(), nullptr) << c.name;
    EXPECT_EQ(sheet->zep_autoPowerOffBatteryPopUp(), nullptr);
    EXPECT_EQ(sheet->zep_autoPowerOffPopUp()->indexOfSelectedItem(), c.offIndex) << c.name;
    EXPECT_EQ(sheet->zep_autoPowerOnPopUp()->indexOfSelectedItem(), c.onIndex) << c.name;
    sheet->closeSheetWithCancel();
  }

  // Starts at entry 4, away from the default entry 2, so that the Default button has a visible
  // change to make.
  auto sheet = sheetOf(611, Dictionary{{"ZEPUtilityAutoPowerOff", 120}});
  EXPECT_TRUE(sheet->window()->contentView()->lastLayoutReport().unsatisfiable.empty());
  // The on row above the off row, both above the OK button.
  EXPECT_GT(sheet->zep_autoPowerOffPopUp()->frame().minY(), sheet->zep_okButton()->frame().maxY());
  EXPECT_GT(sheet->zep_autoPowerOnPopUp()->frame().minY(),
            sheet->zep_autoPowerOffPopUp()->frame().minY());
  sheet->defaultButtonDidClicked();
  EXPECT_EQ(sheet->zep_autoPowerOffPopUp()->indexOfSelectedItem(), 2);
  sheet->zep_autoPowerOffPopUp()->selectItemAtIndex(3);
  sheet->closeSheetWithOK();
  ASSERT_TRUE(ended);
  // The result holds minutes under the "Set" keys, not the keys the sheet was given: entry 3 comes
  // back as 60. The on value is 0 because its pop-up stands at entry 0.
  EXPECT_EQ(*ended,
            (Dictionary{{"ZEPUtilitySetAutoPowerOff", 60}, {"ZEPUtilitySetAutoPowerOn", 0}}));
}

TEST_F(PowerSettingView, BatterySheetSelectsNothingForUnknownMinutesAndNeverSendsPowerOn) {
  // 462: off [15, 30, 60] default 1, battery [15, 30, 60] default 0.
  auto sheet = sheetOf(462, Dictionary{{"ZEPUtilityAutoPowerOffBattery", 45}});
  EXPECT_EQ(sheet->zep_autoPowerOnPopUp(), nullptr);
  ASSERT_NE(sheet->zep_autoPowerOffBatteryPopUp(), nullptr);
  EXPECT_TRUE(sheet->window()->contentView()->lastLayoutReport().unsatisfiable.empty());
  // One column as wide as the wider pop-up.
  EXPECT_EQ(sheet->zep_autoPowerOffPopUp()->frame().minX(),
            sheet->zep_autoPowerOffBatteryPopUp()->frame().minX());
  EXPECT_EQ(sheet->zep_autoPowerOffPopUp()->frame().width(),
            sheet->zep_autoPowerOffBatteryPopUp()->frame().width());
  // Nothing is stored for this pop-up, so it takes the default entry 1, which is 30 minutes.
  EXPECT_EQ(sheet->zep_autoPowerOffPopUp()->indexOfSelectedItem(), 1);
  // Unlike the standard sheet, 45 falls back to no entry here, and -1 means no selection.
  EXPECT_EQ(sheet->zep_autoPowerOffBatteryPopUp()->indexOfSelectedItem(), -1);
  sheet->closeSheetWithOK();
  ASSERT_TRUE(ended);
  // A pop-up without a selection adds no key, so the battery value is left out, and without an on
  // pop-up there is no power on key either.
  EXPECT_EQ(*ended, (Dictionary{{"ZEPUtilitySetAutoPowerOff", 30}}));
}

TEST_F(PowerSettingView, TheApplyQuestionByMinutes) {
  auto view = std::make_shared<PowerSettingViewController>(nullptr, printerOfModel(611),
                                                           texts(611), nullptr);
  // Zero minutes means no idle time to warn about, so it gets the general text, as does a
  // dictionary with power on alone. Only the 30 gets the idle question.
  view->showApplySheetWithRepresentation(Dictionary{{"ZEPUtilitySetAutoPowerOff", 0}});
  view->showApplySheetWithRepresentation(Dictionary{{"ZEPUtilitySetAutoPowerOff", 30}});
  view->showApplySheetWithRepresentation(Dictionary{{"ZEPUtilitySetAutoPowerOn", 1}});
  ASSERT_EQ(presenter_.requests.size(), 3u);
  EXPECT_EQ(presenter_.requests[0].messageString, "The settings are sent to the printer.");
  EXPECT_EQ(presenter_.requests[1].messageString,
            "The printer turns itself off when it has been idle that long. Apply?");
  EXPECT_EQ(presenter_.requests[2].messageString, "The settings are sent to the printer.");
}

TEST_F(PowerSettingView, ASimplexPrinterShowsTheAlertThenTheStoredSettings) {
  // The stored 120 must come from this PPD, since the view below is given no printer connection to
  // ask.
  const auto ppd = printersettingstest::writePPD(root_.path(), "*KLVQUTILAutoPowerOff: 120\n");
  caretaker::VQUtilityPrinterModel record;
  record.zep_modelNumber = 611;
  record.zep_queName = "simplex611";
  record.zep_ppdFilePath = ppd.string();
  record.zep_isSimplex = true;
  auto view = std::make_shared<PowerSettingViewController>(
      nullptr, std::make_shared<caretaker::VQPrinterInformation>(record), texts(611), nullptr);
  view->setZep_window(mainWindow_.get());
  // An 'APWR' launch acts as the button.
  view->startFromAppAutoPowerSetting();
  ASSERT_EQ(presenter_.requests.size(), 1u);
  EXPECT_TRUE(presenter_.requests[0].hiddenCancelButton) << "the simplex alert";
  // Code 1 is the OK answer. The recording presenter never answers, so the flow waits at the alert
  // until this call.
  presenter_.requests[0].didEnd(nullptr, 1);
  // The view owns the sheet; this plain pointer is good only while the view keeps it, and it is
  // not used after the OK below.
  auto* sheet = dynamic_cast<AutoPowerSheetController*>(view->zep_guidanceSheet().get());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->zep_settingDictionary(), (Dictionary{{"ZEPUtilityAutoPowerOff", 120}}));
  ASSERT_NE(sheet->zep_autoPowerOffPopUp(), nullptr);
  // 120 is the last entry of [0, 15, 30, 60, 120], index 4.
  EXPECT_EQ(sheet->zep_autoPowerOffPopUp()->indexOfSelectedItem(), 4);
  // OK: the apply question with the sheet's values.
  sheet->closeSheetWithOK();
  // The alert is still request 0, so the question is request 1. The untouched 120 is not zero,
  // hence the idle text.
  ASSERT_EQ(presenter_.requests.size(), 2u);
  EXPECT_EQ(presenter_.requests[1].messageString,
            "The printer turns itself off when it has been idle that long. Apply?");
}

}  // namespace power_setting_view
}  // namespace
