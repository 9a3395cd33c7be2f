// The editing window's sheets: margins, drawing, context menus and cursor
// rectangles.
#include "pagearranger/views/ZEPFLFreeLayoutPageView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/application.h"

namespace pagearranger {

using platform::ui::GraphicsContext;
namespace ModifierFlag = platform::ui::ModifierFlag;
using platform::ui::View;

// Draws one sheet of the editing window and answers right clicks and cursor requests on it. On
// joining an editing view, a sheet picks up that view's document and keeps pointers to its handle
// manager, grid manager and layout data, which drawing, menus and cursors then share. The document
// owns these objects and must outlive the sheet's use of them. The margins set by updateMargin
// decide how much of the sheet the grid and the placed pages may cover.
float sheetDrawingMargin() {
  // The unit conversion rounds millimetres to inches to two decimals.
  return static_cast<float>(std::round(3 / 25.4 * 100) / 100);
}

// --- the sheets --------------------------------------------------------------------------------

ZEPFLView* ZEPFLFreeLayoutPageView::editingView() const {
  return dynamic_cast<ZEPFLView*>(superview());
}

// The base class stores the page source first. Without an editing view or a document the three
// pointers stay as they were, so the other methods test them for null.
void ZEPFLFreeLayoutPageView::viewWillMoveToSuperview(View* superview) {
  ZEPFLPageView::viewWillMoveToSuperview(superview);
  const auto* editing = dynamic_cast<ZEPFLView*>(superview);
  ZEPFLLayoutDocument* document = editing != nullptr ? editing->layoutDocument() : nullptr;
  if (document == nullptr) return;
  handleManager_ = &document->handleManager();
  gridManager_ = &document->gridManager();
  layoutData_ = &document->pageData();
}

void ZEPFLFreeLayoutPageView::updateMargin() {
  const float margin = sheetDrawingMargin();
  margins_ = Margins{margin, margin, margin, margin};
}

// In landscape the margins turn with the sheet. With left 1, right 2, top 3 and bottom 4, portrait
// moves the origin by (1, 4) and takes 3 off the width and 7 off the height; landscape moves it by
// (3, 1) and takes off 7 and 3.
Rect ZEPFLFreeLayoutPageView::getClipRect() const {
  Rect clip = bounds();
  const bool portrait = layoutData_ == nullptr || layoutData_->layoutOrientation() == 0;
  const double alongX = portrait ? margins_.left : margins_.top;
  const double alongY = portrait ? margins_.bottom : margins_.left;
  const double acrossX = portrait ? margins_.left + margins_.right : margins_.top + margins_.bottom;
  const double acrossY = portrait ? margins_.bottom + margins_.top : margins_.left + margins_.right;
  clip.origin.x += alongX;
  clip.origin.y += alongY;
  clip.size.width -= acrossX;
  clip.size.height -= acrossY;
  return clip;
}

void ZEPFLFreeLayoutPageView::drawRect(GraphicsContext& context, Rect dirty) {
  context.fillRect(platform::ui::FillRect{dirty, kSheetWhite});
  context.save();
  context.clipToRect(getClipRect());
  // The grid goes beneath the placed pages.
  if (gridManager_ != nullptr) gridManager_->drawGrid(context, dirty, frame().size);
  if (pageData_ && pageData_->drawsPages()) pageData_->drawPage(*this, page_, dirty, context);
  context.restore();
  // Drawn after the clip is lifted, so handles at the sheet's edge aren't cut off by the margin.
  if (handleManager_ != nullptr) handleManager_->drawHandle(context, page_, dirty);
}

std::shared_ptr<platform::ui::Menu> ZEPFLFreeLayoutPageView::menuForEvent(
    const platform::ui::Event& event) {
  ZEPFLView* editing = editingView();
  if (editing == nullptr || editing->isHandleOperation() || handleManager_ == nullptr) return {};
  const ZEPFLApplicationParts& parts = editing->applicationParts();
  // With Command or Shift held the selection stays untouched, and only whether there is one
  // decides the menu.
  if ((event.modifierFlags & (ModifierFlag::Command | ModifierFlag::Shift)) != 0) {
    return handleManager_->selectObjectArray().empty() ? parts.pageMenu : parts.objectMenu;
  }
  const Point point = convertPoint(event.locationInWindow, nullptr);
  const PageRef under = layoutData_ != nullptr ? layoutData_->objectAtPoint(point, page_) : nullptr;
  if (under) {
    // A click on an already selected page keeps the whole selection, so the menu can act on
    // several pages at once.
    if (!handleManager_->isSelectedObject(under.get())) {
      handleManager_->releaseAllObjects();
      handleManager_->selectObject(under, page_);
    }
    editing->setNeedsDisplay(true);
    return parts.objectMenu;
  }
  // A click on empty paper clears the selection before the page menu opens.
  handleManager_->releaseAllObjects();
  editing->setNeedsDisplay(true);
  return parts.pageMenu;
}

void ZEPFLFreeLayoutPageView::resetCursorRects() {
  const ZEPFLView* editing = editingView();
  if (editing == nullptr || handleManager_ == nullptr) return;
  const ZEPFLApplicationParts& parts = editing->applicationParts();
  const double zoom = editing->zoomRatio();
  // Zoom is a percentage: at 200 the side is 2 units, which again covers four points on screen.
  const double side = 400 / zoom;  // four screen points
  const Rect visible = visibleRect();
  const auto addClipped = [&](Rect rect, const std::shared_ptr<platform::ui::Cursor>& cursor) {
    if (auto shown = pagekit::intersection(rect, visible)) addCursorRect(*shown, cursor);
  };
  const auto cornerSquare = [side](double x, double y) {
    return platform::ui::makeRect(x - side / 2, y - side / 2, side, side);
  };
  for (const HandleRef& handle : handleManager_->selectHandleArray()) {
    // Handles of other sheets are left to those sheets, whose coordinates differ.
    if (handle->currentPageNo() != page_) continue;
    const Rect drawn = handle->pageData()->drawRect();
    if (!pagekit::intersects(drawn, visible)) continue;
    addClipped(drawn, parts.openHand);
    // Opposite corners resize along the same diagonal and so share a cursor.
    addClipped(cornerSquare(drawn.minX(), drawn.maxY()), parts.resizeCursorA);
    addClipped(cornerSquare(drawn.maxX(), drawn.minY()), parts.resizeCursorA);
    addClipped(cornerSquare(drawn.minX(), drawn.minY()), parts.resizeCursorB);
    addClipped(cornerSquare(drawn.maxX(), drawn.maxY()), parts.resizeCursorB);
  }
}

}  // namespace pagearranger
