// Points, sizes and rectangles of the widget model, in points.
//
// Frames are y-up: a view's origin is its lower-left corner in its
// superview's coordinates, unless the superview is flipped (View::isFlipped),
// whose origin is its upper-left corner and whose y grows downwards.
#pragma once

#include <cmath>

namespace platform::ui {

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

struct Rect {
  Point origin;
  Size size;

  double minX() const { return origin.x; }
  double minY() const { return origin.y; }
  double maxX() const { return origin.x + size.width; }
  double maxY() const { return origin.y + size.height; }
  double width() const { return size.width; }
  double height() const { return size.height; }
  bool operator==(const Rect&) const = default;
};

inline Rect makeRect(double x, double y, double width, double height) {
  return Rect{Point{x, y}, Size{width, height}};
}

// The layout direction of the user interface: the application's, a view's or
// a cell's. The integer values are the platform's; values other than these
// two leave layouts that depend on the direction unchanged.
enum class LayoutDirection : int { LeftToRight = 0, RightToLeft = 1 };

// Whether every number is finite (neither infinite nor NaN).
inline bool isFinite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }
inline bool isFinite(Size s) { return std::isfinite(s.width) && std::isfinite(s.height); }
inline bool isFinite(const Rect& r) { return isFinite(r.origin) && isFinite(r.size); }

}  // namespace platform::ui
