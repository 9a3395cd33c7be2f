// The panel skeleton through its two reference panels: the borderless panel
// on the cut-sheet model 352 and the fluorescent spot colour panel on the
// roll model 611, over their generated queue PPDs as process-local printers.
// Notifications are posted as the print dialog host posts them.
#include <gtest/gtest.h>

#include "dialogpane/borderless_print_pde.h"
#include "dialogpane/fluorescence_spot.h"
#include "platform/ui/testing.h"
#include "skeleton_fixture.h"

namespace {

using namespace platform::ui;
using dialogpanetest::SkeletonPanel;
using platform::Value;

using dialogpanetest::number;

TEST_F(SkeletonPanel, TheFactoryMakesEachPanelBehindItsGate) {
  // 352: borderless sizes and no fluorescent panel type; 611: both.
  const auto cutSheet = classNames(openModel("352"));
  EXPECT_EQ(std::count(cutSheet.begin(), cutSheet.end(), "BorderlessPrintPDE2"), 1);
  EXPECT_EQ(std::count(cutSheet.begin(), cutSheet.end(), "FluorescenceSpot"), 0);
  const auto roll = classNames(openModel("611"));
  ASSERT_GE(roll.size(), 2u);
  EXPECT_EQ(roll[0], "QualityMediaPDE2");
  EXPECT_EQ(roll[1], "FluorescenceSpot");  // second, right after the quality/media panel
}

TEST_F(SkeletonPanel, ConstantsAndAMissingLinkAnswersNil) {
  auto borderless = panelOf<BorderlessPrintPDE2>("352");
  ASSERT_NE(borderless, nullptr);
  EXPECT_EQ(borderless->panelName(), "Borderless Printing");
  EXPECT_EQ(borderless->panelKind(), "org.kelvo.vq.print.pde.BorderlessPrintKind");
  EXPECT_EQ(borderless->supportedPPDOptionKeys(),
            std::vector<std::string>{"KLVQAmountOfExtension"});
  auto spot = panelOf<FluorescenceSpot>("611");
  ASSERT_NE(spot, nullptr);
  EXPECT_EQ(spot->panelName(), "Fluorescent Spot Colors");
  EXPECT_EQ(spot->panelKind(), "org.kelvo.vq.print.pde.FluorescenceSpotKind");
  const auto keys = spot->supportedPPDOptionKeys();
  ASSERT_EQ(keys.size(), 11u);
  EXPECT_EQ(keys.front(), "KLVQFluorescentSpotColorFF00FF");
  EXPECT_EQ(keys[9], "KLVQFluorescentSpotColorFF5500");  // 442 has no colour
  EXPECT_EQ(keys.back(), "KLVQFluorescentSpotColorFFAA00");

  // Each missing link of the chain: nil, and no panel.
  dialogpane::PanelArguments args{host_, std::make_shared<ZEPStoreSettings2>(),
                                  ZEPCupsCommonTicket2::initWithCallback(host_),
                                  spot->printCapabilities(), "/nonexistent.ppd"};
  EXPECT_NE(dialogpane::PanelSkeleton::make<FluorescenceSpot>(args), nullptr);
  for (int link = 0; link < 4; ++link) {
    auto broken = args;
    if (link == 0) broken.printCapabilities = nullptr;
    if (link == 1) broken.store = nullptr;
    if (link == 2) broken.ticket = nullptr;
    if (link == 3) broken.callback = nullptr;
    EXPECT_EQ(dialogpane::PanelSkeleton::make<BorderlessPrintPDE2>(broken), nullptr) << link;
  }
}

TEST_F(SkeletonPanel, BorderlessSliderFollowsTheMarginTypeOfThePaper) {
  auto panel = panelOf<BorderlessPrintPDE2>("352");
  ASSERT_NE(panel, nullptr);
  useDestinationPaper("A4");
  show(*panel);
  const auto& o = panel->outlets();
  EXPECT_EQ(o.amountOfExtensionTitle->stringValue(), "Amount of Extension:");
  EXPECT_EQ(o.ae_MinTitle->stringValue(), "Min");
  EXPECT_EQ(o.ae_MaxTitle->stringValue(), "Max");
  const std::vector<Control*> six{o.amountOfExtensionTitle,
                                  o.amountOfExtensionSlider,
                                  o.ae_MaxTitle,
                                  o.ae_MinTitle,
                                  o.ae_MaxIcon,
                                  o.ae_MinIcon};
  auto enabled = [&six] {
    std::size_t count = 0;
    for (Control* c : six) count += c->isEnabled() ? 1 : 0;
    return count;
  };
  // A4 is not borderless: all six disabled, the summary has no line but
  // keeps its (empty) display order.
  panel->saveValuesAndReturnError();
  panel->willShow();
  EXPECT_EQ(panel->currentSettings()->valueForKey("KLVQMarginType"), number(0));
  EXPECT_EQ(enabled(), 0u);
  auto summary = panel->summaryInfo();
  EXPECT_EQ(summary.size(), 1u);
  EXPECT_TRUE(orderOf(summary).empty());

  // The dialog changes the destination sheet to a borderless size and says so.
  useDestinationPaper("A4.FullBleed");
  post(platform::kPMPrintDestinationPaperDidChangeNotification);
  EXPECT_EQ(panel->currentSettings()->valueForKey("KLVQMarginType"), number(1));
  EXPECT_EQ(enabled(), 6u);
  summary = panel->summaryInfo();
  EXPECT_EQ(orderOf(summary), std::vector<std::string>{"Amount of Extension"});
  EXPECT_EQ(summary.get("Amount of Extension"), Value("Standard"));

  // A drag writes the job's option and the store; the same position again
  // writes nothing.
  ASSERT_TRUE(drag(*o.amountOfExtensionSlider, 2));
  EXPECT_EQ(panel->currentSettings()->valueForKey("KLVQAmountOfExtension"), number(2));
  EXPECT_EQ(jobValue("KLVQAmountOfExtension"), Value("2"));
  setPrintSetting("KLVQAmountOfExtension", Value("1"));  // a change the panel did not make
  ASSERT_TRUE(drag(*o.amountOfExtensionSlider, 2));
  EXPECT_EQ(jobValue("KLVQAmountOfExtension"), Value("1"));
}

TEST_F(SkeletonPanel, BorderlessRefusedValueAndDisabledPanel) {
  // The job's option offers 0 and 1 only: the host refuses 3.
  suitetest::PPDVariant twoChoices;
  twoChoices.lines["KLVQAmountOfExtension 2/Medium"] = std::nullopt;
  twoChoices.lines["KLVQAmountOfExtension 3/Large"] = std::nullopt;
  auto panel = panelOf<BorderlessPrintPDE2>("352", twoChoices);
  ASSERT_NE(panel, nullptr);
  useDestinationPaper("A4.FullBleed");
  show(*panel);
  post(platform::kPMPageFormatInfoChangedNotification);  // no roll output: nothing happens
  post(platform::kPMPrintDestinationPaperDidChangeNotification);
  ASSERT_TRUE(drag(*panel->outlets().amountOfExtensionSlider, 3));
  EXPECT_EQ(panel->currentSettings()->valueForKey("KLVQAmountOfExtension"), number(0));
  EXPECT_EQ(panel->outlets().amountOfExtensionSlider->value(), 3);  // until the next updateUI

  // KLVQPDEEnable 0 keeps the slider disabled even for a borderless job.
  suitetest::PPDVariant disabled;
  disabled.lines["DefaultKLVQPDEEnable"] = ": 0";
  panel = panelOf<BorderlessPrintPDE2>("352", disabled);
  ASSERT_NE(panel, nullptr);
  useDestinationPaper("A4.FullBleed");
  show(*panel);
  post(platform::kPMPrintDestinationPaperDidChangeNotification);
  EXPECT_TRUE(panel->shouldDisablePDE());
  EXPECT_EQ(panel->currentSettings()->valueForKey("KLVQMarginType"), number(1));
  EXPECT_FALSE(panel->outlets().amountOfExtensionSlider->isEnabled());
}

TEST_F(SkeletonPanel, ShouldPrintSyncsOnlyAPanelNeverShown) {
  auto panel = panelOf<BorderlessPrintPDE2>("352");
  ASSERT_NE(panel, nullptr);
  useDestinationPaper("Letter.FullBleed");
  EXPECT_TRUE(panel->shouldPrint());
  EXPECT_EQ(panel->currentSettings()->valueForKey("KLVQMarginType"), number(1));
  EXPECT_FALSE(panel->currentSettings()->valueForKey("PageSize").isNull());

  auto shown = panelOf<BorderlessPrintPDE2>("352");
  ASSERT_NE(shown, nullptr);
  show(*shown);
  const auto before = *shown->currentSettings()->currentStoredSettings();
  useDestinationPaper("Letter.FullBleed");
  EXPECT_TRUE(shown->shouldPrint());
  EXPECT_TRUE(*shown->currentSettings()->currentStoredSettings() == before);
}

TEST_F(SkeletonPanel, DuplexNotificationTakesThePrintSystemsValue) {
  auto panel = panelOf<BorderlessPrintPDE2>("352");
  ASSERT_NE(panel, nullptr);
  struct Case {
    int systemDuplex;
    int duplexPrinting;
  };
  for (const Case c : {Case{2, 2}, Case{3, 2}, Case{1, 0}}) {
    setPrintSetting(platform::kPMDuplexingKey, Value(std::int32_t{c.systemDuplex}));
    post(platform::kPMPrintDuplexChangedNotification);
    EXPECT_EQ(printmodel::shortValue(panel->currentSettings()->valueForKey("KLVQDuplexPrinting")),
              c.duplexPrinting)
        << c.systemDuplex;
    EXPECT_EQ(printmodel::shortValue(panel->currentSettings()->valueForKey("Duplex")),
              c.systemDuplex);
  }
}

TEST_F(SkeletonPanel, AfterCloseOrDestructionNotificationsReachNothing) {
  auto panel = panelOf<BorderlessPrintPDE2>("352");
  ASSERT_NE(panel, nullptr);
  useDestinationPaper("A4");
  post(platform::kPMPrintDestinationPaperDidChangeNotification);
  EXPECT_EQ(panel->currentSettings()->valueForKey("KLVQMarginType"), number(0));
  // The dialog closes: every panel (they share the store) stops observing.
  for (const auto& each : plugIn_.pdes()) each->printWindowWillClose(false);
  useDestinationPaper("A4.FullBleed");
  post(platform::kPMPrintDestinationPaperDidChangeNotification);
  EXPECT_EQ(panel->currentSettings()->valueForKey("KLVQMarginType"), number(0));

  // Destroyed while the dialog goes on: a later notification is harmless.
  plugIn_.PDEPanelsForType("other", host_);  // the extension lets go of its panels
  panel.reset();
  post(platform::kPMPrintDestinationPaperDidChangeNotification);
  post(platform::kPMPrintDuplexChangedNotification);
}

TEST_F(SkeletonPanel, HelpOpensTheManualPageOrLetsTheDialogShowItsOwn) {
  // The manual's address is made from the queue's PPD (a process-local
  // printer is its own file): with its three-part FileVersion the page of
  // the anchor "PDG_BORDERLESS" opens and the panel answers NO; without a
  // FileVersion no address can be made, nothing opens and the dialog shows
  // its own help (YES).
  struct Case {
    const char* state;
    suitetest::PPDVariant variant;
    bool dialogShowsItsOwn;
  };
  const Case cases[] = {
      {"manual page", {}, false},
      {"no address", {{{"FileVersion", std::nullopt}}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    auto panel = panelOf<BorderlessPrintPDE2>("352", c.variant);
    ASSERT_NE(panel, nullptr);
    const auto opened = Application::shared().openedURLs().size();
    EXPECT_EQ(panel->shouldShowHelp(), c.dialogShowsItsOwn);
    ASSERT_EQ(Application::shared().openedURLs().size(), opened + (c.dialogShowsItsOwn ? 0 : 1));
    if (!c.dialogShowsItsOwn) {
      EXPECT_NE(Application::shared().openedURLs().back().find("borderless"), std::string::npos)
          << Application::shared().openedURLs().back();
    }
  }
}

TEST_F(SkeletonPanel, BorderlessRightToLeftBySystemVersion) {
  struct Case {
    platform::OSVersion version;
    bool mirrored;
  };
  for (const Case c : {Case{{10, 8, 0}, false}, Case{{10, 9, 0}, true}}) {
    platform::setOSVersion(c.version);
    Application::shared().setUserInterfaceLayoutDirection(LayoutDirection::RightToLeft);
    auto panel = panelOf<BorderlessPrintPDE2>("352");
    ASSERT_NE(panel, nullptr);
    show(*panel);
    const auto& o = panel->outlets();
    EXPECT_EQ(o.amountOfExtensionTitle->alignment(), TextAlignment::Left);
    EXPECT_EQ(o.amountOfExtensionSlider->cell().userInterfaceLayoutDirection() ==
                  LayoutDirection::RightToLeft,
              c.mirrored);
    // Before 10.9 the ends trade texts (and pictures) instead.
    EXPECT_EQ(o.ae_MaxTitle->stringValue(), c.mirrored ? "Max" : "Min");
    EXPECT_EQ(o.ae_MinTitle->stringValue(), c.mirrored ? "Min" : "Max");
  }
}

// --- the fluorescent spot colour panel --------------------------------------------------

class SpotPanel : public SkeletonPanel {
 protected:
  // The panel shown, with the spot colour in effect or not. The sample
  // models offer no print purpose (their data has none, so validation puts
  // it back to 1); the purpose 4 and the quality/media panel's check box
  // are written into the shared store and handed to the capability model as
  // that panel's actions do, without a validation after them.
  std::shared_ptr<FluorescenceSpot> spotPanel(bool inEffect) {
    auto panel = panelOf<FluorescenceSpot>("611");
    if (panel == nullptr) return nullptr;
    show(*panel);
    auto settings = panel->currentSettings();
    settings->setValue(number(inEffect ? 4 : 1), "KLVQPrintPurpose");
    settings->setValue(number(0), "KLVQGrayScale");
    settings->setValue(number(inEffect ? 2 : 1), "KLVQFluorescenceSpotColor");
    panel->ticket()->updateFromCurrentSettings();
    panel->updateUI();
    return panel;
  }
  static std::size_t enabledCount(const FluorescenceSpot& panel) {
    std::size_t count = 0;
    auto add = [&count](const Control* c) { count += c != nullptr && c->isEnabled() ? 1 : 0; };
    for (const auto& c : panel.outlets().colours) {
      add(c.checkbox);
      add(c.icon);
      add(c.valueLabel);
      add(c.hexLabel);
    }
    add(panel.outlets().fSSelectAllButton);
    add(panel.outlets().fSDeselectAllButton);
    return count;
  }
};

TEST_F(SpotPanel, NotInEffectAllControlsDisabledAndNoSummary) {
  auto panel = spotPanel(false);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->isFluorescentSpotEffective());
  EXPECT_EQ(enabledCount(*panel), 0u);
  EXPECT_TRUE(panel->summaryInfo().empty());  // not even a display order
}

TEST_F(SpotPanel, CheckBoxesSelectAllAndTheSummary) {
  auto panel = spotPanel(true);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->isFluorescentSpotEffective());
  EXPECT_EQ(enabledCount(*panel), 46u);
  const auto& o = panel->outlets();
  EXPECT_EQ(o.colours[0].valueLabel->stringValue(), "Spot Color FF00FF");
  EXPECT_EQ(o.colours[0].hexLabel->stringValue(), "#FF00FF");
  EXPECT_EQ(o.fSSelectAllButton->title(), "Select All");
  auto stored = [&panel](std::size_t i) {
    return printmodel::shortValue(panel->currentSettings()->valueForKey(
        FluorescenceSpot::optionKey(FluorescenceSpot::kColours[i])));
  };

  ASSERT_TRUE(click(*o.fSDeselectAllButton));
  for (std::size_t i = 0; i < 11; ++i) {
    EXPECT_EQ(stored(i), 1) << i;
    EXPECT_EQ(o.colours[i].checkbox->state(), 0) << i;
  }
  EXPECT_EQ(jobValue("KLVQFluorescentSpotColorFFAA00"), Value("False"));
  // One box on: 2 in the store, "True" in the job.
  ASSERT_TRUE(click(*o.colours[3].checkbox));
  EXPECT_EQ(stored(3), 2);
  EXPECT_EQ(jobValue("KLVQFluorescentSpotColorFF00AA"), Value("True"));
  auto summary = panel->summaryInfo();
  const auto order = orderOf(summary);
  ASSERT_EQ(order.size(), 11u);
  EXPECT_EQ(order[3], "Spot Color FF00AA");
  EXPECT_EQ(summary.get("Spot Color FF00AA"), Value("On"));
  EXPECT_EQ(summary.get("Spot Color FF00FF"), Value("Off"));

  ASSERT_TRUE(click(*o.fSSelectAllButton));
  for (std::size_t i = 0; i < 11; ++i) {
    EXPECT_EQ(stored(i), 2) << i;
    EXPECT_EQ(o.colours[i].checkbox->state(), 1) << i;
  }
  EXPECT_EQ(jobValue("KLVQFluorescentSpotColorFF5500"), Value("True"));
  panel->requestNewFluorescenceSelectAllButton(nullptr);  // no sender: nothing
}

TEST_F(SpotPanel, RightToLeftMirrorsBoxesAndLabelsOnly) {
  Application::shared().setUserInterfaceLayoutDirection(LayoutDirection::RightToLeft);
  auto panel = spotPanel(true);
  ASSERT_NE(panel, nullptr);
  const auto& o = panel->outlets();
  for (const auto& c : o.colours) {
    EXPECT_EQ(c.checkbox->imagePosition(), CellImagePosition::ImageRight);
    EXPECT_EQ(c.valueLabel->alignment(), TextAlignment::Right);
    EXPECT_EQ(c.hexLabel->alignment(), TextAlignment::Right);
  }
  // The colours keep their order top down.
  EXPECT_GT(o.colours[0].checkbox->frame().origin.y, o.colours[10].checkbox->frame().origin.y);
}

}  // namespace
