// The quality/media panel's handlers in the cases no sample model reaches
// as installed: the paper source pop-up's item 60 (supply 7 with the paper
// gap command), the output bin pop-up, media type 200 chosen in the custom
// print mode 5, and a model without a print quality list. Each runs over a
// variant of a sample model's PPD (and, for model 352, its command tables)
// that offers what the case needs.
#include <gtest/gtest.h>

#include "suitetest/cascade_recorder.h"
#include "platform/ui/testing.h"
#include "suitetest/command_table_variants.h"
#include "suitetest/panel_fixture.h"

namespace {

using dialogpanetest::Panel;
using platform::Value;
using platform::ui::drag;
using platform::ui::select;
using suitetest::TableChanges;
using suitetest::writeTables;

class HandlerCases : public Panel {
 protected:
  std::int64_t setting(const std::string& key) const {
    return panel_->currentSettings()->valueForKey(key).intValue();
  }
  std::int64_t ticketValue(const std::string& key) const {
    return panel_->ticket()->vqSettingForKey(key).intValue();
  }
  std::int64_t shownItem(platform::ui::PopUpButton& popup) const {
    const auto* item = popup.selectedItem();
    return item != nullptr ? item->representedObject().intValue() : -1;
  }
};

// Model 352 with a roll source 7 in its tables and a paper gap command
// (0 by default) in its PPD: the pop-up offers item 60 right after 7.
// Choosing 60 stores supply 7 with gap command 1 and shows 60 again;
// choosing 7 itself stores 7 with the default gap command 0; another
// source takes the default gap command as well.
TEST_F(HandlerCases, PaperSourceItem60IsSupply7WithThePaperGapCommand) {
  TableChanges tables;
  tables.extraSupplies = {7};
  suitetest::PPDVariant gap;
  gap.lines["KLVQNameTblPath"] = writeTables(root_.path() / "gap-tables", tables);
  gap.lines["KLVQMediaSupply 26/Envelope Feeder"] = ": \"\"\n*KLVQMediaSupply 7/Roll Paper: \"\"";
  gap.append = suitetest::pickOneOption("KLVQPaperGapCommand", {0, 1}, 0);
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-l6200.ppd", gap, "gap.ppd");
  platform::ui::PopUpButton& popup = *panel.outlets().mediaSupplyPopup;
  const long seven = popup.indexOfItemWithRepresentedObject(Value(7));
  ASSERT_GE(seven, 0);
  EXPECT_EQ(popup.indexOfItemWithRepresentedObject(Value(60)), seven + 1);

  struct Case {
    int chosen;
    std::int64_t supply, gapCommand, shown;
  };
  const Case cases[] = {{60, 7, 1, 60}, {7, 7, 0, 7}, {60, 7, 1, 60}, {27, 27, 0, 27}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    ASSERT_TRUE(select(popup, Value(c.chosen)));
    EXPECT_EQ(setting("KLVQMediaSupply"), c.supply);
    EXPECT_EQ(ticketValue("KLVQMediaSupply"), c.supply);
    EXPECT_EQ(setting("KLVQPaperGapCommand"), c.gapCommand);
    EXPECT_EQ(ticketValue("KLVQPaperGapCommand"), c.gapCommand);
    EXPECT_EQ(shownItem(popup), c.shown);
  }
}

// Model 611 with two print purposes and three output bins gets the layout
// with the output bin pop-up. A bin choice is a settings value only: it
// reaches the ticket with the settings and runs no cascade.
TEST_F(HandlerCases, TheOutputBinIsASettingWithoutCascade) {
  suitetest::PPDVariant bins;
  bins.append = suitetest::pickOneOption("KLVQPrintPurpose", {1, 2}, 1) +
                suitetest::pickOneOption("KLVQMediaOutput", {1, 2, 3}, 1);
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-s1000-pro.ppd", bins, "bins.ppd");
  ASSERT_EQ(panel.layoutVariant(), "QualityMediaE3");
  platform::ui::PopUpButton* popup = panel.outlets().outputBinPopup;
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(setting("KLVQMediaOutput"), 1);
  printmodeltest::CascadeRecorder recorder(*panel.printCapabilities());
  ASSERT_TRUE(select(*popup, Value(3)));
  EXPECT_EQ(setting("KLVQMediaOutput"), 3);
  EXPECT_EQ(ticketValue("KLVQMediaOutput"), 3);
  EXPECT_EQ(shownItem(*popup), 3);
  ASSERT_TRUE(select(*popup, Value(1)));
  EXPECT_EQ(setting("KLVQMediaOutput"), 1);
  EXPECT_EQ(ticketValue("KLVQMediaOutput"), 1);
  EXPECT_TRUE(recorder.steps.empty()) << recorder.log();
}

// Media type 200 (the printer-setting media) added to model 352's tables
// and PPD, with a print mode option 1, 2, 3 and 5 (the custom mode with the
// quality slider). Chosen while the mode is 5, the mode becomes the first
// of the three qualities (items 29, 30 and 31 of the tables; 30 is "none")
// the model gives for media other than 50 and 28, and the detailed quality
// rows are laid out for it: hidden, the view 62 points shorter, unless no
// item gives a quality and mode 5 stays.
TEST_F(HandlerCases, Media200InTheCustomPrintModeLaysOutTheQualityOfTheMediasDefault) {
  struct Case {
    int item29, item30, item31;
    std::int64_t mode;
  };
  const Case cases[] = {{5, 5, 10, 1}, {30, 5, 10, 2}, {30, 30, 10, 3}, {30, 30, 30, 5}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.item29 << " " << c.item30 << " " << c.item31);
    TableChanges tables;
    tables.edit = [&c](Value& table) {
      for (Value& item : *table.asDictionary()->find("Items")->asArray()) {
        const auto id = item["Item"].intValue();
        auto& rules = *item.asDictionary()->find("Rules")->asArray();
        if (id == 1) {
          item.asDictionary()->find("All")->asArray()->emplace_back(200);
          for (Value& rule : rules)
            rule.asDictionary()->find("Values")->asArray()->emplace_back(200);
        } else if (id >= 29 && id <= 31) {
          // The last rule answers for every media but 50 and 28.
          rules.back().asDictionary()->set("Value", Value(id == 29   ? c.item29
                                                          : id == 30 ? c.item30
                                                                     : c.item31));
        }
      }
    };
    const std::string name = "media200-" + std::to_string(++n);
    suitetest::PPDVariant variant;
    variant.lines["KLVQNameTblPath"] = writeTables(root_.path() / (name + "-tables"), tables);
    variant.lines["KLVQMediaType 32/Postcard"] = ": \"\"\n*KLVQMediaType 200/Printer Setting: \"\"";
    variant.append = suitetest::pickOneOption("KLVQPrintMode", {1, 2, 3, 5}, 2);
    QualityMediaPDE2& panel = qualityMedia("kelvo-klv-l6200.ppd", variant, name + ".ppd");
    ASSERT_EQ(panel.printModeMappedKey(), "KLVQPrintMode");
    ASSERT_TRUE(select(*panel.outlets().printModePopupButton, Value(5)));
    const ZEPSlider2& slider = *panel.outlets().printQualitySlider;
    ASSERT_FALSE(slider.isHiddenOrHasHiddenAncestor());
    const double shownHeight = panel.panelView()->frame().height();

    ASSERT_TRUE(select(*panel.outlets().mediaTypePopup, Value(200)));
    EXPECT_EQ(setting("KLVQMediaType"), 200);
    EXPECT_EQ(setting("KLVQPrintMode"), c.mode);
    const bool hidden = c.mode != 5;
    EXPECT_EQ(slider.isHiddenOrHasHiddenAncestor(), hidden);
    EXPECT_EQ(panel.panelView()->frame().height(), shownHeight - (hidden ? 62 : 0));
  }
}

// Model 611 without print quality choices: the capability list is missing,
// so the slider's veto allows every position and each position of the
// slider table (1 -> 20, 2 -> 15, 3 -> 10, 4 -> 5, 5 -> 0) is taken as the
// quality.
TEST_F(HandlerCases, WithoutAQualityListEveryPositionOfTheSliderIsTaken) {
  suitetest::PPDVariant noQualities;
  noQualities.lines["KLVQPrintQuality"] = std::nullopt;
  noQualities.lines["DefaultKLVQPrintQuality"] = std::nullopt;
  noQualities.lines["OpenUI *KLVQPrintQuality/Print Quality"] = std::nullopt;
  QualityMediaPDE2& panel =
      qualityMedia("kelvo-klv-s1000-pro.ppd", noQualities, "no-qualities.ppd");
  const auto list = panel.printCapabilities()->capabilityValuesForKey("KLVQPrintQuality");
  ASSERT_TRUE(!list || list->empty());
  ASSERT_TRUE(select(*panel.outlets().printModePopupButton, Value(5)));  // shows the slider
  ZEPSlider2& slider = *panel.outlets().printQualitySlider;
  const std::pair<long, std::int64_t> table[] = {{1, 20}, {2, 15}, {3, 10}, {4, 5}, {5, 0}};
  for (const auto& [position, quality] : table) {
    SCOPED_TRACE(position);
    EXPECT_TRUE(panel.willChangeSliderValue(position));
    ASSERT_TRUE(drag(slider, static_cast<double>(position)));
    EXPECT_EQ(setting("KLVQPQualitySlider"), position);
    EXPECT_EQ(setting("KLVQPrintQuality"), quality);
    EXPECT_EQ(ticketValue("KLVQPrintQuality"), quality);
  }
}

// The knob let go on a tick takes the quality whose name the tick carries.
// Model 611 offers 15 "Fast", 10 "Standard" and 5 "High": the tick table
// (0 -> 20, 1 -> 15, 2 -> 10, 3 -> 5, 4 -> 0) puts their names on ticks 1,
// 2 and 3, and the settings keep the slider table's positions 2, 3 and 4.
TEST_F(HandlerCases, TheKnobOnANamedTickTakesThatTicksQuality) {
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-s1000-pro.ppd");
  ASSERT_TRUE(select(*panel.outlets().printModePopupButton, Value(5)));  // shows the slider
  ZEPSlider2& slider = *panel.outlets().printQualitySlider;
  struct Case {
    const char* name;
    long tick;
    std::int64_t quality, position;
  };
  const Case cases[] = {{"Fast", 1, 15, 2}, {"Standard", 2, 10, 3}, {"High", 3, 5, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(slider.repObjectAtTickMarkPosition(c.tick), Value(c.name));
    const double tickValue = slider.sliderCell().tickMarkValueAtIndex(c.tick);
    ASSERT_TRUE(drag(slider, tickValue));
    EXPECT_EQ(setting("KLVQPrintQuality"), c.quality);
    EXPECT_EQ(setting("KLVQPQualitySlider"), c.position);
    EXPECT_EQ(slider.sliderCell().doubleValue(), tickValue) << "the knob stays on the tick";
  }
}

}  // namespace
