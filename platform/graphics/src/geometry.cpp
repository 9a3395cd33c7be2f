#include "platform/graphics/geometry.h"

#include <algorithm>
#include <cmath>

namespace platform {

bool PdfRect::isUsable() const {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height) &&
         std::isfinite(x + width) && std::isfinite(y + height) && width > 0 && height > 0;
}

std::optional<PdfRect> intersection(const PdfRect& first, const PdfRect& second) {
  const double left = std::max(first.x, second.x);
  const double bottom = std::max(first.y, second.y);
  const double right = std::min(first.maxX(), second.maxX());
  const double top = std::min(first.maxY(), second.maxY());
  if (!(right > left) || !(top > bottom)) {
    return std::nullopt;
  }
  return PdfRect{left, bottom, right - left, top - bottom};
}

PdfRect toPdfRect(const geometry::Rect& rect) {
  return {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
}

geometry::Rect fromPdfRect(const PdfRect& rect) {
  return geometry::makeRect(rect.x, rect.y, rect.width, rect.height);
}

}  // namespace platform
