// The clip view: the part of a scroll view that shows its document view.
// Its bounds origin is the scroll position (in the clip view's coordinates,
// where the document's frame lies); scrolling changes only that origin, so
// each scroll posts the clip view's bounds change
// (kViewBoundsDidChangeNotification, view.h). It is flipped when its
// document is, so that a flipped document starts at its top.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/view.h"

namespace platform::ui {

class ClipView : public View {
 public:
  explicit ClipView(Rect frame = {}) : View(frame) {}
  std::string className() const override { return "ClipView"; }
  bool isFlipped() const override { return document_ != nullptr && document_->isFlipped(); }
  void setFrame(Rect frame) override;

  // The view scrolled, which becomes the only subview (null: none).
  View* documentView() const { return document_; }
  void setDocumentView(std::shared_ptr<View> view);
  // The document's frame (the bounds without a document).
  Rect documentRect() const;
  // The part of the document shown, in the document's coordinates.
  Rect documentVisibleRect() const;

  // The bounds origin nearest to proposed that keeps the bounds within the
  // document along each axis where the document is larger, and at the
  // document's origin where it is not.
  Point constrainBoundsOrigin(Point proposed) const;
  // Scrolls to origin (constrained), then tells the enclosing scroll view
  // (ScrollView::reflectScrolledClipView).
  void scrollToPoint(Point origin);

 protected:
  void subviewFrameDidChange(View& view) override;

 private:
  // Keeps the scroll position within the document and tells the scroll view.
  void reconstrain();
  View* document_ = nullptr;
};

}  // namespace platform::ui
