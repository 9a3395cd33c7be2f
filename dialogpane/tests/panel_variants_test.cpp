// The layout variants that no sample model has, over variants of model 352's
// PPD and command tables (automatic paper-source selection, cassettes, the
// paper-information display over a two-way and a one-way connection): the
// variant chosen, the view's heights in every state and the vertical
// formats that lay it out. And model 462: the page processing panel in
// place of the borderless and duplex panels, and its newer layouts.
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/plist.h"
#include "suitetest/command_table_variants.h"
#include "suitetest/fixture_files.h"
#include "suitetest/panel_fixture.h"

namespace {

namespace fs = std::filesystem;
using dialogpanetest::kInstalledData;
using dialogpanetest::Panel;
using platform::Value;
using platform::ui::makeRect;
using suitetest::TableChanges;
using suitetest::writeTables;

// The vertical formats of the classic and the printer-information layouts
// for model 352's variants: one cartridge (A = -17) and no paper
// allocation (B = -28).
constexpr const char* kClassicHidden =
    "V:|-12-[cartridgeTitle(==17)]-(-17)-[mediaTypeTitle(==17)]-11-[mediaSupplyTitle(==17)]-19-"
    "[paperAllocationPushButton(==32)]-(-28)-[printModeTitle(==17)]-51-[grayScaleCheckbox(==18)]-3-"
    "|";
constexpr const char* kClassicShown =
    "V:|-12-[cartridgeTitle(==17)]-(-17)-[mediaTypeTitle(==17)]-11-[mediaSupplyTitle(==17)]-19-"
    "[paperAllocationPushButton(==32)]-(-28)-[printModeTitle(==17)]-24-[printQualitySlider(==25)]-"
    "1-"
    "[pq_FastTitle(==14)]-5-[halftoneRadioButton(==38)]-6-[grayScaleCheckbox(==18)]-3-|";
constexpr const char* kCassetteHidden =
    "V:|-12-[cartridgeTitle(==17)]-(-17)-[mediaTypeTitle(==17)]-11-[mediaSupplyTitle(==17)]-8-"
    "[cassetteFeederText(==20)]-1-[paperAllocationPushButton(==32)]-(-28)-[printModeTitle(==17)]-"
    "51-"
    "[grayScaleCheckbox(==18)]-10-|";
constexpr const char* kCassetteShown =
    "V:|-12-[cartridgeTitle(==17)]-(-17)-[mediaTypeTitle(==17)]-11-[mediaSupplyTitle(==17)]-8-"
    "[cassetteFeederText(==17)]-4-[paperAllocationPushButton(==32)]-(-28)-[printModeTitle(==17)]-"
    "24-"
    "[printQualitySlider(==25)]-1-[pq_FastTitle(==14)]-5-[halftoneRadioButton(==38)]-6-"
    "[grayScaleCheckbox(==18)]-10-|";
constexpr const char* kInfoClosedHidden =
    "V:|-8-[mediaTypeTitle(==17)]-11-[mediaSupplyTitle(==17)]-11-[printModeTitle(==17)]-19-"
    "[grayScaleCheckbox(==14)]-6-[printerInfoFieldLabel(==17)]-5-|";
constexpr const char* kInfoClosedShown =
    "V:|-8-[mediaTypeTitle(==17)]-11-[mediaSupplyTitle(==17)]-11-[printModeTitle(==17)]-17-"
    "[printQualitySlider(==22)]-2-[pq_FastTitle(==14)]-8-[grayScaleCheckbox(==14)]-3-"
    "[printerInfoFieldLabel(==17)]-8-|";
constexpr const char* kInfoOpenHidden =
    "V:|-8-[mediaTypeTitle(==17)]-11-[mediaSupplyTitle(==17)]-11-[printModeTitle(==17)]-19-"
    "[grayScaleCheckbox(==14)]-6-[printerInfoFieldLabel(==17)]-2-[printerInfoFieldView(==61)]-8-"
    "[printerInfoRefreshButton(==20)]-8-|";
constexpr const char* kInfoOpenShown =
    "V:|-8-[mediaTypeTitle(==17)]-11-[mediaSupplyTitle(==17)]-11-[printModeTitle(==17)]-17-"
    "[printQualitySlider(==22)]-2-[pq_FastTitle(==14)]-8-[grayScaleCheckbox(==14)]-3-"
    "[printerInfoFieldLabel(==17)]-2-[printerInfoFieldView(==61)]-8-[printerInfoRefreshButton(==20)"
    "]-11-|";

// The view's height and vertical format in one state of the panel.
struct Layout {
  double height;
  const char* format;
};

// The view's heights and formats with the detail rows hidden and shown, the
// printer information closed and (where it can open) open.
struct States {
  Layout closedHidden, closedShown;
  std::optional<Layout> openHidden, openShown;
};

// Variant A is the classic 291 and a paper-feeder row of 17, which a model
// below 480 leaves out: 308 - 28 (one cartridge) - 32 (no paper allocation)
// - 17 = 231; 231 - 62 with the detail rows hidden.
const States kAutomaticSelection{{169, kClassicHidden}, {231, kClassicShown}, {}, {}};
// Variant B: the cassette format, 308 high in all; 308 - 28 - 32 = 248.
const States kCassettes{{186, kCassetteHidden}, {248, kCassetteShown}, {}, {}};
// Variant D: 280 with the printer-information field open; closed it drops
// the field's 94, hidden detail rows take 44 more: 280 - 94 - 44 = 142,
// 280 - 94 = 186, 280 - 44 = 236.
const States kPrinterInformation{{142, kInfoClosedHidden},
                                 {186, kInfoClosedShown},
                                 Layout{236, kInfoOpenHidden},
                                 Layout{280, kInfoOpenShown}};
// ioCapability 1 (an lpd queue): the group is hidden and never opens.
const States kPrinterInformationOneWay{{142, kInfoClosedHidden}, {186, kInfoClosedShown}, {}, {}};

constexpr const char* kUSB = "usb://Kelvo/KLV-L6200?serial=352";

TEST_F(Panel, EachVariantIsAsHighAsItsRowsInEveryState) {
  struct Case {
    const char* what;
    TableChanges tables;
    const char* deviceURI;  // nullptr: the fixture's
    const char* variant;
    double maxHeight;
    const States& states;
    bool printerInfoGroup;  // the group can be used at all
  };
  const Case cases[] = {
      {"automatic paper-source selection",
       {{36}, false},
       nullptr,
       "QualityMediaA",
       231,
       kAutomaticSelection,
       false},
      {"upper and lower cassettes",
       {{40}, false},
       nullptr,
       "QualityMediaB",
       248,
       kCassettes,
       false},
      {"paper-information display, two-way (USB)",
       {{}, true},
       kUSB,
       "QualityMediaD",
       280,
       kPrinterInformation,
       true},
      {"paper-information display, one-way (lpd)",
       {{}, true},
       "lpd://printserver/klv_l6200",
       "QualityMediaD",
       280,
       kPrinterInformationOneWay,
       false},
      // Automatic selection also chooses D; the 17 points belong to A's
      // paper-feeder row, which D does not have, so D keeps its 280.
      {"paper-information display and automatic selection",
       {{36}, true},
       kUSB,
       "QualityMediaD",
       280,
       kPrinterInformation,
       true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "variant" + std::to_string(++n);
    suitetest::PPDVariant variant;
    variant.lines["KLVQNameTblPath"] = writeTables(root_.path() / (name + "-tables"), c.tables);
    if (c.deviceURI != nullptr)
      variant.lines["KLVQDeviceURI"] = ": \"" + std::string(c.deviceURI) + "\"";
    QualityMediaPDE2& panel = qualityMedia("kelvo-klv-l6200.ppd", variant, name + ".ppd");
    ASSERT_EQ(panel.layoutVariant(), c.variant);
    EXPECT_EQ(panel.panelViewMaxHeight(), c.maxHeight);
    const auto& o = panel.outlets();
    platform::ui::View& view = *o.qualityMediaView;

    auto expect = [&](const Layout& layout, bool open, bool shown) {
      SCOPED_TRACE(std::string(open ? "open" : "closed") +
                   (shown ? ", detail shown" : ", detail hidden"));
      if (o.printerInfoDisclosureButton != nullptr)
        o.printerInfoDisclosureButton->setState(open ? 1 : 0);
      panel.showHideDetailPrintQuality(Value(static_cast<std::int16_t>(shown ? 5 : 0)), false);
      EXPECT_EQ(view.frame().height(), layout.height);
      EXPECT_EQ(Panel::verticalFormat(view), layout.format);
      EXPECT_TRUE(view.lastLayoutReport().unsatisfiable.empty())
          << view.lastLayoutReport().unsatisfiable.front();
      EXPECT_EQ(o.printQualitySlider->isHidden(), !shown);
    };
    expect(c.states.closedHidden, false, false);
    expect(c.states.closedShown, false, true);
    if (c.states.openHidden) expect(*c.states.openHidden, true, false);
    if (c.states.openShown) expect(*c.states.openShown, true, true);

    if (o.printerInfoDisclosureButton != nullptr) {
      for (platform::ui::View* part :
           {static_cast<platform::ui::View*>(o.printerInfoDisclosureButton),
            static_cast<platform::ui::View*>(o.printerInfoFieldLabel),
            static_cast<platform::ui::View*>(o.printerInfoRefreshButton),
            static_cast<platform::ui::View*>(o.printerInfoProgressIndicator)})
        EXPECT_EQ(part->isHidden(), !c.printerInfoGroup) << part->identifier();
    }
  }
}

TEST_F(Panel, ThePrinterInformationLayoutSolvesToItsFormat) {
  suitetest::PPDVariant variant;
  variant.lines["KLVQNameTblPath"] = writeTables(root_.path() / "tables", {{}, true});
  variant.lines["KLVQDeviceURI"] = ": \"" + std::string(kUSB) + "\"";
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-l6200.ppd", variant);
  const auto& o = panel.outlets();
  panel.showHideDetailPrintQuality(Value(std::int16_t{0}), false);
  ASSERT_EQ(o.qualityMediaView->frame().height(), 142);
  // kInfoClosedHidden from the top: media type at 8, supply 8 + 17 + 11 =
  // 36, print mode 64, grey scale 64 + 17 + 19 = 100 (14 high), label 100 +
  // 14 + 6 = 120, 5 above the bottom; y = 142 - top - height.
  EXPECT_EQ(o.mediaTypeTitle->frame(), makeRect(-3, 117, 149, 17));
  EXPECT_EQ(o.mediaSupplyTitle->frame().origin.y, 89);
  EXPECT_EQ(o.printModeTitle->frame().origin.y, 61);
  EXPECT_EQ(o.grayScaleCheckbox->frame(), makeRect(150, 28, 252, 14));
  // "H:|-(11)-[printerInfoDisclosureButton(==13)]-8-[printerInfoFieldLabel(==297)]-(53)-..."
  EXPECT_EQ(o.printerInfoDisclosureButton->frame().origin.x, 11);
  EXPECT_EQ(o.printerInfoFieldLabel->frame(), makeRect(11 + 13 + 8, 5, 297, 17));
}

// The standard panel table, recording into `tried` the class of every panel
// whose gate holds.
std::vector<dialogpane::PanelEntry> recordingPanelTable(std::vector<std::string>& tried) {
  std::vector<dialogpane::PanelEntry> table = dialogpane::standardPanelTable();
  for (auto& entry : table) {
    entry.make = [&tried, name = entry.className,
                  make = entry.make](const dialogpane::PanelArguments& arguments) {
      tried.push_back(name);
      return make(arguments);
    };
  }
  return table;
}

TEST_F(Panel, Model462TakesThePageProcessingPanelAndTheNewerLayouts) {
  // Borderless printing (KLVQMarginType 1) and stapling would bring the
  // borderless and the duplex/margin panels; page processing (model 462 and
  // 463, 472 and above) takes their place. Model 352 with the same options
  // shows that the options alone bring them.
  suitetest::PPDVariant borderlessAndStaple;
  borderlessAndStaple.append = suitetest::pickOneOption("KLVQMarginType", {0, 1}, 0) +
                               suitetest::pickOneOption("KLVQExtDDIStapleMarginSupport", {0, 1}, 0);
  struct Case {
    const char* fixture;
    std::vector<std::string> panels;
  };
  const Case cases[] = {
      {"kelvo-klv-p1000.ppd", {"QualityMediaPDE2", "ColorOptionBPDE2", "PageProcessingPDE"}},
      {"kelvo-klv-l6200.ppd",
       {"QualityMediaPDE2", "ColorOptionBPDE2", "BorderlessPrintPDE2", "DuplexMarginPDE2"}},
  };
  std::vector<std::string> tried;
  plugIn_.setPanelTable(recordingPanelTable(tried));
  for (const Case& c : cases) {
    tried.clear();
    open(c.fixture, borderlessAndStaple);
    EXPECT_EQ(tried, c.panels) << c.fixture;
  }

  // Model 462 is a newer model without roll output: "QualityMediaC" with
  // fewer than two rendering intents, "QualityMediaE" with two. Their nibs
  // keep their own constraints (none of the classic formats, which all
  // name the cartridge row) and the hidden detail rows take 62 points.
  struct Layout {
    std::string intents;
    const char* variant;
    bool renderingIntentPopup;
  };
  for (const Layout& l :
       {Layout{"", "QualityMediaC", false},
        Layout{suitetest::pickOneOption("KLVQIntent2", {0, 1}, 0), "QualityMediaE", true}}) {
    suitetest::PPDVariant intents;
    intents.append = l.intents;
    QualityMediaPDE2& panel =
        qualityMedia("kelvo-klv-p1000.ppd", intents, std::string(l.variant) + ".ppd");
    EXPECT_TRUE(panel.isNewUIType());
    ASSERT_EQ(panel.layoutVariant(), l.variant);
    const auto& o = panel.outlets();
    EXPECT_EQ(o.renderingIntentPopup != nullptr, l.renderingIntentPopup);
    EXPECT_EQ(o.cartridgePopup, nullptr);
    for (const auto& constraint : o.qualityMediaView->constraints())
      EXPECT_EQ(constraint.source.find("cartridgeTitle"), std::string::npos) << constraint.source;
    EXPECT_NE(Panel::verticalFormat(*o.qualityMediaView), "");
    panel.showHideDetailPrintQuality(Value(std::int16_t{0}), false);
    EXPECT_EQ(o.qualityMediaView->frame().height(), panel.panelViewMaxHeight() - 62);
    EXPECT_TRUE(o.qualityMediaView->lastLayoutReport().unsatisfiable.empty());
    panel.showHideDetailPrintQuality(Value(std::int16_t{5}), false);
    EXPECT_EQ(o.qualityMediaView->frame().height(), panel.panelViewMaxHeight());
    EXPECT_TRUE(o.qualityMediaView->lastLayoutReport().unsatisfiable.empty());
  }
}

}  // namespace
