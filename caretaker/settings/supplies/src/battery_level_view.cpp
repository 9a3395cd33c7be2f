// The drawn battery.
#include <cmath>

#include "caretaker/supplies/BatteryLevelView.h"

namespace caretaker::supplies {

namespace {

using platform::ui::Rect;
using platform::ui::RGBAColour;

// Draws a battery from the information last given to the view: grey rectangles for the body and
// its terminal, white ones over them that leave a grey outline, then a green charge bar and, if
// there is one, a status image above. Later fills cover earlier ones, so their order matters.
// Nothing is drawn without information, for a printer that runs without a battery, or for a
// negative level.
constexpr RGBAColour kBatteryGrey{128.0 / 255, 128.0 / 255, 128.0 / 255, 1};
constexpr RGBAColour kBatteryWhite{1, 1, 1, 1};
constexpr RGBAColour kChargeGreen{37.0 / 255, 130.0 / 255, 0, 1};
// The sign stands 5 points above the terminal.
constexpr double kSignAbove = 119;

}  // namespace

// The bar grows in four steps, not in proportion: 39 gives 8 points, 40 gives 32, 99 gives 56 and
// 100 gives 80. Level 0 still shows the shortest bar.
double BatteryLevelView::chargeBarHeight(std::int64_t level) {
  if (level < 40) return 8;
  if (level < 70) return 32;
  if (level < 100) return 56;
  return 80;
}

bool BatteryLevelView::runsWithoutBattery(const std::optional<std::string>& status) {
  return status == "AC" || status == "UK";
}

void BatteryLevelView::drawRect(platform::ui::GraphicsContext& context, Rect /*dirty*/) {
  if (!information_ || runsWithoutBattery(information_->status)) return;
  // A missing level counts as 0 and draws the shortest bar; a negative one draws no battery.
  const std::int64_t level = information_->level.value_or(0);
  if (level < 0) return;
  const Rect area = bounds();
  const double x = std::trunc((area.width() - kBodyWidth) / 2);
  const double y = std::trunc((area.height() - kBodyHeight) / 2);
  context.fillRect({platform::ui::makeRect(x, y, kBodyWidth, kBodyHeight), kBatteryGrey});
  context.fillRect({platform::ui::makeRect(x + 17, y + 100, 38, 14), kBatteryGrey});
  context.fillRect({platform::ui::makeRect(x + 5, y + 5, 62, 90), kBatteryWhite});
  context.fillRect({platform::ui::makeRect(x + 22, y + 100, 28, 9), kBatteryWhite});
  context.fillRect(
      {platform::ui::makeRect(x + 10, y + 10, 52, chargeBarHeight(level)), kChargeGreen});
  if (const auto& image = information_->statusImage) {
    const platform::ui::Size size = image->size();
    image->drawInRect(context,
                      Rect{{std::trunc((area.width() - size.width) / 2), y + kSignAbove}, size});
  }
}

}  // namespace caretaker::supplies
