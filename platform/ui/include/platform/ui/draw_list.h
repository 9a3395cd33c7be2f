// Draw lists: what a view's drawRect draws, recorded as data. Tests read
// the geometry; a renderer replays the list (the Qt renderer with QPainter);
// later a PDF page may be written from it.
//
// Each command carries the state it was drawn in: the current
// transformation matrix (the command's own coordinates to the list's: a
// window's for View::display, the view's for a view drawn alone), the clip
// (paths already in the list's coordinates, all of which hold), whether
// edges are antialiased, and the view that drew it.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/pixel_buffer.h"
#include "platform/ui/affine_transform.h"
#include "platform/ui/bezier_path.h"
#include "platform/ui/geometry.h"
#include "platform/ui/text_measurer.h"

namespace platform::ui {

class View;

// A colour by its components, 0 to 1, not premultiplied.
struct RGBAColour {
  double r = 0, g = 0, b = 0, a = 1;
  bool operator==(const RGBAColour&) const = default;
};

enum class CompositingOperation : int { Copy = 1, SourceOver = 2 };
enum class LineCap : int { Butt = 0, Round = 1, Square = 2 };
enum class LineJoin : int { Miter = 0, Round = 1, Bevel = 2 };

struct FillRect {
  Rect rect;
  RGBAColour colour;
};
struct FillPath {
  BezierPath path;
  WindingRule rule = WindingRule::NonZero;
  RGBAColour colour;
};
// The outline of a path. Width 0 is the thinnest line the device shows (one
// device pixel at any scale). Dash lengths (on, off, on, …) and the phase
// into the pattern are in the path's own units; no dashes is a solid line.
struct StrokePath {
  BezierPath path;
  double width = 1;
  LineCap cap = LineCap::Butt;
  LineJoin join = LineJoin::Miter;
  std::vector<double> dash;
  double phase = 0;
  RGBAColour colour;
};
// The source rectangle of the pixels (in pixels, y up from the picture's
// bottom edge, as a y-up drawing counts) drawn into the destination
// rectangle, upright whatever the flip; fraction is the opacity, 0 to 1.
struct DrawImage {
  platform::PixelBuffer pixels;
  Rect source;
  Rect destination;
  CompositingOperation operation = CompositingOperation::SourceOver;
  double fraction = 1.0;
};
// A line of text whose baseline starts at origin, upright whatever the flip.
struct DrawText {
  std::string string;
  Point origin;
  Font font;
  RGBAColour colour;
};
// A colour at a place along a gradient, 0 its start, 1 its end.
struct GradientStop {
  double location = 0;
  RGBAColour colour;
  bool operator==(const GradientStop&) const = default;
};
// Fills rect with colours changing along the direction `angle` (degrees,
// counter-clockwise from the x axis): the first stop's colour where the
// rectangle starts along that direction, the last stop's where it ends
// (angle 0: left to right; 90: bottom to top). Colours between stops are
// mixed, alpha included.
struct LinearGradient {
  std::vector<GradientStop> stops;
  Rect rect;
  double angle = 0;
};

using DrawPrimitive =
    std::variant<FillRect, FillPath, StrokePath, DrawImage, DrawText, LinearGradient>;

// Where a gradient starts and ends along its angle over its rectangle.
struct GradientAxis {
  Point start;
  Point end;
};
GradientAxis gradientAxis(const LinearGradient& gradient);

// One path the drawing is clipped to, in the list's coordinates. A
// rectangle kept axis-parallel also keeps its rectangle (a renderer clips
// to it faster).
struct ClipPath {
  BezierPath path;
  WindingRule rule = WindingRule::NonZero;
  bool isRect = false;
  Rect rect;
};
// The clip of a command: every path holds. Commands drawn under the same
// clip share it.
using Clip = std::shared_ptr<const std::vector<ClipPath>>;

struct DrawCommand {
  DrawPrimitive primitive;
  AffineTransform ctm;
  Clip clip;
  bool antialias = true;
  // The view that drew it; its identity only (the list may outlive it).
  const View* view = nullptr;
};
using DrawList = std::vector<DrawCommand>;

// False when a number of the command (its geometry, colours, transform or
// clip) is not finite: such commands are dropped, never drawn.
bool isFinite(const DrawCommand& command);

}  // namespace platform::ui
