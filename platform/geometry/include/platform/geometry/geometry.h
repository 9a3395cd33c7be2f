// Points, sizes and rectangles in points, shared by the widget model, the
// PDF code and the printing manager.
#pragma once

#include <cmath>

namespace platform::geometry {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size&) const = default;
};

// A rectangle from its origin, the corner with the smallest coordinates
// (lower-left with y up), and its size.
struct Rect {
  Point origin;
  Size size;

  double minX() const { return origin.x; }
  double minY() const { return origin.y; }
  double maxX() const { return origin.x + size.width; }
  double maxY() const { return origin.y + size.height; }
  double width() const { return size.width; }
  double height() const { return size.height; }
  // Whether every value is finite and both sides are greater than 0.
  bool isUsable() const {
    return std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(size.width) &&
           std::isfinite(size.height) && std::isfinite(origin.x + size.width) &&
           std::isfinite(origin.y + size.height) && size.width > 0 && size.height > 0;
  }
  bool operator==(const Rect&) const = default;
};

inline Rect makeRect(double x, double y, double width, double height) {
  return Rect{Point{x, y}, Size{width, height}};
}

// Whether every number is finite (neither infinite nor NaN).
inline bool isFinite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }
inline bool isFinite(Size s) { return std::isfinite(s.width) && std::isfinite(s.height); }
inline bool isFinite(const Rect& r) { return isFinite(r.origin) && isFinite(r.size); }

}  // namespace platform::geometry
