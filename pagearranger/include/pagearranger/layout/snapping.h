// The editing view's snapping: the grid's answer combined with the
// distances to the other placed pages of the layout page and to the
// sheet's edges, for dragging a selection and for the arrow-key steps.
// Adjust type 0 is horizontal (x), 1 vertical (y).
#pragma once

#include "pagearranger/layout/ZEPFLGridManager.h"
#include "pagearranger/layout/ZEPFLPageData.h"

namespace pagearranger {


// What the view knows while the user moves a selection.
struct SnapContext {
  const ZEPFLGridManager& grid;
  // The placed pages of the current layout page, back to front.
  const PageList& pagesOnLayoutPage;
  // The pages being moved (the active pages).
  const PageList& movingPages;
  // The sheet as laid out (directionalPageSize).
  Size sheetSize;
  // The view's zoom in percent.
  float zoom = 100;
};

enum SearchType : int { kSearchBothWays = 0, kSearchBackwards = 1, kSearchForwards = 2 };

// The distance to the nearest edge of another placed page that overlaps the
// rectangle across the axis (see SearchType); 0 when there is none.
float getAdjustValueAtObject(const SnapContext& context, int searchType, int adjustType,
                             const Rect& rect);
// Type 0: the right edge onto the sheet's right edge; type 1: the bottom
// edge onto the sheet's bottom edge.
float getAdjustValueAtPage(const SnapContext& context, int adjustType, const Rect& rect);
// The snap correction of a dragged rectangle on one axis: 0 with the grid
// hidden; the grid line wins, then other pages, then the sheet; nothing
// farther than six screen points.
float getAdjustValue(const SnapContext& context, int adjustType, const Rect& rect);

enum class ArrowKey { Up, Down, Left, Right };
// The distance an arrow key moves the union rectangle of the active pages:
// to the next grid line or page edge in that direction with the grid
// shown, else one screen point.
float arrowStep(const SnapContext& context, ArrowKey key, const Rect& unionRect);

}  // namespace pagearranger
