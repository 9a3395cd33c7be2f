// Paths: building and mapping.
#include "platform/ui/bezier_path.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace platform::ui {

// Builds paths as a flat list of elements, and maps or measures them. The building methods return
// the path itself so that calls chain, and the ready shapes and arcs are put together from moveTo,
// lineTo, curveTo and close. An element has room for three points but its kind decides how many
// count; pointCount holds that rule, and the mapping, the bounds and the finiteness check all
// follow it, so unused points have no effect.
BezierPath BezierPath::rect(Rect r) {
  BezierPath path;
  path.moveTo({r.minX(), r.minY()})
      .lineTo({r.maxX(), r.minY()})
      .lineTo({r.maxX(), r.maxY()})
      .lineTo({r.minX(), r.maxY()})
      .close();
  return path;
}

BezierPath BezierPath::line(Point from, Point to) {
  BezierPath path;
  path.moveTo(from).lineTo(to);
  return path;
}

BezierPath BezierPath::oval(Rect r) {
  // A quarter of a unit circle is close to the cubic with its control
  // points this far along the tangents (error under 0.03 %).
  constexpr double kKappa = 0.5522847498307936;
  const double cx = r.minX() + r.width() / 2;
  const double cy = r.minY() + r.height() / 2;
  const double rx = r.width() / 2;
  const double ry = r.height() / 2;
  const double kx = kKappa * rx;
  const double ky = kKappa * ry;
  BezierPath path;
  // Four quarter curves, starting and ending at the middle of the right edge and passing the maxY
  // side first. For a 100 by 50 rectangle at the origin, kx is about 27.6 and ky about 13.8, so
  // the first curve runs from (100, 25) to (50, 50) with control points (100, 38.8) and (77.6,
  // 50).
  path.moveTo({cx + rx, cy})
      .curveTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry})
      .curveTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy})
      .curveTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry})
      .curveTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy})
      .close();
  return path;
}

BezierPath& BezierPath::moveTo(Point p) {
  elements_.push_back({Element::Kind::MoveTo, {p, Point{}, Point{}}});
  return *this;
}

BezierPath& BezierPath::lineTo(Point p) {
  elements_.push_back({Element::Kind::LineTo, {p, Point{}, Point{}}});
  return *this;
}

BezierPath& BezierPath::curveTo(Point control1, Point control2, Point end) {
  elements_.push_back({Element::Kind::CurveTo, {control1, control2, end}});
  return *this;
}

BezierPath& BezierPath::close() {
  elements_.push_back({Element::Kind::Close, {}});
  return *this;
}

BezierPath& BezierPath::appendArc(Point centre, double radius, double startAngle, double endAngle,
                                  bool clockwise) {
  // The sweep, in the arc's direction, within one turn (a whole turn when
  // the angles differ by whole turns).
  double sweep = endAngle - startAngle;
  if (!std::isfinite(sweep) || !std::isfinite(radius)) {
    // Not drawable: the path becomes one that is not finite, which a draw
    // list drops.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return elements_.empty() ? moveTo({nan, nan}) : lineTo({nan, nan});
  }
  // fmod keeps the sign: 450 becomes 90 and -450 becomes -90. A remainder of 0 between different
  // angles, as from 0 to 720, means whole turns and is drawn as one; equal angles keep a sweep of
  // 0.
  sweep = std::fmod(sweep, 360.0);
  if (sweep == 0 && endAngle != startAngle) sweep = clockwise ? -360 : 360;
  // From 350 to 10 the difference is -340: clockwise keeps it, the other direction adds 360 and
  // sweeps 20.
  if (clockwise && sweep > 0) sweep -= 360;
  if (!clockwise && sweep < 0) sweep += 360;
  const auto at = [&](double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    return Point{centre.x + radius * std::cos(radians), centre.y + radius * std::sin(radians)};
  };
  const Point start = at(startAngle);
  // An open subpath is joined to the arc's start by a straight line; an empty or just closed path
  // begins a new subpath there.
  if (elements_.empty() || elements_.back().kind == Element::Kind::Close)
    moveTo(start);
  else
    lineTo(start);
  // One cubic for each quarter turn begun: 90 degrees take one, 100 take two, 360 take four. The
  // small subtraction stops a rounding error just above a whole quarter from adding a curve, and
  // the minimum of 1 keeps a sweep of 0 from dividing by zero.
  const int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / 90.0 - 1e-9)));
  const double step = sweep / segments;
  // A cubic follows an arc of angle a closely with its control points
  // 4/3 tan(a / 4) of the radius along the end tangents.
  const double k = 4.0 / 3.0 * std::tan(step * std::numbers::pi / 180.0 / 4);
  for (int i = 0; i < segments; ++i) {
    const double a0 = (startAngle + step * i) * std::numbers::pi / 180.0;
    const double a1 = (startAngle + step * (i + 1)) * std::numbers::pi / 180.0;
    const Point p0 = at(startAngle + step * i);
    const Point p1 = at(startAngle + step * (i + 1));
    // The tangent at angle a is (-sin a, cos a); one control point lies forward along it from p0,
    // the other back along it from p1. A clockwise step makes k negative, which reverses both, so
    // no separate case is needed. For a 90 degree step k is about 0.5523, as in oval.
    curveTo({p0.x - k * radius * std::sin(a0), p0.y + k * radius * std::cos(a0)},
            {p1.x + k * radius * std::sin(a1), p1.y - k * radius * std::cos(a1)}, p1);
  }
  return *this;
}

BezierPath& BezierPath::append(const BezierPath& other) {
  elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
  return *this;
}

namespace {
int pointCount(BezierPath::Element::Kind kind) {
  switch (kind) {
    case BezierPath::Element::Kind::MoveTo:
    case BezierPath::Element::Kind::LineTo:
      return 1;
    case BezierPath::Element::Kind::CurveTo:
      return 3;
    case BezierPath::Element::Kind::Close:
      return 0;
  }
  return 0;
}
}  // namespace

// Mapping the control points is enough, because an affine map of a cubic is the cubic of its
// mapped control points. The path itself is left unchanged.
BezierPath BezierPath::transformed(const AffineTransform& transform) const {
  BezierPath out = *this;
  for (Element& element : out.elements_)
    for (int i = 0; i < pointCount(element.kind); ++i)
      element.points[static_cast<std::size_t>(i)] =
          transform.apply(element.points[static_cast<std::size_t>(i)]);
  return out;
}

// A cubic stays within the hull of its control points, so this box holds the whole path but can be
// larger than the drawn curve. The first point sets all four limits; starting from 0 would stretch
// the box to the origin. Without points the result is a zero rectangle at the origin.
Rect BezierPath::controlPointBounds() const {
  bool any = false;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const Element& element : elements_) {
    for (int i = 0; i < pointCount(element.kind); ++i) {
      const Point& p = element.points[static_cast<std::size_t>(i)];
      minX = any ? std::min(minX, p.x) : p.x;
      minY = any ? std::min(minY, p.y) : p.y;
      maxX = any ? std::max(maxX, p.x) : p.x;
      maxY = any ? std::max(maxY, p.y) : p.y;
      any = true;
    }
  }
  return makeRect(minX, minY, maxX - minX, maxY - minY);
}

// Detects the NaN point appendArc leaves for an arc it cannot draw. A path without points counts
// as finite.
bool BezierPath::isFinite() const {
  for (const Element& element : elements_)
    for (int i = 0; i < pointCount(element.kind); ++i) {
      const Point& p = element.points[static_cast<std::size_t>(i)];
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
  return true;
}

}  // namespace platform::ui
