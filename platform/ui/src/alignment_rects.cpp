// Alignment rectangles of views: the frame less the alignment insets.
#include "platform/ui/combo_box.h"
#include "platform/ui/control_metrics.h"
#include "platform/ui/view.h"

namespace platform::ui {

// Converts between a view's frame and its alignment rectangle, with the flip read from the
// superview because both lie in its coordinates. Both directions ask alignmentRectInsets, so a
// combo box answers with the metrics of its control size and other views with the insets set on
// them, if any. The two conversions undo each other, so a change to one needs the mirrored change
// in the other.
AlignmentInsets View::alignmentRectInsets() const { return alignmentInsets_.value_or(AlignmentInsets{}); }

AlignmentInsets ComboBox::alignmentRectInsets() const {
  return ControlMetrics::standard().metric(ControlKind::ComboBox, controlSize()).alignmentInsets;
}

Rect View::alignmentRectForFrame(Rect frame) const {
  const AlignmentInsets insets = alignmentRectInsets();
  const bool flipped = superview() != nullptr && superview()->isFlipped();
  // With insets of 1 at the top and 3 at the bottom, a frame at y 10 has its alignment rectangle
  // at 13, or at 11 under a flipped superview; the height shrinks by 4 either way.
  const double belowY = flipped ? insets.top : insets.bottom;  // at the lower y
  return makeRect(frame.minX() + insets.left, frame.minY() + belowY,
                  frame.width() - insets.left - insets.right,
                  frame.height() - insets.top - insets.bottom);
}

Rect View::frameForAlignmentRect(Rect alignmentRect) const {
  const AlignmentInsets insets = alignmentRectInsets();
  const bool flipped = superview() != nullptr && superview()->isFlipped();
  const double belowY = flipped ? insets.top : insets.bottom;
  return makeRect(alignmentRect.minX() - insets.left, alignmentRect.minY() - belowY,
                  alignmentRect.width() + insets.left + insets.right,
                  alignmentRect.height() + insets.top + insets.bottom);
}

}  // namespace platform::ui
