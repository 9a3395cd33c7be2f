/*
 * Cuts two rectangles down to the area they share, or answers none.
 */
#include "platform/graphics/geometry.h"

#include <algorithm>

namespace platform {

std::optional<PdfRect> intersection(const PdfRect& first, const PdfRect& second) {
  const double left = std::max(first.minX(), second.minX());
  const double bottom = std::max(first.minY(), second.minY());
  const double right = std::min(first.maxX(), second.maxX());
  const double top = std::min(first.maxY(), second.maxY());
  // Touching is not overlapping: x spans 0 to 10 and 10 to 20 give left = right = 10.
  if (!(right > left) || !(top > bottom)) {
    return std::nullopt;
  }
  return geometry::makeRect(left, bottom, right - left, top - bottom);
}

}  // namespace platform
