// The head-alignment value sheet: one row and one slider per shown column
// with sizes by control size, the slider's direction by slider type, the
// three controls of a column kept in step (slider, stepper, typing, leaving
// the field, Return), OK disabled while a field holds no number, the
// result with the page and the hidden columns' defaults, the column label
// filled in (never used as a printf format), the informative text by
// cartridge type, and the picture's numbers.
#include <gtest/gtest.h>

#include <algorithm>

#include "caretaker/testprint/AlignmentFinishingSheetController.h"
#include "caretaker/testprint/head_alignment_rules.h"
#include "platform/ui/application.h"
#include "platform/ui/event.h"
#include "sheet_test_support.h"
#include "test_print_fixture.h"

namespace testprinttest {
namespace value_sheet_test {

using caretaker::GuidanceSheetController;
using caretaker::testprint::AlignmentFinishingSheetController;
using caretaker::testprint::kManualAlignment;
using caretaker::testprint::kSimpleAutoAlignment;
using platform::Array;
using platform::Dictionary;
using platform::ui::makeRect;
using platform::ui::Rect;
using platform::ui::Size;

Dictionary rect(const std::string& origin, const std::string& size) {
  return Dictionary{{"Origin", origin}, {"Size", size}};
}

struct ColumnData {
  const char* name;
  int type;
  int minimum, maximum, defaultValue;
  const char* sliderOrigin;
  const char* sliderSize;
  const char* rowOrigin;
  bool hidden = false;
  bool scale = true;
};

Dictionary page(const char* controlSize, std::vector<ColumnData> columns) {
  Dictionary p{{"ControlSize", controlSize},
               {"Size", "520,330"},
               {"Border", rect("20,60", "300,220")}};
  std::string set;
  for (const ColumnData& c : columns) {
    set += (set.empty() ? "" : ",") + std::string(c.name);
    p.set(c.name, Dictionary{{"SliderType", c.type},
                             {"Minimum", c.minimum},
                             {"Maximum", c.maximum},
                             {"Default", c.defaultValue},
                             {"Slider", rect(c.sliderOrigin, c.sliderSize)},
                             {"TextField", rect(c.rowOrigin, "180,30")},
                             {"Hidden", c.hidden},
                             {"Character", c.scale},
                             {"Color", "0,160,230"},
                             {"CenterLine", 1},
                             {"AlphaPattern", 1},
                             {"HeightMagnification", 1.0}});
  }
  p.set("Set", set);
  return p;
}

// Page 1: the three slider types; page 2: a hidden column and one whose
// minimum lies above its maximum beside a shown one.
Dictionary alignmentPages(const char* controlSize = "regular") {
  Array pages{
      page(controlSize, {{"A", 0, -5, 5, 0, "70,75", "60,190", "330,230"},
                         {"B", 1, -3, 3, 3, "170,200", "130,60", "330,190"},
                         {"C", 2, -4, 4, -2, "170,90", "130,80", "330,150"}}),
      page(controlSize, {{"D", 0, -5, 5, 1, "70,75", "60,190", "330,230"},
                         {"E", 1, -3, 3, 2, "170,200", "130,60", "330,190", true},
                         {"F", 1, 3, -3, -1, "170,90", "130,80", "330,150"}})};
  return Dictionary{
      {"ZEPUtilityHeadAlignment",
       Dictionary{{kManualAlignment, Dictionary{{"Normal", pages}}},
                  {kSimpleAutoAlignment, Dictionary{{"Normal", pages}}}}}};
}

Dictionary valueSheetTexts(const std::string& sampleName) {
  Dictionary root;
  for (const char* word : {"Manual", "SimpleAuto"}) {
    Dictionary sheet{{"GuideMsg", entry(std::string(word) + "/GuideMsg")},
                     {"GuideBtnOK", entry("GuideBtnOK")},
                     {"GuideBtnCancel", entry("GuideBtnCancel")},
                     {"SampleName", entry(sampleName)}};
    for (const char* number : {"1", "2"})
      sheet.set(number, Dictionary{{"GuideExtra",
                                    dictionaryEntry(Dictionary{
                                        {"Normal", std::string(word) + "/" + number + "/Normal"},
                                        {"Photo", std::string(word) + "/" + number + "/Photo"}})}});
    root.set(word, Dictionary{{"ZEPUtilitySetHeadAlignment", sheet}});
  }
  return Dictionary{{"ZEPUtilityHeadAlignment", root}};
}

class ValueSheet : public MainWindowTest {
 protected:
  std::shared_ptr<AlignmentFinishingSheetController> show(
      std::int32_t pageNumber, GuidanceSheetController::Text cartridge = std::nullopt,
      const char* controlSize = "regular", const char* type = kManualAlignment,
      const std::string& sampleName = "Column %@") {
    auto texts = std::make_shared<caretaker::VQUtilityLocalizeTestPrint>(611);
    texts->setInformation(valueSheetTexts(sampleName));
    auto sheet = std::make_shared<AlignmentFinishingSheetController>(
        pageNumber, testPrintLayout(),
        printerInformation(alignmentPages(controlSize), false, false), texts, std::string(type),
        std::move(cartridge));
    sheet->setZep_mainWindow(mainWindow.get());
    sheet->okButtonSetDefault();
    sheet->setEndGuidance(&receiver, [this](GuidanceSheetController& s, Dictionary* c) {
      receiver.record(s.returnCode(), c);
    });
    sheet->showGuidance();
    return sheet;
  }
  static platform::ui::Slider& slider(AlignmentFinishingSheetController& s, const char* key) {
    return *s.zep_sliderDic().at(key);
  }
  static caretaker::testprint::AlignmentTextField& field(AlignmentFinishingSheetController& s,
                                                         const char* key) {
    return *s.zep_inputFieldDic().at(key);
  }
  static platform::ui::Stepper& stepper(AlignmentFinishingSheetController& s, const char* key) {
    return *s.zep_stepperDic().at(key);
  }
  caretakertest::RecordingReceiver receiver;
};

TEST_F(ValueSheet, EachShownColumnGetsARowWhoseSizesFollowTheControlSize) {
  struct Case {
    const char* controlSize;
    double rowHeight;
    Size stepper;
  };
  const Case cases[] = {{"regular", 22, {19, 27}}, {"small", 19, {15, 22}}, {"Minimum", 16, {13, 15}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controlSize);
    auto sheet = show(1, std::nullopt, c.controlSize);
    ASSERT_EQ(sheet->zep_stepperViewArray().size(), 3u);
    for (const char* key : {"0", "1", "2"}) {
      auto& f = field(*sheet, key);
      auto& s = stepper(*sheet, key);
      EXPECT_EQ(f.frame().size, (Size{44, c.rowHeight})) << key;
      EXPECT_EQ(s.frame().size, c.stepper) << key;
      // Label, field and stepper in a row, 8 apart and 20 from the row's
      // right edge, the label and the stepper centred on the field.
      const Rect row = f.superview()->bounds();
      EXPECT_EQ(s.frame().maxX(), row.maxX() - 20) << key;
      EXPECT_EQ(s.frame().minX() - f.frame().maxX(), 8) << key;
      EXPECT_LE(s.frame().maxY(), row.maxY()) << key;
      EXPECT_EQ(s.frame().minY() + s.frame().height() / 2, f.frame().minY() + f.frame().height() / 2)
          << key;
    }
    // Rows keep the size and place the page gives them, from the bottom.
    EXPECT_EQ(sheet->zep_stepperViewArray()[0]->frame(), makeRect(330, 230, 180, 30));
    EXPECT_EQ(sheet->window()->contentSize().width, 520);
    EXPECT_EQ(sheet->window()->contentView()->lastLayoutReport().unsatisfiable,
              std::vector<std::string>{});
    sheet->closeSheetWithCancel();
  }
}

TEST_F(ValueSheet, SliderDirectionRangeAndFirstValueComeFromTheColumn) {
  auto sheet = show(1);
  // Type 0: vertical, 25 wide along the right edge; types 1 and 2:
  // horizontal, 25 high along the bottom.
  EXPECT_TRUE(slider(*sheet, "0").isVertical());
  EXPECT_EQ(slider(*sheet, "0").frame(), makeRect(60 - 25, 0, 25, 190));
  EXPECT_FALSE(slider(*sheet, "1").isVertical());
  EXPECT_EQ(slider(*sheet, "1").frame(), makeRect(0, 0, 130, 25));
  EXPECT_EQ(slider(*sheet, "2").frame(), makeRect(0, 0, 130, 25));
  EXPECT_EQ(slider(*sheet, "0").numberOfTickMarks(), 11);
  EXPECT_EQ(slider(*sheet, "1").numberOfTickMarks(), 7);
  EXPECT_EQ(slider(*sheet, "1").sliderCell().representedObject().stringValue(), "B");
  // A default of 0 shows "0", one of 3 "+3", one of -2 "-2".
  EXPECT_EQ(field(*sheet, "0").stringValue(), "0");
  EXPECT_EQ(field(*sheet, "1").stringValue(), "+3");
  EXPECT_EQ(field(*sheet, "2").stringValue(), "-2");
  EXPECT_EQ(stepper(*sheet, "1").stepperValue(), 3);
  EXPECT_EQ(slider(*sheet, "2").value(), -2);
  // The sample views sit at the slider rectangles, in the box's coordinates.
  ASSERT_NE(sheet->zep_boxView(), nullptr);
  EXPECT_EQ(sheet->zep_boxView()->frame().size, (Size{300, 220}));
  EXPECT_EQ(sheet->zep_boxView()->zep_sliderViewArray()[0]->frame(), makeRect(50, 15, 60, 190));
  EXPECT_TRUE(sheet->zep_extraButton()->isHidden());
  // The first column's field has the focus.
  EXPECT_EQ(sheet->window()->firstResponder(), &field(*sheet, "0"));
}

TEST_F(ValueSheet, SliderStepperAndFieldOfAColumnShowOneValue) {
  auto sheet = show(1);
  ASSERT_TRUE(slider(*sheet, "0").trackTo(4));
  EXPECT_EQ(field(*sheet, "0").stringValue(), "+4");
  EXPECT_EQ(stepper(*sheet, "0").stepperValue(), 4);
  ASSERT_TRUE(stepper(*sheet, "0").clickDown());
  ASSERT_TRUE(stepper(*sheet, "0").clickDown());
  EXPECT_EQ(slider(*sheet, "0").value(), 2);
  EXPECT_EQ(field(*sheet, "0").stringValue(), "+2");
  // Other columns stay.
  EXPECT_EQ(field(*sheet, "1").stringValue(), "+3");
  // Typing over the text: "-" then 5, each keystroke reaching the slider.
  auto& f = field(*sheet, "2");
  ASSERT_TRUE(f.replaceText({0, f.stringValue().size()}, "-"));
  EXPECT_EQ(slider(*sheet, "2").value(), 0);  // no number yet
  EXPECT_FALSE(sheet->zep_okButton()->isEnabled());
  ASSERT_TRUE(f.insertText("3"));
  EXPECT_EQ(f.stringValue(), "-3");
  EXPECT_EQ(slider(*sheet, "2").value(), -3);
  EXPECT_EQ(stepper(*sheet, "2").stepperValue(), -3);
  EXPECT_TRUE(sheet->zep_okButton()->isEnabled());
}

TEST_F(ValueSheet, LeavingAFieldCommitsItsTextAndReturnLeavesItAsTyped) {
  struct Case {
    const char* typed;        // over the whole text of column "0" (default 0, -5 to 5)
    int movement;             // how the editing ends; -1: the field loses the focus
    const char* fieldAfter;
    long valueAfter;          // slider and stepper
  };
  const Case cases[] = {
      // A bare sign: the slider was set to 0 while the text did not scan.
      {"-", -1, "0", 0},
      {"+", -1, "0", 0},
      {"4", -1, "+4", 4},
      // Return: the text stays unformatted; the slider followed the typing.
      {"4", platform::ui::TextMovement::Return, "4", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    auto sheet = show(1);
    auto& f = field(*sheet, "0");
    ASSERT_TRUE(sheet->window()->makeFirstResponder(&f));
    ASSERT_TRUE(f.replaceText({0, f.stringValue().size()}, c.typed));
    if (c.movement < 0)
      ASSERT_TRUE(sheet->window()->makeFirstResponder(&field(*sheet, "1")));
    else
      f.endEditingWithMovement(c.movement);
    EXPECT_EQ(f.stringValue(), c.fieldAfter);
    EXPECT_EQ(slider(*sheet, "0").value(), c.valueAfter);
    EXPECT_EQ(stepper(*sheet, "0").stepperValue(), c.valueAfter);
    EXPECT_EQ(sheet->zep_okButton()->isEnabled(), c.movement < 0 || c.typed != std::string("-"));
    sheet->closeSheetWithOK();
    ASSERT_FALSE(receiver.ends.empty());
    EXPECT_EQ(receiver.ends.back().context.get("A").intValue(), c.valueAfter);
  }
}

TEST_F(ValueSheet, TheFormatterRewritesWhatIsTypedInAField) {
  auto sheet = show(1);
  auto& f = field(*sheet, "0");
  const auto beeps = platform::ui::Application::shared().beepCount();
  // "+0" then 1 gives "+1" with the caret at its end.
  ASSERT_TRUE(f.replaceText({0, f.stringValue().size()}, "+"));
  ASSERT_TRUE(f.insertText("0"));
  ASSERT_TRUE(f.insertText("1"));
  EXPECT_EQ(f.stringValue(), "+1");
  EXPECT_EQ(f.selectedRange(), (platform::ui::TextRange{2, 0}));
  EXPECT_EQ(slider(*sheet, "0").value(), 1);
  // 8 is out of range: refused with a beep, the field unchanged.
  EXPECT_FALSE(f.insertText("8"));
  EXPECT_EQ(f.stringValue(), "+1");
  EXPECT_EQ(platform::ui::Application::shared().beepCount(), beeps + 1);
}

TEST_F(ValueSheet, OKReportsThePageAndEveryColumnHiddenOnesWithTheirDefault) {
  auto sheet = show(2);
  // E is hidden, F's minimum lies above its maximum: neither gets a row.
  ASSERT_EQ(sheet->zep_stepperViewArray().size(), 1u);
  EXPECT_EQ(sheet->zep_sliderDic().count("1"), 0u);
  ASSERT_TRUE(slider(*sheet, "0").trackTo(-4));
  sheet->closeSheetWithOK();
  ASSERT_EQ(receiver.ends.size(), 1u);
  EXPECT_EQ(receiver.ends[0].code, 1);
  const Dictionary& result = receiver.ends[0].context;
  EXPECT_EQ(result.get("page").intValue(), 2);
  EXPECT_EQ(result.get("D").intValue(), -4);
  EXPECT_EQ(result.get("E").intValue(), 2);
  EXPECT_EQ(result.get("F").intValue(), -1);
  // Cancel leaves the context as it was.
  auto cancelled = show(1);
  cancelled->closeSheetWithCancel();
  ASSERT_EQ(receiver.ends.size(), 2u);
  EXPECT_FALSE(receiver.ends[1].context.contains("page"));
}

TEST_F(ValueSheet, ColumnLabelsFillTheColumnNameInAndNeverReadTheTextAsAPrintfFormat) {
  struct Case {
    const char* sampleName;
    const char* label;
  };
  const Case cases[] = {{"Column %@", "Column A"},
                        {"%n%s %@", "%n%s A"},
                        {"%1$@ (%%)", "A (%)"},
                        {"No placeholder", "No placeholder"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sampleName);
    auto sheet = show(1, std::nullopt, "regular", kManualAlignment, c.sampleName);
    const auto* label = dynamic_cast<platform::ui::TextField*>(
        sheet->window()->contentView()->viewWithIdentifier("zep_label0"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->stringValue(), c.label);
    sheet->closeSheetWithCancel();
  }
}

TEST_F(ValueSheet, TextsComeFromTheTypesKeysAndTheCartridgesEntry) {
  struct Case {
    const char* type;
    GuidanceSheetController::Text cartridge;
    std::int32_t page;
    const char* message;
    const char* informative;
  };
  const Case cases[] = {{kManualAlignment, std::nullopt, 1, "Manual/GuideMsg", "Manual/1/Normal"},
                        {kManualAlignment, "Photo", 2, "Manual/GuideMsg", "Manual/2/Photo"},
                        {kManualAlignment, "Matte", 1, "Manual/GuideMsg", "Manual/1/Normal"},
                        {kSimpleAutoAlignment, std::nullopt, 1, "SimpleAuto/GuideMsg",
                         "SimpleAuto/1/Normal"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.cartridge.value_or("nil"));
    auto sheet = show(c.page, c.cartridge, "regular", c.type);
    EXPECT_EQ(sheet->zep_messageString(), c.message);
    EXPECT_EQ(sheet->zep_informativeString(), c.informative);
    EXPECT_EQ(sheet->zep_okButtonTitle(), "GuideBtnOK");
    sheet->closeSheetWithCancel();
  }
}

std::vector<std::string> drawnTexts(platform::ui::View& view) {
  std::vector<std::string> out;
  for (const auto& command : view.display())
    if (const auto* text = std::get_if<platform::ui::DrawText>(&command.primitive))
      out.push_back(text->string);
  return out;
}

TEST_F(ValueSheet, ThePictureNamesItsColumnsAndNumbersTheirTicks) {
  auto sheet = show(1);
  const auto texts = drawnTexts(*sheet->zep_boxView());
  auto count = [&](const std::string& s) { return std::count(texts.begin(), texts.end(), s); };
  for (const char* name : {"A", "B", "C"}) EXPECT_EQ(count(name), 1) << name;
  // -5 .. +5, -3 .. +3 and -4 .. +4, each shown once per column.
  EXPECT_EQ(count("+5"), 1);
  EXPECT_EQ(count("-4"), 2);
  EXPECT_EQ(count("0"), 3);
  EXPECT_EQ(texts.size(), 3u + 11u + 7u + 9u);
}

}  // namespace value_sheet_test
}  // namespace testprinttest
