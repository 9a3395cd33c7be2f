// The paper source and ink usage panels, headless: stored values from the
// PPD and the shared settings, the model defaults, the printer's answer
// over the server's, and what Apply keeps.
#include <gtest/gtest.h>

#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "platform/core/system.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/matrix.h"
#include "printer_settings/PaperSourceAndInkUsage.h"
#include "printer_settings/register_views.h"
#include "printercore/settings.h"
#include "settings_test_support.h"
#include "suitetest/temp_root.h"
#include "test_bundle.h"

namespace {
namespace paper_source_and_ink_usage {

using caretaker::GuidanceSheetController;
using caretaker::GuidanceSheetPresenter;
using caretaker::GuidanceSheetRequest;
using caretaker::settings::InkUsageControlViewController;
using caretaker::settings::PaperSourceSettingViewController;
using platform::Dictionary;
using printersettingstest::writePPD;

// Answers each sheet inside showGuidance, so whatever depends on the answer has run by the time
// performClick returns, and the tests can check the result on the next line.
class OKPresenter : public GuidanceSheetPresenter {
 public:
  std::shared_ptr<GuidanceSheetController> showGuidance(GuidanceSheetRequest request) override {
    ++shown;
    request.didEnd(nullptr, answer);
    return nullptr;
  }
  // 1 ends the sheet as OK and 2 as Cancel. It is read at the moment of the request, so a test
  // must set it before the click.
  long answer = 1;
  int shown = 0;
};

class SmallSettingsPanels : public ::testing::Test {
 protected:
  void SetUp() override {
    caretakertest::useInstalledBundle();
    platform::ui::Application::shared().reset();
    GuidanceSheetPresenter::setCurrent(&presenter_);
    caretaker::registerPrinterSettingViews();
  }
  void TearDown() override {
    // presenter_ was registered by address and goes away with the fixture, so the current
    // presenter is cleared first.
    GuidanceSheetPresenter::setCurrent(nullptr);
    platform::ui::Application::shared().reset();
    // The two legacy tests switch to 10.6.8, which would otherwise carry over into the tests that
    // expect the values from the PPD.
    platform::resetOSVersion();
  }
  // The lines become the queue's PPD; empty text means nothing is stored there. The model number
  // and this URI also identify the queue in the shared settings, so the legacy tests must pass
  // exactly the same pair when they read values back.
  std::shared_ptr<caretaker::VQPrinterInformation> printer352(const std::string& ppdLines,
                                                              bool remote = false) {
    caretaker::VQUtilityPrinterModel record;
    record.zep_modelNumber = 352;
    record.zep_queName = "q352";
    record.zep_printerURI = "usb://Kelvo/L6200?serial=3";
    record.zep_ppdFilePath = writePPD(root_.path(), ppdLines).string();
    record.zep_isRemote = remote;
    return std::make_shared<caretaker::VQPrinterInformation>(record);
  }
  // Null when the creator makes nothing or the view is not a Panel, so callers assert before use.
  // The localization is fixed to model 352, and the printer has to match it.
  template <class Panel>
  std::shared_ptr<Panel> panel(const char* name,
                               std::shared_ptr<caretaker::VQPrinterInformation> printer) {
    return std::dynamic_pointer_cast<Panel>(caretaker::VQUtilityViewCreator::viewControllerWithPanel(
        name, caretaker::VQUtilityViewCreator::viewInformationWithPanel(name, ""), printer, nullptr,
        caretaker::VQUtilityViewCreator::localizeInformationWithPanel(name, 352), mainView_.get()));
  }

  OKPresenter presenter_;
  std::shared_ptr<platform::ui::View> mainView_ =
      platform::ui::View::make(platform::ui::makeRect(0, 0, 520, 300));
  suitetest::TempRoot root_{"small-settings"};
};

TEST_F(SmallSettingsPanels, PaperSourceRowFromThePPDOrTheDefault) {
  struct Case {
    const char* name;
    const char* lines;
    bool remote;
    int row;
  };
  const Case cases[] = {{"stored 1", "*KLVQUTILPaperSourceSetting: 1\n", false, 1},
                        {"none stored: the default row", "", false, 0},
                        {"a remote queue ignores its PPD", "*KLVQUTILPaperSourceSetting: 1\n",
                         true, 0}};
  for (const Case& c : cases) {
    // Each row gets a new panel, so a selection from the row before can't pass for a value read
    // from the PPD.
    auto view = panel<PaperSourceSettingViewController>("PaperSourceSetting",
                                                        printer352(c.lines, c.remote));
    ASSERT_NE(view, nullptr);
    view->setupView();
    EXPECT_EQ(view->zep_radioMatrix()->selectedRow(), c.row) << c.name;
  }
}

TEST_F(SmallSettingsPanels, ThePrintersFeederWinsOverTheServers) {
  auto view = panel<PaperSourceSettingViewController>("PaperSourceSetting", printer352(""));
  ASSERT_NE(view, nullptr);
  struct Case {
    const char* name;
    std::optional<Dictionary> server, printer;
    int row;
  };
  const Case cases[] = {
      {"server 1", Dictionary{{"KLVQUTILPaperSourceSetting", 1}}, std::nullopt, 1},
      {"server 0", Dictionary{{"KLVQUTILPaperSourceSetting", 0}}, std::nullopt, 0},
      {"printer over server", Dictionary{{"KLVQUTILPaperSourceSetting", 0}},
       Dictionary{{"ZEPUtilityPlainPaperFeeder", "ZEPUtilityFeeder_Bin2"}}, 1},
      // A printer answer without a feeder leaves the row, whatever the
      // server said.
      {"printer without a feeder", Dictionary{{"KLVQUTILPaperSourceSetting", 0}}, Dictionary{}, 1},
      {"another feeder name", std::nullopt,
       Dictionary{{"ZEPUtilityPlainPaperFeeder", "ZEPUtilityFeeder_Bin3"}}, 1},
  };
  // One view goes through all the rows, so their order matters. The third row selects 1, and the
  // last two expect 1 because the selection is left over from it; moved up behind "server 0", they
  // would start from row 0.
  for (const Case& c : cases) {
    // A null pointer means that this side gave no answer. An empty dictionary does count as an
    // answer: with the server at 0 and an empty printer dictionary the row stays 1, so the
    // server's value is not used as a fallback.
    view->applyStatusSettings(c.server ? &*c.server : nullptr, c.printer ? &*c.printer : nullptr);
    EXPECT_EQ(view->zep_radioMatrix()->selectedRow(), c.row) << c.name;
  }
}

TEST_F(SmallSettingsPanels, LegacyPaperSourceIsKeptInTheSharedSettings) {
  // Set before the panel is made, so that the old version applies from construction through saving
  // and reading back.
  platform::setOSVersion({10, 6, 8});
  auto view = panel<PaperSourceSettingViewController>("PaperSourceSetting", printer352(""));
  ASSERT_NE(view, nullptr);
  view->setupView();
  EXPECT_EQ(view->zep_radioMatrix()->selectedRow(), 0);
  view->zep_radioMatrix()->selectCellAtRow(1, 0);
  // Stores the selected row as text, so row 1 is read back below as the string "1" and not as a
  // number.
  view->zepSaveSetting();
  EXPECT_EQ(QKUtilsCopyAppSettingsObjectWithPrinterSpecifier(352, "usb://Kelvo/L6200?serial=3",
                                                             "PaperSourceSetting"),
            platform::Value("1"));
  // Changed without saving, so the next setupView has something to undo: it must read the stored 1
  // again and drop both this selection and the default row 0.
  view->zep_radioMatrix()->selectCellAtRow(0, 0);
  view->setupView();
  EXPECT_EQ(view->zep_radioMatrix()->selectedRow(), 1);
}

TEST_F(SmallSettingsPanels, InkUsageFromThePPDOnlyOneIsOn) {
  struct Case {
    const char* lines;
    int saveBlack, composite;
  };
  // 352's defaults: save black ink on, composite black off.
  const Case cases[] = {{"", 1, 0},
                        {"*KLVQUTILLLMode: 0\n*KLVQUTILEMGMode: 1\n", 0, 1},
                        {"*KLVQUTILLLMode: 2\n*KLVQUTILEMGMode: 2\n", 0, 0}};
  // setupView is not called here, so the buttons must show the PPD's values as soon as the panel
  // exists. Only 1 means on: both 0 and 2 leave a button off, and the last row ends with neither
  // mode chosen.
  for (const Case& c : cases) {
    auto view = panel<InkUsageControlViewController>("InkUsageControl", printer352(c.lines));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->zep_saveBlackInkButton()->state(), c.saveBlack) << c.lines;
    EXPECT_EQ(view->zep_useCompositeBlackButton()->state(), c.composite) << c.lines;
  }
  auto view = panel<InkUsageControlViewController>("InkUsageControl",
                                                   printer352("*KLVQUTILLLMode: 0\n"));
  // Save black ink is already off from the PPD's 0, so switching this one on gives the pair "0"
  // and "1" expected below.
  view->zep_useCompositeBlackButton()->setState(1);
  // Both keywords in one write.
  EXPECT_EQ(view->ppdKeywordsToSave(),
            (Dictionary{{"KLVQUTILLLMode", "0"}, {"KLVQUTILEMGMode", "1"}}));
  // The server's dictionary holds a number, while the keywords to save are text; 1 must switch the
  // button on all the same.
  view->applyServerSettings(Dictionary{{"KLVQUTILLLMode", 1}});
  EXPECT_EQ(view->zep_saveBlackInkButton()->state(), 1);
  view->defaultsButtonClick();
  // Composite black was switched on by hand above; Defaults has to leave it off, as the model's
  // defaults say.
  EXPECT_EQ(view->zep_useCompositeBlackButton()->state(), 0);
}

TEST_F(SmallSettingsPanels, LegacyInkUsageApplyKeepsTheSharedModes) {
  platform::setOSVersion({10, 6, 8});
  auto view = panel<InkUsageControlViewController>("InkUsageControl", printer352(""));
  ASSERT_NE(view, nullptr);
  // Both buttons are set to the opposite of 352's defaults, so the stored values can't be mistaken
  // for defaults.
  view->zep_saveBlackInkButton()->setState(0);
  view->zep_useCompositeBlackButton()->setState(1);
  presenter_.answer = 2;  // Cancel keeps nothing
  view->zep_applyButton()->performClick();
  // The getters return whether a value is stored and write it through the pointer. After Cancel
  // the result must be false, so what the variable holds at that point is not looked at.
  std::int64_t value = -1;
  EXPECT_FALSE(VQUtilsGetLongLifeModeSettingsWithDeviceURI(352, "usb://Kelvo/L6200?serial=3", &value));
  presenter_.answer = 1;
  view->zep_applyButton()->performClick();
  ASSERT_TRUE(VQUtilsGetLongLifeModeSettingsWithDeviceURI(352, "usb://Kelvo/L6200?serial=3", &value));
  EXPECT_EQ(value, 0);
  // The variable still holds 0 from the first getter. As 1 is expected now, a call that wrote
  // nothing would be noticed.
  ASSERT_TRUE(VQUtilsGetEmergencyModeSettingsWithDeviceURI(352, "usb://Kelvo/L6200?serial=3", &value));
  EXPECT_EQ(value, 1);
  // Switched on by hand only, so setupView must bring back the stored 0 and not the model's
  // default, which is on.
  view->zep_saveBlackInkButton()->setState(1);
  view->setupView();
  EXPECT_EQ(view->zep_saveBlackInkButton()->state(), 0);
  // One sheet for the cancelled Apply and one for the confirmed one; reading the settings back
  // must not ask anything.
  EXPECT_EQ(presenter_.shown, 2);
}

}  // namespace paper_source_and_ink_usage
}  // namespace
