// LayoutInputs: what View::layoutSubtreeIfNeeded reads from a view tree,
// taken as a value. A panel that re-lays its view out on every refresh
// keeps the inputs its last solve left behind and skips the next solve
// when they are equal: solving again from a solved state places every view
// where it already is.
//
// Per view, in depth-first order: the view itself, how many subviews it
// has, its frame, whether it is hidden, flipped or placed by its
// autoresizing mask, its layout direction, the size its content asks for
// and the constraints it holds. The size a view's content asks for along
// an axis where a required constraint fixes its size (a pop-up "(==268)"
// wide) weighs nothing in the solve, so a new title in such a control
// leaves the inputs equal. A tree whose last solve found constraints that
// cannot hold is never equal to anything: its solve is always repeated.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/ui/layout_constraint.h"
#include "platform/ui/view.h"

namespace dialogpane {

class LayoutInputs {
 public:
  static LayoutInputs of(const platform::ui::View& root);

  bool operator==(const LayoutInputs& other) const;

 private:
  struct ViewInputs {
    const platform::ui::View* view = nullptr;
    std::size_t subviewCount = 0;
    platform::ui::Rect frame = {};
    bool hidden = false;
    bool flipped = false;
    bool translatesMask = true;
    platform::ui::LayoutDirection direction = platform::ui::LayoutDirection::LeftToRight;
    platform::ui::Size intrinsicSize = {};  // kNoIntrinsicMetric along a fixed axis
    std::vector<platform::ui::LayoutConstraint> constraints = {};
  };
  void collect(const platform::ui::View& view, bool widthFixed, bool heightFixed);
  static bool same(const ViewInputs& a, const ViewInputs& b);

  std::vector<ViewInputs> views_;
  bool solvedCleanly_ = true;
};

}  // namespace dialogpane
