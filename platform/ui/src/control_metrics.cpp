// The control geometry table.
#include "platform/ui/control_metrics.h"

namespace platform::ui {

// The controls whose shape fills their frame: nothing to leave out when
// they are aligned.
constexpr AlignmentInsets kNoInsets{};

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
      return ControlMetric{2, 2, 0, 0, 0, 0, kNoInsets};
    case ControlKind::TextField:
      return ControlMetric{4, 4, 3, 2, 0, 0, kNoInsets};
    case ControlKind::PushButton:
      return ControlMetric{20, 20, 0, 0, bySize(32, 28, 22), 0, kNoInsets};
    case ControlKind::CheckBox:
      // The box with its gap stands before the title (after it when the
      // image is on the trailing side: the width is the same).
      return ControlMetric{bySize(20, 16, 14), 2, 0, 0, bySize(18, 14, 12), 0, kNoInsets};
    case ControlKind::PopUpButton:
      return ControlMetric{11, 27, 0, 0, bySize(26, 22, 19), 0, kNoInsets};
    case ControlKind::Disclosure:
      return ControlMetric{0, 0, 0, 0, 13, 13, kNoInsets};
    case ControlKind::HelpButton:
      return ControlMetric{0, 0, 0, 0, bySize(21, 18, 15), bySize(21, 18, 15), kNoInsets};
    case ControlKind::Slider:
      return ControlMetric{0, 0, 0, 0, bySize(25, 22, 17), 0, kNoInsets};
    case ControlKind::ImageButton:
      return ControlMetric{0, 0, 0, 0, 20, 20, kNoInsets};
    case ControlKind::ComboBox:
      // The arrow button stands 3 points beyond the field's trailing edge
      // and its shadow 2 points below it: the shape to align is the field.
      return ControlMetric{4, 23, 3, 2, bySize(26, 22, 19), 0, AlignmentInsets{0, 0, 2, 3}};
    case ControlKind::DatePicker:
      // The stepper beside the field (16 points and a gap of 2).
      return ControlMetric{4, 22, 3, 2, bySize(27, 22, 19), 0, AlignmentInsets{}};
  }
  return {};
}

}  // namespace platform::ui
