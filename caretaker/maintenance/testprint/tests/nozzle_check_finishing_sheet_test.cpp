// The nozzle-check result sheet: the page range of a print count, the
// pictures side by side with their explanations starting at one height,
// the sheet's width from the pictures', the explanation of a cartridge type
// without its own entry, and the image-less variant's buttons.
#include <gtest/gtest.h>

#include "caretaker/testprint/NozzleCheckFinishingSheetController.h"
#include "sheet_test_support.h"
#include "test_bundle.h"
#include "test_print_fixture.h"

namespace testprinttest {
namespace {

using caretaker::GuidanceSheetController;
using caretaker::testprint::NozzleCheckFinishingSheetController;
using platform::Dictionary;

TEST(NozzleCheckPageRange, ACountShowsTheBlockOfFiftyItsPatternFellIn) {
  struct Case {
    std::int64_t count;
    const char* text;
  };
  // Blocks end on multiples of fifty, and the end belongs to its own block: 50 gives "1-50" and 51
  // gives "51-100". A count of 0 falls into the first block instead of one before it.
  const Case cases[] = {{0, "1-50 Pages"},    {1, "1-50 Pages"},     {50, "1-50 Pages"},
                        {51, "51-100 Pages"}, {100, "51-100 Pages"}, {101, "101-150 Pages"},
                        {150, "101-150 Pages"}};
  for (const Case& c : cases)
    EXPECT_EQ(NozzleCheckFinishingSheetController::pageRangeText(c.count), c.text) << c.count;
}

// Pictures are given under "Normal" alone, with separate names for the good and the bad pattern.
// The names match the bundle's files without their extension.
Dictionary patternSection() {
  return Dictionary{
      {"ZEPUtilityNozzleCheck",
       Dictionary{{"ZEPUtilityCheckNozzleCheckPattern",
                   Dictionary{{"Normal", Dictionary{{"OK", Dictionary{{"Image", "TestOK"}}},
                                                    {"NG", Dictionary{{"Image", "TestNG"}}}}}}}}}};
}

class NozzleCheckFinishingSheet : public ::testing::Test {
 protected:
  // Builds and shows a sheet the way the view does. A print number of -1 stands for none and
  // leaves out the page label; other counts appear as their block of fifty.
  std::shared_ptr<NozzleCheckFinishingSheetController> show(
      GuidanceSheetController::Text cartridge, bool imageLess, std::int64_t printNumber) {
    auto sheet = std::make_shared<NozzleCheckFinishingSheetController>(
        nullptr, printerInformation(patternSection(), false, false), testPrintTexts(), cartridge,
        imageLess, printNumber);
    sheet->setZep_mainWindow(mainWindow.get());
    // The default button depends on the variant: OK without pictures, Cancel with them. It is set
    // before the sheet is shown.
    if (imageLess)
      sheet->okButtonSetDefault();
    else
      sheet->cancelButtonSetDefault();
    // The callback keeps a pointer to this fixture and files each end's code and context in the
    // receiver, so a sheet that stays open leaves no entry.
    sheet->setEndGuidance(&receiver, [this](GuidanceSheetController& s, Dictionary* c) {
      receiver.record(s.returnCode(), c);
    });
    sheet->showGuidance();
    return sheet;
  }
  // OK 200 x 120, NG 180 x 100.
  caretakertest::ScratchBundle bundle{
      {{"TestOK.tiff", tiffOfSize(200, 120)}, {"TestNG.tiff", tiffOfSize(180, 100)}}};
  std::shared_ptr<platform::ui::Window> mainWindow =
      std::make_shared<platform::ui::Window>(platform::ui::Size{640, 480});
  caretakertest::RecordingReceiver receiver;
};

TEST_F(NozzleCheckFinishingSheet, PicturesSideBySideWithTheirTextsAtOneHeight) {
  auto sheet = show(std::nullopt, false, 51);
  ASSERT_NE(sheet->okImageView(), nullptr);
  ASSERT_NE(sheet->ngImageView(), nullptr);
  // 200 + 40 + 10 + 180.
  EXPECT_EQ(sheet->window()->contentSize().width, 430);
  const auto ok = sheet->okImageView()->frame();
  const auto ng = sheet->ngImageView()->frame();
  EXPECT_EQ(ok.minX(), 20);
  EXPECT_EQ(ng.maxX(), 430 - 20);
  EXPECT_EQ(ok.maxY(), ng.maxY());  // tops level
  const auto okText = sheet->okTextField()->frame();
  const auto ngText = sheet->ngTextField()->frame();
  // 10 under the taller picture, 10 + 20 under the shorter one.
  EXPECT_EQ(ok.minY() - okText.maxY(), 10);
  // The right picture is 20 lower in height with its top level with the other, so its explanation
  // has to start 20 further down to stand at the same height.
  EXPECT_EQ(ng.minY() - ngText.maxY(), 30);
  EXPECT_EQ(okText.minX(), ok.minX());
  EXPECT_EQ(ngText.minX(), ng.minX());
  // Each explanation is as wide as its picture, so a longer text wraps downwards and does not run
  // into its neighbour.
  EXPECT_EQ(okText.width(), 200);
  EXPECT_EQ(ngText.width(), 180);
  EXPECT_EQ(sheet->okTextField()->stringValue(), "pattern2/Normal");
  EXPECT_EQ(sheet->ngTextField()->stringValue(), "pattern3/Normal");
  ASSERT_NE(sheet->printNumberField(), nullptr);
  EXPECT_EQ(sheet->printNumberField()->stringValue(), "51-100 Pages");
  // The label below the taller (here: equal, the NG) explanation, the
  // buttons below the label, at the standard spacing.
  const auto label = sheet->printNumberField()->frame();
  EXPECT_EQ(label.minX(), 20);
  EXPECT_EQ(ngText.minY() - label.maxY(), 8);
  EXPECT_EQ(label.minY() - sheet->zep_okButton()->frame().maxY(), 8);
  // The frames alone could look right while constraints conflict, so the layout must also report
  // none it could not meet.
  EXPECT_EQ(sheet->window()->contentView()->lastLayoutReport().unsatisfiable,
            std::vector<std::string>{});
}

TEST_F(NozzleCheckFinishingSheet, WithoutAPrintNumberTheButtonsFollowTheTallerExplanation) {
  auto sheet = show(std::nullopt, false, -1);
  EXPECT_EQ(sheet->printNumberField(), nullptr);
  const auto ngText = sheet->ngTextField()->frame();
  // Without the label the buttons move up and keep the same spacing of 8, now measured from the
  // explanation.
  EXPECT_EQ(ngText.minY() - sheet->zep_okButton()->frame().maxY(), 8);
}

TEST_F(NozzleCheckFinishingSheet, ACartridgeWithoutItsOwnTextShowsTheNormalOne) {
  struct Case {
    GuidanceSheetController::Text cartridge;
    const char* informative;
  };
  // "X" has no text of its own and falls back to the normal one, as does a missing cartridge type.
  // "Photo" shows that an existing entry takes precedence.
  const Case cases[] = {{"X", "pattern1/Normal"},
                        {std::nullopt, "pattern1/Normal"},
                        {"Photo", "pattern1/Photo"}};
  for (const Case& c : cases) {
    auto sheet = show(c.cartridge, false, -1);
    EXPECT_EQ(sheet->zep_informativeField()->stringValue(), c.informative);
    // Hidden before the next one is shown, since the sheets of all rows share one main window.
    sheet->hideGuidance();
  }
}

TEST_F(NozzleCheckFinishingSheet, TheImageLessHelpButtonKeepsTheSheetOpen) {
  // The extra button of a sheet without an action of its own asks the
  // view, by its panel name.
  receiver.panelName = "ZEPUtilityNozzleCheck";
  auto sheet = show(std::nullopt, true, -1);
  EXPECT_EQ(sheet->okImageView(), nullptr);
  EXPECT_EQ(sheet->zep_extraButton()->title(), "GuideBtnInitialCheck");
  // The extra button is not an ending: help is opened once, the sheet stays up and no end is
  // recorded, so the user can still answer afterwards.
  sheet->extraButtonClick();
  EXPECT_EQ(receiver.helpOpened, 1);
  EXPECT_TRUE(sheet->isShown());
  EXPECT_TRUE(receiver.ends.empty());
  sheet->closeSheetWithCancel();
  ASSERT_EQ(receiver.ends.size(), 1u);
  // The codes are 2 for Cancel and 1 for OK.
  EXPECT_EQ(receiver.ends[0].code, 2);
  // The first sheet has ended, so OK is tried on a new one; its result is the last entry in the
  // receiver.
  auto again = show(std::nullopt, true, -1);
  again->closeSheetWithOK();
  EXPECT_EQ(receiver.ends.back().code, 1);
}

}  // namespace
}  // namespace testprinttest
