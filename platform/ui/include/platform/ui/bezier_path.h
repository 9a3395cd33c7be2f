// A path of straight and cubic Bézier segments: what a draw list fills,
// strokes and clips to. Built by moves, lines, curves and closes, or whole
// as a rectangle, a line, an oval or a circle.
#pragma once

#include <array>
#include <vector>

#include "platform/ui/affine_transform.h"
#include "platform/ui/geometry.h"

namespace platform::ui {

// Which points a filled or clipping path holds: those the path winds round
// a non-zero number of times, or those inside an odd number of its edges
// (the ring of two nested circles has a hole only under EvenOdd).
enum class WindingRule : int { NonZero = 0, EvenOdd = 1 };

class BezierPath {
 public:
  struct Element {
    enum class Kind { MoveTo, LineTo, CurveTo, Close };
    Kind kind = Kind::MoveTo;
    // MoveTo, LineTo: points[0]; CurveTo: control 1, control 2, end.
    std::array<Point, 3> points{};
    bool operator==(const Element&) const = default;
  };

  static BezierPath rect(Rect rect);
  static BezierPath line(Point from, Point to);
  // The oval inscribed in rect, as four cubic quarter arcs.
  static BezierPath oval(Rect rect);
  static BezierPath circle(Point centre, double radius) {
    return oval(makeRect(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius));
  }

  BezierPath& moveTo(Point p);
  BezierPath& lineTo(Point p);
  BezierPath& curveTo(Point control1, Point control2, Point end);
  BezierPath& close();
  // The arc of the circle round centre from startAngle to endAngle
  // (degrees, counter-clockwise from the x axis in y-up coordinates; the
  // other way round when clockwise), as cubic segments of at most 90
  // degrees each; a line joins it to the current point, a move starts it
  // when there is none.
  BezierPath& appendArc(Point centre, double radius, double startAngle, double endAngle,
                        bool clockwise = false);
  // Adds another path's elements after this one's.
  BezierPath& append(const BezierPath& other);

  const std::vector<Element>& elements() const { return elements_; }
  bool empty() const { return elements_.empty(); }
  // The same path with every point mapped (an affine map takes Bézier
  // segments to Bézier segments).
  BezierPath transformed(const AffineTransform& transform) const;
  // The smallest rectangle holding every point, control points included.
  Rect controlPointBounds() const;
  bool isFinite() const;
  bool operator==(const BezierPath&) const = default;

 private:
  std::vector<Element> elements_;
};

}  // namespace platform::ui
