// BatteryLevelView: the battery of a battery-powered printer, drawn as a
// grey body with a terminal, a green charge bar in four steps, and the
// caution or stop sign above it when the charge is low or out. Nothing is
// drawn without information, while the printer runs on its power adapter
// ("AC") or its state is unknown ("UK"), or for a level below 0.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/drawing.h"
#include "platform/ui/image.h"

namespace caretaker::supplies {

// What the maintenance object reports, with the sign to draw.
struct BatteryInformation {
  std::optional<std::string> status;  // "ZEPPrinterBatteryStatus"
  // "ZEPPrinterBatteryLevel": percent; a missing level counts as 0.
  std::optional<std::int64_t> level;
  std::shared_ptr<platform::ui::Image> statusImage;  // "BatteryStatusImage"
};

class BatteryLevelView : public platform::ui::CustomView {
 public:
  static constexpr double kBodyWidth = 72;
  static constexpr double kBodyHeight = 100;

  using CustomView::CustomView;
  std::string className() const override { return "BatteryLevelView"; }

  const std::optional<BatteryInformation>& batteryInformation() const { return information_; }
  void setBatteryInformation(std::optional<BatteryInformation> information) {
    information_ = std::move(information);
  }

  // The charge bar's height for a level: below 40 8, to 69 32, to 99 56,
  // from 100 80.
  static double chargeBarHeight(std::int64_t level);
  // Whether the status means no battery is in use ("AC" or "UK").
  static bool runsWithoutBattery(const std::optional<std::string>& status);

  void drawRect(platform::ui::GraphicsContext& context, platform::ui::Rect dirty) override;

 private:
  std::optional<BatteryInformation> information_;
};

}  // namespace caretaker::supplies
