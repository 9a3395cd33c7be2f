// The battery panel: the drawn battery's charge bar and sign, and which
// texts show for a status and level.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/supplies/BatteryLevelViewController.h"
#include "platform/ui/application.h"
#include "test_bundle.h"

namespace {

using caretaker::supplies::BatteryInformation;
using caretaker::supplies::BatteryLevelView;
using caretaker::supplies::BatteryLevelViewController;
using platform::ui::FillRect;
using platform::ui::makeRect;

// Checks the battery panel in two halves. The drawing tests give a BatteryLevelView a status,
// level and image, then read the draw list it returns, so positions and sizes are compared as
// numbers and no screen is needed. The controller tests cover the steps before that: reading an
// answer into status and level, choosing the sign image for a status, and showing or hiding the
// texts. Expected coordinates grow upwards, with the terminal resting on the body's top edge.
constexpr platform::ui::RGBAColour kGreen{37.0 / 255, 130.0 / 255, 0, 1};

// Keeps the filled rectangles in drawing order and drops other primitives, so the tests can
// address the body, the terminal and the bar by index.
std::vector<FillRect> fills(const platform::ui::DrawList& list) {
  std::vector<FillRect> found;
  for (const auto& command : list)
    if (const auto* fill = std::get_if<FillRect>(&command.primitive)) found.push_back(*fill);
  return found;
}

// A view of 200 x 300: the body's corner at ((200 - 72) / 2, (300 - 100) /
// 2) = (64, 100).
TEST(BatteryLevel, TheChargeBarHasFourSteps) {
  // The pairs sit on both sides of each threshold: 39 still gives 8, 40 gives 32, 70 gives 56 and
  // 100 gives 80, so each step adds 24. The last level does not fit in 32 signed bits, so a
  // narrowing conversion on the way would show up here.
  const std::pair<std::int64_t, double> cases[] = {{0, 8},   {39, 8},  {40, 32},  {69, 32},
                                                   {70, 56}, {99, 56}, {100, 80}, {4000000000, 80}};
  for (const auto& [level, height] : cases) {
    BatteryLevelView view(makeRect(0, 0, 200, 300));
    view.setBatteryInformation(BatteryInformation{"FLL", level, nullptr});
    const auto drawn = fills(view.display());
    // Stops the test before the indexes below could run past the end of the list.
    ASSERT_EQ(drawn.size(), 5u) << level;
    EXPECT_EQ(drawn[0].rect, makeRect(64, 100, 72, 100));
    // The terminal is centred on the body, (72 - 38) / 2 = 17 in from its left edge, and starts at
    // the body's top, 100 + 100 = 200.
    EXPECT_EQ(drawn[1].rect, makeRect(64 + 17, 200, 38, 14));
    // The bar is the last fill, so it lies over the others. It is inset by 10: 72 - 20 leaves a
    // width of 52, and a full bar of 80 leaves 10 free at the top.
    EXPECT_EQ(drawn[4].rect, makeRect(74, 110, 52, height)) << level;
    EXPECT_EQ(drawn[4].colour, kGreen);
  }
}

TEST(BatteryLevel, NothingIsDrawnWithoutABatteryInUse) {
  // A level of -1 suppresses the drawing even with status LOW, while AC and UK suppress it even
  // with a usable level of 80.
  const std::optional<BatteryInformation> cases[] = {
      std::nullopt, BatteryInformation{"AC", 80, nullptr}, BatteryInformation{"UK", 80, nullptr},
      BatteryInformation{"LOW", -1, nullptr}};
  for (const auto& information : cases) {
    BatteryLevelView view(makeRect(0, 0, 200, 300));
    view.setBatteryInformation(information);
    EXPECT_TRUE(view.display().empty());
  }
  // A missing level counts as 0: the smallest bar.
  BatteryLevelView view(makeRect(0, 0, 200, 300));
  view.setBatteryInformation(BatteryInformation{std::nullopt, std::nullopt, nullptr});
  EXPECT_EQ(fills(view.display()).back().rect.height(), 8);
}

// The sign stands centred, 119 above the body's bottom (5 above the
// terminal), drawn whole at its own size.
TEST(BatteryLevel, LowAndOutDrawTheirSignAboveTheTerminal) {
  caretakertest::useInstalledBundle();
  // Choosing the image needs neither printer nor main view, so a controller built from null
  // pointers is enough.
  BatteryLevelViewController controller(nullptr, nullptr, nullptr, nullptr);
  for (const char* status : {"LOW", "OUT"}) {
    const auto image = controller.zepbatteryStatusImageWithStatus(std::string(status));
    ASSERT_NE(image, nullptr) << status;
    BatteryLevelView view(makeRect(0, 0, 200, 300));
    view.setBatteryInformation(BatteryInformation{status, 20, image});
    const auto list = view.display();
    std::optional<platform::ui::Rect> sign;
    for (const auto& command : list)
      if (const auto* drawn = std::get_if<platform::ui::DrawImage>(&command.primitive))
        sign = drawn->destination;
    ASSERT_TRUE(sign.has_value()) << status;
    // 219 is the body's bottom at 100 plus 119; the terminal ends at 214, which leaves the gap of
    // 5. Truncation keeps x whole for odd widths: an image 33 wide would start at 83, not 83.5.
    EXPECT_EQ(sign->origin,
              (platform::ui::Point{std::trunc((200 - image->size().width) / 2), 219}));
    EXPECT_EQ(sign->size, image->size());
  }
  // The match is exact and case-sensitive, so "low" gets no sign.
  for (const char* other : {"FLL", "AC", "low", ""})
    EXPECT_EQ(controller.zepbatteryStatusImageWithStatus(std::string(other)), nullptr) << other;
  EXPECT_EQ(controller.zepbatteryStatusImageWithStatus(std::nullopt), nullptr);
}

TEST(BatteryLevel, TheTextsFollowTheStatusAndLevel) {
  caretakertest::useInstalledBundle();
  platform::ui::View mainView(makeRect(0, 0, 480, 300));
  caretaker::VQUtilityPrinterModel record;
  record.zep_modelNumber = 462;
  BatteryLevelViewController controller(
      std::make_shared<caretaker::VQUtilityBatteryLevelInformation>(),
      std::make_shared<caretaker::VQPrinterInformation>(record),
      std::make_shared<caretaker::VQUtilityLocalizeBatteryLevel>(462), &mainView);
  ASSERT_NE(controller.zep_updateButton(), nullptr);
  // Before any answer: the explanation and the Update button only.
  EXPECT_TRUE(controller.zep_titleField()->isHidden());
  EXPECT_FALSE(controller.zep_messageField()->isHidden());
  EXPECT_TRUE(controller.zep_noBatteryMessageField()->isHidden());
  // In a main view 480 wide this leaves a margin of 20 on the right, equal to the one below the
  // button.
  EXPECT_EQ(controller.zep_updateButton()->frame().maxX(), 460);
  EXPECT_EQ(controller.zep_updateButton()->frame().minY(), 20);

  struct Case {
    std::optional<std::string> status;
    std::optional<std::int64_t> level;
    bool title, message, update, noBattery;  // shown
  };
  // Having no status and no level hides the title, but either one alone brings it back. A level of
  // -1 hides the title and keeps the explanation and button, whereas AC and UK replace all three
  // with the no-battery text.
  const Case cases[] = {
      {"FLL", 80, true, true, true, false},
      {"LOW", -1, false, true, true, false},
      {"AC", 80, false, false, false, true},
      {"UK", std::nullopt, false, false, false, true},
      {std::nullopt, std::nullopt, false, true, true, false},
      {std::nullopt, 50, true, true, true, false},
      {"unknown", std::nullopt, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status.value_or("(none)"));
    // One controller runs through all the cases, so each update must also undo the previous one:
    // the row after UK needs the explanation and button back.
    controller.zepupdateMessageWithBatteryStatus(c.status, c.level);
    EXPECT_EQ(!controller.zep_titleField()->isHidden(), c.title);
    EXPECT_EQ(!controller.zep_messageField()->isHidden(), c.message);
    EXPECT_EQ(!controller.zep_updateButton()->isHidden(), c.update);
    EXPECT_EQ(!controller.zep_noBatteryMessageField()->isHidden(), c.noBattery);
  }
}

TEST(BatteryLevel, TheAnswerIsReadAsStatusAndLevel) {
  using platform::Dictionary;
  // The level arrives as text and has to come out as the number 35.
  const auto read = BatteryLevelViewController::batteryInformationOf(platform::Value(
      Dictionary{{"ZEPPrinterBatteryStatus", "LOW"}, {"ZEPPrinterBatteryLevel", "35"}}));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->status, "LOW");
  EXPECT_EQ(read->level, 35);
  EXPECT_FALSE(BatteryLevelViewController::batteryInformationOf(platform::Value()).has_value());
  EXPECT_FALSE(BatteryLevelViewController::batteryInformationOf(platform::Value(platform::Array{}))
                   .has_value());
  const auto empty =
      BatteryLevelViewController::batteryInformationOf(platform::Value(Dictionary{}));
  // An empty dictionary still counts as an answer, with both fields unset; a null value or an
  // array gives no information at all.
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->status, std::nullopt);
  EXPECT_EQ(empty->level, std::nullopt);
}

}  // namespace
