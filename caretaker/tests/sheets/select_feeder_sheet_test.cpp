// The feeder selection sheet: its radio column (radio buttons 18 high and
// 22 wider than their titles, 6.5 points a character), its place below the
// informative text or beside a label, and the item it returns.
#include <gtest/gtest.h>

#include "caretaker/SelectFeederSheetController.h"
#include "platform/ui/testing.h"
#include "sheet_test_support.h"

namespace caretakertest {
namespace {

using caretaker::GuidanceSheetController;
using caretaker::SelectFeederSheetController;
using platform::ui::makeRect;
using platform::ui::Matrix;

// The sums in the tests below count on texts short enough to end above the bottom of the printer
// image.
const platform::Dictionary kMessages{
    {SelectFeederSheetController::kMessageKey, "Select the feeder."},
    {SelectFeederSheetController::kInformativeKey, "The rollers are cleaned."}};
const platform::Dictionary kButtonTitles{{SelectFeederSheetController::kOKTitleKey, "OK"},
                                         {SelectFeederSheetController::kCancelTitleKey, "Cancel"},
                                         {SelectFeederSheetController::kExtraTitleKey, "Help"}};
// The keys are the items handed to make() and returned by the sheet; the values are only what the
// radio buttons show. "Front feeder", at 12 characters, is the longest title and so sets the
// column's width.
const platform::Dictionary kItemTitles{
    {"Rear", "Rear feeder"}, {"Front", "Front feeder"}, {"Roll", "Roll paper"}};

// The sheets are locals of the test bodies, so they are gone before the fixture's receiver and
// main window, to which they hold plain pointers.
class SelectFeederSheet : public SheetTest {
 protected:
  // Builds a sheet that returns its item under "Feeder" and shows it at once. Whatever has to be
  // set before showing, such as an extra target, cannot go through here.
  std::unique_ptr<SelectFeederSheetController> make(std::vector<std::string> items,
                                                    GuidanceSheetController::Text defaultItem,
                                                    GuidanceSheetController::Text label) {
    auto sheet = std::make_unique<SelectFeederSheetController>(
        kMessages, kButtonTitles, std::move(items), kItemTitles, std::move(defaultItem), "Feeder",
        std::move(label));
    sheet->setZep_mainWindow(mainWindow.get());
    sheet->okButtonSetDefault();
    // The callback gets the context only as a pointer; record() copies the dictionary and notes a
    // null one as hadContext false, so the tests can read it after the end.
    sheet->setEndGuidance(&receiver, [this](GuidanceSheetController& s, platform::Dictionary* c) {
      receiver.record(s.returnCode(), c);
    });
    sheet->showGuidance();
    return sheet;
  }
  // The matrix must be in the content view, as the result of find is dereferenced directly.
  static Matrix& matrixOf(SelectFeederSheetController& sheet) {
    return *platform::ui::find<Matrix>(*sheet.window()->contentView(),
                                       SelectFeederSheetController::kMatrixKey);
  }
  RecordingReceiver receiver;
};

TEST_F(SelectFeederSheet, ThreeItemsMakeAColumnThreeCellsAndTwoGapsHighBelowTheText) {
  auto sheet = make({"Rear", "Front", "Roll"}, std::nullopt, std::nullopt);
  Matrix& matrix = matrixOf(*sheet);
  // 3 x 18 + 2 x 6; as wide as "Front feeder": 12 x 6.5 + 22 = 100.
  EXPECT_EQ(matrix.frame().size, (platform::ui::Size{100, 66}));
  EXPECT_EQ(matrix.cellAtRow(1, 0)->title(), "Front feeder");
  // The cell shows the title but carries the item itself, and the item is what the sheet returns.
  EXPECT_EQ(*matrix.cellAtRow(2, 0)->representedObject().asString(), "Roll");
  // Image shown, 20 to 84 from the top; texts 368 wide at 92. In the nib
  // the image reaches lower than the informative text: the matrix is 8
  // below the image, at the informative text's leading edge; OK 8 below.
  const double height = 20 + 64 + 8 + 66 + 8 + 32 + 20;
  EXPECT_EQ(sheet->window()->contentSize(), (platform::ui::Size{480, height}));
  // Frames count from the bottom edge. The matrix begins 20 + 64 + 8 = 92 below the top and ends
  // at 92 + 66 = 158, so with a height of 218 its y is 60: the bottom margin 20, the OK button's
  // 32 and the gap of 8.
  EXPECT_EQ(matrix.frame(), makeRect(92, height - 158, 100, 66));
  EXPECT_EQ(sheet->zep_messageField()->stringValue(), "Select the feeder.");
  EXPECT_EQ(sheet->zep_extraButton()->title(), "Help");
  // An empty list means the layout met all its constraints together, so the frames above do not
  // come from a dropped one.
  EXPECT_TRUE(sheet->window()->contentView()->lastLayoutReport().unsatisfiable.empty());
}

TEST_F(SelectFeederSheet, ALabelPutsTheColumnBesideIt) {
  auto sheet = make({"Rear", "Front"}, "Front", "Feeder:");
  Matrix& matrix = matrixOf(*sheet);
  const platform::ui::TextField& label = *sheet->radioLabel();
  // "Feeder:" 7 x 6.5 + 4 = 49.5 x 17, 8 below the image (84 from the top)
  // at its leading edge; the column 8 right of it.
  const double height = sheet->window()->contentSize().height;
  // The label's top is 92 below the window's top, and its y is its lower edge, hence the further
  // 17.
  EXPECT_EQ(label.frame(), makeRect(20, height - 92 - 17, 49.5, 17));
  EXPECT_EQ(matrix.frame().minX(), 20 + 49.5 + 8);
  // Since y grows upwards, equal maxY means that label and column share their top edge, not their
  // base.
  EXPECT_EQ(matrix.frame().maxY(), label.frame().maxY());
  // Rows count from 0, so "Front", the second item, is row 1.
  EXPECT_EQ(matrix.selectedRow(), 1);
}

// Cancel brings the context too, so a caller has to look at the return code before using the item.
TEST_F(SelectFeederSheet, TheChosenItemIsReturnedUnderTheReturnKey) {
  struct Case {
    const char* what;
    std::vector<std::string> items;
    GuidanceSheetController::Text defaultItem;
    const char* button;
    long code;
    std::optional<std::string> returned;  // none: no context
  };
  const Case cases[] = {
      {"no default: the first item, even on Cancel",
       {"Rear", "Front"},
       std::nullopt,
       "zep_cancelButton",
       2,
       "Rear"},
      {"the default item", {"Rear", "Front"}, "Front", "zep_okButton", 1, "Front"},
      {"a default matching no item selects none",
       {"Rear", "Front"},
       "Manual",
       "zep_okButton",
       1,
       std::nullopt},
      {"no items", {}, std::nullopt, "zep_okButton", 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case must start with no ends, or the count of 1 below would fail from the second case
    // on. Assigning keeps the receiver's address, which make() hands to the sheet.
    receiver = RecordingReceiver{};
    auto sheet = make(c.items, c.defaultItem, std::nullopt);
    platform::ui::click(
        *platform::ui::find<platform::ui::Button>(*sheet->window()->contentView(), c.button));
    ASSERT_EQ(receiver.ends.size(), 1u);
    EXPECT_EQ(receiver.ends[0].code, c.code);
    // Without a selected item the callback gets a null context, not a dictionary that lacks the
    // key.
    EXPECT_EQ(receiver.ends[0].hadContext, c.returned.has_value());
    if (c.returned) {
      const platform::Value* feeder = receiver.ends[0].context.find("Feeder");
      ASSERT_NE(feeder, nullptr);
      EXPECT_EQ(*feeder->asString(), *c.returned);
    }
  }
}

// "Rear" is selected at first, so getting "Roll" shows that the click on row 2 replaced the
// default.
TEST_F(SelectFeederSheet, TheUserChoosesAnotherItem) {
  auto sheet = make({"Rear", "Front", "Roll"}, "Rear", std::nullopt);
  ASSERT_TRUE(platform::ui::click(matrixOf(*sheet), 2, 0));
  platform::ui::click(*sheet->zep_okButton());
  ASSERT_EQ(receiver.ends.size(), 1u);
  EXPECT_EQ(*receiver.ends[0].context.find("Feeder")->asString(), "Roll");
}

TEST_F(SelectFeederSheet, AHelpExtraButtonWithAnActionKeepsTheSheetOpen) {
  // Declared before the sheet, so that the sheet, which is given its address as a target, is
  // destroyed first.
  platform::ui::Responder help;
  int opened = 0;
  help.addAction("openInitialCheckHelp:", [&](platform::ui::Object*) { ++opened; });
  auto sheet = std::make_unique<SelectFeederSheetController>(
      kMessages, kButtonTitles, std::vector<std::string>{"Rear"}, kItemTitles, std::nullopt,
      "Feeder", std::nullopt);
  sheet->setZep_mainWindow(mainWindow.get());
  // With this style the button shows no title, although kButtonTitles names it "Help".
  sheet->setExtraBezelStyleNumber(9);
  sheet->setExtraTarget(&help);
  // The string has to equal the name given to addAction, colon included, for the click to reach
  // the lambda.
  sheet->setExtraSelector("openInitialCheckHelp:");
  sheet->okButtonSetDefault();
  sheet->showGuidance();
  EXPECT_EQ(sheet->zep_extraButton()->title(), "");
  platform::ui::click(*sheet->zep_extraButton());
  EXPECT_EQ(opened, 1);
  // The click ran the action without ending the sheet, so it is still attached to its main window.
  EXPECT_EQ(mainWindow->attachedSheet(), sheet->window());
}

// These sheets are only built and read, not shown, so they need no main window.
TEST_F(SelectFeederSheet, TheShortInitialisersTakeItemTitlesAndLabel) {
  SelectFeederSheetController shortest({"Rear"}, kItemTitles, "Rear", "Feeder");
  // The title dictionary is taken whole: three titles stay although only one item is offered.
  EXPECT_EQ(shortest.zep_radioTitleDictionary().size(), 3u);
  // Without message texts the dictionary is unset, not empty.
  EXPECT_FALSE(shortest.zep_messageDictionary().has_value());
  EXPECT_FALSE(shortest.zep_radioLabelString().has_value());
  SelectFeederSheetController labelled({"Rear"}, kItemTitles, "Rear", "Feeder", "Feeder:");
  EXPECT_EQ(labelled.zep_radioLabelString(), "Feeder:");
  EXPECT_FALSE(labelled.zep_hidePrinterImage());
}

}  // namespace
}  // namespace caretakertest
