// The pictures of the manual head-alignment sheet, as lists of filled
// rectangles in a view's own coordinates (y up): the simulated pattern of a
// column next to its slider, one patch per slider tick, and the stylised
// sheet of paper around the columns. The constants make the patches line
// up with the slider's ticks.
//
// Slider types: 0 a vertical slider with horizontal patches (and optional
// centre lines), 1 a horizontal slider with pairs of horizontal bars, 2 a
// horizontal slider with groups of vertical lines. A column whose slider
// has fewer than two ticks draws no pattern: its spacing is undefined.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/draw_list.h"
#include "platform/ui/geometry.h"

namespace caretaker::testprint {

using Patches = std::vector<platform::ui::FillRect>;

// What a column's pattern depends on.
struct ColumnPattern {
  platform::ui::Rect bounds;          // the sample view's bounds
  std::int64_t ticks = 0;             // the slider's tick marks (maximum - minimum + 1)
  double knobThickness = 0;           // the slider's knob thickness
  double sliderFrameWidth = 25;       // type 0: the vertical slider's width
  std::int64_t minimum = 0;           // the column's minimum setting
  double heightMagnification = 1;     // type 0
  std::int64_t centreLines = 0;       // type 0
  std::int64_t alphaPattern = 0;      // type 0: 1 fades the centre lines toward both ends
  platform::ui::RGBAColour colour;    // the column's colour
};

// The grey of the patterns' reference halves.
inline constexpr platform::ui::RGBAColour kPatternGrey{0.4, 0.4, 0.4, 1};

// The pattern of a column by its slider type; none for other types.
Patches alignmentSamplePatches(std::int32_t sliderType, const ColumnPattern& column);
Patches verticalSliderPatches(const ColumnPattern& column);
Patches horizontalBarPatches(const ColumnPattern& column);
Patches verticalLinePatches(const ColumnPattern& column);
// The brightness of the centre lines at tick i of n with the alpha
// pattern 1: rising from 0 at both ends to the colour's brightness B.
double centreLineBrightness(std::int64_t tick, std::int64_t ticks, double brightness);
// The stylised sheet: a black frame, the sheet's grey outline with a
// folded corner and its shaded flap.
Patches alignmentBoxPatches(platform::ui::Rect bounds);

}  // namespace caretaker::testprint
