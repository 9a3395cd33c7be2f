// The page processing panel over model 611's generated queue PPD (a roll
// printer with borderless printing, a custom roll width of 203.2 to
// 1117.6 mm and no hard disk): its layout, masking, actions, the custom
// roll width entry and what shouldPrint writes for the print path.
#include <gtest/gtest.h>

#include "dialogpane/page_processing_pde.h"
#include "platform/printing/print_session.h"
#include "platform/ui/application.h"
#include "platform/ui/presenter.h"
#include "skeleton_fixture.h"
#include "suitetest/scoped_environment.h"

namespace dialogpanetest {
namespace {

using platform::Value;
using namespace platform::ui;

class PageProcessing : public SkeletonPanel {
 protected:
  // The panel of model 611 with its view loaded and shown, in a locale
  // measuring in millimetres (British English) or inches (US English).
  std::shared_ptr<PageProcessingPDE> shownPanel(const char* locale = "en_GB.UTF-8",
                                                const suitetest::PPDVariant& variant = {}) {
    suitetest::ScopedEnvironment environment("LC_ALL", locale);
    auto panel = panelOf<PageProcessingPDE>("611", variant);
    EXPECT_NE(panel, nullptr);
    if (panel != nullptr) show(*panel);
    return panel;
  }
  Value setting(PageProcessingPDE& panel, const char* key) const {
    return panel.currentSettings()->valueForKey(key);
  }
  std::optional<std::string> option(const std::string& name) const {
    for (const auto& [key, value] :
         platform::PMJobOptions(*host_->printSettings(), host_->pageFormat().get()))
      if (key == name) return value;
    return std::nullopt;
  }
  static void choose(PopUpButton& popup, int represented) {
    const long index = popup.indexOfItemWithRepresentedObject(Value(represented));
    ASSERT_GE(index, 0) << represented;
    ASSERT_TRUE(popup.choose(*popup.itemAtIndex(index)));
  }
  static bool itemEnabled(PopUpButton& popup, int represented) {
    return popup.itemAtIndex(popup.indexOfItemWithRepresentedObject(Value(represented)))
        ->isEnabled();
  }
};

TEST(PageProcessingWidth, TypedAndSteppedWidthsRoundToTheNearestHundredth) {
  // A single-precision product truncated gives 61009 for 610.1 mm; the
  // stored width is the nearest whole hundredth of a millimetre.
  struct Case {
    double shown;
    bool metric;
    std::int64_t hundredths;
  };
  const Case cases[] = {
      {610.1, true, 61010},                         // 610.1 x 100
      {203.2, true, 20320},                         // the smallest roll, 203.2 x 100
      {1117.6, true, 111760}, {8.0, false, 20320},  // 8 in x 2540
      {44.0, false, 111760},                        // 44 in x 2540
      {24.01, false, 60985},                        // 24.01 x 2540 = 60985.4
  };
  for (const auto& c : cases)
    EXPECT_EQ(customRollWidthInHundredths(c.shown, c.metric), c.hundredths) << c.shown;
}

TEST_F(PageProcessing, Model611TakesTheFullLayoutWithTheCustomWidthEntry) {
  auto panel = shownPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(PageProcessingPDE::nibNameFor(*panel->printCapabilities()), "PageProcessingA2");
  EXPECT_EQ(panel->panelKind(), std::string(SUITE_VENDOR_PREFIX) + ".vq.print.pde.PageProcessing");
  const auto& o = panel->outlets();
  ASSERT_NE(o.customRollWidthNumField, nullptr);
  ASSERT_NE(o.rollFitPopup, nullptr);
  EXPECT_EQ(o.rollFitCheckbox, nullptr);  // the check box is for printers without borderless
  EXPECT_EQ(o.rollWidthTitle->stringValue(), "Roll Paper Width:");
  EXPECT_EQ(o.customRollWidthTitle->stringValue(), "Custom Roll Width:");
  // Rolls 3, 6, 15 and 19, each named by its width in the roll table.
  EXPECT_EQ(o.rollWidthPopup->itemTitles(),
            (std::vector<std::string>{"1117.6 mm (44 in)", "914.4 mm (36 in)", "406.4 mm (16 in)",
                                      "297 mm (A3)", "Custom Width"}));
  EXPECT_EQ(panel->supportedPPDOptionKeys().size(), 20u);
}

TEST_F(PageProcessing, CustomWidthEntryLimitsUnitAndClampWhenEditingEnds) {
  struct Case {
    const char* locale;
    const char* unit;   // the limits 20320 and 111760 in the locale's unit
    const char* typed;  // too wide: stored as typed while typing
    std::int64_t whileTyping;
    const char* shownAfter;
  };
  const Case cases[] = {
      // 1117.6 mm >= 1000: six characters.
      {"en_GB.UTF-8", "mm (203.2 to 1117.6)", "2000.5", 200050, "1117.6"},
      // 44.00 in < 100: five characters.
      {"en_US.UTF-8", "inches (8.00 to 44.00)", "50.25", 127635, "44.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    auto panel = shownPanel(c.locale);
    ASSERT_NE(panel, nullptr);
    auto& o = panel->outlets();
    EXPECT_EQ(o.customRollWidthUnit->stringValue(), c.unit);
    choose(*o.rollWidthPopup, 256);
    EXPECT_EQ(setting(*panel, "KLVQRollPaperWidth"), number(256));
    ASSERT_TRUE(o.customRollWidthNumField->isEnabled());
    EXPECT_TRUE(o.customRollWidthNumField->typeReplacing(c.typed));
    EXPECT_EQ(setting(*panel, "KLVQCustomRollWidth").intValue(), c.whileTyping);
    EXPECT_TRUE(o.customRollWidthNumField->endEditing());
    EXPECT_EQ(setting(*panel, "KLVQCustomRollWidth").intValue(), 111760);
    EXPECT_EQ(o.customRollWidthNumField->stringValue(), c.shownAfter);
    // A seventh character is refused (with a beep).
    EXPECT_FALSE(o.customRollWidthNumField->typeReplacing("1000.55"));
  }
}

TEST_F(PageProcessing, TypedWidthIsStoredInWholeHundredthsAndTooNarrowBecomesTheMinimum) {
  auto panel = shownPanel();
  ASSERT_NE(panel, nullptr);
  auto& o = panel->outlets();
  choose(*o.rollWidthPopup, 256);
  o.customRollWidthNumField->typeReplacing("610.1");
  o.customRollWidthNumField->endEditing();
  EXPECT_EQ(setting(*panel, "KLVQCustomRollWidth").intValue(), 61010);
  o.customRollWidthNumField->typeReplacing("100");
  EXPECT_EQ(setting(*panel, "KLVQCustomRollWidth").intValue(), 10000);  // unclamped
  o.customRollWidthNumField->endEditing();
  EXPECT_EQ(setting(*panel, "KLVQCustomRollWidth").intValue(), 20320);
  EXPECT_EQ(o.customRollWidthNumField->stringValue(), "203.2");
  // The stepper moves by a tenth of a millimetre: 203.2 + 0.1.
  ASSERT_TRUE(o.customRollWidthStepper->clickUp());
  EXPECT_EQ(setting(*panel, "KLVQCustomRollWidth").intValue(), 20330);
  EXPECT_EQ(o.customRollWidthNumField->stringValue(), "203.3");
}

TEST_F(PageProcessing, BannerBlocksFittingAndBorderlessMasksBannerAndCentring) {
  auto panel = shownPanel();
  ASSERT_NE(panel, nullptr);
  auto& o = panel->outlets();
  // A job with margins on the roll: banner and centring usable, the
  // extension slider and three-sided borderless not.
  EXPECT_EQ(setting(*panel, "KLVQMarginType"), number(0));
  EXPECT_TRUE(o.bannerCheckbox->isEnabled());
  EXPECT_TRUE(o.printCenteredCheckbox->isEnabled());
  EXPECT_FALSE(o.amountOfExtensionSlider->isEnabled());
  EXPECT_FALSE(o.threeSidedBorderlessCheckbox->isEnabled());
  EXPECT_TRUE(o.rollFitPopup->isEnabled());
  EXPECT_FALSE(o.customRollWidthNumField->isEnabled());  // roll width is not 256
  EXPECT_FALSE(itemEnabled(*o.rollFitPopup, 3));         // neither borderless nor zero margins

  // Banner on: both values written, roll fitting blocked, no roll-fit or
  // rotate line in the summary.
  o.bannerCheckbox->performClick();
  EXPECT_EQ(setting(*panel, "KLVQBannerPrinting"), number(2));
  EXPECT_EQ(setting(*panel, "KLVQBannerPrintingChkBox"), number(1));
  EXPECT_EQ(jobValue("KLVQBannerPrinting"), Value("2"));
  EXPECT_FALSE(o.rollFitPopup->isEnabled());
  const auto order = orderOf(panel->summaryInfo());
  EXPECT_EQ(std::count(order.begin(), order.end(), "Fit Roll Paper Width"), 0);
  EXPECT_EQ(std::count(order.begin(), order.end(), "Rotate Page 90 Degrees"), 0);
  EXPECT_EQ(std::count(order.begin(), order.end(), "Banner Printing"), 1);
  o.bannerCheckbox->performClick();
  EXPECT_TRUE(o.rollFitPopup->isEnabled());

  // A borderless job (611 has no borderless paper names: the margin-type
  // sync marks borderless custom sizes): banner, centring and cutting item
  // 3 off; three-sided borderless and the slider on; the summary shows the
  // extension but neither banner nor centring.
  panel->currentSettings()->setValue(number(1), "KLVQMarginType");
  panel->updateUI();
  EXPECT_FALSE(o.bannerCheckbox->isEnabled());
  EXPECT_FALSE(o.printCenteredCheckbox->isEnabled());
  EXPECT_TRUE(o.amountOfExtensionSlider->isEnabled());
  EXPECT_TRUE(o.threeSidedBorderlessCheckbox->isEnabled());
  EXPECT_FALSE(itemEnabled(*o.automaticCuttingPopup, 3));
  EXPECT_TRUE(itemEnabled(*o.rollFitPopup, 3));
  const auto borderless = orderOf(panel->summaryInfo());
  EXPECT_EQ(std::count(borderless.begin(), borderless.end(), "Amount of Extension"), 1);
  EXPECT_EQ(std::count(borderless.begin(), borderless.end(), "Banner Printing"), 0);
  EXPECT_EQ(std::count(borderless.begin(), borderless.end(), "Print Centered"), 0);
}

TEST_F(PageProcessing, RollFitChoiceIsStoredAndANotificationClampsTheCustomWidth) {
  auto panel = shownPanel();
  ASSERT_NE(panel, nullptr);
  auto& o = panel->outlets();
  choose(*o.rollFitPopup, 2);
  EXPECT_EQ(setting(*panel, "KLVQFitRollPaperWidth"), number(2));
  // A width stored beyond the limits (as a restored job may carry) is
  // pulled to the maximum by the next notification.
  panel->currentSettings()->setValue(Value(std::int64_t{500000}), "KLVQCustomRollWidth");
  post(platform::kPMPrintDestinationPaperDidChangeNotification);
  EXPECT_EQ(setting(*panel, "KLVQCustomRollWidth").intValue(), 111760);
}

TEST_F(PageProcessing, FitItemThreeAndScaleToFitFollowTheJob) {
  auto panel = shownPanel();
  ASSERT_NE(panel, nullptr);
  auto& o = panel->outlets();
  // Free layout leaving out the bottom margin disables item 3 even for a
  // borderless job.
  panel->currentSettings()->setValue(number(1), "KLVQMarginType");
  panel->updateUI();
  ASSERT_TRUE(itemEnabled(*o.rollFitPopup, 3));
  setPrintSetting("KLVQNotPrintBtmMgnForFL", Value("2"));
  panel->updateUI();
  EXPECT_FALSE(itemEnabled(*o.rollFitPopup, 3));
  // Scaling to a destination paper disables fitting to the roll, and the
  // summary leaves its line out.
  useDestinationPaper("A3");
  panel->updateUI();
  EXPECT_FALSE(o.rollFitPopup->isEnabled());
  const auto order = orderOf(panel->summaryInfo());
  EXPECT_EQ(std::count(order.begin(), order.end(), "Fit Roll Paper Width"), 0);
}

TEST_F(PageProcessing, CustomWidthSummaryLineInTheLocalesUnit) {
  struct Case {
    const char* locale;
    const char* line;  // 61010 hundredths: 610.1 mm, 24.02 in (61010 / 2540 = 24.019...)
  };
  for (const Case& c : {Case{"en_GB.UTF-8", "610.1 mm"}, Case{"en_US.UTF-8", "24.02 in"}}) {
    SCOPED_TRACE(c.locale);
    auto panel = shownPanel(c.locale);
    ASSERT_NE(panel, nullptr);
    choose(*panel->outlets().rollWidthPopup, 256);
    panel->currentSettings()->setValue(Value(std::int64_t{61010}), "KLVQCustomRollWidth");
    const auto summary = panel->summaryInfo();
    EXPECT_EQ(summary.get("Custom Roll Width"), Value(c.line));
    const auto order = orderOf(summary);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "Roll Paper Width");
    EXPECT_EQ(order[1], "Custom Roll Width");
  }
}

TEST_F(PageProcessing, WithoutRollOutputTheStapleControlsTakeOver) {
  // Model 462 (page processing, no roll output) with a staple side option.
  suitetest::ScopedEnvironment environment("LC_ALL", "en_GB.UTF-8");
  suitetest::PPDVariant staple;
  staple.append = suitetest::pickOneOption("KLVQStapleSide", {1, 2, 3, 4}, 1);
  std::shared_ptr<PageProcessingPDE> panel;
  for (const auto& made : open("kelvo-klv-p1000.ppd", staple))
    if (auto found = std::dynamic_pointer_cast<PageProcessingPDE>(made)) panel = found;
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->panelView(), nullptr);
  panel->willShow();
  auto& o = panel->outlets();
  ASSERT_NE(o.stapleSideRadioButton, nullptr);
  EXPECT_EQ(o.rollWidthPopup, nullptr);
  EXPECT_EQ(o.stapleMarginTitle->stringValue(), "Staple Margin:");
  EXPECT_EQ(o.stapleMarginUnit->stringValue(), "mm");

  // The third side: the job's option and the summary's staple side line.
  ASSERT_TRUE(o.stapleSideRadioButton->clickCell(2, 0));
  EXPECT_EQ(setting(*panel, "KLVQStapleSide"), number(3));
  EXPECT_EQ(jobValue("KLVQStapleSide"), Value("3"));

  // 45 mm typed: the maximum (30) at once; 12 stands.
  o.stapleMarginNumField->typeReplacing("45");
  EXPECT_EQ(o.stapleMarginNumField->stringValue(), "30");
  EXPECT_EQ(setting(*panel, "KLVQStapleMargin").doubleValue(), 30.0);
  o.stapleMarginNumField->typeReplacing("12");
  o.stapleMarginNumField->endEditing();
  EXPECT_EQ(setting(*panel, "KLVQStapleMargin").doubleValue(), 12.0);
  const auto summary = panel->summaryInfo();
  EXPECT_EQ(summary.get("Staple Margin"), Value("12 mm"));
  const auto order = orderOf(summary);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], "Staple Margin");
  EXPECT_EQ(order[1], "KLVQStapleSide");  // the appended option has no translation text

  // A margin beyond the limit found when the panel is left: the warning,
  // the margin reset to 0, and the panel stays.
  auto script = std::make_shared<ScriptedPresenter>();
  Application::shared().setPresenter(script);
  script->expectAlert().answer(1000);
  o.stapleMarginNumField->setStringValue("31");
  EXPECT_FALSE(panel->shouldHide());
  EXPECT_EQ(setting(*panel, "KLVQStapleMargin").doubleValue(), 0.0);
  EXPECT_EQ(o.stapleMarginNumField->stringValue(), "0");
  EXPECT_TRUE(panel->shouldHide());
}

TEST_F(PageProcessing, RightToLeftMirrorsButtonsLabelsAndPopups) {
  // 462 (no roll output) carries the staple sides, 611 the roll controls
  // and the extension slider, whose ends trade places before 10.9 instead.
  suitetest::ScopedEnvironment environment("LC_ALL", "en_GB.UTF-8");
  suitetest::PPDVariant staple;
  staple.append = suitetest::pickOneOption("KLVQStapleSide", {1, 2, 3, 4}, 1);
  for (const auto& c : dialogpanetest::kBothLayoutDirections) {
    SCOPED_TRACE(c.direction == LayoutDirection::RightToLeft ? "right to left" : "left to right");
    Application::shared().setUserInterfaceLayoutDirection(c.direction);
    std::shared_ptr<PageProcessingPDE> sheets;
    for (const auto& made : open("kelvo-klv-p1000.ppd", staple))
      if (auto found = std::dynamic_pointer_cast<PageProcessingPDE>(made)) sheets = found;
    ASSERT_NE(sheets, nullptr);
    show(*sheets);
    const auto& s = sheets->outlets();
    ASSERT_NE(s.stapleSideRadioButton, nullptr);
    for (const auto& cell : s.stapleSideRadioButton->cells())
      EXPECT_EQ(cell->imagePosition(), c.image);
    EXPECT_EQ(s.stapleSideTitle->alignment(), c.labels);
    EXPECT_EQ(s.stapleMarginTitle->alignment(), c.labels);

    auto roll = shownPanel();
    ASSERT_NE(roll, nullptr);
    const auto& o = roll->outlets();
    for (ZEPTextField2* label :
         {o.rollWidthTitle, o.rollFitTitle, o.customRollWidthTitle, o.amountOfExtensionTitle})
      EXPECT_EQ(label->alignment(), c.labels);
    for (Button* box : {o.bannerCheckbox, o.printCenteredCheckbox, o.noSpacesTopBtmCheckbox,
                        o.rotate90DegCheckbox, o.threeSidedBorderlessCheckbox})
      EXPECT_EQ(box->imagePosition(), c.image);
    EXPECT_EQ(o.rollWidthPopup->cell().userInterfaceLayoutDirection(), c.direction);
    EXPECT_EQ(o.amountOfExtensionSlider->cell().userInterfaceLayoutDirection(), c.direction);
  }
  // Before 10.9 the slider stays as it is and its ends trade texts.
  platform::setOSVersion({10, 8, 0});
  Application::shared().setUserInterfaceLayoutDirection(LayoutDirection::RightToLeft);
  auto older = shownPanel();
  ASSERT_NE(older, nullptr);
  const auto& o = older->outlets();
  EXPECT_EQ(o.amountOfExtensionSlider->cell().userInterfaceLayoutDirection(),
            LayoutDirection::LeftToRight);
  EXPECT_EQ(o.ae_MaxTitle->stringValue(), "Min");
  EXPECT_EQ(o.ae_MinTitle->stringValue(), "Max");
}

TEST_F(PageProcessing, ItsTextsExistInEveryLanguage) {
  // The languages the queue PPDs carry. Where no translation is known the
  // panel shows the English text, never nothing.
  for (const char* language : {"ja",    "nl", "fr", "de", "it", "es", "zh_CN", "pl", "ru", "pt",
                               "zh_TW", "ko", "da", "nb", "sv", "fi", "cs",    "ar", "tr", "th"}) {
    SCOPED_TRACE(language);
    suitetest::ScopedEnvironment languages("LANGUAGE", language);
    suitetest::ScopedEnvironment messages("LC_MESSAGES", language);
    auto panel = shownPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->panelName(), "Page Processing");
    // 611's custom widths: 203.2 to 1117.6 mm.
    EXPECT_EQ(panel->outlets().customRollWidthUnit->stringValue(), "mm (203.2 to 1117.6)");
    // The extension slider's tip, shown for a borderless job.
    panel->currentSettings()->setValue(number(1), "KLVQMarginType");
    panel->updateUI();
    EXPECT_EQ(panel->outlets().amountOfExtensionSlider->toolTip(),
              "The amount the print extends beyond the paper edges.");
  }
}

// --- print time ---------------------------------------------------------------------------------

TEST_F(PageProcessing, PreviewBoxHandsTheJobToThePreviewItemAsPDF) {
  auto panel = shownPanel();
  ASSERT_NE(panel, nullptr);
  panel->currentSettings()->setValue(number(1), "KLVQPrintPreviewChkBox");
  EXPECT_TRUE(panel->shouldPrint());
  EXPECT_TRUE(panel->shouldPrintFinished());
  int destination = 0;
  ASSERT_EQ(platform::PMSessionGetDestinationType(*host_->printSession(),
                                                  host_->printSettings().get(), &destination),
            platform::kPMNoError);
  EXPECT_EQ(destination, platform::kPMDestinationProcessPDF);
  std::optional<std::string> location;
  ASSERT_EQ(platform::PMSessionCopyDestinationLocation(*host_->printSession(),
                                                       host_->printSettings().get(), &location),
            platform::kPMNoError);
  ASSERT_TRUE(location);
  EXPECT_EQ(platform::lastPathComponentOfURL(*location), "Kelvo lumaTRAVE Preview");
  for (const char* key : {"KLVQAmountOfExtensionTop", "KLVQAmountOfExtensionBtm",
                          "KLVQAmountOfExtensionLeft", "KLVQAmountOfExtensionRight"})
    EXPECT_TRUE(option(key)) << key;
  EXPECT_EQ(option("KLVQStartupPV"), "2");
  EXPECT_FALSE(option("KLVQStartupFL"));  // no roll-fit preparation on the preview route
  EXPECT_EQ(option("KLVQNotPrintBtmMgnForFL"), "1");
  EXPECT_TRUE(option("KLVQDstSheetOriginalPaperID"));
}

TEST_F(PageProcessing, PrinterDestinationWithoutPreviewPreparesTheRollFit) {
  auto panel = shownPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->shouldPrint());
  int destination = 0;
  platform::PMSessionGetDestinationType(*host_->printSession(), host_->printSettings().get(),
                                        &destination);
  EXPECT_EQ(destination, platform::kPMDestinationPrinter);
  EXPECT_EQ(option("KLVQStartupFL"), "1");  // not opened from free layout
  EXPECT_FALSE(option("KLVQAmountOfExtensionTop"));
  EXPECT_EQ(option("KLVQPrintFromPrintDialog"), "1");  // YES
}

TEST_F(PageProcessing, FitOnAPaperAsWideAsTheRollCorrectsNothing) {
  // A3 (297 mm wide) on the roll of the roll table's ID 19 (297 mm): both
  // corrected output sizes become 0 and no custom paper is made.
  auto panel = shownPanel();
  ASSERT_NE(panel, nullptr);
  usePaper("A3");
  panel->currentSettings()->setValue(number(19), "KLVQRollPaperWidth");
  panel->currentSettings()->setValue(number(2), "KLVQFitRollPaperWidth");
  panel->currentSettings()->setValue(number(2), "KLVQExpansionType");
  EXPECT_TRUE(panel->shouldPrint());
  for (const char* key : {"KLVQCorrectOutputWidthSize", "KLVQCorrectOutputHeightSize"}) {
    const auto corrected = option(key);
    ASSERT_TRUE(corrected) << key;
    EXPECT_EQ(std::stod(*corrected), 0.0) << key;  // the writer's fixed-point text
  }
  EXPECT_FALSE(jobValue(platform::kPMPageToPaperMappingMediaNameKey));
}

TEST_F(PageProcessing, ExpansionToTheRollMakesTheCorrectedSizeTheJobsPaper) {
  for (int expansion : {2, 3}) {
    SCOPED_TRACE(expansion);
    auto panel = shownPanel();
    ASSERT_NE(panel, nullptr);
    usePaper("A3");  // 297 mm wide: not the roll table's ID 22 (203.2 mm)
    panel->currentSettings()->setValue(number(22), "KLVQRollPaperWidth");
    panel->currentSettings()->setValue(number(2), "KLVQFitRollPaperWidth");
    panel->currentSettings()->setValue(number(expansion), "KLVQExpansionType");
    // The corrected size the quality/media panel worked out before it (the
    // ticket's own numbers: an A4 sheet in points).
    setPrintSetting("KLVQCorrectOutputWidthSize", Value("595.28"));
    setPrintSetting("KLVQCorrectOutputHeightSize", Value("841.89"));
    EXPECT_TRUE(panel->shouldPrint());
    EXPECT_EQ(jobValue(platform::kPMPageToPaperMappingMediaNameKey), Value("Custom.595.28x841.89"));
  }
}

TEST_F(PageProcessing, OtherDestinationsMarkThePreviewStartAsTheyShould) {
  struct Case {
    const char* what;
    int type;
    std::optional<std::string> location;
    std::optional<std::string> startupPV;
  };
  const Case cases[] = {
      // Saving to a file (neither printer nor PDF workflow): 1.
      {"file", 2, std::nullopt, "1"},
      // A PDF-workflow item the user chose: only the preview's item is marked.
      {"other item", platform::kPMDestinationProcessPDF,
       "file:///Library/PDF%20Services/Mail%20PDF", std::nullopt},
      {"preview item", platform::kPMDestinationProcessPDF,
       "file:///Library/PDF%20Services/Kelvo%20lumaTRAVE%20Preview", "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto panel = shownPanel();
    ASSERT_NE(panel, nullptr);
    host_->printSession()->setDestination(c.type, "application/pdf", c.location);
    EXPECT_TRUE(panel->shouldPrint());
    EXPECT_EQ(option("KLVQStartupPV"), c.startupPV);
    EXPECT_FALSE(option("KLVQStartupFL"));
    EXPECT_EQ(option("KLVQPrintFromPrintDialog"), "1");  // the tail runs in every case
  }
}

TEST_F(PageProcessing, APrinterWithAHardDiskGetsOnlyTheSettle) {
  // Model 650 stores jobs on its hard disk: no routing and no job settings.
  suitetest::ScopedEnvironment environment("LC_ALL", "en_GB.UTF-8");
  auto panel = panelOf<PageProcessingPDE>("650");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->printCapabilities()->isHDDSupported());
  panel->currentSettings()->setValue(number(1), "KLVQPrintPreviewChkBox");
  EXPECT_TRUE(panel->shouldPrint());
  EXPECT_TRUE(panel->shouldPrintFinished());
  EXPECT_EQ(host_->printSession()->destinationType(), platform::kPMDestinationPrinter);
  EXPECT_FALSE(option("KLVQStartupPV"));
  EXPECT_FALSE(option("KLVQPrintFromPrintDialog"));
}

TEST_F(PageProcessing, AfterPrintASaveLeavesTheJobSettingsAlone) {
  auto panel = shownPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->shouldPrint());
  setPrintSetting("KLVQBannerPrinting", Value("2"));  // what the job carries now
  panel->saveValuesAndReturnError();
  EXPECT_EQ(jobValue("KLVQBannerPrinting"), Value("2"));
}

}  // namespace
}  // namespace dialogpanetest
