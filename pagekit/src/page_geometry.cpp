/*
 * Rectangle and transform arithmetic for placing pages: overlaps, margins, quarter turns,
 * mirroring and the transform that draws a page into its rectangle. The functions hold no state
 * and return new values. Several results are rounded to float precision on the way.
 */
#include "pagekit/page_geometry.h"

#include <algorithm>
#include <array>

namespace pagekit {

// Any code other than the two quarter turns, an unknown one included, leaves width and height in
// place.
bool isQuarterTurn(std::int64_t code) {
  return code == kQuarterClockwise || code == kQuarterAnticlockwise;
}

Size sizeTurnedBy(Size size, std::int64_t code) {
  return isQuarterTurn(code) ? Size{size.height, size.width} : size;
}

// Gives the same area with positive sides: x 10 with width -4 becomes x 6 with width 4. The origin
// must move before the width changes sign.
Rect standardized(Rect rect) {
  if (rect.size.width < 0) {
    rect.origin.x += rect.size.width;
    rect.size.width = -rect.size.width;
  }
  if (rect.size.height < 0) {
    rect.origin.y += rect.size.height;
    rect.size.height = -rect.size.height;
  }
  return rect;
}

std::optional<Rect> intersection(const Rect& first, const Rect& second) {
  const Rect a = standardized(first);
  const Rect b = standardized(second);
  const double left = std::max(a.minX(), b.minX());
  const double bottom = std::max(a.minY(), b.minY());
  const double right = std::min(a.maxX(), b.maxX());
  const double top = std::min(a.maxY(), b.maxY());
  // Rectangles that only touch along an edge don't overlap. The negated test also turns away
  // coordinates that are not numbers.
  if (!(right > left && top > bottom)) return std::nullopt;
  return platform::ui::makeRect(left, bottom, right - left, top - bottom);
}

bool intersects(const Rect& first, const Rect& second) {
  return intersection(first, second).has_value();
}

// Each side moves out by the given amount, so the size grows by twice that: dx 5 makes a width of
// 100 into 110. Negative amounts shrink the rectangle.
Rect outset(const Rect& rect, double dx, double dy) {
  return platform::ui::makeRect(rect.origin.x - dx, rect.origin.y - dy, rect.size.width + 2 * dx,
                                rect.size.height + 2 * dy);
}

Rect mappedBounds(const Transform& transform, const Rect& rect) {
  // All four corners are needed, because under a rotation or a mirroring any of them can become an
  // extreme.
  const std::array<Point, 4> corners = {transform.apply({rect.minX(), rect.minY()}),
                                        transform.apply({rect.maxX(), rect.minY()}),
                                        transform.apply({rect.minX(), rect.maxY()}),
                                        transform.apply({rect.maxX(), rect.maxY()})};
  double left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
  for (const Point& corner : corners) {
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    bottom = std::min(bottom, corner.y);
    top = std::max(top, corner.y);
  }
  return platform::ui::makeRect(left, bottom, right - left, top - bottom);
}

// Swaps the sides and keeps the centre: a rectangle at (0, 0) of 100 by 200 has its centre at (50,
// 100) and becomes one at (-50, 50) of 200 by 100.
Rect rotatedAboutCentre(const Rect& drawRect) {
  const double centreX = roundedToFloat(drawRect.origin.x + drawRect.size.width / 2);
  const double centreY = roundedToFloat(drawRect.origin.y + drawRect.size.height / 2);
  const Size turned{drawRect.size.height, drawRect.size.width};
  return Rect{Point{roundedToFloat(centreX - turned.width / 2),
                    roundedToFloat(centreY - turned.height / 2)},
              turned};
}

Rect uprightExtent(const Rect& drawRect, std::int64_t code) {
  const Size size = sizeTurnedBy(drawRect.size, code);
  return platform::ui::makeRect(0, 0, roundedToFloat(size.width), roundedToFloat(size.height));
}

// The gap to one edge becomes the gap to the opposite edge: on a paper from 0 to 600, a rectangle
// at x 50 with width 100 moves to x 450. The size is unchanged, and without either flag the
// rectangle comes back as it was.
Rect mirroredInside(const Rect& rect, const Rect& paper, bool leftRight, bool topBottom) {
  Rect mirrored = rect;
  if (leftRight) mirrored.origin.x = roundedToFloat(paper.maxX() - (rect.origin.x + rect.size.width));
  if (topBottom) mirrored.origin.y = roundedToFloat(paper.maxY() - (rect.origin.y + rect.size.height));
  return mirrored;
}

Transform pageIntoDrawRect(const Rect& drawRect, std::int64_t code, double rate, bool topBottom,
                           bool leftRight) {
  const double s0 = topBottom ? -rate : rate;
  const double s1 = leftRight ? -s0 : s0;
  // (q, p): the scale along the draw rectangle's x and y.
  double q = s1, p = s0;
  switch (code) {
    case kQuarterClockwise: q = s0; p = -s1; break;
    case kQuarterAnticlockwise: q = -s0; p = s1; break;
    case kHalfTurn: q = -s1; p = -s0; break;
    default: break;
  }
  // A quarter turn sends the page's x along the draw rectangle's y and the other way round.
  // Clockwise at rate 1 without mirroring, q is 1 and p is -1: for a 100 by 200 page drawn into
  // 200 by 100 at the origin, ty is 100, so the page's corner (0, 0) lands on (0, 100) and (100,
  // 200) on (200, 0).
  Transform transform = isQuarterTurn(code) ? Transform{0, p, q, 0, 0, 0}
                                            : Transform{q, 0, 0, p, 0, 0};
  // A negative scale draws towards the origin: start from the far side.
  transform.tx = roundedToFloat(drawRect.origin.x + (q > 0 ? 0 : drawRect.size.width));
  transform.ty = roundedToFloat(drawRect.origin.y + (p > 0 ? 0 : drawRect.size.height));
  return transform;
}

Rect visiblePartOfPage(const Rect& drawRect, const Rect& visible, const Rect& source) {
  // An empty draw rectangle has to leave here, since its sides are divisors below.
  if (isEmpty(drawRect)) return {};
  const auto part = intersection(drawRect, visible);
  if (!part) return {};
  // Page units for each drawn unit: a source 100 wide drawn 200 wide gives 0.5.
  const double sx = source.size.width / drawRect.size.width;
  const double sy = source.size.height / drawRect.size.height;
  return platform::ui::makeRect(source.origin.x + part->origin.x * sx,
                                source.origin.y + part->origin.y * sy, part->size.width * sx,
                                part->size.height * sy);
}

}  // namespace pagekit
