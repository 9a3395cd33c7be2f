// The rectangle, rotation-code and transform operations of a page record,
// shared by the print preview (Proofsheet) and the layout application: a
// page lies on its paper upright, turned by a quarter either way or by half
// a turn, and may be mirrored; its draw rectangle says where.
//
// All rectangles are in points with y upwards. Several results are rounded
// to 32-bit floats on purpose: the layout keeps those values in floats and
// the print file must place the pages exactly where the preview shows them.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/graphics/geometry.h"
#include "platform/ui/affine_transform.h"
#include "platform/ui/geometry.h"

namespace pagekit {

using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::Size;
using Transform = platform::ui::AffineTransform;

// Rotation codes of a page on its paper.
enum RotationCode : std::int64_t {
  kUpright = 0,
  // The page's top edge along the draw rectangle's right side.
  kQuarterClockwise = 1,
  kQuarterAnticlockwise = 2,
  kHalfTurn = 3,
};

// The value as the layout keeps it: a 32-bit float.
inline double roundedToFloat(double value) { return static_cast<double>(static_cast<float>(value)); }

// Hundredths of a millimetre (the job's lengths) in points.
inline double hundredthsOfMmToPoints(double hundredths) { return hundredths * 72 / 2540; }

// Whether the code turns the page by a quarter (width and height exchange).
bool isQuarterTurn(std::int64_t code);
// The size as the page shows it turned by `code`.
Size sizeTurnedBy(Size size, std::int64_t code);

// The zero rectangle answers of a record without a page.
inline bool isEmpty(const Rect& rect) { return rect.size.width <= 0 || rect.size.height <= 0; }
// Negative extents made positive by moving the origin.
Rect standardized(Rect rect);
// The common part; nothing when the rectangles do not overlap with an area.
std::optional<Rect> intersection(const Rect& first, const Rect& second);
bool intersects(const Rect& first, const Rect& second);
// Grown by dx on the left and right and dy at the top and bottom (negative
// values shrink it).
Rect outset(const Rect& rect, double dx, double dy);
// The bounding box of the rectangle's four corners after the transform.
Rect mappedBounds(const Transform& transform, const Rect& rect);

// The draw rectangle turned in place: same centre, width and height
// exchanged (centre and new origin rounded to floats).
Rect rotatedAboutCentre(const Rect& drawRect);
// (0, 0, width, height) of the draw rectangle, exchanged for quarter turns,
// as floats: the upright page's own extent.
Rect uprightExtent(const Rect& drawRect, std::int64_t code);
// A rectangle mirrored inside the paper: left to right, top to bottom or
// both (each new coordinate rounded to a float).
Rect mirroredInside(const Rect& rect, const Rect& paper, bool leftRight, bool topBottom);

// The transform that puts the upright page into its draw rectangle: scaled
// by `rate`, turned by `code`, mirrored by the two flags. Without mirroring
// the page's lower-left corner lands on the rectangle's for code 0.
Transform pageIntoDrawRect(const Rect& drawRect, std::int64_t code, double rate, bool topBottom,
                           bool leftRight);

// The part of a draw rectangle that is visible, in the page's own
// coordinates: the intersection of the draw rectangle D and the visible
// rectangle V, moved by the source rectangle's origin and scaled by
// (source width / D.width, source height / D.height). Zero when they do not
// overlap or D has no area.
Rect visiblePartOfPage(const Rect& drawRect, const Rect& visible, const Rect& source);

}  // namespace pagekit
