// The one conversion between the printing manager's rectangle (PMRect: top,
// left, bottom, right) and the platform's rectangle (geometry::Rect: origin
// and size).
//
// A PMRect's top is its smaller y (height = bottom - top: the printing
// manager measures y down from the top of the page). The conversion keeps
// every coordinate where it is and turns nothing over: left is minX, top is
// minY, right is maxX and bottom is maxY. Nothing is normalised either: a
// record whose right lies left of its left gives a negative width, and a
// negative width comes back as such a record.
#pragma once

#include "platform/geometry/geometry.h"
#include "platform/printing/pm_rect.h"

namespace platform {

inline geometry::Rect rectOf(const PMRect& rect) {
  return geometry::makeRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

inline PMRect pmRectOf(const geometry::Rect& rect) {
  return PMRect{rect.minY(), rect.minX(), rect.maxY(), rect.maxX()};
}

}  // namespace platform
