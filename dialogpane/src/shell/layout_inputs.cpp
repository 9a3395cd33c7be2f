// LayoutInputs: the inputs of a view tree's constraint solve, compared.
#include "dialogpane/layout_inputs.h"

#include <algorithm>

namespace dialogpane {

namespace {

using platform::ui::LayoutAttribute;
using platform::ui::LayoutConstraint;
using platform::ui::View;

// A required "size == constant" along the attribute's axis (Width or Height).
bool fixesSize(const LayoutConstraint& c, LayoutAttribute size) {
  return c.firstAttribute == size && c.relation == platform::ui::LayoutRelation::Equal &&
         (c.second == nullptr || c.secondAttribute == LayoutAttribute::NotAnAttribute) &&
         c.priority >= platform::ui::kLayoutPriorityRequired;
}

// The subviews of a container whose width or height its constraints fix.
struct FixedSizes {
  std::vector<const View*> widths, heights;

  explicit FixedSizes(const View& container) {
    for (const LayoutConstraint& c : container.constraints()) {
      if (fixesSize(c, LayoutAttribute::Width)) widths.push_back(c.first);
      if (fixesSize(c, LayoutAttribute::Height)) heights.push_back(c.first);
    }
  }
  static bool holds(const std::vector<const View*>& views, const View* view) {
    return std::find(views.begin(), views.end(), view) != views.end();
  }
};

}  // namespace

LayoutInputs LayoutInputs::of(const View& root) {
  LayoutInputs inputs;
  inputs.collect(root, false, false);
  return inputs;
}

void LayoutInputs::collect(const View& view, bool widthFixed, bool heightFixed) {
  // The solve weighs a content size only for a view placed by constraints,
  // along an axis its size is free on.
  platform::ui::Size intrinsic{platform::ui::kNoIntrinsicMetric, platform::ui::kNoIntrinsicMetric};
  const bool translatesMask = view.translatesAutoresizingMaskIntoConstraints();
  if (!translatesMask && !(widthFixed && heightFixed)) {
    intrinsic = view.intrinsicContentSize();
    if (widthFixed) intrinsic.width = platform::ui::kNoIntrinsicMetric;
    if (heightFixed) intrinsic.height = platform::ui::kNoIntrinsicMetric;
  }
  const auto& constraints = view.constraints();
  views_.push_back(ViewInputs{&view, view.subviews().size(), view.frame(), view.isHidden(),
                              view.isFlipped(), translatesMask, view.userInterfaceLayoutDirection(),
                              intrinsic, constraints.size(), constraints_.size()});
  for (const LayoutConstraint& c : constraints)
    constraints_.push_back(ConstraintInputs{c.first, c.firstAttribute, c.relation, c.second,
                                            c.secondAttribute, c.multiplier, c.constant,
                                            c.priority});
  if (!view.lastLayoutReport().unsatisfiable.empty()) solvedCleanly_ = false;
  if (view.subviews().empty()) return;
  const FixedSizes fixed(view);
  for (const auto& subview : view.subviews())
    collect(*subview, FixedSizes::holds(fixed.widths, subview.get()),
            FixedSizes::holds(fixed.heights, subview.get()));
}

bool LayoutInputs::same(const ViewInputs& a, const ViewInputs& b) {
  return a.view == b.view && a.subviewCount == b.subviewCount && a.frame == b.frame &&
         a.hidden == b.hidden && a.flipped == b.flipped && a.translatesMask == b.translatesMask &&
         a.direction == b.direction && a.intrinsicSize == b.intrinsicSize &&
         a.constraintCount == b.constraintCount;
}

bool LayoutInputs::operator==(const LayoutInputs& other) const {
  // Equal views with equal constraint counts put each view's constraints at
  // the same place in both lists.
  return solvedCleanly_ && other.solvedCleanly_ && constraints_ == other.constraints_ &&
         std::equal(views_.begin(), views_.end(), other.views_.begin(), other.views_.end(), same);
}

}  // namespace dialogpane
