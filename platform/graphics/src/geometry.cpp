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

AffineTransform AffineTransform::then(const AffineTransform& next) const {
  return {a * next.a + b * next.c,           a * next.b + b * next.d,
          c * next.a + d * next.c,           c * next.b + d * next.d,
          tx * next.a + ty * next.c + next.tx, tx * next.b + ty * next.d + next.ty};
}

bool AffineTransform::isAxisAligned() const {
  for (double value : {a, b, c, d, tx, ty}) {
    if (!std::isfinite(value)) {
      return false;
    }
  }
  const bool scalesAxes = b == 0 && c == 0 && a != 0 && d != 0;
  const bool swapsAxes = a == 0 && d == 0 && b != 0 && c != 0;
  return scalesAxes || swapsAxes;
}

}  // namespace platform
