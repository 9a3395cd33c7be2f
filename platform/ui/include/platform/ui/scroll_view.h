// A scroll view: a clip view (clip_view.h) showing part of a document view,
// optional scrollers (scroller.h) and rulers (ruler_view.h) around it.
// Scrolling always goes through the clip view; after each scroll the clip
// view calls reflectScrolledClipView, which brings the scrollers and rulers
// up to date (a subclass may pass the news on to its document view).
//
// Layout (tile), in the scroll view's y-up coordinates: the vertical
// scroller on the right, the horizontal one at the bottom, the horizontal
// ruler above the clip view, the vertical ruler to its left, the clip view
// in what is left. The user's acts: a scroller's trackTo, scrollWheel.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/clip_view.h"
#include "platform/ui/ruler_view.h"
#include "platform/ui/scroller.h"
#include "platform/ui/view.h"

namespace platform::ui {

class ScrollView : public View {
 public:
  explicit ScrollView(Rect frame = {});
  std::string className() const override { return "ScrollView"; }
  void setFrame(Rect frame) override;

  ClipView* contentView() const { return clip_.get(); }
  // The view shown, which becomes the clip view's document view.
  View* documentView() const { return clip_->documentView(); }
  void setDocumentView(std::shared_ptr<View> view);
  // The clip view's size and the shown part in document coordinates.
  Size contentSize() const { return clip_->frame().size; }
  Rect documentVisibleRect() const { return clip_->documentVisibleRect(); }

  // --- scrollers ------------------------------------------------------------
  bool hasVerticalScroller() const { return vertical_ != nullptr; }
  void setHasVerticalScroller(bool has);
  bool hasHorizontalScroller() const { return horizontal_ != nullptr; }
  void setHasHorizontalScroller(bool has);
  Scroller* verticalScroller() const { return vertical_.get(); }
  Scroller* horizontalScroller() const { return horizontal_.get(); }

  // Brings the scrollers to the clip view's position (exactly 0 at the
  // start, exactly 1 at the end, 0 when the whole document shows) and has
  // the rulers drawn again. The clip view calls it after each scroll.
  virtual void reflectScrolledClipView(ClipView& clip);

  // --- the user's acts --------------------------------------------------------
  // Scrolls by a wheel's turn, in points: a positive deltaY shows more of
  // the document's top, a positive deltaX more of its left.
  void scrollWheel(double deltaX, double deltaY);
  // A wheel event: its deltas count lines of kPointsPerWheelLine points.
  void scrollWheel(const Event& event) override;
  static constexpr double kPointsPerWheelLine = 10;
  // A scroller moved to value: scrolls the clip view there.
  void scrollerTracked(const Scroller& scroller, double value);

  // --- rulers -------------------------------------------------------------------
  // Makes the rulers this scroll view creates (a subclass of RulerView);
  // the default makes plain RulerViews. Set it before turning rulers on.
  using RulerFactory =
      std::function<std::shared_ptr<RulerView>(ScrollView&, RulerOrientation)>;
  void setRulerViewFactory(RulerFactory factory) { rulerFactory_ = std::move(factory); }
  bool hasHorizontalRuler() const { return horizontalRuler_ != nullptr; }
  void setHasHorizontalRuler(bool has);
  bool hasVerticalRuler() const { return verticalRuler_ != nullptr; }
  void setHasVerticalRuler(bool has);
  RulerView* horizontalRulerView() const { return horizontalRuler_.get(); }
  RulerView* verticalRulerView() const { return verticalRuler_.get(); }
  // Whether the rulers it has are shown (they take room when shown).
  bool rulersVisible() const { return rulersVisible_; }
  void setRulersVisible(bool visible);

  // Places the rulers, scrollers and clip view (see the file's comment).
  void tile();

 private:
  // The scroll position for a scroller's value along its axis.
  double originFor(ScrollerOrientation orientation, double value) const;
  std::shared_ptr<RulerView> makeRuler(RulerOrientation orientation);
  // Adds a part (a scroller or ruler, made by make) or removes it, then
  // places the parts again.
  template <class Part, class Make>
  void setPart(std::shared_ptr<Part>& part, bool wanted, Make make) {
    if (wanted == (part != nullptr)) return;
    if (wanted) {
      part = make();
      if (part != nullptr) addSubview(part);
    } else {
      part->removeFromSuperview();
      part.reset();
    }
    tile();
  }

  std::shared_ptr<ClipView> clip_;
  std::shared_ptr<Scroller> vertical_;
  std::shared_ptr<Scroller> horizontal_;
  std::shared_ptr<RulerView> horizontalRuler_;
  std::shared_ptr<RulerView> verticalRuler_;
  bool rulersVisible_ = false;
  RulerFactory rulerFactory_;
};

}  // namespace platform::ui
