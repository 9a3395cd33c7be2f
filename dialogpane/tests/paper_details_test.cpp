// The paper details panel over the roll model 611's queue PPD with the
// paper-handling options added as the queue setup tool writes them (choice
// numbers in the tool's order, first one the default), and over model 462's
// fixture, whose nib is fixed.
#include <gtest/gtest.h>

#include "dialogpane/paper_details_pde.h"
#include "platform/ui/application.h"
#include "platform/ui/testing.h"
#include "skeleton_fixture.h"

namespace {

using namespace platform::ui;
using dialogpanetest::number;
using dialogpanetest::SkeletonPanel;
using platform::Value;

// A PickOne option named title whose choices are "<title> <n>".
std::string option(const std::string& key, const std::string& title,
                   std::initializer_list<int> choices) {
  std::string text = "*OpenUI *" + key + "/" + title + ": PickOne\n*Default" + key + ": " +
                     std::to_string(*choices.begin()) + "\n";
  for (int c : choices)
    text +=
        "*" + key + " " + std::to_string(c) + "/" + title + " " + std::to_string(c) + ": \"\"\n";
  return text + "*CloseUI: *" + key + "\n";
}

// The paper-handling options the queue setup tool writes for a roll printer
// (611 already has automatic cutting and the clear-coat area).
suitetest::PPDVariant paperHandling(bool withCalibration = true) {
  suitetest::PPDVariant variant;
  variant.append =
      option("KLVQDryingTimePage", "Drying Time (Page)", {1, 2, 10, 3, 11, 4, 5, 6, 7, 8, 9}) +
      option("KLVQDryingTimeScan", "Drying Time (Scan)", {1, 2, 8, 3, 9, 4, 5, 6, 7}) +
      option("KLVQUnidirPrint", "Unidirectional Printing", {1, 2}) +
      option("KLVQUnidirPrintCheckBox", "UnidirPrintCheckBox", {0, 1}) +
      option("KLVQRollPaperSafetyMgn", "Roll Paper Safety Margin", {1, 2, 4}) +
      option("KLVQCutSpeed", "Cut Speed", {1, 2, 3, 4});
  if (withCalibration) variant.append += option("KLVQCalibrationSetting", "Calibration", {1, 2, 3});
  return variant;
}

std::vector<long> enabledItems(const PopUpButton& popup) {
  std::vector<long> values;
  for (long i = 0; i < popup.numberOfItems(); ++i)
    if (popup.itemAtIndex(i)->isEnabled())
      values.push_back(popup.itemAtIndex(i)->representedObject().intValue());
  return values;
}

class PaperDetailsPanel : public SkeletonPanel {
 protected:
  // The panel over model 462's fixture PPD (a cut-sheet printer) changed by
  // variant.
  std::shared_ptr<PaperDetailsPDE> panelOf462(const suitetest::PPDVariant& variant) {
    for (const auto& panel : open("kelvo-klv-p1000.ppd", variant, "KLVQ462.ppd"))
      if (auto found = std::dynamic_pointer_cast<PaperDetailsPDE>(panel)) return found;
    return nullptr;
  }
  std::shared_ptr<PaperDetailsPDE> shown611(const suitetest::PPDVariant& variant) {
    auto panel = panelOf<PaperDetailsPDE>("611", variant);
    if (panel != nullptr) show(*panel);
    return panel;
  }
};

TEST(PaperDetailsNib, ChosenByModelAndCapabilities) {
  struct Case {
    PaperDetailsNibFacts facts;
    const char* nib;
  };
  // model, roll output, special ink, Nimbra series, custom roll width
  const Case cases[] = {
      {{462, false, true, true, true}, "PaperDetails"},  // fixed, whatever it can do
      {{463, true, false, false, false}, "PaperDetails"},
      {{586, false, true, false, false}, "PaperDetailsB1"},
      {{700, false, false, true, true}, "PaperDetailsB2"},  // before the Nimbra check
      {{585, false, false, true, false}, "PaperDetailsC"},  // below 586 the roll is not asked
      {{611, true, true, true, false}, "PaperDetailsC"},
      {{611, true, true, false, true}, "PaperDetailsA2"},
      {{352, false, false, false, false}, "PaperDetailsA"},
      {{-1, false, false, false, false}, "PaperDetailsA"},  // signed: no "586 or higher"
  };
  for (const Case& c : cases) EXPECT_EQ(paperDetailsNibName(c.facts), c.nib) << c.facts.model;
}

TEST_F(PaperDetailsPanel, MadeForPaperHandlingOptionsWithTheSkeletonsConstants) {
  // Without a paper-handling option, and with clear-coat choice 3, the
  // clear coat panel's printer gets no paper details panel.
  EXPECT_EQ(panelOf<PaperDetailsPDE>("611"), nullptr);
  auto panel = panelOf<PaperDetailsPDE>("611", paperHandling());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->panelKind(), "org.kelvo.vq.print.pde.PaperDetailsKind");
  EXPECT_TRUE(panel->panelName().has_value());
  const auto keys = panel->supportedPPDOptionKeys();
  ASSERT_EQ(keys.size(), 13u);
  EXPECT_EQ(keys.front(), "KLVQDryingTimePage");
  EXPECT_EQ(keys[4], "KLVQUnidirPrintCheckBox");
  EXPECT_EQ(keys.back(), "KLVQAutomaticCutting");
}

TEST_F(PaperDetailsPanel, RowsWithoutADefaultAreHiddenAndTheViewShortened) {
  // Rows of 40 points between margins of 10. 611 has custom roll widths:
  // nib A2, eight rows, 8 * 40 + 20 = 340 high. 352 has neither custom roll
  // widths nor a clear-coat option: nib A, seven rows, 7 * 40 + 20 = 300.
  struct Case {
    const char* model;
    bool withCalibration;
    double height;
    bool calibrationHidden;
    bool clearCoatHidden;
  };
  const Case cases[] = {
      {"611", true, 340, false, false},
      {"611", false, 300, true, false},
      {"352", true, 260, false, true},
      {"352", false, 220, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + (c.withCalibration ? " with" : " without") +
                 " calibration");
    auto panel = panelOf<PaperDetailsPDE>(c.model, paperHandling(c.withCalibration));
    ASSERT_NE(panel, nullptr);
    show(*panel);
    const auto& o = panel->outlets();
    EXPECT_EQ(o.automaticCuttingPopup != nullptr, c.model == std::string("611"));  // A2 only
    EXPECT_EQ(o.headHeightButton, nullptr);  // no cut-sheet rows in A or A2
    EXPECT_EQ(o.cancelMarginRegCheckbox, nullptr);
    EXPECT_EQ(o.paperDetailsView->frame().size.height, c.height);
    EXPECT_EQ(o.paperDetailsView->frame().size.width, 480);
    EXPECT_EQ(o.calibrationSettingTitle->isHidden(), c.calibrationHidden);
    EXPECT_EQ(o.calibrationSettingButton->isHidden(), c.calibrationHidden);
    EXPECT_EQ(o.clearCoatAreaTitle->isHidden(), c.clearCoatHidden);
    EXPECT_EQ(o.clearCoatAreaButton->isHidden(), c.clearCoatHidden);
    EXPECT_FALSE(o.dryingTimePageButton->isHidden());
    // A second call of panelView sets nothing up again: the height stays.
    panel->panelView();
    EXPECT_EQ(o.paperDetailsView->frame().size.height, c.height);
  }
}

TEST_F(PaperDetailsPanel, PopupsShowThePPDChoicesAndWriteTheirOptions) {
  auto panel = shown611(paperHandling());
  ASSERT_NE(panel, nullptr);
  const auto& o = panel->outlets();
  EXPECT_EQ(o.dryingTimePageTitle->stringValue(), "Drying Time (Page):");
  ASSERT_EQ(o.dryingTimePageButton->numberOfItems(), 11);
  EXPECT_EQ(o.dryingTimePageButton->itemAtIndex(2)->representedObject(), number(10));
  EXPECT_EQ(o.dryingTimePageButton->itemTitles()[2], "Drying Time (Page) 10");
  EXPECT_EQ(o.uniDirPrintCheckbox->title(), "Unidirectional Printing");
  // The defaults are selected.
  EXPECT_EQ(o.dryingTimePageButton->selectedItem()->representedObject(), number(1));
  EXPECT_EQ(o.uniDirPrintCheckbox->state(), 0);

  // A ticket option: the job's option and the store.
  ASSERT_TRUE(select(*o.dryingTimePageButton, number(10)));
  EXPECT_EQ(panel->currentSettings()->valueForKey("KLVQDryingTimePage"), number(10));
  EXPECT_EQ(jobValue("KLVQDryingTimePage"), Value("10"));
  // A store-only option reaches the store.
  ASSERT_TRUE(select(*o.cutSpeedButton, number(3)));
  EXPECT_EQ(panel->currentSettings()->valueForKey("KLVQCutSpeed"), number(3));
  EXPECT_EQ(o.cutSpeedButton->selectedItem()->representedObject(), number(3));

  // The two-state twins: on writes 2 and 1, off 1 and 0.
  ASSERT_TRUE(click(*o.uniDirPrintCheckbox));
  EXPECT_EQ(jobValue("KLVQUnidirPrint"), Value("2"));
  EXPECT_EQ(jobValue("KLVQUnidirPrintCheckBox"), Value("1"));
  EXPECT_EQ(panel->currentSettings()->valueForKey("KLVQUnidirPrintCheckBox"), number(1));
  EXPECT_EQ(o.uniDirPrintCheckbox->state(), 1);
  ASSERT_TRUE(click(*o.uniDirPrintCheckbox));
  EXPECT_EQ(jobValue("KLVQUnidirPrint"), Value("1"));
  EXPECT_EQ(jobValue("KLVQUnidirPrintCheckBox"), Value("0"));

  // A clear-coat area the printer does not allow now (611 allows only
  // area 1), sent as the pop-up would: the re-validation puts the allowed
  // one back, in the store and the job.
  o.clearCoatAreaButton->selectItemAtIndex(
      o.clearCoatAreaButton->indexOfItemWithRepresentedObject(number(2)));
  panel->requestNewClearPrint(o.clearCoatAreaButton);
  EXPECT_EQ(panel->currentSettings()->valueForKey("KLVQClearCoatArea"), number(1));
  EXPECT_EQ(jobValue("KLVQClearCoatArea"), Value("1"));
  EXPECT_EQ(o.clearCoatAreaButton->selectedItem()->representedObject(), number(1));
}

TEST_F(PaperDetailsPanel, RollRowsFollowTheSupplyAndTheMarginType) {
  auto panel = shown611(paperHandling());
  ASSERT_NE(panel, nullptr);
  const auto& o = panel->outlets();
  // The default supply is a roll and the job has margins: all usable.
  ASSERT_EQ(panel->currentSettings()->valueForKey("KLVQMarginType"), number(0));
  EXPECT_TRUE(o.rollPaperSafetyMarginButton->isEnabled());
  EXPECT_EQ(enabledItems(*o.automaticCuttingPopup), (std::vector<long>{1, 2, 3}));
  // On a roll with custom widths, in display order; the clear-coat line
  // only where the printer proposes an area (611's proposal is 0).
  ASSERT_EQ(printmodel::shortValue(
                panel->printCapabilities()->capabilityDefValueForKey("KLVQClearCoatArea")),
            0);
  EXPECT_EQ(orderOf(panel->summaryInfo()),
            (std::vector<std::string>{"Drying Time (Page)", "Drying Time (Scan)",
                                      "Roll Paper Safety Margin", "Cut Speed", "Automatic Cutting",
                                      "Unidirectional Printing", "Calibration"}));

  // Borderless: no safety margin, and cutting "off" (3) is no choice; the
  // other cutting choices stay.
  panel->currentSettings()->setValue(number(1), "KLVQMarginType");
  panel->updateUI();
  EXPECT_FALSE(o.rollPaperSafetyMarginButton->isEnabled());
  EXPECT_FALSE(o.rollPaperSafetyMarginTitle->isEnabled());
  EXPECT_TRUE(o.automaticCuttingPopup->isEnabled());
  EXPECT_EQ(enabledItems(*o.automaticCuttingPopup), (std::vector<long>{1, 2}));
  const auto order = orderOf(panel->summaryInfo());
  EXPECT_EQ(std::count(order.begin(), order.end(), "Roll Paper Safety Margin"), 0);

  // With margins again, cutting off is a choice again.
  panel->currentSettings()->setValue(number(0), "KLVQMarginType");
  panel->updateUI();
  EXPECT_EQ(enabledItems(*o.automaticCuttingPopup), (std::vector<long>{1, 2, 3}));
}

TEST_F(PaperDetailsPanel, ClearCoatItemsFollowTheCapabilityList) {
  auto panel = shown611(paperHandling());
  ASSERT_NE(panel, nullptr);
  const auto& o = panel->outlets();
  const printmodel::NumberList allowed =
      panel->printCapabilities()->capabilityValuesForKey("KLVQClearCoatArea");
  ASSERT_TRUE(allowed.has_value());
  // Every PPD choice is listed; exactly the allowed ones are usable.
  EXPECT_EQ(o.clearCoatAreaButton->numberOfItems(), 4);
  std::vector<long> expected;
  for (const auto& value : *allowed) expected.push_back(value.intValue());
  EXPECT_EQ(enabledItems(*o.clearCoatAreaButton), expected);
  EXPECT_FALSE(o.clearCoatAreaButton->autoenablesItems());
}

TEST_F(PaperDetailsPanel, CutSheetSupplyDisablesTheRollRows) {
  suitetest::PPDVariant variant = paperHandling();
  variant.lines["DefaultKLVQMediaSupply"] = ": 70";  // the sheet feeder
  auto panel = shown611(variant);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->currentSettings()->valueForKey("KLVQMediaSupply"), number(70));
  const auto& o = panel->outlets();
  for (Control* control : std::initializer_list<Control*>{
           o.rollPaperSafetyMarginButton, o.rollPaperSafetyMarginTitle, o.cutSpeedButton,
           o.cutSpeedTitle, o.automaticCuttingPopup, o.automaticCuttingTitle})
    EXPECT_FALSE(control->isEnabled()) << control->identifier();
  EXPECT_TRUE(o.dryingTimeScanButton->isEnabled());
  EXPECT_EQ(orderOf(panel->summaryInfo()),
            (std::vector<std::string>{"Drying Time (Page)", "Drying Time (Scan)",
                                      "Unidirectional Printing", "Calibration"}));
}

TEST_F(PaperDetailsPanel, Model462GetsEveryRowAndTheCutSheetTwins) {
  suitetest::PPDVariant variant = paperHandling();
  variant.append += option("KLVQHeadHeight", "Head Height", {1, 2}) +
                    option("KLVQPaperAdsorptionSetting", "Paper Adsorption", {1, 2}) +
                    option("KLVQCancelMarginRegulation", "Cancel Margin Regulation", {1, 2}) +
                    option("KLVQCancelMgnRegChkBox", "CancelMgnRegChkBox", {0, 1}) +
                    option("KLVQClearCoatArea", "Clear Coat Area", {1, 2, 3, 10});
  auto panel = panelOf462(variant);
  ASSERT_NE(panel, nullptr);
  show(*panel);
  const auto& o = panel->outlets();
  // Nib "PaperDetails": all eleven rows, 11 * 40 + 20 = 460 high. No roll,
  // so no automatic cutting in the PPD: its row, the last, is hidden and the
  // view loses its bottom row (420 high). Cut speed, the row above, moves
  // from 460 - 10 - 10 * 40 + 10 = 60 down to 20; drying time (page), the
  // third row, from 460 - 10 - 3 * 40 + 10 = 340 to 300.
  ASSERT_NE(o.headHeightButton, nullptr);
  ASSERT_NE(o.cancelMarginRegCheckbox, nullptr);
  ASSERT_NE(o.automaticCuttingPopup, nullptr);
  EXPECT_FALSE(o.clearCoatAreaButton->isHidden());
  EXPECT_TRUE(o.automaticCuttingPopup->isHidden());
  EXPECT_TRUE(o.automaticCuttingTitle->isHidden());
  EXPECT_FALSE(o.cutSpeedButton->isHidden());
  EXPECT_EQ(o.paperDetailsView->frame().size.height, 420);
  EXPECT_EQ(o.cutSpeedButton->frame().origin.y, 20);
  EXPECT_EQ(o.dryingTimePageButton->frame().origin.y, 300);

  // No roll output: the cut-sheet lines and no roll lines; 462's command
  // tables propose no clear-coat area (item 77 answers 0), so the area the
  // PPD offers is not summarised.
  EXPECT_EQ(orderOf(panel->summaryInfo()),
            (std::vector<std::string>{"Drying Time (Page)", "Head Height", "Paper Adsorption",
                                      "Unidirectional Printing", "Calibration",
                                      "Cancel Margin Regulation"}));
  EXPECT_FALSE(o.cutSpeedButton->isEnabled());

  ASSERT_TRUE(click(*o.cancelMarginRegCheckbox));
  EXPECT_EQ(jobValue("KLVQCancelMarginRegulation"), Value("2"));
  EXPECT_EQ(jobValue("KLVQCancelMgnRegChkBox"), Value("1"));
  ASSERT_TRUE(click(*o.cancelMarginRegCheckbox));
  EXPECT_EQ(jobValue("KLVQCancelMarginRegulation"), Value("1"));
  EXPECT_EQ(jobValue("KLVQCancelMgnRegChkBox"), Value("0"));
  EXPECT_EQ(o.cancelMarginRegCheckbox->state(), 0);
}

TEST_F(PaperDetailsPanel, Model462WithAutomaticCuttingKeepsItsLastRow) {
  suitetest::PPDVariant variant = paperHandling();
  variant.append += option("KLVQAutomaticCutting", "Automatic Cutting", {1, 2, 3});
  auto panel = panelOf462(variant);
  ASSERT_NE(panel, nullptr);
  show(*panel);
  const auto& o = panel->outlets();
  // No clear-coat area in the fixture: the top row goes (460 - 40 = 420),
  // the rows below stay where the nib put them: automatic cutting, the last,
  // at 460 - 10 - 11 * 40 + 10 = 20, cut speed at 60.
  ASSERT_NE(o.automaticCuttingPopup, nullptr);
  EXPECT_TRUE(o.clearCoatAreaButton->isHidden());
  EXPECT_FALSE(o.automaticCuttingPopup->isHidden());
  EXPECT_EQ(o.automaticCuttingPopup->numberOfItems(), 3);
  EXPECT_EQ(o.paperDetailsView->frame().size.height, 420);
  EXPECT_EQ(o.automaticCuttingPopup->frame().origin.y, 20);
  EXPECT_EQ(o.cutSpeedButton->frame().origin.y, 60);
}

TEST_F(PaperDetailsPanel, RightToLeftMirrorsLabelsBoxesAndPopups) {
  // Model 462's nib holds every row.
  suitetest::PPDVariant variant = paperHandling();
  variant.append += option("KLVQHeadHeight", "Head Height", {1, 2}) +
                    option("KLVQCancelMarginRegulation", "Cancel Margin Regulation", {1, 2});
  Application::shared().setUserInterfaceLayoutDirection(LayoutDirection::RightToLeft);
  auto panel = panelOf462(variant);
  ASSERT_NE(panel, nullptr);
  show(*panel);
  const auto& o = panel->outlets();
  for (ZEPTextField2* label :
       {o.dryingTimePageTitle, o.headHeightTitle, o.paperVacuumTitle, o.calibrationSettingTitle,
        o.clearCoatAreaTitle, o.dryingTimeScanTitle, o.rollPaperSafetyMarginTitle, o.cutSpeedTitle,
        o.automaticCuttingTitle})
    EXPECT_EQ(label->alignment(), TextAlignment::Left);
  for (PopUpButton* popup :
       {o.dryingTimePageButton, o.headHeightButton, o.paperVacuumButton, o.calibrationSettingButton,
        o.clearCoatAreaButton, o.dryingTimeScanButton, o.rollPaperSafetyMarginButton,
        o.cutSpeedButton, o.automaticCuttingPopup})
    EXPECT_EQ(popup->cell().userInterfaceLayoutDirection(), LayoutDirection::RightToLeft);
  for (Button* box : {o.uniDirPrintCheckbox, o.cancelMarginRegCheckbox})
    EXPECT_EQ(box->imagePosition(), CellImagePosition::ImageRight);
}

}  // namespace
