// The layout grid: interval, subdivisions, colour and visibility, the line
// spacing actually drawn at the editing view's zoom (never closer than
// eight screen points), and the snapping questions: how far an edge must
// move to reach the nearest grid line, or the next line in a direction.
//
// Vertical lines are counted from the sheet's left edge (x = 0, S, 2S...),
// horizontal lines down from its top edge (y = H, H - S, ...), H being the
// sheet height as laid out. Answers are signed 32-bit float distances to add
// to the coordinate. Two values closer than 0.01 point count as equal.
#pragma once

#include <cstdint>

#include "pagekit/page_geometry.h"
#include "platform/ui/graphics_context.h"

namespace pagearranger {

using pagekit::Rect;
using pagekit::Size;

// a and b compare equal when |a - b| < 0.01, computed in floats.
bool nearlyEqual(float a, float b);
inline bool nearlyZero(float a) { return nearlyEqual(a, 0); }

// The colours of the grid's colour index (opaque sRGB); another index
// draws black. The preferences window's swatches show the same.
platform::ui::RGBAColour gridColour(std::int32_t index);

class ZEPFLGridManager {
 public:
  static constexpr float kDefaultGridInterval = 141.73228f;  // 50 mm
  static constexpr std::int64_t kDefaultGridCount = 4;
  static constexpr std::int32_t kDefaultGridColor = 1;

  ZEPFLGridManager();

  bool visible() const { return visible_; }
  void setVisible(bool visible) { visible_ = visible; }
  float gridInterval() const { return gridInterval_; }
  void setGridInterval(float interval) { gridInterval_ = interval; }
  std::int64_t gridCount() const { return gridCount_; }
  void setGridCount(std::int64_t count) { gridCount_ = count; }
  std::int32_t gridColor() const { return gridColor_; }
  void setGridColor(std::int32_t color) { gridColor_ = color; }
  float viewScal() const { return viewScale_; }
  void setViewScal(float scale) { viewScale_ = scale; }

  // The derived spacing; callers call it after changing a setting.
  void updateGridSettings();
  float scaledGridInterval() const { return scaledGridInterval_; }
  float subGridInterval() const { return subGridInterval_; }
  bool isSubGridSkipped() const { return isSubGridSkipped_; }

  // Draws the lines that meet the dirty rectangle of a sheet of pageSize
  // (only while the grid is shown): main lines, then sub lines, each one
  // stroke of the thinnest width, dashed in screen-sized steps, without
  // antialiasing. The sheet's left edge is not drawn.
  void drawGrid(platform::ui::GraphicsContext& context, const Rect& dirty, Size pageSize) const;

  // Snapping to the nearest line.
  float getAdjustValueToX(float x) const;
  float getAdjustValueToY(float y, Size pageSize) const;
  // Type 0: the nearer of the rectangle's left and right edges' answers
  // (right wins a tie); type 1: of its bottom and top edges' (top wins).
  float getAdjustValueAtGrid(int adjustType, Size pageSize, const Rect& rect) const;

  // The next line in a direction (a line the coordinate lies on excluded).
  float getAdjustValueAtLeftGrid(float x) const;
  float getAdjustValueAtRightGrid(float x) const;
  float getAdjustValueAtUpperGrid(float y, Size pageSize) const;
  float getAdjustValueAtLowerGrid(float y, Size pageSize) const;

 private:
  bool visible_ = true;
  float gridInterval_ = kDefaultGridInterval;
  std::int64_t gridCount_ = kDefaultGridCount;
  std::int32_t gridColor_ = kDefaultGridColor;
  float viewScale_ = 100;
  float scaledGridInterval_ = 0;
  float subGridInterval_ = 0;
  bool isSubGridSkipped_ = false;
};

}  // namespace pagearranger
