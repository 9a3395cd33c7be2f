// LayoutInputs: what View::layoutSubtreeIfNeeded reads from a view tree,
// taken as a value. A panel that re-lays its view out on every refresh
// keeps the inputs its last solve left behind and skips the next solve
// when they are equal: solving again from a solved state places every view
// where it already is.
//
// Per view, in depth-first order: the view itself, how many subviews it
// has, its frame, whether it is hidden, flipped or placed by its
// autoresizing mask, its layout direction, the size its content asks for
// and the constraints it holds (without the formats they came from, which
// only name them in reports). The size a view's content asks for is read
// only where the solve weighs it: not for a view that keeps its
// autoresizing mask, nor along an axis where a required constraint fixes
// the view's size (a pop-up "(==268)" wide), so a new title in such a
// control leaves the inputs equal. A tree whose last solve found
// constraints that cannot hold is never equal to anything: its solve is
// always repeated.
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
  // A constraint as the solve reads it.
  struct ConstraintInputs {
    const platform::ui::View* first = nullptr;
    platform::ui::LayoutAttribute firstAttribute = platform::ui::LayoutAttribute::NotAnAttribute;
    platform::ui::LayoutRelation relation = platform::ui::LayoutRelation::Equal;
    const platform::ui::View* second = nullptr;
    platform::ui::LayoutAttribute secondAttribute = platform::ui::LayoutAttribute::NotAnAttribute;
    double multiplier = 1;
    double constant = 0;
    float priority = 0;
    bool operator==(const ConstraintInputs&) const = default;
  };
  struct ViewInputs {
    const platform::ui::View* view = nullptr;
    std::size_t subviewCount = 0;
    platform::ui::Rect frame = {};
    bool hidden = false;
    bool flipped = false;
    bool translatesMask = true;
    platform::ui::LayoutDirection direction = platform::ui::LayoutDirection::LeftToRight;
    platform::ui::Size intrinsicSize = {};  // kNoIntrinsicMetric where the solve ignores it
    std::size_t constraintCount = 0;        // this view's, at constraintsStart
    std::size_t constraintsStart = 0;
  };
  void collect(const platform::ui::View& view, bool widthFixed, bool heightFixed);
  static bool same(const ViewInputs& a, const ViewInputs& b);

  std::vector<ViewInputs> views_;
  std::vector<ConstraintInputs> constraints_;  // every view's, in the views' order
  bool solvedCleanly_ = true;
};

}  // namespace dialogpane
