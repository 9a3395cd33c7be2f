// An affine transform of the plane: the current transformation matrix of a
// drawing, and the mapping of a view's coordinates into its window's.
//
//   x' = a x + c y + tx
//   y' = b x + d y + ty
#pragma once

#include <cmath>
#include <numbers>
#include <optional>

#include "platform/ui/geometry.h"

namespace platform::ui {

struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Counter-clockwise by `degrees` in y-up coordinates.
  static AffineTransform rotation(double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
  }

  Point apply(Point p) const { return Point{a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // First `first`, then this: (this ∘ first)(p) = this(first(p)).
  AffineTransform concatenating(const AffineTransform& first) const {
    return {a * first.a + c * first.b,        b * first.a + d * first.b,
            a * first.c + c * first.d,        b * first.c + d * first.d,
            a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
  }
  double determinant() const { return a * d - b * c; }
  // The transform that undoes this one; none when this one flattens the
  // plane (a determinant of 0) or is not finite.
  std::optional<AffineTransform> inverted() const {
    const double det = determinant();
    if (det == 0 || !std::isfinite(det)) return std::nullopt;
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return AffineTransform{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // True when the transform turns the plane over (a y-up drawing shown
  // y-down): text and images drawn under it must be turned back upright.
  bool flipsOrientation() const { return determinant() < 0; }
  // True when axis-parallel rectangles stay axis-parallel.
  bool keepsAxes() const { return b == 0 && c == 0; }
  bool isFinite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
           std::isfinite(tx) && std::isfinite(ty);
  }
  bool operator==(const AffineTransform&) const = default;
};

}  // namespace platform::ui
