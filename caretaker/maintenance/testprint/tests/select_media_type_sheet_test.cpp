// The media selection sheet: the lines beside each input (width for a
// roll, size for a sheet input, the unknown text for an input in error),
// the default row, what OK reports, the labels lined up with the buttons,
// the sheet widened for its label column, and media lists of the wrong
// shape.
#include <gtest/gtest.h>

#include "caretaker/testprint/SelectMediaTypeRadioSheetController.h"
#include "platform/ui/text_measurer.h"
#include "sheet_test_support.h"
#include "test_print_fixture.h"

namespace testprinttest {
namespace {

using caretaker::GuidanceSheetController;
using caretaker::testprint::SelectMediaTypeRadioSheetController;
using platform::Array;
using platform::Dictionary;
using platform::Value;

// The expected labels are this path with the key's own ending, so a test can tell which text was
// looked up.
constexpr const char* kPath = "ZEPUtilityNozzleCheck/SelectMediaSheet/";

// An input with type 2 carries a size, the roll below has type 1 and a width. The two IDs differ,
// so a reported context shows which input it came from.
Dictionary sheetInput() {
  return Dictionary{
      {"input", Dictionary{{"Message", "Sheet Feeder"}, {"INPUTBINID", 1}, {"INPUTBINTYPE", 2}}},
      {"type", Dictionary{{"Message", "Plain Paper"}, {"MediaID16", 0}}},
      {"size", Dictionary{{"Message", "A4"}}}};
}
Dictionary rollInput() {
  return Dictionary{
      {"input", Dictionary{{"Message", "Upper Roll"}, {"INPUTBINID", 2}, {"INPUTBINTYPE", 1}}},
      {"type", Dictionary{{"Message", "Sample Glossy Roll"}, {"MediaID16", 50}}},
      {"wid", "610mm"}};
}

class SelectMediaSheet : public caretakertest::SheetTest {
 protected:
  // The media list is a plain value and not an array, so that a missing list or one of the wrong
  // shape can be passed in as well.
  std::shared_ptr<SelectMediaTypeRadioSheetController> show(Value media) {
    auto sheet = std::make_shared<SelectMediaTypeRadioSheetController>(
        testPrintTexts(), "ZEPUtilityNozzleCheck", std::move(media));
    sheet->setZep_mainWindow(mainWindow.get());
    sheet->okButtonSetDefault();
    sheet->setEndGuidance(&receiver, [this](GuidanceSheetController& s, Dictionary* c) {
      receiver.record(s.returnCode(), c);
    });
    sheet->showGuidance();
    return sheet;
  }
  // Reads one of an input's four texts: 0 and 1 are the label and value of the type, 2 and 3 those
  // of the second line. A missing input throws from at() and fails the test.
  static std::string line(const SelectMediaTypeRadioSheetController& sheet, std::size_t input,
                          int field) {
    const auto& f = sheet.inputFields().at(input);
    const auto& view = field == 0 ? f.typeLabel : field == 1 ? f.typeValue
                                   : field == 2             ? f.secondLabel
                                                            : f.secondValue;
    return view->stringValue();
  }
  caretakertest::RecordingReceiver receiver;
};

TEST_F(SelectMediaSheet, ARollShowsItsWidthAndASheetInputItsSize) {
  auto sheet = show(Array{sheetInput(), rollInput()});
  ASSERT_EQ(sheet->inputFields().size(), 2u);
  EXPECT_EQ(sheet->zep_matrix()->cellAtRow(0, 0)->title(), "Sheet Feeder");
  EXPECT_EQ(sheet->zep_matrix()->cellAtRow(1, 0)->title(), "Upper Roll");
  EXPECT_EQ(line(*sheet, 0, 0), std::string(kPath) + "Label/MediaType:");
  EXPECT_EQ(line(*sheet, 0, 1), "Plain Paper");
  EXPECT_EQ(line(*sheet, 0, 2), std::string(kPath) + "Label/MediaSize:");
  EXPECT_EQ(line(*sheet, 0, 3), "A4");
  EXPECT_EQ(line(*sheet, 1, 2), std::string(kPath) + "Label/MediaWidth:");
  EXPECT_EQ(line(*sheet, 1, 3), "610mm");
  // Both inputs have a type text, so the first one is chosen.
  EXPECT_EQ(sheet->zep_matrix()->selectedRow(), 0);
  EXPECT_EQ(sheet->window()->contentView()->lastLayoutReport().unsatisfiable,
            std::vector<std::string>{});
}

TEST_F(SelectMediaSheet, TheLabelsLineUpWithTheButtonsOnACommonEdge) {
  auto sheet = show(Array{sheetInput(), rollInput()});
  const auto matrix = sheet->zep_matrix()->frame();
  const auto& first = sheet->inputFields()[0];
  const auto& second = sheet->inputFields()[1];
  // 13 - 11 + 0.5, cut: 2 below the matrix's top (y up: maxY is the top).
  EXPECT_EQ(SelectMediaTypeRadioSheetController::labelOffset(13, 11), 2);
  // Taken from the platform's font sizes, so the frame check follows them instead of fixing a
  // number.
  const double offset = SelectMediaTypeRadioSheetController::labelOffset(
      platform::ui::Font::systemFontSizeForControlSize(platform::ui::ControlSize::Regular),
      platform::ui::Font::systemFontSizeForControlSize(platform::ui::ControlSize::Small));
  EXPECT_EQ(matrix.maxY() - first.typeLabel->frame().maxY(), offset);
  // The second line 8 below the first, the next input 18 below that.
  EXPECT_EQ(first.typeLabel->frame().minY() - first.secondLabel->frame().maxY(), 8);
  EXPECT_EQ(first.secondLabel->frame().minY() - second.typeLabel->frame().maxY(), 18);
  // One trailing edge for the labels; each value 8 right of its label.
  EXPECT_EQ(first.typeLabel->frame().maxX(), second.secondLabel->frame().maxX());
  EXPECT_EQ(first.typeValue->frame().minX() - first.typeLabel->frame().maxX(), 8);
  // The widest label starts 16 right of the matrix.
  double widest = 0;
  // The widest label decides where the edge lies. Narrower ones start further right, so the
  // distance of 16 from the matrix holds for the widest one.
  for (const auto& f : sheet->inputFields())
    widest = std::max({widest, f.typeLabel->frame().width(), f.secondLabel->frame().width()});
  EXPECT_EQ(first.typeLabel->frame().maxX(), matrix.maxX() + 16 + widest);
  // The label 8 left of the matrix, tops level; the buttons 20 below the
  // last value.
  EXPECT_EQ(matrix.minX() - sheet->labelField()->frame().maxX(), 8);
  EXPECT_EQ(sheet->labelField()->frame().maxY(), matrix.maxY());
  // The last input's second value is the lowest line of the columns here, so the button row hangs
  // from it.
  EXPECT_EQ(second.secondValue->frame().minY() - sheet->zep_okButton()->frame().maxY(), 20);
}

TEST_F(SelectMediaSheet, AnInputInErrorShowsUnknownAndTheFirstTypedInputIsTheDefault) {
  Dictionary broken = sheetInput();
  // An error overrides the message beside it, and the size is shown as unknown too, although the
  // size entry still says "A4".
  broken.set("type", Dictionary{{"Err", 2}, {"Message", "ignored"}});
  auto sheet = show(Array{broken, rollInput()});
  const std::string unknown = std::string(kPath) + "Value/Unknown";
  EXPECT_EQ(line(*sheet, 0, 1), unknown);
  EXPECT_EQ(line(*sheet, 0, 3), unknown);
  // Row 0 is in error and is passed over for the default, but it stays selectable, as the next
  // step shows.
  EXPECT_EQ(sheet->zep_matrix()->selectedRow(), 1);
  // Choosing it reports the error.
  sheet->zep_matrix()->selectCellAtRow(0, 0);
  sheet->closeSheetWithOK();
  ASSERT_EQ(receiver.ends.size(), 1u);
  // The error goes into the context together with the input's ID, so the receiver of the answer
  // knows which input is affected and need not look at the list again.
  EXPECT_EQ(receiver.ends[0].context.get("Err").intValue(), 2);
  EXPECT_EQ(receiver.ends[0].context.get("INPUTBINID").intValue(), 1);
}

// OK merges the input's ID and the media ID of the chosen row into one context. Choosing row 1,
// which is not the default, shows that the selection counts.
TEST_F(SelectMediaSheet, OKReportsTheChosenInputAndCancelNothing) {
  auto sheet = show(Array{sheetInput(), rollInput()});
  sheet->zep_matrix()->selectCellAtRow(1, 0);
  sheet->closeSheetWithOK();
  ASSERT_EQ(receiver.ends.size(), 1u);
  const Dictionary& reported = receiver.ends[0].context;
  EXPECT_EQ(reported.get("INPUTBINID").intValue(), 2);
  EXPECT_EQ(reported.get("MediaID16").intValue(), 50);
  // The key is absent for an input in order, so its presence alone tells an error.
  EXPECT_EQ(reported.find("Err"), nullptr);

  auto cancelled = show(Array{sheetInput(), rollInput()});
  cancelled->closeSheetWithCancel();
  ASSERT_EQ(receiver.ends.size(), 2u);
  EXPECT_EQ(receiver.ends[1].code, 2);
  // Row 0 was preselected, yet Cancel must not pass on its ID.
  EXPECT_EQ(receiver.ends[1].context.find("INPUTBINID"), nullptr);
}

TEST_F(SelectMediaSheet, NoTypedInputSelectsRowZero) {
  Dictionary untyped = rollInput();
  // A media ID without a message does not count as a type for the default. With no input left to
  // prefer, row 0 is taken, and its value is empty rather than the unknown text, because there is
  // no error.
  untyped.set("type", Dictionary{{"MediaID16", 7}});
  auto sheet = show(Array{untyped, untyped});
  EXPECT_EQ(sheet->zep_matrix()->selectedRow(), 0);
  EXPECT_EQ(line(*sheet, 0, 1), "");
}

TEST_F(SelectMediaSheet, AWideLabelColumnWidensTheSheetToExactlyWhatItNeeds) {
  Dictionary wide = rollInput();
  // A width text this long cannot fit the loaded sheet, which forces the widening.
  wide.set("wid", std::string(120, 'w'));
  auto sheet = show(Array{wide});
  const double loaded = 480;  // the nib's width
  const auto& f = sheet->inputFields()[0];
  // From left to right: the buttons, 16, the wider of the two labels, 8, and the wider of the two
  // values.
  const double columns = sheet->zep_matrix()->frame().width() + 16 +
                         std::max(f.typeLabel->frame().width(), f.secondLabel->frame().width()) +
                         8 + std::max(f.typeValue->frame().width(), f.secondValue->frame().width());
  // Adds the label on the left with its gap of 8 and a margin of 20 on each side.
  const double required = sheet->labelField()->frame().width() + 20 + 8 + columns + 20;
  // Without this the comparison below would not show that the sheet was widened at all.
  ASSERT_GT(required, loaded);
  EXPECT_EQ(sheet->window()->contentSize().width, required);
}

// The list comes from outside the sheet, so wrong types in it must end in blank texts and a usable
// sheet.
TEST_F(SelectMediaSheet, ListsOfTheWrongShapeGiveEmptyRowsNotACrash) {
  struct Case {
    const char* what;
    Value media;
    std::size_t rows;
  };
  Dictionary textNumbers = sheetInput();
  // Each of the three entries has the wrong type, a number for a text and texts for numbers, while
  // the dictionary itself is well formed.
  textNumbers.set("input", Dictionary{{"Message", 5}, {"INPUTBINID", "one"}, {"INPUTBINTYPE", "2"}});
  // An entry that is no dictionary still takes up a row, so "a" and 3 give two rows and row
  // numbers keep matching list positions. A missing list and an empty one give none.
  const Case cases[] = {{"no list", Value(), 0},
                        {"a list of texts", Array{"a", 3}, 2},
                        {"texts for numbers", Array{textNumbers}, 1},
                        {"empty list", Array{}, 0}};
  for (const Case& c : cases) {
    auto sheet = show(c.media);
    EXPECT_EQ(sheet->inputFields().size(), c.rows) << c.what;
    // The buttons stay below the label.
    EXPECT_GT(sheet->labelField()->frame().minY(), sheet->zep_okButton()->frame().maxY()) << c.what;
    // Also pressed with no rows at all, where there is no selected input to report.
    sheet->closeSheetWithOK();
  }
}

}  // namespace
}  // namespace testprinttest
