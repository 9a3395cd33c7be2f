/*
 * Draws the layout grid and computes how far an edge must move to reach a grid line. Drawing and
 * snapping share spacings that updateGridSettings derives from interval, subdivision count and
 * view scale, so it must run again after any of these changes. Vertical lines count from x = 0,
 * horizontal ones down from the page's top edge, since y grows upwards. Snapping results are
 * signed offsets to add to the position, in page units, and are not limited to the page.
 */
#include "pagearranger/layout/ZEPFLGridManager.h"

#include <cmath>

namespace pagearranger {

namespace {

constexpr float kTolerance = 0.01f;
// Drawn lines stay at least this many screen points apart.
constexpr float kMinimumLineSpacingScreenPoints = 8;

// Values within the tolerance count as equal, so neither less nor greater: 10.005 is not greater
// than 10. This keeps float rounding from making an edge on a line look as if it were beside it.
bool lessThan(float a, float b) { return !nearlyEqual(a, b) && a < b; }
bool greaterThan(float a, float b) { return !nearlyEqual(a, b) && a > b; }

}  // namespace

bool nearlyEqual(float a, float b) { return std::fabs(a - b) < kTolerance; }

// Any index without a case, 0 included, gives black.
platform::ui::RGBAColour gridColour(std::int32_t index) {
  switch (index) {
    case 1: return {0.5, 0.5, 0.5, 1};
    case 2: return {1.0, 0.9375, 0, 1};
    case 3: return {0, 0, 1.0, 1};
    case 4: return {1.0, 0, 0, 1};
    case 5: return {0.5, 0, 0.5, 1};
    case 6: return {0, 0.5, 0, 1};
    default: return {0, 0, 0, 1};
  }
}

void ZEPFLGridManager::drawGrid(platform::ui::GraphicsContext& context, const Rect& dirty,
                               Size pageSize) const {
  if (!visible_) return;
  using platform::ui::BezierPath;
  const float S = scaledGridInterval_;
  const float s = subGridInterval_;
  // The page length of one screen point: 0.5 at a view scale of 200. Dashes given in multiples of
  // it look the same at any zoom.
  const float u = 100 / viewScale_;
  const float H = static_cast<float>(pageSize.height);
  const auto right = static_cast<float>(dirty.maxX());
  const auto top = static_cast<float>(dirty.maxY());
  const auto bottom = static_cast<float>(dirty.minY());

  platform::ui::StrokePath main;
  platform::ui::StrokePath sub;
  main.width = sub.width = 0;
  main.colour = sub.colour = gridColour(gridColor_);
  main.dash = {18 * u, 6 * u};
  sub.dash = {3 * u, 3 * u};
  // Without sub lines the main lines take the short dash, except for an undivided grid spaced at
  // least 24 screen points. At scale 100 with a count of 1, an interval of 20 is drawn short and
  // one of 30 long.
  if (isSubGridSkipped_ && !(gridCount_ == 1 && S >= 24 * u)) main.dash = {3 * u, 3 * u};

  // Runs one main line past the right edge, because sub lines are placed backwards from their main
  // line. With S = 100 and an edge at 250, the line at 300 supplies the sub lines between 200 and
  // 250.
  for (float x = S; x - S < right; x += S) {
    main.path.moveTo({x, 0}).lineTo({x, top});
    if (isSubGridSkipped_) continue;
    for (std::int64_t i = 1; i < gridCount_; ++i) {
      const float subX = x - static_cast<float>(i) * s;
      sub.path.moveTo({subX, 0}).lineTo({subX, top});
    }
  }
  // Starts at the first main line at or above the dirty top: height 842, top 600 and S = 100 give
  // 642. Sub lines go downwards from there.
  for (float y = H - std::trunc((H - top) / S) * S; y > bottom; y -= S) {
    main.path.moveTo({0, y}).lineTo({right, y});
    if (isSubGridSkipped_) continue;
    for (std::int64_t i = 1; i < gridCount_; ++i) {
      const float subY = y - static_cast<float>(i) * s;
      sub.path.moveTo({0, subY}).lineTo({right, subY});
    }
  }

  context.setShouldAntialias(false);
  context.strokePath(std::move(main));
  if (!sub.path.empty()) context.strokePath(std::move(sub));
  context.setShouldAntialias(true);
}

// The derived spacings serve as divisors in drawing and snapping, so they are computed before any
// other call.
ZEPFLGridManager::ZEPFLGridManager() { updateGridSettings(); }

void ZEPFLGridManager::updateGridSettings() {
  const float minimum = 100 / viewScale_ * kMinimumLineSpacingScreenPoints;
  scaledGridInterval_ = gridInterval_;
  if (gridInterval_ < minimum) {
    float k = 2;
    while (k * gridInterval_ < minimum) k += 1;
    scaledGridInterval_ = k * gridInterval_;
  }
  // Taken from the unwidened interval. If that was widened, this is below the minimum too and sub
  // lines are skipped, so the two spacings never mix.
  subGridInterval_ = gridInterval_ / static_cast<float>(gridCount_);
  isSubGridSkipped_ = gridCount_ == 1 || minimum > subGridInterval_;
}

// Offset to the nearest line, found between the line c at or left of x and the next one, a. With S
// = 100, s = 25 and x = 60, c steps to 50 and a is 75, so the result is -10. A tie goes to the
// left line.
float ZEPFLGridManager::getAdjustValueToX(float x) const {
  const float S = scaledGridInterval_;
  const float s = subGridInterval_;
  float c = std::trunc(x / S) * S;
  float a = c + S;
  if (!isSubGridSkipped_) {
    for (std::int64_t i = 0; i < gridCount_ - 1 && lessThan(c + s, x); ++i) c += s;
    a = c + s;
  }
  return std::fabs(a - x) < std::fabs(c - x) ? a - x : c - x;
}

// As getAdjustValueToX, but stepping down from the page top: f is the line at or above y and e the
// one below. Height 842, S = 100 without sub lines and y = 800 give 42. A tie goes up.
float ZEPFLGridManager::getAdjustValueToY(float y, Size pageSize) const {
  const float H = static_cast<float>(pageSize.height);
  const float S = scaledGridInterval_;
  const float s = subGridInterval_;
  float f = H - std::trunc((H - y) / S) * S;
  float e = f - S;
  if (!isSubGridSkipped_) {
    for (std::int64_t i = 0; i < gridCount_ - 1 && greaterThan(f - s, y); ++i) f -= s;
    e = f - s;
  }
  return std::fabs(e - y) < std::fabs(f - y) ? e - y : f - y;
}

// Type 0 compares the left and right edges, type 1 bottom and top, and the edge needing the
// smaller move wins; a tie goes to right or top. Any other type gives 0, no move.
float ZEPFLGridManager::getAdjustValueAtGrid(int adjustType, Size pageSize,
                                             const Rect& rect) const {
  if (adjustType == 0) {
    const float left = getAdjustValueToX(static_cast<float>(rect.minX()));
    const float right = getAdjustValueToX(static_cast<float>(rect.maxX()));
    return std::fabs(left) < std::fabs(right) ? left : right;
  }
  if (adjustType == 1) {
    const float bottom = getAdjustValueToY(static_cast<float>(rect.minY()), pageSize);
    const float top = getAdjustValueToY(static_cast<float>(rect.maxY()), pageSize);
    return std::fabs(bottom) < std::fabs(top) ? bottom : top;
  }
  return 0;
}

// Finds the line strictly left of x, so an edge already on a line moves on to the previous one: x
// = 100 with s = 25 gives -25.
float ZEPFLGridManager::getAdjustValueAtLeftGrid(float x) const {
  const float S = scaledGridInterval_;
  const float s = subGridInterval_;
  float b = std::trunc(x / S) * S;
  if (!lessThan(b, x)) b -= S;
  if (!isSubGridSkipped_) {
    for (std::int64_t i = 0; i < gridCount_ - 1 && lessThan(b + s, x); ++i) b += s;
  }
  return b - x;
}

float ZEPFLGridManager::getAdjustValueAtRightGrid(float x) const {
  const float S = scaledGridInterval_;
  const float s = subGridInterval_;
  float b = std::trunc(x / S) * S;
  float a = b + S;
  // An x just short of a line counts as on it: for 99.995 and S = 100 the line at 100 is passed
  // over and the search moves on one interval.
  if (!greaterThan(a, x)) {
    a += S;
    b += S;
  }
  if (!isSubGridSkipped_) {
    for (std::int64_t i = 0; i < gridCount_ - 1 && !greaterThan(b, x); ++i) b += s;
  }
  // The steps stop at the last sub line, so a main line may be the answer: with S = 100 and s =
  // 25, x = 50 reaches 75 and gives 25, while x = 80 falls back to a = 100 and gives 20.
  return (greaterThan(b, x) ? b : a) - x;
}

// The line strictly above y. From the top edge itself the result is a positive step beyond the
// page.
float ZEPFLGridManager::getAdjustValueAtUpperGrid(float y, Size pageSize) const {
  const float H = static_cast<float>(pageSize.height);
  const float S = scaledGridInterval_;
  const float s = subGridInterval_;
  float d = H - std::trunc((H - y) / S) * S;
  if (!greaterThan(d, y)) d += S;
  if (!isSubGridSkipped_) {
    for (std::int64_t i = 0; i < gridCount_ - 1 && greaterThan(d - s, y); ++i) d -= s;
  }
  return d - y;
}

// The line strictly below y, mirroring the right-hand search. With height 842, S = 100 and s = 25,
// y = 742 gives -25, and y = 650 runs out of sub lines at 667 and takes e = 642, giving -8.
float ZEPFLGridManager::getAdjustValueAtLowerGrid(float y, Size pageSize) const {
  const float H = static_cast<float>(pageSize.height);
  const float S = scaledGridInterval_;
  const float s = subGridInterval_;
  float d = H - std::trunc((H - y) / S) * S;
  float e = d - S;
  if (!lessThan(e, y)) {
    d -= S;
    e -= S;
  }
  if (!isSubGridSkipped_) {
    for (std::int64_t i = 0; i < gridCount_ - 1 && !lessThan(d, y); ++i) d -= s;
  }
  return (lessThan(d, y) ? d : e) - y;
}

}  // namespace pagearranger
