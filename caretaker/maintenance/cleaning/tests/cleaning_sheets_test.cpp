// The five cleaning sheets on their own: which group controls each shows,
// their states and the OK button's, the group each reports, the radio
// column's size and default row, the remaining-ink line and the width it
// needs, and where the picture sheets put the OK row. Headless: text is
// 6.5 points a character, labels 4 wider and 17 high, check boxes and radio
// buttons 18 high and 22 wider than their titles.
#include <gtest/gtest.h>

#include "cleaning_fixture.h"
#include "platform/ui/testing.h"
#include "sheets/sheet_test_support.h"

namespace cleaningtest {
namespace {

using caretaker::CleaningCheckTypeSheetController;
using caretaker::CleaningOpeningSheetController;
using caretaker::CleaningRadioTypeSheetController;
using caretaker::GuidanceSheetController;
using caretaker::PlatenOpeningSheetController;
using caretaker::SheetCleaningSheetController;
using platform::Array;
using platform::Dictionary;
using platform::ui::makeRect;

constexpr const char* kAll = "ZEPUtilityCleaning_All";
constexpr const char* kG1 = "ZEPUtilityCleaning_Group1";
constexpr const char* kG2 = "ZEPUtilityCleaning_Group2";
constexpr const char* kG3 = "ZEPUtilityCleaning_Group3";

// Sets the function's entry in the model list's Cleaning section.
std::function<void(Dictionary&)> cleaningEntry(std::string function, Dictionary entry) {
  return [function, entry](Dictionary& list) {
    Dictionary cleaning = list.get("Cleaning").isDictionary() ? *list.get("Cleaning").asDictionary()
                                                               : Dictionary{};
    cleaning.set(function, entry);
    list.set("Cleaning", cleaning);
  };
}

class CleaningSheets : public CleaningTest {
 protected:
  // Shows sheet on the main window; its ends go to receiver_.
  template <class Sheet>
  Sheet& show(std::shared_ptr<Sheet> sheet) {
    sheet->setZep_mainWindow(mainWindow_.get());
    sheet->okButtonSetDefault();
    sheet->setEndGuidance(&receiver_, [this](GuidanceSheetController& s, Dictionary* context) {
      receiver_.record(s.returnCode(), context);
    });
    sheet->showGuidance();
    sheets_.push_back(sheet);
    return *sheet;
  }
  std::shared_ptr<caretaker::VQUtilityLocalizeCleaning> texts(std::int64_t model = 611) {
    return std::make_shared<caretaker::VQUtilityLocalizeCleaning>(model);
  }
  std::shared_ptr<caretaker::VQUtilityCleaningInformation> layout() {
    return std::make_shared<caretaker::VQUtilityCleaningInformation>();
  }
  // The group the last end reported; "(none)" without a context.
  std::string reported() const {
    if (receiver_.ends.empty()) return "(not ended)";
    const auto& end = receiver_.ends.back();
    if (!end.hadContext) return "(none)";
    return end.context.get("CleaningGroup").stringValue();
  }

  caretakertest::RecordingReceiver receiver_;
  std::vector<std::shared_ptr<GuidanceSheetController>> sheets_;
};

TEST_F(CleaningSheets, TheOpeningSheetsAllGroupsBoxExcludesTheSingleGroups) {
  auto printer = printerInformation(
      {.model = 352,
       .change = cleaningEntry("ZEPUtilityCleaning",
                               Dictionary{{"ZEPUtilityCleaningGroup", Array{kAll, kG1, kG2}}})});
  auto& sheet = show(std::make_shared<CleaningOpeningSheetController>(
      "ZEPUtilityCleaning", layout(), printer, texts(352), true));
  auto& all = *sheet.zep_buttonGroupAll();
  auto& one = *sheet.zep_buttonGroup1();
  auto& two = *sheet.zep_buttonGroup2();
  auto& ok = *sheet.zep_okButton();
  EXPECT_EQ(all.title(), "All colours");
  EXPECT_EQ(one.title(), "Group 1   (black)");
  EXPECT_EQ(two.title(), "Group 2   (cyan, magenta)");
  // On show: all on, the single groups off and disabled, OK enabled.
  EXPECT_EQ(all.state(), 1);
  EXPECT_EQ(one.state(), 0);
  EXPECT_FALSE(one.isEnabled());
  EXPECT_FALSE(two.isEnabled());
  EXPECT_TRUE(ok.isEnabled());
  EXPECT_EQ(sheet.chosenGroup(), kAll);
  // All off: the single groups can be chosen, OK waits for one.
  all.performClick();
  EXPECT_TRUE(one.isEnabled());
  EXPECT_TRUE(two.isEnabled());
  EXPECT_FALSE(ok.isEnabled());
  EXPECT_EQ(sheet.chosenGroup(), std::nullopt);
  two.performClick();
  EXPECT_TRUE(ok.isEnabled());
  EXPECT_EQ(sheet.chosenGroup(), kG2);
  one.performClick();
  EXPECT_EQ(sheet.chosenGroup(), kAll) << "both single groups are all groups";
  // All on again turns both single groups off.
  all.performClick();
  EXPECT_EQ(one.state(), 0);
  EXPECT_EQ(two.state(), 0);
  ok.performClick();
  EXPECT_EQ(reported(), kAll);
  // The two single boxes sit in the group box, 20 from its edges, 8 apart:
  // 20 + 18 + 8 + 18 + 20 high, as wide as the message (480 - 40).
  ASSERT_NE(sheet.groupBox(), nullptr);
  EXPECT_EQ(sheet.groupBox()->frame().size, (platform::ui::Size{440, 84}));
  EXPECT_EQ(one.frame().origin, (platform::ui::Point{20, 84 - 20 - 18}));
  EXPECT_EQ(two.frame().origin, (platform::ui::Point{20, 20}));
  EXPECT_EQ(all.superview(), sheet.window()->contentView());
  EXPECT_EQ(one.superview(), sheet.groupBox());
  EXPECT_TRUE(sheet.window()->contentView()->lastLayoutReport().unsatisfiable.empty());
}

TEST_F(CleaningSheets, TheOpeningSheetReportsOnlyWhatIsCheckedWhateverEndedIt) {
  // Group 1 alone, group 2 alone, none; ended by OK or by Cancel.
  const struct {
    const char* what;
    bool one, two;
    bool ok;
    const char* report;
  } cases[] = {{"group 1 by OK", true, false, true, kG1},
               {"group 2 by Cancel", false, true, false, kG2},
               {"nothing by Cancel", false, false, false, "(none)"}};
  auto printer = printerInformation(
      {.model = 352,
       .change = cleaningEntry("ZEPUtilityCleaning",
                               Dictionary{{"ZEPUtilityCleaningGroup", Array{kAll, kG1, kG2}}})});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& sheet = show(std::make_shared<CleaningOpeningSheetController>(
        "ZEPUtilityCleaning", layout(), printer, texts(352), true));
    sheet.zep_buttonGroupAll()->performClick();
    if (c.one) sheet.zep_buttonGroup1()->performClick();
    if (c.two) sheet.zep_buttonGroup2()->performClick();
    if (c.ok)
      sheet.zep_okButton()->performClick();
    else
      sheet.zep_cancelButton()->performClick();
    EXPECT_EQ(receiver_.ends.back().code, c.ok ? 1 : 2);
    EXPECT_EQ(reported(), c.report);
  }
}

TEST_F(CleaningSheets, AnOpeningSheetWithoutGroupsShowsThePrinterImageAndReportsNothing) {
  auto printer = printerInformation({.model = 462});
  auto& sheet = show(std::make_shared<CleaningOpeningSheetController>(
      "ZEPUtilityCleaning", layout(), printer, texts(462), false));
  EXPECT_FALSE(sheet.zep_printerImage()->isHidden());
  EXPECT_EQ(sheet.zep_buttonGroupAll(), nullptr);
  EXPECT_EQ(sheet.groupBox(), nullptr);
  EXPECT_TRUE(sheet.zep_okButton()->isEnabled());
  EXPECT_FALSE(sheet.zep_extraButton()->isHidden());
  sheet.zep_okButton()->performClick();
  EXPECT_EQ(reported(), "(none)");
}

TEST_F(CleaningSheets, TheRadioSheetSelectsTheDefaultRowAndReportsTheSelectedGroup) {
  const struct {
    const char* what;
    platform::Value defaultGroup;
    int selectedRow;
    const char* report;
  } cases[] = {{"default group 2", kG2, 1, kG2},
               {"a default that is not a row", "ZEPUtilityCleaning_Group9", -1, "(none)"},
               {"no default", platform::Value(), -1, "(none)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dictionary entry{{"Type", "Radio"}, {"ZEPUtilityCleaningGroup", Array{kG1, kG2, kG3}}};
    if (!c.defaultGroup.isNull()) entry.set("Default", c.defaultGroup);
    auto printer = printerInformation({.change = cleaningEntry("ZEPUtilityCleaning", entry)});
    auto& sheet = show(std::make_shared<CleaningRadioTypeSheetController>(
        "ZEPUtilityCleaning", layout(), printer, texts()));
    auto& matrix = *sheet.zep_groupRadio();
    EXPECT_EQ(matrix.selectedRow(), c.selectedRow);
    // Three rows of 18 and two gaps of 6; as wide as the widest title,
    // "Group 2   (cyan, magenta)": 25 x 6.5 + 22.
    EXPECT_EQ(matrix.frame().size, (platform::ui::Size{184.5, 3 * 18 + 12}));
    EXPECT_EQ(matrix.cellAtRow(2, 0)->title(), "Group 3   (yellow)");
    EXPECT_TRUE(sheet.zep_printerImage()->isHidden());
    // The caption "Ink group:" 20 from the leading edge, the column 8 right
    // of it, tops level.
    EXPECT_EQ(sheet.captionField()->stringValue(), "Ink group:");
    EXPECT_EQ(sheet.captionField()->frame().minX(), 20);
    EXPECT_EQ(matrix.frame().minX(), 20 + 69 + 8);
    EXPECT_EQ(matrix.frame().maxY(), sheet.captionField()->frame().maxY());
    sheet.zep_okButton()->performClick();
    EXPECT_EQ(reported(), c.report);
  }
}

TEST_F(CleaningSheets, TheRemainingInkLineNamesTheInkDetectionByItsLowestByte) {
  const struct {
    std::int64_t value;
    const char* text;
  } cases[] = {{1, "On"}, {0, "Off"}, {-1, "Unknown"}, {257, "On"}, {255, "Unknown"}, {2, "Off"}};
  auto printer = printerInformation({.model = 352});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    auto& sheet = show(std::make_shared<CleaningRadioTypeSheetController>(
        "ZEPUtilitySystemCleaning", layout(), printer, texts(352), c.value));
    EXPECT_TRUE(sheet.zep_interLockingRemainInk());
    EXPECT_EQ(sheet.remainingInkLabel()->stringValue(), "Remaining ink notice:");
    EXPECT_EQ(sheet.remainingInkValue()->stringValue(), c.text);
    EXPECT_EQ(sheet.zep_groupRadio()->selectedRow(), 0) << "352's default is all colours";
    sheet.zep_cancelButton()->performClick();
  }
}

TEST_F(CleaningSheets, ARemainingInkSheetTooNarrowForItsLinesGrowsToExactlyTheirWidth) {
  auto printer = printerInformation({.model = 352});
  auto sheet = std::make_shared<CleaningRadioTypeSheetController>(
      "ZEPUtilitySystemCleaning", layout(), printer, texts(352), -1);
  sheet->setZep_sheetSize({300, 0});
  show(sheet);
  // Label "Remaining ink notice:" 21 x 6.5 + 4 = 140.5 over the caption
  // "Ink group:" 69; value "Unknown" 49.5 over the column 184.5:
  // 140.5 + 40 + 8 + 184.5.
  EXPECT_EQ(sheet->window()->contentSize().width, 373);
  EXPECT_EQ(sheet->remainingInkLabel()->frame().minX(), 20);
  EXPECT_EQ(sheet->remainingInkValue()->frame().minX(), 168.5);
  EXPECT_EQ(sheet->zep_groupRadio()->frame().minX(), 168.5);
  EXPECT_EQ(sheet->captionField()->frame().maxX(), 160.5);
  EXPECT_EQ(sheet->zep_groupRadio()->frame().maxY(), sheet->captionField()->frame().maxY());
  EXPECT_EQ(sheet->remainingInkValue()->frame().minY() - 8, sheet->zep_groupRadio()->frame().maxY());
  EXPECT_TRUE(sheet->window()->contentView()->lastLayoutReport().unsatisfiable.empty());
}

TEST_F(CleaningSheets, TheCheckBoxSheetReportsTheCheckedCombination) {
  const struct {
    bool one, two, three;
    const char* report;
  } cases[] = {{true, true, true, kAll},
               {true, true, false, "ZEPUtilityCleaning_Group1_2"},
               {true, false, true, "ZEPUtilityCleaning_Group1_3"},
               {false, true, true, "ZEPUtilityCleaning_Group2_3"},
               {true, false, false, kG1},
               {false, true, false, kG2},
               {false, false, true, kG3}};
  // All defaults off: OK waits for a box.
  auto printer = printerInformation(
      {.change = cleaningEntry("ZEPUtilityDeepCleaning",
                               Dictionary{{"Type", "CheckBox"},
                                          {"ZEPUtilityCleaningGroup", Array{kG1, kG2, kG3}}})});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    auto& sheet = show(std::make_shared<CleaningCheckTypeSheetController>(
        "ZEPUtilityDeepCleaning", layout(), printer, texts()));
    const auto& boxes = sheet.zep_inkGroupArray();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_FALSE(sheet.zep_okButton()->isEnabled());
    if (c.one) boxes[0]->performClick();
    if (c.two) boxes[1]->performClick();
    if (c.three) boxes[2]->performClick();
    sheet.zep_okButton()->performClick();
    EXPECT_EQ(reported(), c.report);
  }
}

TEST_F(CleaningSheets, TheCheckBoxSheetStartsFromTheModelsDefaultsAndShowsItsBottomText) {
  // 611's deep cleaning: group 1 on by default, a bottom text.
  auto printer = printerInformation({});
  auto& sheet = show(std::make_shared<CleaningCheckTypeSheetController>(
      "ZEPUtilityDeepCleaning", layout(), printer, texts()));
  const auto& boxes = sheet.zep_inkGroupArray();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0]->state(), 1);
  EXPECT_EQ(boxes[1]->state(), 0);
  EXPECT_TRUE(sheet.zep_okButton()->isEnabled());
  // Boxes right of the caption (20 + 69 + 8), each 8 below the previous.
  EXPECT_EQ(boxes[1]->frame().minX(), 97);
  EXPECT_EQ(boxes[0]->frame().minY() - 8, boxes[1]->frame().maxY());
  const auto* bottom = sheet.bottomTextField();
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(bottom->stringValue(), "Run it only when a cleaning did not help.");
  EXPECT_EQ(bottom->frame().minX(), 20);
  EXPECT_EQ(boxes[2]->frame().minY() - 8, bottom->frame().maxY());
  EXPECT_EQ(bottom->frame().minY() - 8, sheet.zep_okButton()->frame().maxY());
  boxes[0]->performClick();
  EXPECT_FALSE(sheet.zep_okButton()->isEnabled()) << "no box on";
  sheet.zep_cancelButton()->performClick();
  EXPECT_EQ(reported(), "(none)");
}

TEST_F(CleaningSheets, APictureSheetPutsTheOKRowBelowTheTallerOfPictureAndText) {
  // 650's pictures are 160 x 120; the instructions beside them are
  // 480 - 160 - 48 = 272 wide.
  auto printer = printerInformation({.model = 650});
  auto& platen = show(std::make_shared<PlatenOpeningSheetController>(layout(), printer, texts(650)));
  ASSERT_NE(platen.pictureView()->image(), nullptr);
  EXPECT_EQ(platen.pictureView()->frame().size, (platform::ui::Size{160, 120}));
  EXPECT_TRUE(platen.zep_extraButton()->isHidden());
  const auto* text = platen.instructionField();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->frame().width(), 272);
  EXPECT_EQ(text->frame().minX(), platen.pictureView()->frame().maxX() + 8);
  EXPECT_EQ(text->frame().maxY(), platen.pictureView()->frame().maxY());
  EXPECT_LT(text->frame().height(), 120);
  EXPECT_EQ(platen.zep_okButton()->frame().maxY() + 8, platen.pictureView()->frame().minY());
  platen.zep_okButton()->performClick();
  EXPECT_EQ(reported(), "(none)");

  // Without a picture the text takes the width less 48 and the OK row
  // follows it.
  auto bare = printerInformation({.model = 650, .change = cleaningEntry("ZEPUtilitySheetCleaning", {})});
  auto& sheet = show(std::make_shared<SheetCleaningSheetController>(layout(), bare, texts(650)));
  EXPECT_EQ(sheet.pictureView()->frame().size, (platform::ui::Size{0, 0}));
  EXPECT_EQ(sheet.instructionField()->frame().width(), 432);
  EXPECT_EQ(sheet.zep_okButton()->frame().maxY() + 8, sheet.instructionField()->frame().minY());
}

}  // namespace
}  // namespace cleaningtest
