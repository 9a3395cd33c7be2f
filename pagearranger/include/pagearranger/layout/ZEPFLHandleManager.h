// The selection of placed pages. Each selected page has a handle record
// with a tentative rectangle that moves and resizes while the user drags;
// the placed pages change only when the records are committed
// (updateAllObjects). Selection snapshots are registered with the
// document's undo manager, so undo and redo restore the selection with the
// layout.
//
// Handle codes, by the corner as the user sees it (y upwards): 0 upper
// left, 1 upper right, 2 lower left, 3 lower right; 4 no handle. Handle
// squares are 4 screen points wide at any zoom.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pagearranger/layout/ZEPFLPageData.h"
#include "platform/ui/graphics_context.h"

namespace pagearranger {

enum HandleCode : int {
  kHandleUpperLeft = 0,
  kHandleUpperRight = 1,
  kHandleLowerLeft = 2,
  kHandleLowerRight = 3,
  kNoHandle = 4,
};

class ZEPFLHandleInfo {
 public:
  ZEPFLHandleInfo(PageRef page, std::int64_t pageNo);  // initWithPageData:pageNo:

  void resetHandle();
  bool isHandleChanged() const;
  void updateHandle();
  bool isPageChanged() const { return defaultPageNo_ != currentPageNo_; }
  void resetPageNo() { currentPageNo_ = defaultPageNo_; }
  void updatePageNo() { defaultPageNo_ = currentPageNo_; }
  // Sizes the tentative rectangle to `percent` of the PDF page (25 to 400),
  // keeping the corner opposite the handle where the draw rectangle has it.
  void setHandleRectAtScale(long percent, int handle);

  const PageRef& pageData() const { return pageData_; }
  void setPageData(PageRef page) { pageData_ = std::move(page); }
  const Rect& handleRect() const { return handleRect_; }
  void setHandleRect(const Rect& rect) { handleRect_ = rect; }
  std::int64_t defaultPageNo() const { return defaultPageNo_; }
  void setDefaultPageNo(std::int64_t pageNo) { defaultPageNo_ = pageNo; }
  std::int64_t currentPageNo() const { return currentPageNo_; }
  void setCurrentPageNo(std::int64_t pageNo) { currentPageNo_ = pageNo; }

 private:
  PageRef pageData_;
  Rect handleRect_;
  std::int64_t defaultPageNo_;
  std::int64_t currentPageNo_;
};

using HandleRef = std::shared_ptr<ZEPFLHandleInfo>;
using HandleList = std::vector<HandleRef>;

class LayoutHost;

class ZEPFLHandleManager {
 public:
  explicit ZEPFLHandleManager(LayoutHost* document) : document_(document) {}

  // Selection.
  void selectObject(const PageRef& page, std::int64_t pageNo);
  void selectObjectFromArray(const PageList& pages, std::int64_t pageNo);
  bool isSelectedObject(const ZEPFLPageData* page) const;
  void releaseAllObjects();
  // Removes the page when it is among the active records.
  void releaseSelectObject(const PageRef& page);
  PageList selectedObjectsAtPage(std::int64_t pageNo) const;
  bool isSelectedObjectOnSinglePage() const;

  // The active set: the selected pages of the layout page being worked on.
  void setActiveHandlesAtPage(std::int64_t pageNo);
  void releaseActiveHandles();
  void updateActiveObjectUnionRect();

  // Moving and resizing the tentative rectangles.
  void moveHandle(std::int64_t pageNo, float dx, float dy);
  void resizeHandle(ZEPFLHandleInfo& handle, int handleCode, Point point);
  void setHandleScaleToSelectObjects(long percent);

  // Whether every record's tentative rectangle meets (0, 0, size).
  static bool checkHandlePosition(const HandleList& handles, Size size);
  // Pulls records that left the sheet back until one screen point of them
  // lies on it.
  void adjustHandlePosition(Size size);

  void resetAllHandles();
  void updateAllObjects();

  // Selection snapshots with undo.
  void saveSelectHandles();
  void restoreSelectHandles(const HandleList& snapshot);
  void saveDeleteHandles();
  void restoreDeleteHandles(const HandleList& snapshot);

  // The handle under a point of page number pageNo (layout coordinates);
  // kNoHandle when none, else its code with the record in *handle.
  int getResizeHandleInfoAtPoint(Point point, std::int64_t pageNo, HandleRef* handle) const;

  // Draws the outlines of the selected pages of page number pageNo that
  // meet the dirty rectangle (an active page's tentative rectangle, else
  // its draw rectangle) and their corner squares, in the selection blue,
  // without antialiasing.
  void drawHandle(platform::ui::GraphicsContext& context, std::int64_t pageNo,
                  const Rect& dirty) const;

  void setViewScale(float scale) { viewScale_ = scale; }
  float viewScale() const { return viewScale_; }
  const PageList& selectObjectArray() const { return selectObjectArray_; }
  const PageList& activeObjectArray() const { return activeObjectArray_; }
  const HandleList& selectHandleArray() const { return selectHandleArray_; }
  const HandleList& activeHandleArray() const { return activeHandleArray_; }
  const Rect& activeUnionRect() const { return activeUnionRect_; }

 private:
  HandleList snapshot() const;

  PageList selectObjectArray_;
  PageList activeObjectArray_;
  HandleList selectHandleArray_;
  HandleList activeHandleArray_;
  float viewScale_ = 100;
  Rect activeUnionRect_;
  LayoutHost* document_;
};

}  // namespace pagearranger
