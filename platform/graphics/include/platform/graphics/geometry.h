// Rectangles, points and affine transforms in PDF units (points, y up).
#pragma once

#include <optional>

#include "platform/geometry/affine_transform.h"
#include "platform/geometry/geometry.h"

namespace platform {

// The PDF code's names of the one geometry: a box (media, crop, art box, a
// clip) is a rectangle from its lower-left corner with a width and height.
using PdfPoint = geometry::Point;
using PdfRect = geometry::Rect;
using geometry::AffineTransform;

// The common part of two rectangles; nothing when they do not overlap.
std::optional<PdfRect> intersection(const PdfRect& first, const PdfRect& second);

}  // namespace platform
