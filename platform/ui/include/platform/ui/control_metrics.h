// The one table of control geometry: text insets, bezel heights, box and
// arrow widths per kind of control and control size. sizeToFit, fitted
// heights and intrinsic sizes use only this table and the text measurer, so
// a size in a test is plain arithmetic. The figures are this model's own; a
// renderer draws within the frames they give.
#pragma once

#include "platform/ui/alignment_insets.h"
#include "platform/ui/text_measurer.h"

namespace platform::ui {

enum class ControlKind {
  Label,        // a text field without bezel: the panels' titles
  TextField,    // an editable, bezeled text field
  PushButton,   // a rounded push button
  CheckBox,     // a check box (and a radio button: same box)
  PopUpButton,  // a pop-up button
  Disclosure,   // a disclosure triangle
  HelpButton,   // the round help button
  Slider,       // a horizontal slider with tick marks
  ImageButton,  // a borderless button showing only an image
  ComboBox,     // an editable combo box: a field with its arrow button
  DatePicker,   // a time picker: a field with a stepper beside it
};

struct ControlMetric {
  double leadingInset = 0;   // from the frame's leading edge to the text (box, arrows included)
  double trailingInset = 0;  // from the text to the frame's trailing edge
  double topInset = 0;       // above the first line of text
  double bottomInset = 0;    // below the last line of text
  double height = 0;         // the fixed frame height of a single-line control (0: from the text)
  double width = 0;          // the fixed frame width (0: from the text)
  // The frame's decoration outside the control's shape, which layout
  // constraints leave out (alignment_insets.h).
  AlignmentInsets alignmentInsets;
};

class ControlMetrics {
 public:
  static const ControlMetrics& standard();
  ControlMetric metric(ControlKind kind, ControlSize size) const;
};

}  // namespace platform::ui
