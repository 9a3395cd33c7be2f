// Rectangles, points and affine transforms in PDF units (points, y up).
#pragma once

#include <optional>

#include "platform/geometry/affine_transform.h"
#include "platform/geometry/geometry.h"

namespace platform {

using PdfPoint = geometry::Point;
using geometry::AffineTransform;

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

// The same rectangle as the other record: origin and size copied field by
// field, never normalised (a negative side stays negative).
PdfRect toPdfRect(const geometry::Rect& rect);
geometry::Rect fromPdfRect(const PdfRect& rect);

}  // namespace platform
