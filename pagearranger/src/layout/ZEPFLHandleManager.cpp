/*
 * Keeps the selection of placed pages and carries a move, resize or rescale from trial to commit.
 * Each selected page has a handle with a pending rectangle and a current page number, held apart
 * from the page's own drawRect(). Moving and resizing change just these pending values, until
 * updateAllObjects() writes them to the pages. The active handles are selected ones picked by
 * layout page, and they are the same shared objects as in the selection. setActiveHandlesAtPage()
 * therefore has to run before moveHandle(). Undo steps hold copies of the handle records, from
 * which the selection is rebuilt.
 */
#include "pagearranger/layout/ZEPFLHandleManager.h"

#include <algorithm>
#include <cmath>

#include "pagearranger/layout/layout_host.h"

namespace pagearranger {

namespace {

// Limits for setHandleRectAtScale(), in percent of the page's own size: a page 200 wide can be
// scaled from 50 up to 800 wide.
constexpr long kSmallestPercent = 25;
constexpr long kLargestPercent = 400;
// A handle square is this many screen points wide.
constexpr float kHandleSquareScreenPoints = 4;

// An empty rectangle still counts as a point here and stretches the result, so callers must not
// start a union from a default Rect.
Rect unionOf(const Rect& a, const Rect& b) {
  const double left = std::min(a.minX(), b.minX());
  const double bottom = std::min(a.minY(), b.minY());
  return {{left, bottom},
          {std::max(a.maxX(), b.maxX()) - left, std::max(a.maxY(), b.maxY()) - bottom}};
}

// Left and bottom edges inside, right and top edges outside.
bool squareHits(Point centre, double side, Point point) {
  // With side 4 and centre 0, -2 hits and 2 does not, so a point where two adjoining squares meet
  // belongs to one of them.
  const double half = side / 2;
  return point.x >= centre.x - half && point.x < centre.x + half && point.y >= centre.y - half &&
         point.y < centre.y + half;
}

}  // namespace

// --- ZEPFLHandleInfo ------------------------------------------------------------

ZEPFLHandleInfo::ZEPFLHandleInfo(PageRef page, std::int64_t pageNo)
    : pageData_(std::move(page)), defaultPageNo_(pageNo), currentPageNo_(pageNo) {
  // The pending rectangle starts equal to the committed one, so a new handle reports no change.
  resetHandle();
}

void ZEPFLHandleInfo::resetHandle() { handleRect_ = pageData_ ? pageData_->drawRect() : Rect{}; }

// The comparison is exact, with no tolerance. A handle without a page never counts as changed.
bool ZEPFLHandleInfo::isHandleChanged() const {
  return pageData_ && handleRect_ != pageData_->drawRect();
}

void ZEPFLHandleInfo::updateHandle() {
  // setDrawRect() registers an undo step each time, so an unchanged handle must not reach it.
  if (isHandleChanged()) pageData_->setDrawRect(handleRect_);
}

// Sets the pending rectangle to a percentage of the page's own size, not of its present drawn
// size, and keeps the corner opposite the given handle in place. The page itself is not touched
// until updateHandle().
void ZEPFLHandleInfo::setHandleRectAtScale(long percent, int handle) {
  if (!pageData_) return;
  percent = std::clamp(percent, kSmallestPercent, kLargestPercent);
  const Size page = pageData_->pageSize();
  const Rect& draw = pageData_->drawRect();
  const Size size{page.width * static_cast<double>(percent) / 100,
                  page.height * static_cast<double>(percent) / 100};
  Point origin = draw.origin;
  // A left handle moves the left edge and holds the right one. Drawn from 50 to 150 and scaled to
  // a width of 200, the origin becomes 50 - (200 - 100) = -50, and the right edge stays at 150.
  if (handle == kHandleUpperLeft || handle == kHandleLowerLeft) {
    origin.x = draw.minX() - (size.width - draw.width());
  }
  // y grows upward, so a lower handle moves the origin while the top edge stays. For an upper
  // handle the origin is already the fixed edge.
  if (handle == kHandleLowerLeft || handle == kHandleLowerRight) {
    origin.y = draw.minY() - (size.height - draw.height());
  }
  handleRect_ = {origin, size};
}

// --- selection ---------------------------------------------------------------------

void ZEPFLHandleManager::selectObject(const PageRef& page, std::int64_t pageNo) {
  // The handle list and the page list grow together and must keep the same members. Duplicates are
  // not filtered here; isSelectedObject() can be asked first.
  selectHandleArray_.push_back(std::make_shared<ZEPFLHandleInfo>(page, pageNo));
  selectObjectArray_.push_back(page);
}

void ZEPFLHandleManager::selectObjectFromArray(const PageList& pages, std::int64_t pageNo) {
  for (const auto& page : pages) selectObject(page, pageNo);
}

bool ZEPFLHandleManager::isSelectedObject(const ZEPFLPageData* page) const {
  return std::any_of(selectObjectArray_.begin(), selectObjectArray_.end(),
                     [page](const PageRef& member) { return member.get() == page; });
}

void ZEPFLHandleManager::releaseAllObjects() {
  selectObjectArray_.clear();
  activeObjectArray_.clear();
  selectHandleArray_.clear();
  activeHandleArray_.clear();
  activeUnionRect_ = {};
}

// Works on a page that has an active handle; for one that is selected but not active it returns
// without a change.
void ZEPFLHandleManager::releaseSelectObject(const PageRef& page) {
  const auto active = std::find_if(activeHandleArray_.begin(), activeHandleArray_.end(),
                                   [&](const HandleRef& h) { return h->pageData() == page; });
  if (active == activeHandleArray_.end()) return;
  // Holds its own reference, because the erase below invalidates the iterator and the handle is
  // still needed to find it in the selection.
  const HandleRef handle = *active;
  activeHandleArray_.erase(active);
  std::erase(selectHandleArray_, handle);
  std::erase(selectObjectArray_, page);
  std::erase(activeObjectArray_, page);
  updateActiveObjectUnionRect();
}

// Goes by the current page number, so during a move a page is listed under the layout page it has
// been moved to.
PageList ZEPFLHandleManager::selectedObjectsAtPage(std::int64_t pageNo) const {
  PageList pages;
  for (const auto& handle : selectHandleArray_) {
    if (handle->currentPageNo() == pageNo) pages.push_back(handle->pageData());
  }
  return pages;
}

bool ZEPFLHandleManager::isSelectedObjectOnSinglePage() const {
  // all_of() would answer true for an empty selection, so that case is settled first.
  if (selectHandleArray_.empty()) return false;
  const auto first = selectHandleArray_.front()->currentPageNo();
  return std::all_of(selectHandleArray_.begin(), selectHandleArray_.end(),
                     [first](const HandleRef& h) { return h->currentPageNo() == first; });
}

// --- active set -------------------------------------------------------------------------

void ZEPFLHandleManager::setActiveHandlesAtPage(std::int64_t pageNo) {
  activeHandleArray_.clear();
  activeObjectArray_.clear();
  for (const auto& handle : selectHandleArray_) {
    // The handle is shared, not copied: what a move does to an active handle is seen through the
    // selection too.
    if (handle->currentPageNo() != pageNo) continue;
    activeHandleArray_.push_back(handle);
    activeObjectArray_.push_back(handle->pageData());
  }
  updateActiveObjectUnionRect();
}

void ZEPFLHandleManager::releaseActiveHandles() {
  activeHandleArray_.clear();
  activeUnionRect_ = {};
}

// Uses the committed rectangles, so it has to run again after a commit. It dereferences the page
// of each active handle, which therefore must not be null.
void ZEPFLHandleManager::updateActiveObjectUnionRect() {
  activeUnionRect_ = {};
  // The first rectangle replaces the empty one instead of joining it. Otherwise a single page at
  // (100, 100), 50 wide, would give a union reaching back to (0, 0).
  bool first = true;
  for (const auto& handle : activeHandleArray_) {
    const Rect& draw = handle->pageData()->drawRect();
    activeUnionRect_ = first ? draw : unionOf(activeUnionRect_, draw);
    first = false;
  }
}

// --- moving and resizing ---------------------------------------------------------------------

void ZEPFLHandleManager::moveHandle(std::int64_t pageNo, float dx, float dy) {
  for (const auto& handle : activeHandleArray_) {
    // Starts from the committed rectangle, so dx and dy are the whole distance since the last
    // commit, not the step since the last call. Two calls with dx 5 and then 8 leave the page 8
    // away, not 13.
    Rect moved = handle->pageData()->drawRect();
    moved.origin.x += dx;
    moved.origin.y += dy;
    handle->setHandleRect(moved);
    handle->setCurrentPageNo(pageNo);
  }
}

// Scales the dragged page so that its corner follows the point, then scales the other active pages
// by the same ratio. Committed rectangles are the base, so repeated calls during a drag do not add
// up.
void ZEPFLHandleManager::resizeHandle(ZEPFLHandleInfo& dragged, int handleCode, Point point) {
  if (!dragged.pageData()) return;
  const Rect draw = dragged.pageData()->drawRect();
  const Size page = dragged.pageData()->pageSize();
  const bool rightHandle = handleCode == kHandleUpperRight || handleCode == kHandleLowerRight;
  const bool topHandle = handleCode == kHandleUpperLeft || handleCode == kHandleUpperRight;
  // Distance from the fixed opposite edge to the point. It turns negative once the point crosses
  // that edge, and the lower percent limit then takes over.
  const float across = static_cast<float>(rightHandle ? point.x - draw.minX()
                                                      : draw.maxX() - point.x);
  const float along = static_cast<float>(topHandle ? point.y - draw.minY()
                                                   : draw.maxY() - point.y);
  // Whole percent, cut toward zero; the extent is scaled before the division
  // so that an exact percentage (230 of 200 points) stays exact.
  const auto sx = static_cast<long>(across * 100.0 / page.width);
  const auto sy = static_cast<long>(along * 100.0 / page.height);
  // The larger percentage wins and the proportions are kept. For a page of 200 by 100 pulled to
  // 230 by 120, sx is 115 and sy is 120, so it becomes 240 by 120.
  dragged.setHandleRectAtScale(std::max(sx, sy), handleCode);

  // Taken from the resulting width, after clamping, so the others follow what the dragged page
  // really did. In the example above 240 * 100 / 200 gives 120.
  const auto ratio = static_cast<long>(dragged.handleRect().width() * 100 / draw.width());
  for (const auto& handle : activeHandleArray_) {
    if (handle.get() == &dragged || !handle->pageData()) continue;
    // The percentage this page is drawn at now. A page at 50 with a ratio of 120 goes to 50 * 120
    // / 100 = 60, and is clamped on its own.
    const auto own = static_cast<long>(handle->pageData()->drawRect().width() * 100 /
                                       handle->pageData()->pageSize().width);
    handle->setHandleRectAtScale(own * ratio / 100, handleCode);
  }
}

void ZEPFLHandleManager::setHandleScaleToSelectObjects(long percent) {
  for (const auto& handle : selectHandleArray_) {
    // Naming the lower right handle keeps each page's upper left corner in place. This covers the
    // whole selection, active or not.
    handle->setHandleRectAtScale(percent, kHandleLowerRight);
  }
}

bool ZEPFLHandleManager::checkHandlePosition(const HandleList& handles, Size size) {
  const Rect sheet{{0, 0}, size};
  // True when each handle's pending rectangle meets the sheet, and so also for an empty list.
  return std::all_of(handles.begin(), handles.end(), [&](const HandleRef& handle) {
    return pagekit::intersects(handle->handleRect(), sheet);
  });
}

void ZEPFLHandleManager::adjustHandlePosition(Size size) {
  const Rect sheet{{0, 0}, size};
  // One screen point in layout units; viewScale_ is a percentage and must not be zero. At 200 this
  // is 0.5.
  const double screenPoint = 100 / viewScale_;
  for (const auto& handle : selectHandleArray_) {
    Rect r = handle->handleRect();
    // Pages that still touch the sheet stay where they are, even if they stick out.
    if (pagekit::intersects(r, sheet)) continue;
    // Brings a lost page back until a strip one screen point wide shows. At scale 100, a page 100
    // wide that ended at -20 gets origin 1 - 100 = -99 and ends at 1; on a sheet 600 wide, one
    // starting at 620 goes to 599.
    if (r.maxX() <= screenPoint) r.origin.x = screenPoint - r.width();
    if (r.minX() >= size.width - screenPoint) r.origin.x = size.width - screenPoint;
    if (r.minY() >= size.height - screenPoint) r.origin.y = size.height - screenPoint;
    if (r.maxY() <= screenPoint) r.origin.y = screenPoint - r.height();
    handle->setHandleRect(r);
  }
}

// --- committing ---------------------------------------------------------------------------------

void ZEPFLHandleManager::resetAllHandles() {
  for (const auto& handle : selectHandleArray_) handle->resetHandle();
}

void ZEPFLHandleManager::updateAllObjects() {
  const bool changed = std::any_of(selectHandleArray_.begin(), selectHandleArray_.end(),
                                   [](const HandleRef& h) {
                                     return h->isHandleChanged() || h->isPageChanged();
                                   });
  // The snapshot must be taken before the loop below, while the handles still hold both their old
  // and their new page numbers.
  if (changed) saveSelectHandles();
  for (const auto& handle : selectHandleArray_) {
    handle->updateHandle();
    handle->updatePageNo();
  }
  // The union follows drawRect(), which the loop has just changed.
  updateActiveObjectUnionRect();
}

// Copies the records, so later changes to the live handles do not reach a stored undo step. The
// constructor sets both page numbers to the default one, so the current one is set afterwards.
HandleList ZEPFLHandleManager::snapshot() const {
  HandleList copy;
  for (const auto& handle : selectHandleArray_) {
    auto record = std::make_shared<ZEPFLHandleInfo>(handle->pageData(), handle->defaultPageNo());
    record->setCurrentPageNo(handle->currentPageNo());
    copy.push_back(std::move(record));
  }
  return copy;
}

void ZEPFLHandleManager::saveSelectHandles() {
  if (document_ == nullptr) return;
  document_->undoManager().registerUndo(
      this, [this, records = snapshot()] { restoreSelectHandles(records); });
}

void ZEPFLHandleManager::restoreSelectHandles(const HandleList& records) {
  // One set of records serves both directions: undo selects the pages under their default numbers,
  // redo under their current ones. The records are registered again for the way back.
  const bool undoing = document_ != nullptr && document_->undoManager().isUndoing();
  if (document_ != nullptr) {
    document_->undoManager().registerUndo(this, [this, records] { restoreSelectHandles(records); });
  }
  releaseAllObjects();
  for (const auto& record : records) {
    selectObject(record->pageData(), undoing ? record->defaultPageNo() : record->currentPageNo());
  }
}

void ZEPFLHandleManager::saveDeleteHandles() {
  if (document_ == nullptr) return;
  document_->undoManager().registerUndo(
      this, [this, records = snapshot()] { restoreDeleteHandles(records); });
}

void ZEPFLHandleManager::restoreDeleteHandles(const HandleList& records) {
  const bool undoing = document_ != nullptr && document_->undoManager().isUndoing();
  if (document_ != nullptr) {
    document_->undoManager().registerUndo(this, [this, records] { restoreDeleteHandles(records); });
  }
  releaseAllObjects();
  // Undoing a deletion selects the pages again; redoing it leaves the selection empty, since those
  // pages are gone again.
  if (!undoing) return;
  for (const auto& record : records) selectObject(record->pageData(), record->defaultPageNo());
}

// --- hit test -----------------------------------------------------------------------------------

void ZEPFLHandleManager::drawHandle(platform::ui::GraphicsContext& context, std::int64_t pageNo,
                                    const Rect& dirty) const {
  const platform::ui::RGBAColour selectionBlue{79.0 / 255, 128.0 / 255, 1.0, 1};
  platform::ui::StrokePath outlines;
  outlines.width = 0;
  outlines.colour = selectionBlue;
  platform::ui::FillPath squares;
  squares.colour = selectionBlue;
  // The division by the view scale keeps the squares the same size on screen: at 200 percent the
  // side is 2 layout units.
  const double side = kHandleSquareScreenPoints * 100 / viewScale_;
  for (const auto& handle : selectHandleArray_) {
    if (handle->currentPageNo() != pageNo || !handle->pageData()) continue;
    const bool active =
        std::find(activeHandleArray_.begin(), activeHandleArray_.end(), handle) !=
        activeHandleArray_.end();
    // An active page is outlined at its pending rectangle, so the frame follows the drag while the
    // page is still drawn at its old place.
    const Rect r = active ? handle->handleRect() : handle->pageData()->drawRect();
    if (!pagekit::intersects(r, dirty)) continue;
    outlines.path.append(platform::ui::BezierPath::rect(r));
    for (const Point corner : {Point{r.minX(), r.maxY()}, Point{r.maxX(), r.maxY()},
                               Point{r.minX(), r.minY()}, Point{r.maxX(), r.minY()}}) {
      squares.path.append(platform::ui::BezierPath::rect(
          {{corner.x - side / 2, corner.y - side / 2}, {side, side}}));
    }
  }
  if (outlines.path.empty()) return;
  context.setShouldAntialias(false);
  context.strokePath(std::move(outlines));
  context.fillPath(std::move(squares));
  context.setShouldAntialias(true);
}

int ZEPFLHandleManager::getResizeHandleInfoAtPoint(Point point, std::int64_t pageNo,
                                                   HandleRef* hit) const {
  // Same side length as in drawHandle(), so the area that reacts matches the square that is drawn.
  const double side = kHandleSquareScreenPoints * 100 / viewScale_;
  for (const auto& handle : selectHandleArray_) {
    if (handle->currentPageNo() != pageNo || !handle->pageData()) continue;
    const Rect& r = handle->pageData()->drawRect();
    const std::pair<int, Point> corners[] = {{kHandleUpperLeft, {r.minX(), r.maxY()}},
                                             {kHandleLowerLeft, {r.minX(), r.minY()}},
                                             {kHandleUpperRight, {r.maxX(), r.maxY()}},
                                             {kHandleLowerRight, {r.maxX(), r.minY()}}};
    // The first match wins, in selection order and then in the order of this table, which decides
    // when the squares of a small page overlap. On a miss, hit is left untouched.
    for (const auto& [code, corner] : corners) {
      if (squareHits(corner, side, point)) {
        if (hit != nullptr) *hit = handle;
        return code;
      }
    }
  }
  return kNoHandle;
}

}  // namespace pagearranger
