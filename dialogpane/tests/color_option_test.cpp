// The colour panel over the sample models' generated queue PPDs (611 and
// 650 roll models with contrast, 352 with black balance) and variants with
// black adjustment 1 and the monochrome type option (monochrome UI type 16).
#include <gtest/gtest.h>

#include "dialogpane/color_option_pde.h"
#include "platform/ui/testing.h"
#include "skeleton_fixture.h"

namespace {

using namespace platform::ui;
using dialogpanetest::SkeletonPanel;
using platform::Value;

// Black adjustment 1 (its option gets choice 1 as default) and, with
// `monochromeType`, the monochrome type option 1..4.
suitetest::PPDVariant blackAdjustment(bool monochromeType) {
  suitetest::PPDVariant variant;
  variant.lines["DefaultKLVQBlackAdjustment"] = ": 1";
  variant.lines["KLVQBlackAdjustment 10/10"] = ": \"\"\n*KLVQBlackAdjustment 1/1: \"\"";
  if (monochromeType)
    variant.append = suitetest::pickOneOption("KLVQMonochromeType", {1, 2, 3, 4}, 2);
  return variant;
}

class ColorPanel : public SkeletonPanel {
 protected:
  std::shared_ptr<ColorOptionBPDE2> colorPanel(const std::string& model,
                                               const suitetest::PPDVariant& variant = {}) {
    auto panel = panelOf<ColorOptionBPDE2>(model, variant);
    if (panel != nullptr) show(*panel);
    return panel;
  }
  static std::int64_t storedOf(const ColorOptionBPDE2& panel, const char* key) {
    return panel.currentSettings()->valueForKey(key).intValue();
  }
};

TEST(ColorLayouts, EachOfTheElevenNibsByItsFacts) {
  struct Case {
    ColorLayoutFacts facts;  // mode, black, mono UI, intents, samples, new brightness
    const char* nib;
  };
  const Case cases[] = {
      {{0, 10, 0, 1, 4, false}, "ColorOptionB0_2"}, {{0, 1, 16, 3, 4, true}, "ColorOptionB0"},
      {{1, 10, 0, 3, 4, true}, "ColorOptionB5"},    {{1, 10, 0, 3, 4, false}, "ColorOptionB2"},
      {{1, 10, 0, 1, 1, false}, "ColorOptionB2_3"}, {{1, 10, 0, 1, 4, false}, "ColorOptionB2_2"},
      {{1, 1, 0, 3, 4, false}, "ColorOptionB"},     {{1, 1, 0, 1, 1, false}, "ColorOptionB_2_2"},
      {{1, 1, 0, 0, 4, false}, "ColorOptionB_2"},   {{2, 1, 16, 3, 1, true}, "ColorOptionB5"},
      {{1, 1, 16, 1, 4, false}, "ColorOptionB4_2"}, {{1, 1, 16, 2, 4, false}, "ColorOptionB4"},
  };
  for (const auto& c : cases) EXPECT_EQ(colorOptionNibName(c.facts), c.nib) << c.nib;
}

TEST_F(ColorPanel, SampleModelsGetTheirLayouts) {
  struct Case {
    const char* model;
    suitetest::PPDVariant variant;
    const char* nib;
  };
  const Case cases[] = {
      {"611", {}, "ColorOptionB2"},
      {"352", {}, "ColorOptionB0"},
      {"611", blackAdjustment(false), "ColorOptionB"},
      {"611", blackAdjustment(true), "ColorOptionB4"},
  };
  for (const auto& c : cases) {
    auto panel = colorPanel(c.model, c.variant);
    ASSERT_NE(panel, nullptr) << c.nib;
    EXPECT_EQ(panel->nibName(), c.nib);
    EXPECT_NE(panel->panelView(), nullptr) << c.nib;
  }
  auto panel = colorPanel("611");
  EXPECT_EQ(panel->panelName(), "Color Options");
  EXPECT_EQ(panel->panelKind(), "org.kelvo.vq.print.pde.ColorOptionKind");
  const auto keys = panel->supportedPPDOptionKeys();
  EXPECT_EQ(keys.size(),
            panel->printCapabilities()->isMatchingMethodAtQMPanelSupported() ? 19u : 20u);
  EXPECT_EQ(keys.back(), "KLVQBrightness");
}

TEST_F(ColorPanel, SlidersRoundUpAndTypedValuesAreClamped) {
  auto panel = colorPanel("611");
  ASSERT_NE(panel, nullptr);
  auto& cyan = panel->outlets().row(ColorRow::Cyan);
  ASSERT_NE(cyan.slider, nullptr);
  ASSERT_TRUE(drag(*cyan.slider, 12.2));
  EXPECT_EQ(storedOf(*panel, "KLVQBalanceC"), 13);
  EXPECT_EQ(jobValue("KLVQBalanceC"), Value("13"));
  EXPECT_EQ(cyan.numField->stringValue(), "13");
  EXPECT_EQ(cyan.stepper->stepperValue(), 13);
  ASSERT_TRUE(drag(*cyan.slider, -12.7));
  EXPECT_EQ(storedOf(*panel, "KLVQBalanceC"), -12);

  // Typing: "-" alone changes nothing; 75 is stored as 50; letters are refused.
  cyan.numField->typeReplacing("-");
  EXPECT_EQ(storedOf(*panel, "KLVQBalanceC"), -12);
  cyan.numField->typeReplacing("75");
  EXPECT_EQ(storedOf(*panel, "KLVQBalanceC"), 50);
  EXPECT_FALSE(cyan.numField->typeReplacing("4x"));
  EXPECT_EQ(storedOf(*panel, "KLVQBalanceC"), 4);
  EXPECT_EQ(Application::shared().beepCount(), 0);  // refused without a beep
  EXPECT_TRUE(cyan.numField->endEditing());
  EXPECT_EQ(cyan.numField->stringValue(), "4");

  // The stepper writes its value, with no equality test.
  ASSERT_TRUE(cyan.stepper->clickUp());
  EXPECT_EQ(storedOf(*panel, "KLVQBalanceC"), 5);
}

TEST_F(ColorPanel, EnablingByMatchingGreyScaleAndPDEEnable) {
  auto panel = colorPanel("611");
  ASSERT_NE(panel, nullptr);
  const auto& o = panel->outlets();
  EXPECT_TRUE(o.row(ColorRow::Cyan).slider->isEnabled());
  EXPECT_TRUE(o.row(ColorRow::Contrast).slider->isEnabled());
  // Grey scale 3: balances and the general rows off, the pattern box on.
  panel->currentSettings()->setValue(dialogpanetest::number(3), "KLVQGrayScale");
  panel->updateUI();
  EXPECT_FALSE(o.row(ColorRow::Cyan).slider->isEnabled());
  EXPECT_FALSE(o.row(ColorRow::Contrast).slider->isEnabled());
  EXPECT_TRUE(o.colorPatternCheckbox->isEnabled());
  auto summary = panel->summaryInfo();
  for (const auto& name : orderOf(summary)) {
    EXPECT_NE(name, "Cyan");
    EXPECT_NE(name, "Contrast");
  }
  // Application colour matching: every colour group off, the summary empty.
  panel->currentSettings()->setValue(dialogpanetest::number(0), "KLVQGrayScale");
  setPrintSetting("AP_ColorMatchingMode", Value("AP_ApplicationColorMatching"));
  panel->updateUI();
  EXPECT_FALSE(o.row(ColorRow::Cyan).slider->isEnabled());
  EXPECT_FALSE(o.row(ColorRow::Intensity).slider->isEnabled());
  EXPECT_TRUE(o.colorPatternCheckbox->isEnabled());
  EXPECT_TRUE(orderOf(panel->summaryInfo()).empty());
}

TEST_F(ColorPanel, PickerAxesTypesAndTheUserPoint) {
  struct Case {
    bool rightToLeft;
    std::int64_t x;
  };
  for (const Case c : {Case{false, 60}, Case{true, -60}}) {
    Application::shared().setUserInterfaceLayoutDirection(
        c.rightToLeft ? LayoutDirection::RightToLeft : LayoutDirection::LeftToRight);
    auto panel = colorPanel("611", blackAdjustment(true));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->monochromeAdjustment(), 16);
    panel->currentSettings()->setValue(dialogpanetest::number(1), "KLVQGrayScale");
    panel->updateUI();
    ASSERT_TRUE(panel->isMonochromePanelEnabled());
    auto& o = panel->outlets();
    ASSERT_NE(o.monochromePanel, nullptr);
    EXPECT_TRUE(
        o.row(ColorRow::Cyan).subView->isHidden());  // grey: C/M/Y rows give way to the picker
    EXPECT_FALSE(o.monochromeSubView->isHidden());
    // (160.9, 20.4) in the value area: X = 160 - 100 (mirrored 100 - 160), Y = 20 - 50.
    o.monochromePanel->setValue(Point{160.9, 20.4});
    panel->requestMonochromePanel(o.monochromePanel);
    EXPECT_EQ(storedOf(*panel, "KLVQMonochromeXAxis"), c.x);
    EXPECT_EQ(storedOf(*panel, "KLVQMonochromeYAxis"), -30);
    EXPECT_EQ(storedOf(*panel, "KLVQMonochromeType"), 4);
    EXPECT_EQ(panel->xAxisLocalIntValue(), c.x);
    EXPECT_EQ(panel->yAxisLocalIntValue(), -30);
    EXPECT_EQ(jobValue("KLVQMonochromeXAxisForUserSettings"), Value(std::to_string(c.x)));

    // Type 1: X -30, Y 0, the picker at (70, 50) (mirrored (130, 50)), both axes in the job.
    ASSERT_TRUE(select(*o.monochromeType.popup, dialogpanetest::number(1)));
    EXPECT_EQ(storedOf(*panel, "KLVQMonochromeXAxis"), -30);
    EXPECT_EQ(storedOf(*panel, "KLVQMonochromeYAxis"), 0);
    EXPECT_EQ(o.monochromePanel->value(), (Point{c.rightToLeft ? 130.0 : 70.0, 50}));
    EXPECT_EQ(jobValue("KLVQMonochromeXAxis"), Value("-30"));
    // Type 4 again: the user point comes back.
    ASSERT_TRUE(select(*o.monochromeType.popup, dialogpanetest::number(4)));
    EXPECT_EQ(storedOf(*panel, "KLVQMonochromeXAxis"), c.x);
    // Typing -120 into X coming from type 1: X -100, type 4, user point (-100, 0).
    ASSERT_TRUE(select(*o.monochromeType.popup, dialogpanetest::number(1)));
    o.monochromeNumFieldX->typeReplacing("-120");
    EXPECT_EQ(storedOf(*panel, "KLVQMonochromeXAxis"), -100);
    EXPECT_EQ(storedOf(*panel, "KLVQMonochromeType"), 4);
    EXPECT_EQ(panel->xAxisLocalIntValue(), -100);
    EXPECT_EQ(panel->yAxisLocalIntValue(), 0);
    // The Y stepper while the type is 3: the user point becomes (30, Y).
    ASSERT_TRUE(select(*o.monochromeType.popup, dialogpanetest::number(3)));
    ASSERT_TRUE(o.monochromeToneYAxisStepper->clickUp());
    EXPECT_EQ(storedOf(*panel, "KLVQMonochromeType"), 4);
    EXPECT_EQ(panel->xAxisLocalIntValue(), 30);
    EXPECT_EQ(panel->yAxisLocalIntValue(), 1);

    // Printing writes the monochrome UI type.
    EXPECT_TRUE(panel->shouldPrint());
    EXPECT_EQ(jobValue("kKLVQMonochromeAdjustment"), Value("16"));
  }
}

TEST_F(ColorPanel, ShouldPrintWritesNoMonochromeAdjustmentWithoutBlackAdjustment) {
  auto panel = panelOf<ColorOptionBPDE2>("611");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->shouldPrint());  // never shown
  EXPECT_EQ(jobValue("kKLVQMonochromeAdjustment"), std::nullopt);
  auto adjusted = panelOf<ColorOptionBPDE2>("611", blackAdjustment(false));
  ASSERT_NE(adjusted, nullptr);
  EXPECT_TRUE(adjusted->shouldPrint());
  EXPECT_EQ(jobValue("kKLVQMonochromeAdjustment"), Value("0"));
}

}  // namespace
