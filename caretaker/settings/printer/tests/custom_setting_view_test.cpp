// The custom settings panel's controls, headless: what the installed model
// lists build, values into and out of the controls, Defaults, the Apply
// and confirmation sheets, Shift for the hidden settings and the simplex
// alert of set-up.
#include <gtest/gtest.h>

#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "platform/core/main_loop.h"
#include "platform/core/system.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/slider.h"
#include "printer_settings/CustomSettingViewController.h"
#include "printer_settings/register_views.h"
#include "settings_test_support.h"
#include "suitetest/temp_root.h"
#include "test_bundle.h"

namespace {
namespace custom_setting_view {

using caretaker::GuidanceSheetController;
using caretaker::GuidanceSheetPresenter;
using caretaker::GuidanceSheetRequest;
using caretaker::settings::CustomSettingViewController;
using caretakertest::plistText;
using caretakertest::ScratchBundle;
using platform::Array;
using platform::Dictionary;
using platform::Value;
using platform::ui::Button;
using platform::ui::PopUpButton;
using platform::ui::Slider;
using printersettingstest::customSettingList;
using printersettingstest::printerOfModel;

// Stands in for the sheet display: showGuidance only stores the request, so a test can first check
// its texts and then finish it with end(). While a request waits, the code behind the sheet has
// not had its answer.
class RecordingPresenter : public GuidanceSheetPresenter {
 public:
  std::shared_ptr<GuidanceSheetController> showGuidance(GuidanceSheetRequest request) override {
    // The request is kept whole, its didEnd callback included, because end() calls that callback
    // later. No controller exists, so both the return value here and the first argument of didEnd
    // are null.
    requests.push_back(std::move(request));
    return nullptr;
  }
  // Ends the last sheet as the user would.
  void end(long code) {
    // back() on an empty vector is undefined, so this guard comes first. A failed ASSERT leaves
    // only this helper; the calling test runs on.
    ASSERT_FALSE(requests.empty());
    // Taken as a copy: if the callback asks for another sheet, push_back may move the vector's
    // storage while the callback is still running. The ended request also stays in the list.
    auto request = requests.back();
    request.didEnd(nullptr, code);
  }
  // Holds every request since the last clear(), ended or not, so its size counts how often a sheet
  // was asked for.
  std::vector<GuidanceSheetRequest> requests;
};

// The current presenter, the application object and the OS version are process-wide, so SetUp
// prepares them and TearDown puts them back for the next test.
class CustomSettingView : public ::testing::Test {
 protected:
  void SetUp() override {
    caretakertest::useInstalledBundle();
    platform::ui::Application::shared().reset();
    GuidanceSheetPresenter::setCurrent(&presenter_);
    caretaker::registerPrinterSettingViews();
  }
  void TearDown() override {
    // The presenter was registered by address and is destroyed with the fixture, so the pointer
    // has to be cleared here.
    GuidanceSheetPresenter::setCurrent(nullptr);
    platform::ui::Application::shared().reset();
    // Needed after the connection type test, whose last row leaves 10.6.8 in force.
    platform::resetOSVersion();
  }

  // The panel as the view creator makes it for the model's queue.
  std::shared_ptr<CustomSettingViewController> panelOf(std::int64_t model) {
    // The queue name follows from the model number: 611 gives "q611".
    auto printer = printerOfModel(model, "q" + std::to_string(model));
    auto view = caretaker::VQUtilityViewCreator::viewControllerWithPanel(
        "CustomSetting",
        caretaker::VQUtilityViewCreator::viewInformationWithPanel("CustomSetting", ""), printer,
        nullptr,
        caretaker::VQUtilityViewCreator::localizeInformationWithPanel("CustomSetting", model),
        mainView_.get());
    // The cast gives null when the creator made nothing or a view of another class, which is why
    // the tests assert on the result before using it.
    return std::dynamic_pointer_cast<CustomSettingViewController>(view);
  }
  // Gives null both for a key without a control and for a control of another class, so one
  // ASSERT_NE checks presence and type together. The dictionary keeps ownership; use the pointer
  // only while the view is alive.
  template <class Control>
  static Control* control(const CustomSettingViewController& view, std::string_view key) {
    const auto found = view.zep_controlsDictionary().find(key);
    return found == view.zep_controlsDictionary().end()
               ? nullptr
               : dynamic_cast<Control*>(found->second.get());
  }

  RecordingPresenter presenter_;
  // The panels receive this view as a raw pointer, so the fixture holds the owning reference for
  // the whole test.
  std::shared_ptr<platform::ui::View> mainView_ =
      platform::ui::View::make(platform::ui::makeRect(0, 0, 520, 300));
  suitetest::TempRoot root_{"custom-view"};
};

TEST_F(CustomSettingView, Model611BuildsTheACPopUpSliderAndCheckBoxes) {
  auto view = panelOf(611);
  ASSERT_NE(view, nullptr);
  std::vector<std::string> keys;
  for (const auto& [key, control] : view->zep_controlsDictionary()) keys.push_back(key);
  // The comparison depends on order: the names stand in alphabetical order, as the dictionary is
  // walked, not in the order of the rows on the panel.
  const std::vector<std::string> expected = {
      "ZEPUtilitySetAlignHeadsManually", "ZEPUtilitySetAutoPowerOff", "ZEPUtilitySetAutoPowerOn",
      "ZEPUtilitySetDryLevel",           "ZEPUtilitySetPaperGap",     "ZEPUtilitySetPreventPaperJam"};
  EXPECT_EQ(keys, expected);

  auto* minutes = control<PopUpButton>(*view, "ZEPUtilitySetAutoPowerOff");
  ASSERT_NE(minutes, nullptr);
  // The pointer to the pop-up was fetched before this call and is read after it, so setupView has
  // to fill the existing control and not put a new one in its place.
  view->setupView();
  EXPECT_EQ(minutes->itemTitles(),
            (std::vector<std::string>{"Never", "15 minutes", "30 minutes", "1 hour", "2 hours"}));
  EXPECT_EQ(minutes->indexOfSelectedItem(), 2);  // the model's default, 30 minutes
  auto* dryLevel = control<Slider>(*view, "ZEPUtilitySetDryLevel");
  ASSERT_NE(dryLevel, nullptr);
  EXPECT_EQ(dryLevel->sliderCell().minValue(), 1);
  EXPECT_EQ(dryLevel->sliderCell().maxValue(), 5);
  // Five marks over the range 1 to 5 lie (5 - 1) / (5 - 1) = 1 apart, so with tick mark values
  // only, the slider can rest on whole levels and nowhere between.
  EXPECT_EQ(dryLevel->numberOfTickMarks(), 5);
  EXPECT_TRUE(dryLevel->sliderCell().allowsTickMarkValuesOnly());
  ASSERT_NE(view->zep_sendButton(), nullptr);
  ASSERT_NE(view->zep_defaultButton(), nullptr);
  EXPECT_EQ(view->zep_sendButton()->title(), "Apply");
  // A hidden setting is still built and listed in the dictionary; only its visibility differs.
  EXPECT_TRUE(control<Button>(*view, "ZEPUtilitySetAlignHeadsManually")->isHidden());

  // Rows top to bottom, none overlapping: auto power on under the AC
  // pop-up, the check boxes under the slider.
  const auto top = [](const platform::ui::View* v) { return v->frame().maxY(); };
  // The checks take y as growing upwards, so maxY is the upper edge. "A lies under B" becomes
  // top(A) <= bottom(B), and rows whose edges touch still pass.
  const auto bottom = [](const platform::ui::View* v) { return v->frame().minY(); };
  auto* powerOn = control<Button>(*view, "ZEPUtilitySetAutoPowerOn");
  auto* paperGap = control<Button>(*view, "ZEPUtilitySetPaperGap");
  EXPECT_LE(top(powerOn), bottom(minutes));
  EXPECT_LE(top(dryLevel), bottom(powerOn));
  EXPECT_LE(top(paperGap), bottom(dryLevel));
}

TEST_F(CustomSettingView, ValuesIntoTheControlsAndBackOut) {
  auto view = panelOf(611);
  ASSERT_NE(view, nullptr);
  // The in dictionary may name just some settings, but out lists all six, because
  // settingsDictionary reports a value for every control of this panel, the hidden one included.
  struct Case {
    const char* name;
    Dictionary in;
    Dictionary out;
  };
  // Out of range: a minutes value no entry holds selects index 0; a dry
  // level past the end takes the nearest end.
  const Case cases[] = {
      {"printer's answer",
       Dictionary{{"ZEPUtilitySetAutoPowerOff", 30}, {"ZEPUtilitySetDryLevel", 2},
                  {"ZEPUtilitySetPaperGap", 1}},
       Dictionary{{"ZEPUtilitySetAlignHeadsManually", 0}, {"ZEPUtilitySetAutoPowerOff", 30},
                  {"ZEPUtilitySetAutoPowerOn", 0}, {"ZEPUtilitySetDryLevel", 2},
                  {"ZEPUtilitySetPaperGap", 1}, {"ZEPUtilitySetPreventPaperJam", 0}}},
      {"out of range",
       Dictionary{{"ZEPUtilitySetAutoPowerOff", 45}, {"ZEPUtilitySetDryLevel", 99},
                  {"ZEPUtilitySetAutoPowerOn", 7}},
       Dictionary{{"ZEPUtilitySetAlignHeadsManually", 0}, {"ZEPUtilitySetAutoPowerOff", 0},
                  {"ZEPUtilitySetAutoPowerOn", 1}, {"ZEPUtilitySetDryLevel", 5},
                  {"ZEPUtilitySetPaperGap", 0}, {"ZEPUtilitySetPreventPaperJam", 0}}},
  };
  // Both rows run on the same view, so the second also shows that a missing key clears its
  // control: the paper gap is 1 after the first row, is not named in the second, and must read 0.
  // A check box value of 7 ticks the box and comes back as 1.
  for (const Case& c : cases) {
    view->setSettingValueToControlsWithSettingDictionary(&c.in, false, 0);
    EXPECT_EQ(view->settingsDictionary(), c.out) << c.name;
  }

  // Defaults: the pop-up index of the model (30 minutes), the slider's
  // default level, the check boxes' defaults.
  view->defaultButtonDidClicked();
  // The controls still hold the out of range row here, so the button has to move minutes from 0 to
  // 30, auto power on from 1 to 0 and the dry level from 5 to 1.
  EXPECT_EQ(view->settingsDictionary(),
            (Dictionary{{"ZEPUtilitySetAlignHeadsManually", 0}, {"ZEPUtilitySetAutoPowerOff", 30},
                        {"ZEPUtilitySetAutoPowerOn", 0}, {"ZEPUtilitySetDryLevel", 1},
                        {"ZEPUtilitySetPaperGap", 0}, {"ZEPUtilitySetPreventPaperJam", 0}}));
}

TEST_F(CustomSettingView, CheckBoxVariantOffDisablesTheMinutesAndSendsZero) {
  auto view = panelOf(650);
  ASSERT_NE(view, nullptr);
  // On model 650 two controls share one setting: the check box has the key that is sent, and the
  // pop-up with the minutes is listed under a key of its own. With the box on, the pop-up's
  // minutes are reported under the check box's key.
  auto* box = control<Button>(*view, "ZEPUtilitySetAutoPowerOff");
  auto* minutes = control<PopUpButton>(*view, "ZEPUtilitySetAutoPower");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(minutes, nullptr);
  view->setupView();
  // The model's default: on, 30 minutes.
  EXPECT_EQ(box->state(), 1);
  EXPECT_TRUE(minutes->isEnabled());
  EXPECT_EQ(view->settingsDictionary().get("ZEPUtilitySetAutoPowerOff"), Value(30));

  box->performClick();
  EXPECT_EQ(box->state(), 0);
  EXPECT_FALSE(minutes->isEnabled());
  // The whole dictionary is compared, so the pop-up's own key must not turn up in it. Off is
  // expressed as 0 minutes under the check box's key.
  EXPECT_EQ(view->settingsDictionary(),
            (Dictionary{{"ZEPUtilitySetAutoPowerOff", 0}, {"ZEPUtilitySetPreventDoubleFeed", 0}}));

  // Values in: 60 ticks the box and selects 60; 0 unticks it and selects
  // the first entry.
  const Dictionary sixty{{"ZEPUtilitySetAutoPowerOff", 60}};
  view->setSettingValueToControlsWithSettingDictionary(&sixty, false, 0);
  view->updateUI();
  EXPECT_EQ(box->state(), 1);
  EXPECT_TRUE(minutes->isEnabled());
  // Index 2 is 60 minutes here but 30 minutes on model 611, whose list begins with Never. An index
  // therefore means nothing without its model's list.
  EXPECT_EQ(minutes->indexOfSelectedItem(), 2);
  const Dictionary off{{"ZEPUtilitySetAutoPowerOff", 0}};
  view->setSettingValueToControlsWithSettingDictionary(&off, false, 0);
  EXPECT_EQ(box->state(), 0);
  EXPECT_EQ(minutes->indexOfSelectedItem(), 0);
}

TEST_F(CustomSettingView, RiskySwitchesAskWhenSwitchedOnAndCancelUndoes) {
  struct Case {
    std::int64_t model;
    const char* function;
    const char* message;
  };
  const Case cases[] = {
      {611, "ZEPUtilitySetPreventPaperJam",
       "Printing becomes slower while paper jams are prevented. Go on?"},
      {650, "ZEPUtilitySetPreventDoubleFeed",
       "Feeding becomes slower while double feeds are prevented. Go on?"},
  };
  for (const Case& c : cases) {
    // The presenter serves both rows, and the counts and requests[0] below assume an empty list at
    // the start of each.
    presenter_.requests.clear();
    auto view = panelOf(c.model);
    ASSERT_NE(view, nullptr);
    auto* box = control<Button>(*view, c.function);
    ASSERT_NE(box, nullptr) << c.function;
    box->performClick();
    ASSERT_EQ(presenter_.requests.size(), 1u) << c.function;
    EXPECT_EQ(presenter_.requests[0].messageString, c.message);
    EXPECT_EQ(presenter_.requests[0].cancelButtonTitle, "Cancel");
    // In these tests 2 ends a sheet as Cancel and 1 as OK. After Cancel the box must read off
    // again, although the click was meant to switch it on.
    presenter_.end(2);
    EXPECT_EQ(box->state(), 0) << c.function;

    box->performClick();
    presenter_.end(1);
    EXPECT_EQ(box->state(), 1) << c.function;
    // Switching off asks nothing.
    box->performClick();
    // Two sheets came from the cancelled and the confirmed switch on; the third click must leave
    // the count there.
    EXPECT_EQ(presenter_.requests.size(), 2u) << c.function;
    EXPECT_EQ(box->state(), 0);
  }
}

TEST_F(CustomSettingView, ApplyKeepsTheReservationOnlyAfterOK) {
  auto view = panelOf(611);
  ASSERT_NE(view, nullptr);
  // Index 3 is "1 hour" in 611's list (Never, 15, 30, 60, 120), which is the 60 expected in the
  // reservation below. Calling setupView after this would select the model's default again.
  control<PopUpButton>(*view, "ZEPUtilitySetAutoPowerOff")->selectItemAtIndex(3);
  view->zep_sendButton()->performClick();
  ASSERT_EQ(presenter_.requests.size(), 1u);
  EXPECT_EQ(presenter_.requests[0].messageString, "The settings are sent to the printer.");
  EXPECT_TRUE(presenter_.requests[0].okButtonIsDefault);
  presenter_.end(2);
  // Cancel leaves the reservation empty, not filled with old or default values.
  EXPECT_FALSE(view->zep_reservationSettingDictionary());

  // The second press uses the same selection, so a cancelled sheet must neither reset the pop-up
  // nor keep Apply from asking again.
  view->zep_sendButton()->performClick();
  presenter_.end(1);
  // Asserted, not merely expected, because the next line dereferences the reservation.
  ASSERT_TRUE(view->zep_reservationSettingDictionary());
  EXPECT_EQ(view->zep_reservationSettingDictionary()->get("ZEPUtilitySetAutoPowerOff"), Value(60));
}

TEST_F(CustomSettingView, ShiftAtSetUpShowsTheHiddenSettings) {
  auto view = panelOf(611);
  ASSERT_NE(view, nullptr);
  auto* hidden = control<Button>(*view, "ZEPUtilitySetAlignHeadsManually");
  ASSERT_NE(hidden, nullptr);
  platform::ui::Event shift;
  shift.modifierFlags = platform::ui::ModifierFlag::Shift;
  // The view was built before any event was set, so the modifier has to be read during setupView
  // and not when the panel is made.
  platform::ui::Application::shared().setCurrentEvent(shift);
  view->setupView();
  EXPECT_FALSE(hidden->isHidden());
  // Without a current event the next setupView must hide the control again: each call decides
  // afresh, and an earlier Shift is not remembered.
  platform::ui::Application::shared().setCurrentEvent(std::nullopt);
  view->setupView();
  EXPECT_TRUE(hidden->isHidden());
}

TEST_F(CustomSettingView, ConnectionTypeGoesUnderTheDataSizePortKeyFromTenSeven) {
  const Dictionary functions{
      {"ZEPUtilitySetCTDependencies", Dictionary{{"Type", "CheckBox"}, {"Default", 1}}}};
  // The list names a single function, so the expected dictionary below has exactly one entry and a
  // value under the wrong key cannot go unnoticed.
  ScratchBundle bundle({{"611ZEPPrinterInfo.plist",
                         plistText(customSettingList(true, 0, Array{"ZEPUtilitySetCTDependencies"},
                                                     functions))}});
  struct Case {
    std::optional<platform::OSVersion> version;
    const char* key;
  };
  // An empty version stands for the platform's own default. The other two rows sit on either side
  // of the boundary: 10.7.0 already uses the port key, 10.6.8 still the function's own name.
  const Case cases[] = {{std::nullopt, "ZEPUtilitySetDataSizePort"},
                        {platform::OSVersion{10, 7, 0}, "ZEPUtilitySetDataSizePort"},
                        {platform::OSVersion{10, 6, 8}, "ZEPUtilitySetCTDependencies"}};
  for (const Case& c : cases) {
    if (c.version)
      platform::setOSVersion(*c.version);
    else
      platform::resetOSVersion();
    // Made after the version is set, with that version still in force when the dictionary is read.
    // The default of 1 must be in the control straight after construction, since setupView is not
    // called.
    auto view = std::make_shared<CustomSettingViewController>(nullptr, printerOfModel(611), nullptr,
                                                              mainView_.get());
    EXPECT_EQ(view->settingsDictionary(), (Dictionary{{c.key, 1}})) << c.key;
  }
}

TEST_F(CustomSettingView, OnlyCheckBoxesStartTwentyPointsBelowTheTop) {
  const Dictionary functions{
      {"ZEPUtilitySetPaperGap", Dictionary{{"Type", "CheckBox"}, {"Default", 0}}}};
  ScratchBundle bundle({{"611ZEPPrinterInfo.plist",
                         plistText(customSettingList(true, 0, Array{"ZEPUtilitySetPaperGap"},
                                                     functions))}});
  auto view = std::make_shared<CustomSettingViewController>(nullptr, printerOfModel(611), nullptr,
                                                            mainView_.get());
  ASSERT_EQ(view->zep_controlsDictionary().size(), 1u);
  const auto* box = control<Button>(*view, "ZEPUtilitySetPaperGap");
  ASSERT_NE(box, nullptr);
  // With y growing upwards, height minus maxY is the gap between the view's top edge and the box.
  // In a view 300 high, the box's upper edge would be at 280.
  EXPECT_EQ(view->zep_functionView()->frame().height() - box->frame().maxY(), 20);
}

TEST_F(CustomSettingView, SetUpWithoutAStatusShowsTheSimplexAlertOnlyForPrinterValues) {
  // A simplex queue of 611 (its auto power off only the printer knows)
  // gets the alert once the main loop is free; a model whose functions are
  // all stored locally gets none.
  const Dictionary functions{
      {"ZEPUtilitySetPaperLevel", Dictionary{{"Type", "CheckBox"}, {"Default", 0}}}};
  struct Case {
    bool printerValues;
    std::size_t alerts;
  };
  for (const Case c : {Case{true, 1}, Case{false, 0}}) {
    // The presenter outlives each round, so the alert of the first would otherwise be counted in
    // the second.
    presenter_.requests.clear();
    ScratchBundle bundle({{"611ZEPPrinterInfo.plist",
                           plistText(customSettingList(
                               true, 2,
                               c.printerValues ? Array{"ZEPUtilitySetAutoPowerOff"}
                                               : Array{"ZEPUtilitySetPaperLevel"},
                               functions))}});
    // The record is filled by hand because this test needs the simplex flag set. The flag is the
    // same in both rounds; just the function in the list changes.
    caretaker::VQUtilityPrinterModel record;
    record.zep_modelNumber = 611;
    record.zep_queName = "simplex611";
    record.zep_isSimplex = true;
    auto view = std::make_shared<CustomSettingViewController>(
        nullptr, std::make_shared<caretaker::VQPrinterInformation>(record), nullptr,
        mainView_.get());
    view->setupView();
    EXPECT_TRUE(presenter_.requests.empty()) << "posted, not shown at once";
    // The alert is posted to the main loop, so nothing shows until the loop runs, and the view
    // must still be alive then. The loop runs in the second round too; otherwise its zero would
    // prove nothing.
    platform::MainLoop::main().runPending();
    EXPECT_EQ(presenter_.requests.size(), c.alerts);
  }
}

}  // namespace custom_setting_view
}  // namespace
