// The extension entry and the quality/media panel over the sample models'
// PPDs, opened as process-local printers (no scheduler): panel order and
// gates, the variant each printer gets, the items of the pop-ups, hidden
// controls, the height arithmetic, the classic formats with their figures,
// the media menu's titles, right-to-left mirroring and the system-version
// branches, masking and the summary, every text the panel uses, and the
// newer layouts widened for a translated item wider than its pop-up.
#include <gtest/gtest.h>

#include <filesystem>

#include "dialogpane/localized_string.h"
#include "suitetest/panel_fixture.h"
#include "platform/ui/testing.h"

namespace {

using namespace platform::ui;
using dialogpanetest::kFixtures;
using dialogpanetest::Panel;
using platform::Value;

TEST(PanelGates, EachPanelStandsInOrderBehindItsGate) {
  using dialogpane::PanelGateFacts;
  struct Case {
    const char* what;
    PanelGateFacts facts;
    std::vector<std::string> panels;
  };
  PanelGateFacts none;
  PanelGateFacts pageProcessing = none;
  pageProcessing.pageProcessing = pageProcessing.borderless = pageProcessing.autoDuplex = true;
  PanelGateFacts stapleOnly = none;
  stapleOnly.staple = true;
  PanelGateFacts clearCoat = none;
  clearCoat.specialInk = clearCoat.clearCoatAreaChoice3 = true;
  PanelGateFacts specialInk = none;
  specialInk.specialInk = true;
  PanelGateFacts everything = clearCoat;
  everything.fluorescencePanelType = everything.borderless = everything.paperDetails =
      everything.hdd = true;
  const Case cases[] = {
      {"nothing", none, {"QualityMediaPDE2", "ColorOptionBPDE2"}},
      {"page processing replaces borderless and duplex", pageProcessing,
       {"QualityMediaPDE2", "ColorOptionBPDE2", "PageProcessingPDE"}},
      {"staple without duplex", stapleOnly, {"QualityMediaPDE2", "ColorOptionBPDE2", "DuplexMarginPDE2"}},
      {"clear-coat area 3", clearCoat, {"QualityMediaPDE2", "ColorOptionBPDE2", "ClearPrintPDE2"}},
      {"special ink without 3", specialInk, {"QualityMediaPDE2", "ColorOptionBPDE2", "PaperDetailsPDE"}},
      {"everything", everything,
       {"QualityMediaPDE2", "FluorescenceSpot", "ColorOptionBPDE2", "ClearPrintPDE2",
        "BorderlessPrintPDE2", "PaperDetailsPDE", "AdditionalSettingsPDE"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> made;
    for (const auto& entry : dialogpane::standardPanelTable())
      if (entry.gate(c.facts)) made.push_back(entry.className);
    EXPECT_EQ(made, c.panels) << c.what;
  }
}

TEST_F(Panel, PanelsThatAnswerNilAreSkippedAndTheRestStillTried) {
  std::vector<std::string> tried;
  class Fake : public QualityMediaPDE2 {};
  std::vector<dialogpane::PanelEntry> table;
  for (const char* name : {"First", "Nil", "Third"}) {
    table.push_back({name, [](const dialogpane::PanelGateFacts&) { return true; },
                     [&tried, name](const dialogpane::PanelArguments& a) -> std::shared_ptr<platform::PDEPanel> {
                       tried.push_back(name);
                       EXPECT_NE(a.store, nullptr);
                       EXPECT_NE(a.ticket, nullptr);
                       EXPECT_NE(a.printCapabilities, nullptr);
                       if (std::string(name) == "Nil") return nullptr;
                       return QualityMediaPDE2::initWithCallback(a.callback, a.store, a.ticket,
                                                                 a.printCapabilities, a.ppdPath);
                     }});
  }
  plugIn_.setPanelTable(table);
  auto panels = open("kelvo-klv-l6200.ppd");
  EXPECT_EQ(tried, (std::vector<std::string>{"First", "Nil", "Third"}));
  EXPECT_EQ(panels.size(), 2u);
  // Another dialog type: an empty array, not nil, and nothing made.
  tried.clear();
  auto other = plugIn_.PDEPanelsForType("page-setup", host_);
  ASSERT_TRUE(other.has_value());
  EXPECT_TRUE(other->empty());
  EXPECT_TRUE(tried.empty());
}

TEST_F(Panel, TheClassicVariantOfModel352) {
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-l6200.ppd");
  EXPECT_EQ(panel.panelName(), "Quality & Media");
  EXPECT_EQ(panel.panelKind(), "org.kelvo.vq.print.pde.QualityMediaKind");
  EXPECT_EQ(panel.layoutVariant(), "QualityMedia");
  const auto& o = panel.outlets();
  // A flat media list: the PPD's choices as represented objects.
  std::vector<Value> media;
  for (const auto& item : o.mediaTypePopup->menu()->items()) media.push_back(item->representedObject());
  EXPECT_EQ(media, (std::vector<Value>{Value(0u), Value(50u), Value(51u), Value(28u), Value(31u), Value(32u)}));
  EXPECT_FALSE(o.mediaTypePopup->itemAtIndex(0)->hasSubmenu());
  // One cartridge value and no paper allocation: both rows hidden, the view
  // 291 - 28 - 32 = 231 at most, 62 less while the print mode is not 5.
  EXPECT_TRUE(o.cartridgePopup->isHidden());
  EXPECT_TRUE(o.paperAllocationPushButton->isHidden());
  EXPECT_EQ(panel.panelViewMaxHeight(), 231);
  EXPECT_EQ(o.qualityMediaView->frame().height(), 169);
  EXPECT_EQ(verticalFormat(*o.qualityMediaView),
            "V:|-12-[cartridgeTitle(==17)]-(-17)-[mediaTypeTitle(==17)]-11-[mediaSupplyTitle(==17)]-19-"
            "[paperAllocationPushButton(==32)]-(-28)-[printModeTitle(==17)]-51-[grayScaleCheckbox(==18)]-3-|");
  EXPECT_TRUE(o.qualityMediaView->lastLayoutReport().unsatisfiable.empty());
  // Tops from the chain: media type 12 + 17 - 17 = 12, supply 12 + 17 + 11 = 40,
  // print mode 40 + 17 + 19 + 32 - 28 = 80, grey scale 80 + 17 + 51 = 148;
  // y = 169 - top - height.
  EXPECT_EQ(o.mediaTypeTitle->frame(), makeRect(-3, 140, 149, 17));
  EXPECT_EQ(o.mediaTypePopup->frame().origin, (Point{148, 140 + 17 - 26}));  // tops aligned
  EXPECT_EQ(o.mediaSupplyTitle->frame().origin.y, 112);
  EXPECT_EQ(o.printModeTitle->frame().origin.y, 72);
  EXPECT_EQ(o.grayScaleCheckbox->frame(), makeRect(150, 3, 252, 18));
  EXPECT_TRUE(o.printQualitySlider->isHidden());
  EXPECT_TRUE(o.halftoneRadioButton->isHidden());
}

TEST_F(Panel, TwoCartridgesShowTheCartridgeRow) {
  suitetest::PPDVariant twoCartridges;
  twoCartridges.append = suitetest::pickOneOption("KLVQCartridge", {1, 2}, 1);
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-l6200.ppd", twoCartridges);
  EXPECT_FALSE(panel.outlets().cartridgePopup->isHidden());
  EXPECT_EQ(panel.panelViewMaxHeight(), 291 - 32);
  EXPECT_EQ(panel.outlets().qualityMediaView->frame().height(), 291 - 32 - 62);
  EXPECT_NE(verticalFormat(*panel.outlets().qualityMediaView).find("-(11)-[mediaTypeTitle"),
            std::string::npos);
  EXPECT_TRUE(panel.outlets().qualityMediaView->lastLayoutReport().unsatisfiable.empty());
}

TEST_F(Panel, TheRollModel611GetsTheGroupedMenuAndItsTitlesAfterTracking) {
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-s1000-pro.ppd");
  EXPECT_EQ(panel.layoutVariant(), "QualityMediaE");
  PopUpButton& popup = *panel.outlets().mediaTypePopup;
  ASSERT_EQ(popup.numberOfItems(), 19);
  EXPECT_EQ(popup.itemAtIndex(0)->representedObject(), Value(200));
  EXPECT_TRUE(popup.itemAtIndex(0)->isHidden());  // no media of category 1016
  EXPECT_FALSE(popup.autoenablesItems());
  EXPECT_FALSE(popup.itemAtIndex(3)->submenu()->autoenablesItems());  // category 1003 only
  EXPECT_TRUE(popup.itemAtIndex(1)->submenu()->autoenablesItems());

  // A media change from outside: re-validated and shown in its group.
  host_->willChangePPDOptionKeyValue("KLVQMediaType", "50");
  panel.PPDOptionKeyValueDidChange("KLVQMediaType", "50");
  EXPECT_EQ(panel.currentSettings()->valueForKey("KLVQMediaType"), Value(50u));
  const long group = popup.indexOfSelectedItem();
  ASSERT_GT(group, 0);
  EXPECT_EQ(popup.title(), "Sample Glossy Roll");
  popup.popUp();  // while open, every group shows its name
  EXPECT_EQ(popup.itemAtIndex(group)->title(), "Photo Paper");
  MenuItem* plain = popup.itemAtIndex(1)->submenu()->itemAtIndex(0);
  // Choosing plain paper in its submenu: the media changes, its group reads
  // as the media and the glossy group shows its own name again.
  ASSERT_TRUE(choose(popup, *plain));
  EXPECT_EQ(panel.currentSettings()->valueForKey("KLVQMediaType").intValue(), 0);
  EXPECT_EQ(popup.itemAtIndex(group)->title(), "Photo Paper");
  EXPECT_EQ(popup.title(), "Plain Paper");
}

TEST_F(Panel, AnItemWiderThanItsPopUpWidensTheNewerLayoutButNotItsTitles) {
  // Model 650's roll layout keeps its nib's constraints. In English every
  // item fits the 268-point pop-ups; in French the widest first-level item,
  // the print purpose "Couleur d'accompagnement fluorescente", is 37
  // characters of 6.5 points (the fixed measurer's 13-point text), 240.5,
  // plus the pop-up's insets 11 and 27: 278.5, 10.5 past 268. The panel
  // widens by 11 whole points to 431, and the pop-ups, 4 points from its
  // trailing edge, with it: 431 - 4 - 148 = 279. The titles keep their 149
  // points, the rows that end short of the edge their widths.
  const std::string ppd =
      (std::filesystem::path(DIALOGPANE_GENERATED_PPD_DIR) / "650-queue.ppd").string();
  struct Case {
    const char* language;
    double viewWidth;
    double popUpWidth;
  };
  for (const Case& c : {Case{"en", 420, 268}, Case{"fr", 431, 279}}) {
    SCOPED_TRACE(c.language);
    suitetest::ScopedEnvironment languages("LANGUAGE", c.language);
    suitetest::ScopedEnvironment messages("LC_MESSAGES", c.language);
    QualityMediaPDE2& panel = qualityMedia(ppd, {}, std::string("650-") + c.language + ".ppd");
    const auto& o = panel.outlets();
    EXPECT_EQ(o.qualityMediaView->frame().width(), c.viewWidth);
    EXPECT_TRUE(o.qualityMediaView->lastLayoutReport().unsatisfiable.empty());
    for (PopUpButton* popup : {o.mediaTypePopup, o.mediaSupplyPopup, o.printPurposePopup,
                               o.printModePopupButton, o.colorModePopup}) {
      ASSERT_NE(popup, nullptr);
      EXPECT_EQ(popup->frame().minX(), 148) << popup->identifier();
      EXPECT_EQ(popup->frame().width(), c.popUpWidth) << popup->identifier();
    }
    EXPECT_EQ(o.printPurposePopup->itemAtIndex(3)->title(),
              std::string(c.language) == "fr" ? "Couleur d'accompagnement fluorescente"
                                              : "Fluorescent Spot Color");
    for (TextField* title : {static_cast<TextField*>(o.mediaTypeTitle),
                             static_cast<TextField*>(o.printPurposeTitle),
                             static_cast<TextField*>(o.printModeTitle)})
      EXPECT_EQ(title->frame().width(), 149) << title->identifier();
    EXPECT_EQ(o.printQualitySlider->frame().width(), 217);
    EXPECT_EQ(o.pq_FineTitle->frame().minX(), 319);
  }
}

TEST_F(Panel, RightToLeftMirrorsAndTheSliderFollowsTheSystemVersion) {
  struct Case {
    platform::OSVersion version;
    bool sliderMirrored;
  };
  for (const Case c : {Case{{10, 8, 0}, false}, Case{{10, 9, 0}, true}}) {
    platform::setOSVersion(c.version);
    Application::shared().setUserInterfaceLayoutDirection(LayoutDirection::RightToLeft);
    QualityMediaPDE2& panel = qualityMedia("kelvo-klv-l6200.ppd");
    const auto& o = panel.outlets();
    EXPECT_EQ(o.mediaTypeTitle->alignment(), TextAlignment::Left);
    EXPECT_EQ(o.grayScaleCheckbox->imagePosition(), CellImagePosition::ImageRight);
    EXPECT_EQ(o.mediaTypePopup->cell().userInterfaceLayoutDirection(), LayoutDirection::RightToLeft);
    // The format runs from the right edge: x = 420 - (-3) - 149 = 274.
    EXPECT_EQ(o.mediaTypeTitle->frame().origin.x, 274);
    EXPECT_EQ(o.printQualitySlider->cell().userInterfaceLayoutDirection() == LayoutDirection::RightToLeft,
              c.sliderMirrored);
    // Before 10.9 the end labels trade texts instead.
    const bool uiType1 = panel.printCapabilities()->pdePrintQualityUIType().intValue() == 1;
    const std::string fast = uiType1 ? panel.text("KLVQPDETitle", 17) : panel.text("KLVQPrintQuality", 20);
    const std::string fine = uiType1 ? panel.text("KLVQPDETitle", 18) : panel.text("KLVQPrintQuality", 5);
    ASSERT_NE(fast, fine);
    EXPECT_EQ(o.pq_FastTitle->stringValue(), c.sliderMirrored ? fast : fine);
    EXPECT_EQ(o.pq_FineTitle->stringValue(), c.sliderMirrored ? fine : fast);
  }
}

TEST_F(Panel, MaskingEnablesWhatTheModelAllowsAndTheSummaryNamesTheChoices) {
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-l6200.ppd");
  const auto& o = panel.outlets();
  EXPECT_FALSE(o.mediaTypePopup->autoenablesItems());
  EXPECT_FALSE(o.printQualitySlider->isEnabled());  // print mode is not 5
  const auto summary = panel.summaryInfo();
  const auto* order = summary.get("Summary Display Order").asArray();
  ASSERT_NE(order, nullptr);
  ASSERT_GE(order->size(), 2u);
  EXPECT_EQ((*order)[0], Value("Media Type"));
  EXPECT_EQ(summary.get("Media Type"), Value("Plain Paper"));
  for (const auto& option : *order) EXPECT_FALSE(summary.get(option.stringValue()).stringValue().empty());
}

TEST_F(Panel, EveryTextThePanelUsesResolves) {
  struct Reference {
    const char* key;
    std::int16_t number;
  };
  // The panel's references: name, paper allocation, quality titles and ends,
  // printer information (label, messages, formats), tool tips, the messages
  // the text look-up fills, cassette names, the status job title, the
  // language code, the quality and supply values of its controls, and every
  // media group title.
  std::vector<Reference> references = {
      {"KLVQPDETitle", 1},     {"KLVQPDETitle", 14},    {"KLVQPDETitle", 16},
      {"KLVQPDETitle", 17},    {"KLVQPDETitle", 18},    {"KLVQPDETitle", 65},
      {"KLVQPDETitle", 200},   {"KLVQPDETitle", 205},   {"KLVQPDETitle", 206},
      {"KLVQPDETitle", 207},   {"KLVQPDEMessage", 110}, {"KLVQPDEMessage", 111},
      {"KLVQPDEMessage", 402}, {"KLVQPDEMessage", 413}, {"KLVQPDEMessage", 9},
      {"KLVQPDEMessage", 10},  {"KLVQPDEMessage", 16},  {"KLVQMediaSupplyInfo", 41},
      {"KLVQMediaSupplyInfo", 42}, {"KLVQCFFJobTitle", 5}, {"LNG", 87},
      {"KLVQPrintQuality", 20}, {"KLVQPrintQuality", 5}, {"KLVQMediaGroupingType", 200}};
  for (std::int16_t n = 0; n <= 17; ++n) references.push_back({"KLVQMediaGroupingType", n});
  // The clear-coat questions: their messages, informative text and buttons.
  for (std::int16_t n : {51, 52, 53, 74, 7}) references.push_back({"KLVQPDEMessage", n});
  for (const char* fixture : {"kelvo-klv-l6200.ppd", "kelvo-klv-s1000-pro.ppd", "kelvo-klv-p1000.ppd"}) {
    const std::filesystem::path ppd = kFixtures / fixture;
    platform::ppd::File opened = platform::ppd::open(ppd.c_str());
    ASSERT_NE(opened, nullptr);
    auto texts = ZEPLocalizedString2::initWithPDEBundle(nullptr, static_cast<std::int16_t>(opened->model_number),
                                                        ppd.c_str(), "");
    for (const auto& r : references)
      EXPECT_TRUE(texts->localizeForKey(r.key, r.number).has_value())
          << fixture << ": (" << r.key << ", " << r.number << ")";
  }
}

// Every text a shown view carries, its tree included.
void collectTexts(View& view, std::vector<std::string>& texts) {
  if (auto* popup = dynamic_cast<PopUpButton*>(&view)) {
    for (const auto& title : popup->itemTitles()) texts.push_back(title);
  } else if (auto* button = dynamic_cast<Button*>(&view)) {
    texts.push_back(button->title());
  } else if (auto* field = dynamic_cast<TextField*>(&view)) {
    texts.push_back(field->stringValue());
  }
  for (const auto& subview : view.subviews())
    if (subview != nullptr) collectTexts(*subview, texts);
}

// The option titles the panels read from the capability model (the option
// title table of the strings framework, number by keyword) name their
// options for every sample model, and no panel shows a text the framework
// could not resolve: its table keyword, a string key, "String not found" or
// a colon standing alone.
TEST_F(Panel, EveryOptionTitleResolvesForEverySampleModel) {
  const char* const keywords[] = {"KLVQCartridge",
                                  "KLVQMediaType",
                                  "KLVQMediaSupply",
                                  "KLVQPrintMode",
                                  "KLVQPrintMode2",
                                  "KLVQPrintQuality",
                                  "KLVQDitherPattern",
                                  "KLVQPQualitySlider",
                                  "KLVQHalfToneRadio",
                                  "KLVQGrayScale",
                                  "KLVQGrayScaleCheckBox",
                                  "KLVQPreviewSampleType",
                                  "KLVQColorPatternCheckBox",
                                  "KLVQGamma2",
                                  "KLVQBalanceC",
                                  "KLVQBalanceM",
                                  "KLVQBalanceY",
                                  "KLVQBalanceK",
                                  "KLVQDensity",
                                  "KLVQPZIllustretch",
                                  "KLVQPZIllustretchLevel",
                                  "KLVQPZMonotone",
                                  "KLVQMonotoneCheckBox",
                                  "KLVQMSelectColor",
                                  "KLVQPZVividPosiProcess",
                                  "KLVQPZNoiseReduction",
                                  "KLVQAmountOfExtension",
                                  "KLVQDuplexPrinting",
                                  "KLVQAutoDuplexCheckBox",
                                  "KLVQDuplexPrintArea",
                                  "KLVQStapleSide",
                                  "KLVQStapleMargin",
                                  "KLVQIntent2",
                                  "KLVQMonochromeTone",
                                  "KLVQContrast",
                                  "KLVQClearCoatArea",
                                  "KLVQClearPatternType",
                                  "KLVQClearFormInvert",
                                  "KLVQClearFormApplyMode",
                                  "KLVQClearFormName",
                                  "KLVQDryingTimePage",
                                  "KLVQHeadHeight",
                                  "KLVQPaperAdsorptionSetting",
                                  "KLVQCalibrationSetting",
                                  "KLVQUnidirPrint",
                                  "KLVQCancelMarginRegulation",
                                  "KLVQPrintPreview",
                                  "KLVQPrintPreviewChkBox",
                                  "KLVQDryingTimeScan",
                                  "KLVQRollPaperSafetyMgn",
                                  "KLVQCutSpeed",
                                  "KLVQAutomaticCutting",
                                  "KLVQRollPaperWidth",
                                  "KLVQBannerPrinting",
                                  "KLVQBannerPrintingChkBox",
                                  "KLVQFitRollPaperWidth",
                                  "KLVQNoSpacesTopBtm",
                                  "KLVQNoSpacesTopBtmChkBox",
                                  "KLVQRotatePage90Deg",
                                  "KLVQRotatePage90DegChkBox",
                                  "KLVQPrintCentered",
                                  "KLVQPrintCenteredChkBox",
                                  "KLVQOutputMethod",
                                  "KLVQDocumentTitle",
                                  "KLVQJobBoxNumber",
                                  "KLVQPrintAfterReception",
                                  "KLVQPrintAfterReceptionChkBox",
                                  "KLVQPrintPurpose",
                                  "KLVQThreeSidedBorderless",
                                  "KLVQPINPrinting",
                                  "KLVQPINPrintingValue",
                                  "KLVQMediaOutput",
                                  "KLVQFluorescenceSpotColor"};
  const auto unresolved = [](const std::string& text) {
    return text.find("KLVQPDETitle") != std::string::npos ||
           text.find("QS_KLVQ") != std::string::npos ||
           text.find("String not found") != std::string::npos || text == ":";
  };
  // The sample models' queue PPDs as the queue setup tool writes them, and
  // model 462's fixture.
  const std::filesystem::path queuePPDs = DIALOGPANE_GENERATED_PPD_DIR;
  for (const std::string& fixture :
       {(queuePPDs / "611-queue.ppd").string(), (queuePPDs / "650-queue.ppd").string(),
        (queuePPDs / "352-queue.ppd").string(), std::string("kelvo-klv-p1000.ppd")}) {
    SCOPED_TRACE(fixture);
    auto panels = open(fixture, {}, std::filesystem::path(fixture).filename().string());
    ASSERT_FALSE(panels.empty());
    auto quality = std::dynamic_pointer_cast<QualityMediaPDE2>(panels.front());
    ASSERT_NE(quality, nullptr);
    const auto& model = *quality->printCapabilities();
    for (const char* keyword : keywords) {
      const auto title = model.optionNameForKey(keyword);
      ASSERT_TRUE(title.has_value()) << keyword;
      EXPECT_FALSE(title->empty() || unresolved(*title)) << keyword << ": " << *title;
    }
    for (const auto& panel : panels) {
      platform::ui::View* view = panel->panelView();
      if (view == nullptr) continue;
      panel->willShow();
      std::vector<std::string> texts;
      collectTexts(*view, texts);
      for (const std::string& text : texts) EXPECT_FALSE(unresolved(text)) << text;
    }
  }
}

TEST_F(Panel, APPDChangedAtItsPathIsReadAgainForTheNextTextLookUp) {
  // Text look-ups of one PPD share its reading; the supply name comes from
  // the PPD's own text of choice 7 ("*KLVQMediaSupply 7/Automatically
  // Select:"), which the second version renames to "Automatically Pick".
  const auto ppd = suitetest::writePPDVariant(root_.path(), "texts.ppd", "kelvo-klv-p1000.ppd", {});
  auto first = ZEPLocalizedString2::initWithPDEBundle(nullptr, 73, ppd.c_str(), "");
  auto second = ZEPLocalizedString2::initWithPDEBundle(nullptr, 73, ppd.c_str(), "");
  EXPECT_EQ(first->localizeForKey("KLVQMediaSupply", 7), "Automatically Select");
  EXPECT_EQ(second->localizeForKey("KLVQMediaSupply", 7), "Automatically Select");

  suitetest::writePPDVariant(root_.path(), "texts.ppd", "kelvo-klv-p1000.ppd",
                             {{{"KLVQMediaSupply 7/Automatically", " Pick: \"\""}}});
  auto afterChange = ZEPLocalizedString2::initWithPDEBundle(nullptr, 73, ppd.c_str(), "");
  EXPECT_EQ(afterChange->localizeForKey("KLVQMediaSupply", 7), "Automatically Pick");
  // A look-up made before keeps the PPD it read.
  EXPECT_EQ(first->localizeForKey("KLVQMediaSupply", 7), "Automatically Select");
}

TEST_F(Panel, ATextLookedUpBeforeFollowsAChangedSystemVersion) {
  // The PPD's translations count from 10.5 on: then supply 7 is the PPD's
  // "Automatically Select". Before, the framework answers: neither model
  // 73's table nor the generic one lists supply 7, so it falls back to the
  // keyword's own text ("Paper Source"), which names no value: no text.
  // One object asks in turn, each answer after one for another version.
  const std::filesystem::path ppd = kFixtures / "kelvo-klv-p1000.ppd";
  auto texts = ZEPLocalizedString2::initWithPDEBundle(nullptr, 73, ppd.c_str(), "");
  struct Case {
    platform::OSVersion version;
    std::optional<std::string> supply7;
  };
  for (const Case& c : {Case{{10, 15, 0}, "Automatically Select"}, Case{{10, 4, 0}, std::nullopt},
                        Case{{10, 15, 0}, "Automatically Select"}}) {
    platform::setOSVersion(c.version);
    EXPECT_EQ(texts->localizeForKey("KLVQMediaSupply", 7), c.supply7) << c.version.toString();
  }
}

TEST_F(Panel, NumberedMessagesAreFilledWithoutPrintfAndOnlyForTheirModels) {
  // A PPD whose supply 7 is "Automatically Select".
  const std::filesystem::path ppd = kFixtures / "kelvo-klv-p1000.ppd";
  // Model 73 is below 378 and not among the models that show the message
  // unfilled; model 352 is one of them.
  auto model73 = ZEPLocalizedString2::initWithPDEBundle(nullptr, 73, ppd.c_str(), "");
  auto model352 = ZEPLocalizedString2::initWithPDEBundle(nullptr, 352, ppd.c_str(), "");
  // Message 9 holds two "%@": the title 13 and the supply 7's name.
  EXPECT_EQ(model73->localizeForKey("KLVQPDEMessage", 9),
            "The Paper Source is set to Automatically Select. Load the paper in the sheet feeder.");
  EXPECT_EQ(model352->localizeForKey("KLVQPDEMessage", 9),
            "The %@ is set to %@. Load the paper in the sheet feeder.");
  EXPECT_EQ(model73->localizeForKey("KLVQPDEMessage", 4711), std::nullopt);
  EXPECT_EQ(model73->localizeForKey("NoSuchTable", 1), std::nullopt);
}

}  // namespace
