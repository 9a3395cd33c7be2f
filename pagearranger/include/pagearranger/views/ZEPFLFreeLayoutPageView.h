// The editing window's sheets (ZEPFLFreeLayoutPageView), held by the
// editing view (ZEPFLView). A sheet draws the grid, its placed
// pages inside the sheet's no-draw margins and the selection's handles;
// a right click shows the application's object or page menu; over the
// selected pages it shows the open hand and, on their corners, the resize
// cursors. What the sheets ask of the document (model, handles, grid) and
// of the application (menus, cursors) they ask of the editing view.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pagearranger/document/ZEPFLLayoutDocument.h"
#include "pagearranger/views/ZEPFLView.h"

namespace pagearranger {

// The sheet's margin, in points on every side: the unit conversion's
// millimetre-to-inch value of 3 (3 / 25.4 rounded to two decimals), taken
// as points as the layout always has.
float sheetDrawingMargin();

class ZEPFLFreeLayoutPageView : public ZEPFLPageView {
 public:
  using ZEPFLPageView::ZEPFLPageView;
  std::string className() const override { return "ZEPFLFreeLayoutPageView"; }

  // Takes the page source, and the document's handles, grid and layout
  // model from the editing view it is about to join.
  void viewWillMoveToSuperview(platform::ui::View* superview) override;
  // All four margins become sheetDrawingMargin().
  void updateMargin();
  struct Margins {
    float top = 0, bottom = 0, left = 0, right = 0;
  };
  const Margins& margins() const { return margins_; }
  // The bounds inset by the margins (in landscape the top and bottom
  // margins inset x, the left and right ones y).
  Rect getClipRect() const;

  // White; inside the clip the grid and the placed pages; then the
  // selection's handles outside the clip.
  void drawRect(platform::ui::GraphicsContext& context, Rect dirty) override;
  // The object menu or the page menu, selecting what the pointer is over;
  // none while the user drags.
  std::shared_ptr<platform::ui::Menu> menuForEvent(const platform::ui::Event& event) override;
  // The open hand over each selected page of this sheet, the resize
  // cursors on its corners (four screen points square).
  void resetCursorRects() override;

  ZEPFLHandleManager* handleManager() const { return handleManager_; }
  ZEPFLGridManager* gridManager() const { return gridManager_; }
  ZEPFLLayoutData* layoutData() const { return layoutData_; }

 private:
  ZEPFLView* editingView() const;

  ZEPFLHandleManager* handleManager_ = nullptr;  // the document's
  ZEPFLGridManager* gridManager_ = nullptr;
  ZEPFLLayoutData* layoutData_ = nullptr;
  Margins margins_;
};

}  // namespace pagearranger
