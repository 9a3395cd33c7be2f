// The status sheet: its two layouts with the fixed text measurer (the
// message in bold 12 points: 6 points a character, 15 high), its button
// by sheet type, its result codes and the model ID it localises for.
//
// The nib's sheet is 420 wide, the message field's default rectangle
// 92, 72, 308 x 32, the button 86 x 32, the printer image 64 x 64.
#include <gtest/gtest.h>

#include "../test_bundle.h"
#include "caretaker/NotificationSheetController.h"
#include "platform/ui/testing.h"
#include "sheet_test_support.h"

namespace caretakertest {
namespace {

using caretaker::NotificationSheetController;
using platform::ui::makeRect;
using platform::ui::Size;

class NotificationSheet : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    sheet = std::make_unique<NotificationSheetController>(mainWindow.get());
    sheet->setEndNotification([this](NotificationSheetController& s, platform::Dictionary* c) {
      ends.push_back(s.zep_resultCode());
      contexts.push_back(c != nullptr);
    });
  }
  Size contentSize() { return sheet->window()->contentSize(); }

  std::unique_ptr<NotificationSheetController> sheet;
  std::vector<std::int64_t> ends;
  std::vector<bool> contexts;
};

TEST_F(NotificationSheet, LoadingKeepsTheNibsRectanglesAndStartsHidden) {
  EXPECT_EQ(sheet->zep_defaultTextRect(), makeRect(92, 72, 308, 32));
  EXPECT_EQ(sheet->zep_defaultSheetRect().size, (Size{420, 124}));
  EXPECT_FALSE(sheet->zep_isShown());
  EXPECT_EQ(sheet->zep_messageField()->font(), platform::ui::Font::boldSystemFont(12));
}

TEST_F(NotificationSheet, AShortMessageKeepsTheDefaultHeightAndShrinksOverAProgressBar) {
  // "Cleaning." one line: 15 + 2 = 17. Plain: at least 32 (the nib's field);
  // 20, message 32, 8, button 32, 20 = 112.
  sheet->showSheet("Cleaning.", 1, platform::Value());
  ASSERT_TRUE(sheet->zep_isShown());
  EXPECT_EQ(contentSize(), (Size{420, 112}));
  EXPECT_EQ(sheet->zep_messageField()->frame(), makeRect(92, 112 - 52, 308, 32));
  EXPECT_EQ(sheet->zep_printerImageView()->frame(), makeRect(20, 112 - 84, 64, 64));
  EXPECT_EQ(sheet->zep_button()->frame(), makeRect(314, 20, 86, 32));
  EXPECT_TRUE(sheet->window()->contentView()->lastLayoutReport().unsatisfiable.empty());

  // With the bar: the message 17; 8, bar 20, 8, button 32, 20: 20 + 17 + 8 + 20 + 8 + 32 + 20 =
  // 125.
  auto* bar = sheet->addProgressIndicator();
  EXPECT_EQ(bar->frame(), makeRect(0, 0, 420, 20));
  EXPECT_TRUE(bar->isIndeterminate());
  EXPECT_TRUE(bar->isAnimating());
  EXPECT_EQ(bar->maxValue(), 100);
  sheet->showSheet("Cleaning.", 1, platform::Value(true));
  EXPECT_EQ(contentSize(), (Size{420, 125}));
  EXPECT_EQ(sheet->zep_messageField()->frame(), makeRect(92, 125 - 37, 308, 17));
  EXPECT_EQ(bar->frame(), makeRect(92, 125 - 65, 308, 20));
  EXPECT_FALSE(bar->isHidden());
  EXPECT_TRUE(sheet->window()->contentView()->lastLayoutReport().unsatisfiable.empty());
}

TEST_F(NotificationSheet, ALongMessageGrowsTheField) {
  // Two words of 30 and 29 characters: 360 points, more than the 304 of a
  // line (308 less the insets): two lines, 30 + 2, the default height.
  sheet->showSheet(std::string(30, 'x') + " " + std::string(29, 'x'), 2, platform::Value());
  EXPECT_EQ(sheet->zep_messageField()->frame().height(), 32);
  sheet->showSheet("One\nTwo\nThree", 2, platform::Value());
  // Three lines: 45 + 2 = 47 > 32; 20 + 47 + 8 + 32 + 20.
  EXPECT_EQ(sheet->zep_messageField()->frame().height(), 47);
  EXPECT_EQ(contentSize().height, 127);
  sheet->showSheet("Cleaning.", 2, platform::Value());
  EXPECT_EQ(sheet->zep_messageField()->frame().height(), 32);
}

TEST_F(NotificationSheet, TheTypeChoosesTheButtonTitleAndTheDefaultButton) {
  struct Case {
    long type;
    const char* title;
    bool isDefault;
  };
  for (const Case& c : {Case{1, "Cancel", false}, Case{2, "Cancel", false}, Case{3, "OK", true},
                        Case{0, "Cancel", false}}) {
    SCOPED_TRACE(c.type);
    sheet->showSheet("Status", c.type, platform::Value());
    EXPECT_EQ(sheet->zep_button()->title(), c.title);
    EXPECT_EQ(sheet->window()->defaultButton() == sheet->zep_button(), c.isDefault);
  }
}

TEST_F(NotificationSheet, ASecondMessageEndsTheFirstWithZeroAndTheButtonEndsWithOne) {
  auto* bar = sheet->addProgressIndicator();
  sheet->showSheet("Cleaning.", 1, platform::Value(true));
  sheet->showSheet("Still cleaning.", 1, platform::Value(true));
  EXPECT_EQ(ends, (std::vector<std::int64_t>{0}));
  ASSERT_TRUE(sheet->zep_isShown());
  EXPECT_EQ(mainWindow->attachedSheet(), sheet->window());
  EXPECT_FALSE(bar->isHidden());  // shown again for the second message

  ASSERT_TRUE(platform::ui::click(*sheet->zep_button()));
  EXPECT_EQ(ends, (std::vector<std::int64_t>{0, 1}));
  EXPECT_EQ(contexts, (std::vector<bool>{false, false}));
  EXPECT_EQ(sheet->zep_resultCode(), 1);
  EXPECT_FALSE(sheet->zep_isShown());
  EXPECT_EQ(mainWindow->attachedSheet(), nullptr);
  EXPECT_TRUE(bar->isHidden());
  EXPECT_FALSE(bar->isAnimating());

  // Hidden: neither does anything.
  sheet->hideSheet();
  sheet->cancelJob();
  EXPECT_EQ(ends.size(), 2u);

  sheet->showSheet("Error.", 3, platform::Value());
  sheet->hideSheet();
  EXPECT_EQ(ends, (std::vector<std::int64_t>{0, 1, 0}));
}

TEST_F(NotificationSheet, TheButtonTitleIsLocalisedForTheDirectorsModel) {
  // A list whose Cancel key differs for model 611; the table lacks both
  // keys, so each shows as itself.
  const auto entry = [](const char* forModel) {
    return platform::Value(platform::Dictionary{
        {"LocalizeType", platform::Dictionary{{"V611", "611"}}},
        {"LocalizeKey", platform::Dictionary{{"DEFAULT", "PlainCancel"}, {"V611", forModel}}}});
  };
  ScratchBundle bundle(
      {{"ZEPLocalizeInfo.plist",
        plistText(platform::Dictionary{
            {"NotificationSheet", platform::Dictionary{{"BtnCancel", entry("StopCancel")}}}})}});
  sheet->showSheet("Status", 1, platform::Value());
  EXPECT_EQ(sheet->zep_button()->title(), "PlainCancel");  // no director: model 0
  sheet->hideSheet();

  DirectorWindowController controller(mainWindow, 611);
  sheet->showSheet("Status", 1, platform::Value());
  EXPECT_EQ(sheet->zep_button()->title(), "StopCancel");
  // The list has no OK entry: an empty title, the sheet still shows.
  sheet->showSheet("Error", 3, platform::Value());
  EXPECT_EQ(sheet->zep_button()->title(), "");
  EXPECT_TRUE(sheet->zep_isShown());
}

}  // namespace
}  // namespace caretakertest
