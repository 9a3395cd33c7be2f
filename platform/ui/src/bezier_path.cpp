// Paths: building and mapping.
#include "platform/ui/bezier_path.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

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

BezierPath BezierPath::transformed(const AffineTransform& transform) const {
  BezierPath out = *this;
  for (Element& element : out.elements_)
    for (int i = 0; i < pointCount(element.kind); ++i)
      element.points[static_cast<std::size_t>(i)] =
          transform.apply(element.points[static_cast<std::size_t>(i)]);
  return out;
}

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

bool BezierPath::isFinite() const {
  for (const Element& element : elements_)
    for (int i = 0; i < pointCount(element.kind); ++i) {
      const Point& p = element.points[static_cast<std::size_t>(i)];
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
  return true;
}

}  // namespace platform::ui
