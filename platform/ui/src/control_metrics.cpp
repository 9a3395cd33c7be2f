// The control geometry table.
#include "platform/ui/control_metrics.h"

namespace platform::ui {

const ControlMetrics& ControlMetrics::standard() {
  static const ControlMetrics metrics;
  return metrics;
}

ControlMetric ControlMetrics::metric(ControlKind kind, ControlSize size) const {
  const int s = static_cast<int>(size);  // 0 regular, 1 small, 2 mini
  auto bySize = [s](double regular, double small, double mini) {
    return s == 0 ? regular : s == 1 ? small : mini;
  };
  switch (kind) {
    case ControlKind::Label:
      return ControlMetric{2, 2, 0, 0, 0, 0};
    case ControlKind::TextField:
      return ControlMetric{4, 4, 3, 2, 0, 0};
    case ControlKind::PushButton:
      return ControlMetric{20, 20, 0, 0, bySize(32, 28, 22), 0};
    case ControlKind::CheckBox:
      // The box with its gap stands before the title (after it when the
      // image is on the trailing side: the width is the same).
      return ControlMetric{bySize(20, 16, 14), 2, 0, 0, bySize(18, 14, 12), 0};
    case ControlKind::PopUpButton:
      return ControlMetric{11, 27, 0, 0, bySize(26, 22, 19), 0};
    case ControlKind::Disclosure:
      return ControlMetric{0, 0, 0, 0, 13, 13};
    case ControlKind::HelpButton:
      return ControlMetric{0, 0, 0, 0, bySize(21, 18, 15), bySize(21, 18, 15)};
    case ControlKind::Slider:
      return ControlMetric{0, 0, 0, 0, bySize(25, 22, 17), 0};
    case ControlKind::ImageButton:
      return ControlMetric{0, 0, 0, 0, 20, 20};
  }
  return {};
}

}  // namespace platform::ui
