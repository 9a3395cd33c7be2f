// The remaining-ink panel of the installed models, headless: 352 (reset
// interlocking with the check-box sheet, detection as the radio list
// [Enable, Disable] with default on) and 462 (reset without a status
// first, detection as a check box that works over a simplex connection).
// Without a maintenance object the printer cannot confirm its ink levels
// and reports detection off, as the real chains do.
#include <gtest/gtest.h>

#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "caretaker/supplies/RemainingInkLevelSettingViewController.h"
#include "caretaker/supplies/supply_views.h"
#include "platform/ui/application.h"
#include "platform/ui/box.h"
#include "platform/ui/window.h"
#include "suitetest/scoped_environment.h"
#include "test_bundle.h"

namespace {
namespace remaining_ink_panel {

using caretaker::GuidanceSheetController;
using caretaker::GuidanceSheetRequest;
using caretaker::supplies::InkCounterResetSheetController;
using caretaker::supplies::InkDetectionSheetController;
using caretaker::supplies::RemainingInkLevelSettingViewController;
using platform::Dictionary;

// Drives the remaining-ink panel and its sheets headless and checks texts, frames and results.
// panel() has the view creator make the controller; a click or a direct call then either hands a
// GuidanceSheetRequest to the presenter, which records it, or opens a sheet controller that the
// panel holds in zep_guidanceSheet(). Plain messages take the first way, sheets with check boxes
// or radio rows the second. show() runs a sheet controller without a panel and leaves its outcome
// in endCode_ and ended_. SetUp installs the presenter before a panel is used, and TearDown takes
// it out again.
class RecordingPresenter : public caretaker::GuidanceSheetPresenter {
 public:
  // Records the request and never calls its didEnd, so the sheet stays unanswered and a test sees
  // only what would have been shown. A reference into shown holds until the next request, which
  // may move the vector's elements.
  std::shared_ptr<GuidanceSheetController> showGuidance(GuidanceSheetRequest request) override {
    shown.push_back(std::move(request));
    return nullptr;
  }
  std::vector<GuidanceSheetRequest> shown;
};

// GoogleTest builds a new fixture for each test, so shown starts empty, endCode_ at 0 and ended_
// without a value.
class RemainingInkPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    caretakertest::useInstalledBundle();
    platform::ui::Application::shared().reset();
    caretaker::registerSupplyViews();
    caretaker::GuidanceSheetPresenter::setCurrent(&presenter_);
  }
  // The current presenter is a plain pointer to a member of this fixture. It has to be cleared
  // here, before the fixture is destroyed, or it would dangle.
  void TearDown() override {
    caretaker::GuidanceSheetPresenter::setCurrent(nullptr);
    platform::ui::Application::shared().reset();
  }
  // Fills in just the model number and the simplex flag; the rest of the record keeps its
  // defaults.
  std::shared_ptr<caretaker::VQPrinterInformation> printer(std::int64_t model,
                                                           bool simplex = false) {
    caretaker::VQUtilityPrinterModel record;
    record.zep_modelNumber = model;
    record.zep_isSimplex = simplex;
    return std::make_shared<caretaker::VQPrinterInformation>(record);
  }
  // The layout is asked for without a model, so 352 and 462 share it here; what differs between
  // them comes from the printer and from texts(model).
  std::shared_ptr<caretaker::VQUtilityInformation> layout() {
    return caretaker::VQUtilityViewCreator::viewInformationWithPanel(kPanel, "");
  }
  std::shared_ptr<caretaker::VQUtilityLocalize> texts(std::int64_t model) {
    return caretaker::VQUtilityViewCreator::localizeInformationWithPanel(kPanel, model);
  }
  // The panel as the view creator makes it, on the main window.
  std::shared_ptr<RemainingInkLevelSettingViewController> panel(std::int64_t model,
                                                                bool simplex = false) {
    // The null argument is the maintenance object. The main view is passed as a raw pointer and
    // stays owned by the fixture, which outlives the panel a test holds.
    auto made = caretaker::VQUtilityViewCreator::viewControllerWithPanel(
        kPanel, layout(), printer(model, simplex), nullptr, texts(model), mainView_.get());
    // The creator returns the base type. The cast gives null when no controller was made or it is
    // of another kind, and then no window is set.
    auto view = std::dynamic_pointer_cast<RemainingInkLevelSettingViewController>(made);
    if (view != nullptr) view->setZep_window(mainWindow_.get());
    return view;
  }
  // A sheet shown on the main window, its end recorded.
  template <class Sheet>
  Sheet& show(std::shared_ptr<Sheet> sheet) {
    sheet->setZep_mainWindow(mainWindow_.get());
    // Set before the sheet is shown, so that no end is missed. The context comes as a pointer and
    // is copied, because the tests read it after the call has returned; a null context becomes an
    // empty dictionary, so ended_ has a value after any end.
    sheet->setEndGuidance(nullptr, [this](GuidanceSheetController& ended, Dictionary* context) {
      endCode_ = ended.zep_returnCode();
      ended_ = context != nullptr ? *context : Dictionary{};
    });
    sheet->showGuidance();
    // Keeps the sheet alive for the reference returned below. The next show() replaces it, so a
    // reference from an earlier call must not be used after that.
    shownSheet_ = sheet;
    return *sheet;
  }
  // True when the sheet has a window and its last layout left no constraint unsatisfied. The
  // window is tested first because the content view is reached through it.
  static bool laidOut(GuidanceSheetController& sheet) {
    return sheet.window() != nullptr &&
           sheet.window()->contentView()->lastLayoutReport().unsatisfiable.empty();
  }

  static constexpr const char* kPanel = "RemainingInkLevelSetting";
  // The tests compare English texts. Members are initialised in the order of declaration, so the
  // language is set before the window and the view below are built.
  suitetest::ScopedEnvironment language_{"LANGUAGE", "en"};
  RecordingPresenter presenter_;
  std::shared_ptr<platform::ui::Window> mainWindow_ =
      std::make_shared<platform::ui::Window>(platform::ui::Size{480, 300});
  std::shared_ptr<platform::ui::View> mainView_ =
      platform::ui::View::make(platform::ui::makeRect(0, 0, 480, 300));
  std::shared_ptr<GuidanceSheetController> shownSheet_;
  // Without a value until a sheet started by show() ends, which tells "not ended" from "ended with
  // nothing to report".
  std::optional<Dictionary> ended_;
  // 1 after OK, 2 after Cancel; 0 means that no end has been recorded.
  std::int64_t endCode_ = 0;
};

TEST_F(RemainingInkPanel, BothModelsShowAResetAndADetectionRow) {
  for (const std::int64_t model : {352, 462}) {
    auto view = panel(model);
    ASSERT_NE(view, nullptr) << model;
    ASSERT_EQ(view->functionButtons().size(), 2u) << model;
    EXPECT_EQ(view->functionButtons()[0]->identifier(), "ZEPUtilityResetInkCounter");
    EXPECT_EQ(view->functionButtons()[1]->identifier(), "ZEPUtilitySetInkDetection");
    for (const auto* button : view->functionButtons())
      EXPECT_NE(button->image(), nullptr) << model << " " << button->identifier();
    // The titles become the requests' job titles.
    EXPECT_EQ(view->zep_inkCounterResetString(), "Reset Ink Counter");
    EXPECT_EQ(view->zep_remainingInkLevelString(), "Remaining Ink Notice");
    EXPECT_TRUE(view->zep_functionView()->lastLayoutReport().unsatisfiable.empty());
    // The first row 20 below the top, the second under it.
    const auto& frame = view->zep_functionView()->frame();
    // With y pointing up, the gap at the top is the height less the row's maxY: in a view 200
    // high, the first row would have to end at 180.
    EXPECT_EQ(frame.height() - view->functionButtons()[0]->frame().maxY(), 20) << model;
    EXPECT_LT(view->functionButtons()[1]->frame().maxY(),
              view->functionButtons()[0]->frame().minY());
    // The last row keeps at least the same 20 from the bottom edge, where y is 0.
    EXPECT_GE(view->functionButtons()[1]->frame().minY(), 20) << model;
  }
}

TEST_F(RemainingInkPanel, ModelFourSixtyTwoResetsAtOnceWithTheMessageOnlySheet) {
  auto view = panel(462);
  view->functionButtons()[0]->performClick();
  EXPECT_EQ(view->zep_remainingFunction(), "ZEPUtilityResetInkCounter");
  // An ASSERT, not an EXPECT: shown[0] below needs the element to exist.
  ASSERT_EQ(presenter_.shown.size(), 1u) << "not interlocking: no status asked first";
  const GuidanceSheetRequest& sheet = presenter_.shown[0];
  EXPECT_EQ(sheet.messageString, "Reset the ink counter?");
  EXPECT_EQ(sheet.informativeString,
            "Reset the counter only after you have filled the tanks up to the upper line.");
  EXPECT_EQ(sheet.okButtonTitle, "Reset");
  EXPECT_EQ(sheet.cancelButtonTitle, "Cancel");
  EXPECT_FALSE(sheet.hidePrinterImage);
  EXPECT_TRUE(sheet.okButtonIsDefault);
  EXPECT_FALSE(sheet.hiddenCancelButton);
}

// Calls the sheet step directly instead of clicking, since 352's reset button asks for the
// printer's status first and there is no maintenance object to ask. Interlocking without available
// levels leads to the notice that can only be acknowledged, hence the hidden Cancel button.
TEST_F(RemainingInkPanel, ModelThreeFiftyTwoCannotResetWhileItsLevelsCannotBeChecked) {
  auto view = panel(352);
  view->zepShowInkCounterResetSheet();
  ASSERT_EQ(presenter_.shown.size(), 1u);
  const GuidanceSheetRequest& sheet = presenter_.shown[0];
  EXPECT_EQ(sheet.messageString, "The ink counter cannot be reset now.");
  EXPECT_EQ(sheet.informativeString,
            "The printer cannot check its ink levels at the moment. Check the printer and try "
            "again.");
  EXPECT_EQ(sheet.okButtonTitle, "OK");
  EXPECT_TRUE(sheet.hiddenCancelButton);
  EXPECT_TRUE(sheet.okButtonIsDefault);
}

TEST_F(RemainingInkPanel, TheResetCheckBoxSheetReportsTheTickedTanks) {
  struct Case {
    bool black;
    bool colour;
    // Each case below names a group, so it can be dereferenced without a test. Neither box ticked
    // is not among them, because OK is disabled then.
    std::optional<std::string> group;
  };
  const Case cases[] = {
      {true, true, "ZEPUtilityResetInkCounter_All"},
      {false, true, "ZEPUtilityResetInkCounter_Color"},
      {true, false, "ZEPUtilityResetInkCounter_Black"},
  };
  for (const Case& c : cases) {
    // A new sheet for each case, as the ticks must start from 0. It is built directly, which skips
    // the interlocking that would refuse the reset here.
    auto& sheet = show(std::make_shared<InkCounterResetSheetController>(layout(), printer(352),
                                                                        texts(352)));
    ASSERT_TRUE(laidOut(sheet));
    // The boxes are looked up by their key, which does not change with the language; the titles
    // checked below come from the texts.
    auto* black = sheet.checkBox("BK");
    auto* colour = sheet.checkBox("CL");
    ASSERT_NE(black, nullptr);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(black->title(), "Black ink tank");
    EXPECT_EQ(colour->title(), "Colour ink tanks");
    EXPECT_EQ(black->state(), 0);
    EXPECT_EQ(colour->state(), 0);
    EXPECT_FALSE(sheet.zep_okButton()->isEnabled()) << "nothing ticked: OK impossible";
    if (c.black) black->performClick();
    if (c.colour) colour->performClick();
    EXPECT_TRUE(sheet.zep_okButton()->isEnabled());
    sheet.closeSheetWithOK();
    ASSERT_TRUE(ended_);
    EXPECT_EQ(endCode_, 1);
    // The result is one group name, not the two ticks: black alone gives the _Black group, both
    // boxes the _All group.
    const platform::Value* group = ended_->find("ZEPUtilityResetInkCounter");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(*group->asString(), *c.group);
  }
  // Unticking the last box disables OK again.
  auto& sheet = show(
      std::make_shared<InkCounterResetSheetController>(layout(), printer(352), texts(352)));
  // The first click ticks the box, the second unticks it.
  sheet.checkBox("CL")->performClick();
  sheet.checkBox("CL")->performClick();
  EXPECT_FALSE(sheet.zep_okButton()->isEnabled());
  sheet.closeSheetWithCancel();
  EXPECT_EQ(endCode_, 2);
  // The cancelled sheet's own context has replaced the last case's result in ended_, and it names
  // no group, so nothing could be sent from it.
  EXPECT_EQ(ended_->find("ZEPUtilityResetInkCounter"), nullptr);
}

TEST_F(RemainingInkPanel, TheResetCheckBoxSheetStacksTextsBoxesLineAndButtons) {
  auto& sheet = show(
      std::make_shared<InkCounterResetSheetController>(layout(), printer(352), texts(352)));
  ASSERT_TRUE(laidOut(sheet));
  ASSERT_NE(sheet.zepCustomInformativeField(), nullptr);
  EXPECT_EQ(sheet.zepCustomInformativeField()->stringValue(),
            "Choose the ink tanks you have refilled.");
  // With y up, one view is above another when its minY is greater than the other's maxY. The
  // comparisons are strict, so views that touch fail as well.
  const auto* informative = sheet.zep_informativeField();
  const auto* second = sheet.zepCustomInformativeField();
  const auto* black = sheet.checkBox("BK");
  const auto* colour = sheet.checkBox("CL");
  const auto* line = sheet.separator();
  ASSERT_NE(line, nullptr);
  // Top to bottom (y up): informative, second text, black, colour, line, OK.
  EXPECT_GT(informative->frame().minY(), second->frame().maxY());
  EXPECT_GT(second->frame().minY(), black->frame().maxY());
  EXPECT_GT(black->frame().minY(), colour->frame().maxY());
  EXPECT_GT(colour->frame().minY(), line->frame().maxY());
  EXPECT_GT(line->frame().minY(), sheet.zep_okButton()->frame().maxY());
  // The boxes 12 in from the texts' leading edge; the line as wide as the message.
  EXPECT_EQ(second->frame().minX(), informative->frame().minX());
  EXPECT_EQ(black->frame().minX(), informative->frame().minX() + 12);
  EXPECT_EQ(colour->frame().minX(), informative->frame().minX() + 12);
  EXPECT_EQ(line->frame().width(), sheet.zep_messageField()->frame().width());
  EXPECT_EQ(line->frame().height(), 2);
  sheet.closeSheetWithCancel();
}

TEST_F(RemainingInkPanel, ModelFourSixtyTwoDetectsWithACheckBoxAndItsDefault) {
  // Over a simplex connection 462 opens the sheet at once (it needs no status).
  auto view = panel(462, /*simplex=*/true);
  view->functionButtons()[1]->performClick();
  EXPECT_EQ(view->zep_remainingFunction(), "ZEPUtilitySetInkDetection");
  // The click has opened the sheet before it returns. The panel owns it; this is only a plain
  // pointer into it.
  auto* sheet = dynamic_cast<InkDetectionSheetController*>(view->zep_guidanceSheet().get());
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(sheet->isRadioForm());
  ASSERT_TRUE(laidOut(*sheet));
  auto* box = sheet->zep_buttonSetInkDetection();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->title(), "Detect the remaining ink");
  EXPECT_EQ(box->state(), 0) << "the levels cannot be checked: unticked";
  EXPECT_EQ(sheet->zep_messageField()->stringValue(),
            "Choose whether the printer detects the remaining ink.");
  ASSERT_NE(sheet->zep_extraButton(), nullptr);
  EXPECT_FALSE(sheet->zep_extraButton()->isHidden());
  EXPECT_EQ(sheet->zep_extraButton()->title(), "Defaults");
  // The box under the message, the explanation under the box, then OK.
  EXPECT_GT(sheet->zep_messageField()->frame().minY(), box->frame().maxY());
  EXPECT_GT(box->frame().minY(), sheet->zep_okButton()->frame().maxY());
  // Default: the model's default, on.
  sheet->zep_extraButton()->performClick();
  // The box goes from 0 to 1 because 462's default is on, whatever the printer's present setting
  // is.
  EXPECT_EQ(box->state(), 1);
  EXPECT_TRUE(sheet->isShown()) << "Default does not end the sheet";
  // Default moves the box only. The result is not entered in the guide information while the sheet
  // is still open.
  ASSERT_EQ(sheet->zep_guideInfo().find("ZEPUtilitySetInkDetection"), nullptr);
  // The panel lets go of the sheet when it ends, so neither sheet nor box may be used after this
  // call.
  sheet->closeSheetWithOK();
  EXPECT_EQ(view->zep_guidanceSheet(), nullptr) << "its end drops it";
}

TEST_F(RemainingInkPanel, TheCheckBoxFormReportsTheBox) {
  for (const bool state : {false, true}) {
    auto& sheet = show(std::make_shared<InkDetectionSheetController>(
        "ZEPUtilitySetInkDetection", layout(), printer(462), texts(462), state));
    ASSERT_EQ(sheet.zep_buttonSetInkDetection()->state(), state ? 1 : 0);
    sheet.closeSheetWithOK();
    ASSERT_TRUE(ended_);
    // The state is reported as the number 1 or 0. Comparing the whole dictionary also shows that
    // this form adds no inkRefillGuide, even when it reports on.
    EXPECT_EQ(*ended_, (Dictionary{{"ZEPUtilitySetInkDetection", state ? 1 : 0}}));
  }
}

// The counterpart of 462 over simplex: 352 needs the settings from the printer before its radio
// list can open. Both outlets are checked, the panel's own sheet and the presenter.
TEST_F(RemainingInkPanel, ADetectionButtonOnASimplexPrinterWithoutSupportDoesNothing) {
  auto view = panel(352, /*simplex=*/true);
  view->functionButtons()[1]->performClick();
  EXPECT_EQ(view->zep_guidanceSheet(), nullptr);
  EXPECT_TRUE(presenter_.shown.empty());
}

TEST_F(RemainingInkPanel, TheRadioFormWithDetectionOffSelectsDisableAndEnableNeedsTheRefillGuide) {
  auto view = panel(352);
  view->zepShowSetInkDetectionSheet();
  auto* sheet = dynamic_cast<InkDetectionSheetController*>(view->zep_guidanceSheet().get());
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(sheet->isRadioForm());
  ASSERT_TRUE(laidOut(*sheet));
  // 0 and not -1: this printer is not simplex, so a missing report counts as off rather than as
  // unknown.
  EXPECT_EQ(sheet->zep_currentSetting(), 0);
  auto* matrix = sheet->zep_inkDetectionMatrix();
  ASSERT_NE(matrix, nullptr);
  ASSERT_EQ(matrix->numberOfRows(), 2);
  EXPECT_EQ(matrix->cellAtRow(0, 0)->title(), "On");
  EXPECT_EQ(matrix->cellAtRow(1, 0)->title(), "Off");
  EXPECT_EQ(matrix->selectedRow(), 1) << "detection off: Disable";
  ASSERT_NE(sheet->currentSettingLabel(), nullptr);
  EXPECT_EQ(sheet->currentSettingLabel()->stringValue(), "Current setting: Off");
  // The help button, the matrix 10 under the message, the label 10 under
  // the matrix and 20 over OK; both 20 from the leading edge.
  ASSERT_NE(sheet->zep_extraButton(), nullptr);
  EXPECT_FALSE(sheet->zep_extraButton()->isHidden());
  EXPECT_EQ(sheet->zep_extraButton()->bezelStyle(), platform::ui::BezelStyle::HelpButton);
  EXPECT_EQ(sheet->zep_messageField()->frame().minY() - matrix->frame().maxY(), 10);
  EXPECT_EQ(matrix->frame().minY() - sheet->currentSettingLabel()->frame().maxY(), 10);
  EXPECT_EQ(sheet->currentSettingLabel()->frame().minY() - sheet->zep_okButton()->frame().maxY(),
            20);
  EXPECT_EQ(matrix->frame().minX(), 20);
  EXPECT_EQ(sheet->currentSettingLabel()->frame().minX(), 20);

  // Row 0 is Enable. Chosen while the current setting is 0, it asks for the refill guide, so the
  // panel drops the radio sheet and passes a second request to the presenter.
  matrix->selectCellAtRow(0, 0);
  sheet->closeSheetWithOK();
  EXPECT_EQ(view->zep_guidanceSheet(), nullptr);
  ASSERT_EQ(presenter_.shown.size(), 1u) << "switching on from off shows the refill guide";
  const GuidanceSheetRequest& guide = presenter_.shown[0];
  EXPECT_EQ(guide.messageString,
            "Fill every ink tank up to the upper line before you switch detection on.");
  EXPECT_EQ(guide.informativeString,
            "With detection on, the printer counts the remaining ink from full.");
  EXPECT_EQ(guide.okButtonTitle, "Switch On");
  EXPECT_EQ(guide.cancelButtonTitle, "Cancel");
  EXPECT_TRUE(guide.okButtonIsDefault);
}

// The radio sheet's help button opens the manual through the program's
// opener, at 352's detection anchor, for the panel's printer; with no
// opener set it opens nothing and the sheet stays.
TEST_F(RemainingInkPanel, TheRadioSheetsHelpButtonUsesTheProgramsOpener) {
  // The anchors opened, each with its printer's model.
  using Opened = std::vector<std::pair<std::optional<std::string>, std::int64_t>>;
  Opened opened;
  // The opener is static and so shared by every controller of this class. The lambda refers to the
  // local vector, so the opener must be replaced before opened goes out of scope.
  RemainingInkLevelSettingViewController::setHelpOpener(
      [&opened](const std::optional<std::string>& anchor,
                const caretaker::VQPrinterInformation& printer) {
        opened.emplace_back(anchor, printer.modelID());
      });
  auto view = panel(352);
  view->zepShowSetInkDetectionSheet();
  auto* sheet = dynamic_cast<InkDetectionSheetController*>(view->zep_guidanceSheet().get());
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(sheet->zep_extraButton(), nullptr);
  sheet->zep_extraButton()->performClick();
  EXPECT_EQ(opened, (Opened{{"PDG_MAINTENANCE", 352}}));

  RemainingInkLevelSettingViewController::setHelpOpener(nullptr);
  sheet->zep_extraButton()->performClick();
  // Still the one entry of the first click.
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(view->zep_guidanceSheet().get(), sheet) << "help leaves the sheet open";
}

TEST_F(RemainingInkPanel, TheRadioFormWithTheSettingUnknownFollowsTheDefault) {
  // The radio form takes the sheet type and the current setting; -1 stands for unknown.
  auto& sheet = show(std::make_shared<InkDetectionSheetController>(layout(), printer(352),
                                                                   texts(352), "Radio", -1));
  ASSERT_TRUE(laidOut(sheet));
  EXPECT_EQ(sheet.currentSettingLabel()->stringValue(), "Current setting: Unknown");
  EXPECT_EQ(sheet.zep_inkDetectionMatrix()->selectedRow(), 0) << "352's default is on";
  sheet.closeSheetWithOK();
  ASSERT_TRUE(ended_);
  // Enable was selected, but the guide is asked for only when the setting is known to be off (0),
  // so -1 gives the plain result.
  EXPECT_EQ(*ended_, (Dictionary{{"ZEPUtilitySetInkDetection", 1}})) << "no refill guide";
}

TEST_F(RemainingInkPanel, TheRadioFormReportsTheChoice) {
  struct Case {
    std::int64_t current;
    int row;
    Dictionary result;
  };
  // From 0 to row 0 detection is switched on, which adds the guide. From 1 to row 0 nothing
  // changes and the key is absent, not false, as the comparison of whole dictionaries shows.
  const Case cases[] = {
      {0, 0, Dictionary{{"ZEPUtilitySetInkDetection", 1}, {"inkRefillGuide", true}}},
      {1, 0, Dictionary{{"ZEPUtilitySetInkDetection", 1}}},
      {1, 1, Dictionary{{"ZEPUtilitySetInkDetection", 0}}},
  };
  for (const Case& c : cases) {
    auto& sheet = show(std::make_shared<InkDetectionSheetController>(
        layout(), printer(352), texts(352), "Radio", c.current));
    sheet.zep_inkDetectionMatrix()->selectCellAtRow(c.row, 0);
    sheet.closeSheetWithOK();
    ASSERT_TRUE(ended_);
    EXPECT_EQ(*ended_, c.result) << c.current << " " << c.row;
  }
}

}  // namespace remaining_ink_panel
}  // namespace
