// Rectangles, points and affine transforms in PDF units (points, y up).
#pragma once

#include <optional>

namespace platform {

struct PdfPoint {
  double x = 0;
  double y = 0;
  bool operator==(const PdfPoint&) const = default;
};

// A rectangle from its lower-left corner (x, y) with a width and height.
struct PdfRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double maxX() const { return x + width; }
  double maxY() const { return y + height; }
  // Whether every value is finite and both sides are greater than 0.
  bool isUsable() const;
  bool operator==(const PdfRect&) const = default;
};

// The common part of two rectangles; nothing when they do not overlap.
std::optional<PdfRect> intersection(const PdfRect& first, const PdfRect& second);

// The PDF matrix [a b c d tx ty]: a point (x, y) maps to
// (a x + c y + tx, b x + d y + ty).
struct AffineTransform {
  double a = 1;
  double b = 0;
  double c = 0;
  double d = 1;
  double tx = 0;
  double ty = 0;

  static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

  PdfPoint apply(PdfPoint point) const {
    return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
  }
  // This transform followed by `next` (first this one, then next).
  AffineTransform then(const AffineTransform& next) const;
  // Whether every value is finite and the transform only scales each axis
  // (by a non-zero factor), turns by quarter turns, mirrors and translates.
  bool isAxisAligned() const;
  bool operator==(const AffineTransform&) const = default;
};

}  // namespace platform
