// The editing view: its sheets, zoom and the user's mouse and keys.
#include "pagearranger/views/ZEPFLView.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "pagearranger/views/ZEPFLFreeLayoutPageView.h"
#include "platform/ui/event.h"
#include "platform/ui/window.h"
#include "platform/ui/window_controller.h"

namespace pagearranger {

namespace ModifierFlag = platform::ui::ModifierFlag;
using platform::ui::Event;
using platform::ui::View;

namespace {

// The autoscroll timer's interval while the button is down.
constexpr auto kAutoscrollInterval = std::chrono::milliseconds(100);

// The smallest rectangle holding both; a Shift click uses it to span the range between two pages.
Rect unionOf(const Rect& a, const Rect& b) {
  const double minX = std::min(a.minX(), b.minX()), minY = std::min(a.minY(), b.minY());
  return platform::ui::makeRect(minX, minY, std::max(a.maxX(), b.maxX()) - minX,
                                std::max(a.maxY(), b.maxY()) - minY);
}

// Gives nothing for other keys, which keyDown then hands on to the base view.
std::optional<ArrowKey> arrowKeyOf(char32_t key) {
  switch (key) {
    case platform::ui::FunctionKey::UpArrow: return ArrowKey::Up;
    case platform::ui::FunctionKey::DownArrow: return ArrowKey::Down;
    case platform::ui::FunctionKey::LeftArrow: return ArrowKey::Left;
    case platform::ui::FunctionKey::RightArrow: return ArrowKey::Right;
    default: return std::nullopt;
  }
}

}  // namespace

// --- set-up ------------------------------------------------------------------------------------

ZEPFLView::~ZEPFLView() { stopAutoscroll(); }

// Keeps a plain pointer to the document, and the page source works on the document's layout data,
// so the document must outlive both.
void ZEPFLView::setParmWithDocument(ZEPFLLayoutDocument& document) {
  document_ = &document;
  setPageData(std::make_shared<ZEPFLLayoutPageSource>(document.pageData()));
}

// Prefers the document set through setParmWithDocument and otherwise looks through the window's
// controller. The result can be null, for instance while the view is in no window, and callers
// have to check it.
ZEPFLLayoutDocument* ZEPFLView::layoutDocument() const {
  if (document_ != nullptr) return document_;
  const platform::ui::Window* shownIn = window();
  if (shownIn == nullptr || shownIn->windowController() == nullptr) return nullptr;
  return dynamic_cast<ZEPFLLayoutDocument*>(shownIn->windowController()->document());
}

ZEPFLHandleManager* ZEPFLView::handles() const {
  ZEPFLLayoutDocument* document = layoutDocument();
  return document != nullptr ? &document->handleManager() : nullptr;
}

void ZEPFLView::awakeFromNib() {
  ZEPFLBaseView::awakeFromNib();
  // Forgets the remembered scroll position, which scrollViewForKeyEvent uses to carry fractions
  // from one key press to the next.
  currentScrollPoint_ = Point{0, 0};
}

std::shared_ptr<ZEPFLPageView> ZEPFLView::createNewPage(std::int64_t page, Rect frame) const {
  return std::make_shared<ZEPFLFreeLayoutPageView>(page, frame);
}

void ZEPFLView::reloadData() {
  ZEPFLBaseView::reloadData();
  // The base class has settled the ruler client by now; the current and default page follow it so
  // that they name an existing sheet.
  if (const auto* client = dynamic_cast<const ZEPFLPageView*>(rulerClient())) {
    currentPage_ = defaultPage_ = client->page();
  }
  // Sheets may just have been created, and they get their drawing margin only here.
  for (ZEPFLPageView* sheet : pageViews())
    if (auto* editing = dynamic_cast<ZEPFLFreeLayoutPageView*>(sheet)) editing->updateMargin();
}

void ZEPFLView::setZoomRatio(double ratio) {
  ZEPFLBaseView::setZoomRatio(ratio);
  // The ratio is read back rather than taken from the argument, so the handles and the grid use
  // the value actually in force.
  const auto zoom = static_cast<float>(zoomRatio());
  if (ZEPFLLayoutDocument* document = layoutDocument()) {
    document->handleManager().setViewScale(zoom);
    document->gridManager().setViewScal(zoom);
    // Must follow the new scale, since the grid settings are updated for it.
    document->gridManager().updateGridSettings();
  }
  redisplay();
}

void ZEPFLView::zoomUpdate() {
  updateZoomBaseSize();
  ZEPFLBaseView::zoomUpdate();
}

void ZEPFLView::drawRect(platform::ui::GraphicsContext& context, Rect dirty) {
  ZEPFLBaseView::drawRect(context, dirty);
  if (!pageData_ || !pageData_->drawsOnBaseView()) return;
  // The placed pages are drawn on the container, parts outside their sheets included, and the veil
  // is then laid over the visible area.
  pageData_->drawBaseView(*this, dirty, context);
  context.fillRect(platform::ui::FillRect{visibleRect(), kOutsideSheetVeil});
}

// --- questions -----------------------------------------------------------------------------

Size ZEPFLView::directionalPageSize() const {
  Size paper = pagekit::kBaseViewDefaultPaperSize;
  std::int64_t direction = pagekit::kPagesStackedDownwards;
  if (pageData_) {
    auto* self = const_cast<ZEPFLView*>(this);  // the source's questions name their asker
    paper = pageData_->paperSizeInBaseView(*self).value_or(paper);
    direction = pageData_->paperDirectionInBaseView(*self).value_or(direction);
  }
  return pagekit::pageViewSize(paper, direction);
}

// Gives null for a point in the gaps between sheets or beyond them.
ZEPFLPageView* ZEPFLView::pageViewFromPoint(Point point) const {
  for (ZEPFLPageView* sheet : pageViews())
    if (platform::ui::isPointInRect(point, sheet->frame())) return sheet;
  return nullptr;
}

// Numbers start at 1, so page 1 is the first sheet in the list; anything outside the range gives
// null.
ZEPFLPageView* ZEPFLView::pageViewFromPageNo(std::int64_t pageNo) const {
  const auto sheets = pageViews();
  if (pageNo < 1 || pageNo > static_cast<std::int64_t>(sheets.size())) return nullptr;
  return sheets[static_cast<std::size_t>(pageNo - 1)];
}

void ZEPFLView::invalidateCursorRects(std::int64_t pageNo) {
  ZEPFLPageView* sheet = pageViewFromPageNo(pageNo);
  if (sheet == nullptr) return;
  if (platform::ui::Window* shownIn = window()) {
    // In a window the rebuilding is left to the window; without one the sheet drops and resets its
    // cursor rectangles directly.
    shownIn->invalidateCursorRectsForView(*sheet);
  } else {
    sheet->discardCursorRects();
    sheet->resetCursorRects();
  }
}

// Needs a document, which both callers have checked before they get here.
SnapContext ZEPFLView::snapContext(const PageList& onPage) const {
  ZEPFLLayoutDocument* document = layoutDocument();
  return SnapContext{document->gridManager(), onPage, document->handleManager().activeObjectArray(),
                     directionalPageSize(), static_cast<float>(zoomRatio())};
}

// --- the mouse -------------------------------------------------------------------------------

void ZEPFLView::mouseDown(const Event& event) {
  // Decides what the press starts. A resize handle wins over a page beneath it, a page may change
  // the selection and start a move, and a press on nothing clears the selection. Until mouseUp,
  // state_ tells the drag methods which of these is under way.
  ZEPFLLayoutDocument* document = layoutDocument();
  if (document == nullptr) return;
  ZEPFLHandleManager& selection = document->handleManager();
  ZEPFLLayoutData& layout = document->pageData();
  const Point p = convertPoint(event.locationInWindow, nullptr);

  // The sheet under the pointer; else any sheet with a placed page there
  // (pages may stick out of their sheet), the last sheet first.
  ZEPFLPageView* sheet = pageViewFromPoint(p);
  PageRef object;
  Point q;
  if (sheet != nullptr) {
    q = sheet->convertPoint(p, this);
    object = layout.objectAtPoint(q, sheet->page());
  } else {
    const auto sheets = pageViews();
    // The loop ends at the first hit, leaving q in the coordinates of the sheet that matched.
    for (auto it = sheets.rbegin(); it != sheets.rend() && !object; ++it) {
      q = (*it)->convertPoint(p, this);
      object = layout.objectAtPoint(q, (*it)->page());
      if (object) sheet = *it;
    }
  }

  if (sheet != nullptr) {
    selection.resetAllHandles();
    currentPage_ = sheet->page();
    setRulerClient(sheet);
    HandleRef record;
    const int handle = selection.getResizeHandleInfoAtPoint(q, currentPage_, &record);
    // Remembers the sheet where the press began; mouseUp compares it with currentPage_ to see
    // whether the pages changed sheets.
    defaultPage_ = currentPage_;
    if (handle != kNoHandle) {
      // Holds back newly arriving pages during the gesture, so the layout doesn't shift under the
      // pointer. mouseUp allows them again.
      layout.setEnableNewPages(false);
      selection.setActiveHandlesAtPage(currentPage_);
      handleInfo_ = record;
      handleType_ = handle;
      state_ = kResizingByHandle;
      return;
    }
    if (object) {
      layout.setEnableNewPages(false);
      selection.setActiveHandlesAtPage(currentPage_);
      // Stored in sheet coordinates, as dragActiveHandleToPoint measures the distance from it in
      // those.
      mouseDownPoint_ = q;
      const bool selected = selection.isSelectedObject(object.get());
      // Command toggles the clicked page and leaves the rest of the selection alone.
      if ((event.modifierFlags & ModifierFlag::Command) != 0) {
        if (selected) {
          selection.releaseSelectObject(object);
        } else {
          selection.selectObject(object, currentPage_);
        }
      } else if ((event.modifierFlags & ModifierFlag::Shift) != 0) {
        // Copied before the selection is cleared on the next line, since the first entry is still
        // needed as the start of the range.
        const PageList onSheet = selection.selectedObjectsAtPage(currentPage_);
        selection.releaseAllObjects();
        if (onSheet.empty()) {
          selection.selectObject(object, currentPage_);
        } else {
          // The first selected page and every page wholly between it and
          // the clicked one.
          const PageRef first = onSheet.front();
          selection.selectObject(first, currentPage_);
          const Rect range = unionOf(object->drawRect(), first->drawRect());
          for (const PageRef& inside : layout.objectsAtRect(range, currentPage_))
            if (inside != first) selection.selectObject(inside, currentPage_);
        }
      } else if (!selected) {
        selection.releaseAllObjects();
        selection.selectObject(object, currentPage_);
      }
      // The selection may have changed since the first call, so the active handles are gathered
      // again.
      selection.setActiveHandlesAtPage(currentPage_);
      redisplay();
      // A page just deselected with Command must not start a move.
      if (selection.isSelectedObject(object.get())) state_ = kMovingSelection;
      return;
    }
  } else {
    defaultPage_ = currentPage_;
  }
  // Reached only when the press hit neither a handle nor a page.
  selection.releaseAllObjects();
  redisplay();
  invalidateCursorRects(currentPage_);
}

// Follows the pointer and, while a gesture is under way, keeps a repeating timer that scrolls when
// the pointer rests outside the visible area.
void ZEPFLView::mouseDragged(const Event& event) {
  if (state_ != kIdle) {
    // The timer has no event of its own, so it works from the latest one stored here.
    draggedEvent_ = event;
    if (!draggedTimer_) {
      // The weak pointer lets the timer fire harmlessly if the view has gone in the meantime.
      std::weak_ptr<View> self = weak_from_this();
      draggedTimer_ = platform::MainLoop::main().scheduleTimer(
          kAutoscrollInterval, /*repeats=*/true, [self](platform::Timer&) {
            if (auto view = std::static_pointer_cast<ZEPFLView>(self.lock())) view->scrollViews();
          });
    }
  }
  const Point p = convertPoint(event.locationInWindow, nullptr);
  // Over a gap between sheets the last sheet stays current.
  if (ZEPFLPageView* sheet = pageViewFromPoint(p); sheet != nullptr && sheet->page() != currentPage_) {
    currentPage_ = sheet->page();
    if (state_ == kMovingSelection) setRulerClient(sheet);
  }
  dragActiveHandleToPoint(p);
}

// Moves or resizes the active handles for a pointer position in container coordinates. It's called
// for each drag event and again after each automatic scroll.
void ZEPFLView::dragActiveHandleToPoint(Point point) {
  ZEPFLLayoutDocument* document = layoutDocument();
  if (document == nullptr) return;
  ZEPFLHandleManager& selection = document->handleManager();
  if (state_ == kMovingSelection) {
    if (ZEPFLPageView* sheet = pageViewFromPageNo(currentPage_)) {
      const Point q = sheet->convertPoint(point, this);
      // The distance is counted from the press, not from the previous event: a press at (100, 50)
      // and a pointer at (130, 45) give 30 and -5.
      const auto dx = static_cast<float>(q.x - mouseDownPoint_.x);
      const auto dy = static_cast<float>(q.y - mouseDownPoint_.y);
      // Snapping is asked about the place the selection would reach, and its correction is added
      // to the raw distance.
      Rect moved = selection.activeUnionRect();
      moved.origin.x += dx;
      moved.origin.y += dy;
      const PageList* onPage =
          document->pageData().getPageArrayAtIndex(static_cast<std::size_t>(currentPage_ - 1));
      const PageList none;
      const SnapContext context = snapContext(onPage != nullptr ? *onPage : none);
      // Axis 0 is horizontal and 1 vertical; each is corrected on its own.
      const float snapX = getAdjustValue(context, 0, moved);
      const float snapY = getAdjustValue(context, 1, moved);
      selection.moveHandle(currentPage_, dx + snapX, dy + snapY);
    }
  } else if (state_ == kResizingByHandle && handleInfo_) {
    // Resizing stays in the coordinates of the sheet where it began, even if the pointer crosses
    // to another one.
    if (ZEPFLPageView* sheet = pageViewFromPageNo(defaultPage_)) {
      selection.resizeHandle(*handleInfo_, handleType_, sheet->convertPoint(point, this));
    }
  }
  redisplay();
}

void ZEPFLView::scrollViews() {
  if (!draggedEvent_ || state_ == kIdle) return;
  const Point at = convertPoint(draggedEvent_->locationInWindow, nullptr);
  // Inside the visible area mouseDragged does the work alone.
  if (platform::ui::isPointInRect(at, visibleRect())) return;
  autoscroll(draggedEvent_->locationInWindow);
  // The pointer hasn't moved in the window, but after scrolling it lies over another point of the
  // view, so it's converted again.
  dragActiveHandleToPoint(convertPoint(draggedEvent_->locationInWindow, nullptr));
}

// Can be called repeatedly, and with no timer running; the destructor and mouseUp both use it.
void ZEPFLView::stopAutoscroll() {
  if (draggedTimer_) draggedTimer_->invalidate();
  draggedTimer_.reset();
  draggedEvent_.reset();
}

// Ends the gesture. The document's objects take over the new positions only if the handles pass
// the check against the sheet size. A failed resize is adjusted to the sheet and then kept, while
// a failed move is undone by resetting the page numbers and handles.
void ZEPFLView::mouseUp(const Event&) {
  ZEPFLLayoutDocument* document = layoutDocument();
  if (document == nullptr) return;
  ZEPFLHandleManager& selection = document->handleManager();
  if (state_ != kIdle) {
    stopAutoscroll();
    const Size sheet = directionalPageSize();
    if (ZEPFLHandleManager::checkHandlePosition(selection.activeHandleArray(), sheet)) {
      // Pages go to another sheet's list only when a move ended on a different sheet from the one
      // it started on.
      if (state_ == kMovingSelection && currentPage_ != defaultPage_) {
        document->pageData().movePagesFromArray(selection.activeObjectArray(),
                                                static_cast<std::size_t>(currentPage_ - 1));
      }
      selection.updateAllObjects();
    } else if (state_ == kResizingByHandle) {
      selection.adjustHandlePosition(sheet);
      selection.updateAllObjects();
    } else {
      for (const HandleRef& record : selection.activeHandleArray()) record->resetPageNo();
      selection.resetAllHandles();
    }
    redisplay();
    // The pages may have left one sheet and reached another, so the cursors of both are renewed.
    invalidateCursorRects(defaultPage_);
    invalidateCursorRects(currentPage_);
  }
  // From here on everything runs after a plain click too, which may have left active handles and
  // held back new pages.
  selection.releaseActiveHandles();
  state_ = kIdle;
  handleInfo_.reset();
  handleType_ = kNoHandle;
  mouseDownPoint_ = Point{0, 0};
  // Jobs that came while the button was down are placed now.
  document->pageData().setEnableNewPages(true);
}

// Ignored during a left-button gesture, whose selection must stay as it is. Otherwise a press on
// the container clears the selection.
void ZEPFLView::rightMouseDown(const Event& event) {
  if (state_ != kIdle) return;
  if (ZEPFLHandleManager* selection = handles()) {
    selection->releaseAllObjects();
    redisplay();
    return;
  }
  ZEPFLBaseView::rightMouseDown(event);
}

std::shared_ptr<platform::ui::Menu> ZEPFLView::menuForEvent(const Event& event) {
  // A right click handed to the container itself (an act naming it) asks
  // the sheet under the pointer, as a press on the sheet would.
  if (ZEPFLPageView* sheet = pageViewFromPoint(convertPoint(event.locationInWindow, nullptr)))
    return sheet->menuForEvent(event);
  return ZEPFLBaseView::menuForEvent(event);
}

// --- the keys --------------------------------------------------------------------------------

void ZEPFLView::keyDown(const Event& event) {
  ZEPFLLayoutDocument* document = layoutDocument();
  // Keys must not disturb a mouse gesture, so they go straight to the base view.
  if (state_ != kIdle || document == nullptr) {
    ZEPFLBaseView::keyDown(event);
    return;
  }
  ZEPFLHandleManager& selection = document->handleManager();
  const char32_t key = platform::ui::firstCharacter(event.charactersIgnoringModifiers);
  if (key == platform::ui::FunctionKey::Backspace || key == platform::ui::FunctionKey::ForwardDelete) {
    if (selection.selectObjectArray().empty()) {
      ZEPFLBaseView::keyDown(event);
      return;
    }
    // The handles are saved while their pages still exist in the layout.
    selection.saveDeleteHandles();
    // A copy of the list, so that the deletion doesn't depend on the selection's own array staying
    // unchanged.
    const PageList doomed = selection.selectObjectArray();
    document->pageData().deletePagesFromArray(doomed);
    selection.releaseAllObjects();
    redisplay();
    return;
  }
  // Runs on the first key press only: the active handles stay in place while the key repeats,
  // until keyUp releases them.
  if (selection.activeHandleArray().empty() && !selection.selectHandleArray().empty()) {
    currentPage_ = selection.selectHandleArray().front()->currentPageNo();
    selection.setActiveHandlesAtPage(currentPage_);
    isSinglePage_ = selection.isSelectedObjectOnSinglePage();
  }
  // Arrow keys move pages only while the selection lies on a single sheet.
  if (selection.activeHandleArray().empty() || !isSinglePage_) {
    ZEPFLBaseView::keyDown(event);
    return;
  }
  const std::optional<ArrowKey> arrow = arrowKeyOf(key);
  float distance = 0;
  if (arrow) {
    const PageList* onPage =
        document->pageData().getPageArrayAtIndex(static_cast<std::size_t>(currentPage_ - 1));
    const PageList none;
    // The step carries its sign, so the same value serves either direction along the chosen axis.
    distance = arrowStep(snapContext(onPage != nullptr ? *onPage : none), *arrow,
                         selection.activeUnionRect());
    const bool across = *arrow == ArrowKey::Left || *arrow == ArrowKey::Right;
    selection.moveHandle(currentPage_, across ? distance : 0, across ? 0 : distance);
  }
  if (ZEPFLHandleManager::checkHandlePosition(selection.activeHandleArray(), directionalPageSize())) {
    selection.updateAllObjects();
    if (arrow) scrollViewForKeyEvent(*arrow, distance);
  } else {
    // A step that fails the check against the sheet is taken back, and the view doesn't scroll.
    selection.resetAllHandles();
  }
  redisplay();
  invalidateCursorRects(currentPage_);
  // Other keys also reach the base view, after the selection has been refreshed.
  if (!arrow) ZEPFLBaseView::keyDown(event);
}

// Releasing the active handles makes the next key press gather them afresh from the selection.
void ZEPFLView::keyUp(const Event& event) {
  if (state_ != kIdle) return;
  if (ZEPFLHandleManager* selection = handles()) {
    selection->releaseActiveHandles();
    return;
  }
  ZEPFLBaseView::keyUp(event);
}

// Scrolls by the distance the pages moved, but only if they now stick out of the visible area on
// the side they moved towards.
void ZEPFLView::scrollViewForKeyEvent(ArrowKey key, float distance) {
  const Rect visible = visibleRect();
  const auto rounded = [this](Point p) {
    const Point inWindow = convertPointToView(p, nullptr);
    return Point{std::trunc(inWindow.x + 0.5), std::trunc(inWindow.y + 0.5)};
  };
  // Keep the fractional position of the last keyboard scroll.
  Point position = visible.origin;
  // If both positions round to the same window pixel, nothing else has scrolled since, and the
  // remembered one still has its fraction. Starting from the rounded origin each time would lose
  // small steps.
  if (rounded(currentScrollPoint_) == rounded(visible.origin)) position = currentScrollPoint_;
  ZEPFLPageView* sheet = pageViewFromPageNo(currentPage_);
  ZEPFLHandleManager* selection = handles();
  if (sheet == nullptr || selection == nullptr) return;
  // The selection is in sheet coordinates and has to be compared with the visible area of this
  // view.
  const Rect moved = convertRect(selection->activeUnionRect(), sheet);
  const double step = std::fabs(distance);
  // This view is flipped: its top is the smaller y.
  switch (key) {
    case ArrowKey::Up:
      // With the visible area starting at y 200, a page whose top reaches 195 after a step of 10
      // scrolls the view up to 190.
      if (moved.minY() < visible.minY()) position.y -= step;
      break;
    case ArrowKey::Down:
      if (moved.maxY() > visible.maxY()) position.y += step;
      break;
    case ArrowKey::Left:
      if (moved.minX() < visible.minX()) position.x -= step;
      break;
    case ArrowKey::Right:
      if (moved.maxX() > visible.maxX()) position.x += step;
      break;
  }
  View::scrollPoint(position);
  // Keeps the exact target rather than reading the position back, so the next key press can
  // continue from its fraction.
  currentScrollPoint_ = position;
}

}  // namespace pagearranger
