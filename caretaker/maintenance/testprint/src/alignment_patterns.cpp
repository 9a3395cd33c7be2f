// The head-alignment sheet's pictures (see alignment_patterns.h).
#include "caretaker/testprint/alignment_patterns.h"

#include <algorithm>
#include <cmath>

namespace caretaker::testprint {

namespace ui = platform::ui;

namespace {

// Turns a column's geometry and colour into lists of filled rectangles, without drawing them.
// alignmentSamplePatches picks one of three generators by slider type; each places its shapes tick
// by tick and returns them in paint order. Fewer than two ticks give an empty list, since the
// spacing divides by the gaps between ticks. alignmentBoxPatches separately builds the surrounding
// frame.
double whole(double value) { return std::trunc(value); }

ui::FillRect patch(double x, double y, double w, double h, ui::RGBAColour colour) {
  return ui::FillRect{ui::makeRect(x, y, w, h), colour};
}

// The colour with another brightness (hue and saturation kept), alpha 1.
ui::RGBAColour withBrightness(ui::RGBAColour c, double brightness) {
  // The largest channel counts as brightness; black would divide by zero, hence the early return.
  const double max = std::max({c.r, c.g, c.b});
  if (max <= 0) return ui::RGBAColour{0, 0, 0, 1};
  const double scale = brightness / max;
  return ui::RGBAColour{c.r * scale, c.g * scale, c.b * scale, 1};
}

}  // namespace

// Ramps from 0 at both end ticks to full brightness in the middle. Seven ticks step by b/3: 0,
// b/3, 2b/3, b, 2b/3, b/3, 0. Six have two middle ticks and step by b/2: 0, b/2, b, b, b/2, 0. One
// or two ticks give 0.
double centreLineBrightness(std::int64_t tick, std::int64_t ticks, double brightness) {
  const float b = static_cast<float>(brightness);
  const std::int64_t half = ticks / 2;
  if (ticks % 2 == 1) {
    const float step = half > 0 ? b / static_cast<float>(half) : 0.0f;
    if (tick <= half) return std::min(static_cast<float>(tick) * step, b);
    return static_cast<float>(ticks - 1 - tick) * step;
  }
  const std::int64_t steps = (ticks - 1) / 2;
  const float step = steps > 0 ? b / static_cast<float>(steps) : 0.0f;
  if (tick < half) return std::min(static_cast<float>(tick) * step, b);
  return static_cast<float>(ticks - 1 - tick) * step;
}

Patches verticalSliderPatches(const ColumnPattern& c) {
  Patches out;
  const std::int64_t n = c.ticks;
  if (n < 2) return out;
  const double x0 = c.bounds.minX(), y0 = c.bounds.minY();
  const double knob = whole(c.knobThickness);
  // Half the tick distance, with the end ticks half a knob inside the bounds. Height 110, knob 10
  // and 11 ticks give h 5; a magnification of 2 then makes patches 10 high that just touch.
  const double h = (c.bounds.height() - knob) / static_cast<double>(2 * n - 2);
  const double w = whole(c.bounds.width() - 1.2 * c.sliderFrameWidth);
  const double p = c.heightMagnification * h;
  const double q = whole(p / static_cast<double>(c.centreLines + 1) + 0.5);
  const double brightness = std::max({c.colour.r, c.colour.g, c.colour.b});
  for (std::int64_t i = 0; i < n; ++i) {
    const double y = y0 + 2 * h * static_cast<double>(i) + knob / 2 - p / 2;
    out.push_back(patch(x0, y, w, p, c.colour));
    // With alphaPattern 1 and three or more ticks, the lines fade from black at the ends to the
    // patch's own brightness in the middle, where they blend in.
    const ui::RGBAColour line = c.alphaPattern == 1
                                    ? withBrightness(c.colour, centreLineBrightness(i, n, brightness))
                                    : ui::RGBAColour{0, 0, 0, 1};
    for (std::int64_t j = 1; j <= c.centreLines; ++j)
      out.push_back(patch(x0, whole(y) + static_cast<double>(j) * q, w, 1, line));
  }
  return out;
}

Patches horizontalBarPatches(const ColumnPattern& c) {
  Patches out;
  const std::int64_t n = c.ticks;
  if (n < 2) return out;
  const double x0 = c.bounds.minX(), base = c.bounds.minY() + 30;
  const double e = whole(c.knobThickness / 2 + 0.5);
  const double s = (c.bounds.width() - 2 * e) / static_cast<double>(n - 1);
  // Stopping one unit short of the midpoint leaves a gap of 2 between neighbouring ticks: a
  // spacing of 20 gives halves 9 wide.
  const double b = s / 2 - 1;
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t v = c.minimum + i;
    const double t = x0 + e + static_cast<double>(i) * s;
    for (double y : {base, base + 4}) {
      // From -2 to 2 both halves sit at y + 2 and form one straight bar; from 3 up only the grey
      // half moves there, from -3 down only the coloured one.
      const double grey = v >= 3 || (v > -3 && v < 3) ? y + 2 : y;
      const double colour = v <= -3 || (v > -3 && v < 3) ? y + 2 : y;
      out.push_back(patch(t - b, grey, b, 2, kPatternGrey));
      out.push_back(patch(t, colour, b, 2, c.colour));
    }
  }
  return out;
}

Patches verticalLinePatches(const ColumnPattern& c) {
  Patches out;
  const std::int64_t n = c.ticks;
  if (n < 2) return out;
  const double x0 = c.bounds.minX();
  const double width = c.bounds.width() - 18, height = c.bounds.height() - 25;
  const double base = c.bounds.minY() + 25;
  const double s = width / static_cast<double>(n - 1);
  const double lowerY = whole(base), middleY = whole(base + height / 2),
               upperY = whole(base + height / 2 + height / 6);
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t v = c.minimum + i;
    const double g = x0 + 9 + static_cast<double>(i) * s;
    for (int m = 0; m < 3; ++m) {
      const double x = g - 4 + 4 * m;
      out.push_back(patch(whole(x), lowerY, 2, height / 2, c.colour));
      // Values -1 to 1 continue straight. Others keep a sixth straight and shift the last third by
      // one line width, against the value's sign: height 120 splits into 60 coloured, 20 straight
      // and 40 shifted.
      if (v <= -2 || v >= 2) {
        out.push_back(patch(whole(x), middleY, 2, height / 6, kPatternGrey));
        out.push_back(patch(whole(v <= -2 ? x + 2 : x - 2), upperY, 2, height / 3, kPatternGrey));
      } else {
        out.push_back(patch(whole(x), middleY, 2, height / 2, kPatternGrey));
      }
    }
  }
  return out;
}

Patches alignmentSamplePatches(std::int32_t sliderType, const ColumnPattern& column) {
  switch (sliderType) {
    case 0: return verticalSliderPatches(column);
    case 1: return horizontalBarPatches(column);
    case 2: return verticalLinePatches(column);
    default: return {};
  }
}

Patches alignmentBoxPatches(ui::Rect bounds) {
  const double x = bounds.minX(), y = bounds.minY(), w = bounds.width(), h = bounds.height();
  const ui::RGBAColour black{0, 0, 0, 1};
  const ui::RGBAColour outline{154.0 / 255, 154.0 / 255, 154.0 / 255, 1};
  const ui::RGBAColour flap{221.0 / 255, 221.0 / 255, 221.0 / 255, 1};
  Patches out{patch(x, y, 2, h, black), patch(x, y + h - 2, w, 2, black), patch(x, y, w, 1, black),
              patch(x + w - 1, y, 1, h, black)};
  // f is where the folded corner starts: with x 0 and w 100, l is 5, iw 92 and f 81, 15 before the
  // outline's last column at 96.
  const double l = x + 5, b = y + 3, iw = w - 8, ih = h - 8, f = l + iw - 16;
  for (const ui::FillRect& edge :
       {patch(l, b, 1, ih, outline), patch(l, b + ih - 1, iw, 1, outline),
        patch(l, b, iw - 15, 1, outline), patch(l + iw - 1, b + 15, 1, ih - 15, outline),
        patch(f, b, 1, 15, outline), patch(f, b + 15, 15, 1, outline)})
    out.push_back(edge);
  for (int m = 1; m <= 14; ++m) {
    out.push_back(patch(f + m, b + m, 1, 1, outline));
    // Fills only between the fold's edge and the diagonal, so row 1 has zero width.
    out.push_back(patch(f + 1, b + m, m - 1, 1, flap));
  }
  return out;
}

}  // namespace caretaker::testprint
