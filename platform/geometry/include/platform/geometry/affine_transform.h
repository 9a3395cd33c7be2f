// The affine transform of the plane: the current transformation matrix of a
// drawing (the PDF matrix [a b c d tx ty]) and the mapping of a view's
// coordinates into its window's.
//
//   x' = a x + c y + tx
//   y' = b x + d y + ty
//
// Transforms compose in one order only: `first.then(next)` applies `first`,
// then `next`, so a chain reads in the order the steps happen:
// scale(2, 2).then(translation(10, 0)) scales, then moves.
#pragma once

#include <cmath>
#include <numbers>
#include <optional>

#include "platform/geometry/geometry.h"

namespace platform::geometry {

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
  // This transform followed by `next`: next(this(p)).
  AffineTransform then(const AffineTransform& next) const {
    return {a * next.a + b * next.c,             a * next.b + b * next.d,
            c * next.a + d * next.c,             c * next.b + d * next.d,
            tx * next.a + ty * next.c + next.tx, tx * next.b + ty * next.d + next.ty};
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
  // Whether every value is finite and the transform only scales each axis
  // (by a non-zero factor), turns by quarter turns, mirrors and translates.
  bool isAxisAligned() const {
    if (!isFinite()) return false;
    const bool scalesAxes = b == 0 && c == 0 && a != 0 && d != 0;
    const bool swapsAxes = a == 0 && d == 0 && b != 0 && c != 0;
    return scalesAxes || swapsAxes;
  }
  bool isFinite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
           std::isfinite(tx) && std::isfinite(ty);
  }
  bool operator==(const AffineTransform&) const = default;
};

}  // namespace platform::geometry
