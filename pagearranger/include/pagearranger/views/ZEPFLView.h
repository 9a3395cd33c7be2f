// The editing view (ZEPFLView): the layout window's document view, a sheet
// container whose sheets are ZEPFLFreeLayoutPageViews. It turns the mouse
// and the keys into selection changes and into moves and resizes of placed
// pages: a click selects, a Command-click adds or removes, a Shift-click
// selects the pages between; dragging moves the selection (onto another
// sheet too) with snapping, a corner handle scales, the arrow keys nudge,
// Delete removes. While the button is down new jobs wait, and the view
// scrolls when the pointer leaves it (free_layout_editing.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "pagearranger/document/ZEPFLLayoutDocument.h"
#include "pagearranger/layout/snapping.h"
#include "pagearranger/views/ZEPFLBaseView.h"
#include "pagekit/layout_scroll_view.h"
#include "platform/core/main_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/cursor.h"
#include "platform/ui/menu.h"

namespace pagearranger {

// What the application lends the editing window: the context menus of the
// placed pages and of the sheet, and the cursors over selected pages.
struct ZEPFLApplicationParts {
  std::shared_ptr<platform::ui::Menu> objectMenu;
  std::shared_ptr<platform::ui::Menu> pageMenu;
  std::shared_ptr<platform::ui::Cursor> openHand;
  std::shared_ptr<platform::ui::Cursor> resizeCursorA;  // upper left, lower right
  std::shared_ptr<platform::ui::Cursor> resizeCursorB;  // lower left, upper right
};

// The veil over the pages drawn on the container.
inline constexpr platform::ui::RGBAColour kOutsideSheetVeil{0.5, 0.5, 0.5, 0.8};

// What the user is doing with the mouse.
enum HandleOperationState : std::int32_t {
  kMovingSelection = 0,
  kResizingByHandle = 1,
  kIdle = 2,
};

class ZEPFLView : public ZEPFLBaseView, public pagekit::ScrolledClipViewListener {
 public:
  using ZEPFLBaseView::ZEPFLBaseView;
  ~ZEPFLView() override;
  std::string className() const override { return "ZEPFLView"; }
  bool acceptsFirstResponder() const override { return true; }
  // On the screen the grey round the sheets is pressed too: a click there
  // empties the selection, a right click clears it, and a page sticking out
  // of its sheet is picked beside it.
  bool takesUserInput() const override { return true; }

  // The document's layout model as page source, its handles and grid.
  void setParmWithDocument(ZEPFLLayoutDocument& document);
  // The document: the one set, else that of the window's controller.
  ZEPFLLayoutDocument* layoutDocument() const;
  const ZEPFLApplicationParts& applicationParts() const { return parts_; }
  void setApplicationParts(ZEPFLApplicationParts parts) { parts_ = std::move(parts); }

  void awakeFromNib() override;
  // The sheets rebuilt; the rulers' sheet becomes the current page; every
  // sheet takes its margins.
  void reloadData() override;
  std::shared_ptr<ZEPFLPageView> createNewPage(std::int64_t page, Rect frame) const override;
  // The zoom, then the handles' and the grid's scale.
  void setZoomRatio(double ratio) override;
  void zoomUpdate();
  // Scrolled: all of the view is drawn again (pages stick out of sheets).
  void reflectScrolledClipView(platform::ui::ClipView&) override { setNeedsDisplay(true); }
  // The grey; then all layout pages drawn into this view, dimmed by grey
  // at 0.8 over the visible part: what sticks out of a sheet shows dimmed
  // beside the sheets, which draw their pages at full strength on top.
  void drawRect(platform::ui::GraphicsContext& context, Rect dirty) override;

  HandleOperationState handleOperationState() const { return state_; }
  // Whether the user is dragging a page or a handle (no context menus then).
  bool isHandleOperation() const { return state_ != kIdle; }
  // The sheet as laid out (width and height exchanged in landscape).
  Size directionalPageSize() const;
  // The sheet under a point of this view (lower edges inside), or none.
  ZEPFLPageView* pageViewFromPoint(Point point) const;
  // The sheet of a page number (from 1), or none.
  ZEPFLPageView* pageViewFromPageNo(std::int64_t pageNo) const;
  std::int64_t currentPage() const { return currentPage_; }
  std::int64_t defaultPage() const { return defaultPage_; }

  void mouseDown(const platform::ui::Event& event) override;
  void mouseDragged(const platform::ui::Event& event) override;
  void mouseUp(const platform::ui::Event& event) override;
  void rightMouseDown(const platform::ui::Event& event) override;
  // The menu of the sheet under the event's point; outside the sheets the
  // container's own (none).
  std::shared_ptr<platform::ui::Menu> menuForEvent(const platform::ui::Event& event) override;
  void keyDown(const platform::ui::Event& event) override;
  void keyUp(const platform::ui::Event& event) override;
  // The autoscroll timer's step: with the pointer outside the visible
  // part, scroll towards it and follow it.
  void scrollViews();
  // Moves (snapped) or resizes the active records to a point of this view.
  void dragActiveHandleToPoint(Point point);
  // After a keyboard move: scrolls by the distance when the moved pages
  // left the visible part on that side.
  void scrollViewForKeyEvent(ArrowKey key, float distance);

 private:
  ZEPFLHandleManager* handles() const;
  void redisplay() { setNeedsDisplay(true); }
  void invalidateCursorRects(std::int64_t pageNo);
  void stopAutoscroll();
  SnapContext snapContext(const PageList& onPage) const;

  ZEPFLLayoutDocument* document_ = nullptr;  // not owned
  ZEPFLApplicationParts parts_;
  HandleOperationState state_ = kIdle;
  Point mouseDownPoint_;
  std::int64_t currentPage_ = 1;
  std::int64_t defaultPage_ = 1;
  HandleRef handleInfo_;
  int handleType_ = kNoHandle;
  std::optional<platform::ui::Event> draggedEvent_;
  std::shared_ptr<platform::Timer> draggedTimer_;
  bool isSinglePage_ = false;
  Point currentScrollPoint_;
};

}  // namespace pagearranger
