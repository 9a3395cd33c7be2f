/*
 * Works out how far a rectangle should move to meet a grid line, a neighbouring page or the
 * sheet's edge, for dragging and for the arrow keys. Answers are signed distances along one axis,
 * positive towards larger coordinates, and zero means no move. The grid answer comes first and a
 * page or edge replaces it only when nearer; with the grid hidden, dragging does not snap and the
 * arrow keys take plain steps.
 */
#include "pagearranger/layout/snapping.h"

#include <algorithm>
#include <cmath>

namespace pagearranger {

namespace {

// A snap farther than this many screen points is ignored.
constexpr float kSnapReachScreenPoints = 6;

struct Spans {
  float lo, hi;    // along the adjust axis
  float alo, ahi;  // across it
};

// Adjust type 0 works along x and any other along y; swapping the spans here lets the search use
// one set of formulas for both axes.
Spans spansOf(const Rect& r, int adjustType) {
  const auto x = static_cast<float>(r.minX()), right = static_cast<float>(r.maxX());
  const auto y = static_cast<float>(r.minY()), top = static_cast<float>(r.maxY());
  return adjustType == 0 ? Spans{x, right, y, top} : Spans{y, top, x, right};
}

bool isMoving(const SnapContext& context, const ZEPFLPageData* page) {
  return std::any_of(context.movingPages.begin(), context.movingPages.end(),
                     [page](const PageRef& member) { return member.get() == page; });
}

// The nearer of the grid answer v and another answer, a zero other answer
// counting as none.
float nearerOf(float v, float other) {
  return !nearlyZero(other) && std::fabs(other) < std::fabs(v) ? other : v;
}

}  // namespace

float getAdjustValueAtObject(const SnapContext& context, int searchType, int adjustType,
                             const Rect& rect) {
  const Spans r = spansOf(rect, adjustType);
  float result = 0;
  // A result near zero counts as nothing found yet, so the next candidate replaces it whatever its
  // size.
  const auto consider = [&result](float candidate) {
    if (nearlyZero(result) || std::fabs(candidate) < std::fabs(result)) result = candidate;
  };
  for (const auto& page : context.pagesOnLayoutPage) {
    // A page being moved would otherwise snap to its own old position.
    if (isMoving(context, page.get())) continue;
    const Spans q = spansOf(page->drawRect(), adjustType);
    // Only pages that overlap the rectangle across the axis count; sharing just an edge there is
    // not enough.
    if (!(r.ahi > q.alo && q.ahi > r.alo)) continue;
    switch (searchType) {
      case kSearchBothWays:
        // For a page at 10 to 20 and the rectangle at 23 to 30 the candidates are -3 and -20; -3
        // wins and makes the two touch.
        consider(q.hi - r.lo);
        consider(q.lo - r.hi);
        break;
      case kSearchBackwards:
        // The strict comparison leaves out a page already touched, so the search goes on to one
        // farther away.
        if (r.lo > q.hi) consider(q.hi - r.lo);
        break;
      case kSearchForwards:
        if (q.lo > r.hi) consider(q.lo - r.hi);
        break;
      default:
        break;
    }
  }
  return result;
}

float getAdjustValueAtPage(const SnapContext& context, int adjustType, const Rect& rect) {
  if (adjustType == 0) {
    return static_cast<float>(context.sheetSize.width) - static_cast<float>(rect.maxX());
  }
  return -static_cast<float>(rect.minY());
}

float getAdjustValue(const SnapContext& context, int adjustType, const Rect& rect) {
  if (!context.grid.visible()) return 0;
  const float grid = context.grid.getAdjustValueAtGrid(adjustType, context.sheetSize, rect);
  const float objects = getAdjustValueAtObject(context, kSearchBothWays, adjustType, rect);
  const float sheet = getAdjustValueAtPage(context, adjustType, rect);
  // On a grid line already, v is 0 and nothing below can be nearer, so the rectangle stays.
  float v = nearlyZero(grid) ? 0 : grid;
  if (!nearlyZero(objects) && std::fabs(v) > std::fabs(objects)) v = objects;
  if (!nearlyZero(sheet) && std::fabs(v) > std::fabs(sheet)) v = sheet;
  // The zoom is a percentage: at 200 the reach is 6 * 100 / 200 = 3 layout units.
  if (std::fabs(v) > kSnapReachScreenPoints * 100 / context.zoom) return 0;
  return v;
}

float arrowStep(const SnapContext& context, ArrowKey key, const Rect& unionRect) {
  // One screen point in layout units, 0.5 at a zoom of 200.
  const float step = 100 / context.zoom;
  const auto W = static_cast<float>(context.sheetSize.width);
  const auto H = static_cast<float>(context.sheetSize.height);
  const auto x = static_cast<float>(unionRect.minX());
  const auto y = static_cast<float>(unionRect.minY());
  const auto right = static_cast<float>(unionRect.maxX());
  const auto top = static_cast<float>(unionRect.maxY());
  const bool grid = context.grid.visible();
  const auto zeroIfNear = [](float v) { return nearlyZero(v) ? 0.0f : v; };
  switch (key) {
    case ArrowKey::Up: {
      // At or past the edge the plain step applies, so the pages can still be moved off the sheet.
      if (!grid || top > H || nearlyEqual(top, H)) return step;
      const float v = zeroIfNear(context.grid.getAdjustValueAtUpperGrid(top, context.sheetSize));
      return nearerOf(v, getAdjustValueAtObject(context, kSearchForwards, 1, unionRect));
    }
    case ArrowKey::Down: {
      if (!grid || y < 0 || nearlyZero(y)) return -step;
      float v = zeroIfNear(context.grid.getAdjustValueAtLowerGrid(y, context.sheetSize));
      // With y = 3 and a grid answer of -10, v becomes -3 and the bottom lands on 0.
      if (y + v < 0) v = -y;  // stop at the sheet's bottom edge
      return nearerOf(v, getAdjustValueAtObject(context, kSearchBackwards, 1, unionRect));
    }
    case ArrowKey::Left: {
      if (!grid || x < 0 || nearlyZero(x)) return -step;
      const float v = zeroIfNear(context.grid.getAdjustValueAtLeftGrid(x));
      return nearerOf(v, getAdjustValueAtObject(context, kSearchBackwards, 0, unionRect));
    }
    case ArrowKey::Right: {
      if (!grid || right > W || nearlyEqual(right, W)) return step;
      float v = zeroIfNear(context.grid.getAdjustValueAtRightGrid(right));
      if (right + v > W) v = W - right;  // stop at the sheet's right edge
      return nearerOf(v, getAdjustValueAtObject(context, kSearchForwards, 0, unionRect));
    }
  }
  return 0;
}

}  // namespace pagearranger
