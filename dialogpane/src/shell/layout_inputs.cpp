// LayoutInputs: the inputs of a view tree's constraint solve, compared.
#include "dialogpane/layout_inputs.h"

#include <algorithm>

namespace dialogpane {

namespace {

using platform::ui::LayoutAttribute;
using platform::ui::LayoutConstraint;
using platform::ui::View;

bool sameConstraint(const LayoutConstraint& a, const LayoutConstraint& b) {
  return a.first == b.first && a.firstAttribute == b.firstAttribute && a.relation == b.relation &&
         a.second == b.second && a.secondAttribute == b.secondAttribute &&
         a.multiplier == b.multiplier && a.constant == b.constant && a.priority == b.priority &&
         a.source == b.source;
}

// A required "size == constant" on the subview along the attribute's axis.
bool fixesSize(const LayoutConstraint& c, const View* subview, LayoutAttribute size) {
  return c.first == subview && c.firstAttribute == size &&
         c.relation == platform::ui::LayoutRelation::Equal &&
         (c.second == nullptr || c.secondAttribute == LayoutAttribute::NotAnAttribute) &&
         c.priority >= platform::ui::kLayoutPriorityRequired;
}

bool fixedBy(const View& container, const View* subview, LayoutAttribute size) {
  const auto& constraints = container.constraints();
  return std::any_of(constraints.begin(), constraints.end(),
                     [&](const LayoutConstraint& c) { return fixesSize(c, subview, size); });
}

}  // namespace

LayoutInputs LayoutInputs::of(const View& root) {
  LayoutInputs inputs;
  inputs.collect(root, false, false);
  return inputs;
}

void LayoutInputs::collect(const View& view, bool widthFixed, bool heightFixed) {
  platform::ui::Size intrinsic = view.intrinsicContentSize();
  if (widthFixed) intrinsic.width = platform::ui::kNoIntrinsicMetric;
  if (heightFixed) intrinsic.height = platform::ui::kNoIntrinsicMetric;
  views_.push_back(ViewInputs{&view, view.subviews().size(), view.frame(), view.isHidden(),
                              view.isFlipped(), view.translatesAutoresizingMaskIntoConstraints(),
                              view.userInterfaceLayoutDirection(), intrinsic, view.constraints()});
  if (!view.lastLayoutReport().unsatisfiable.empty()) solvedCleanly_ = false;
  for (const auto& subview : view.subviews())
    collect(*subview, fixedBy(view, subview.get(), LayoutAttribute::Width),
            fixedBy(view, subview.get(), LayoutAttribute::Height));
}

bool LayoutInputs::same(const ViewInputs& a, const ViewInputs& b) {
  return a.view == b.view && a.subviewCount == b.subviewCount && a.frame == b.frame &&
         a.hidden == b.hidden && a.flipped == b.flipped && a.translatesMask == b.translatesMask &&
         a.direction == b.direction && a.intrinsicSize == b.intrinsicSize &&
         std::equal(a.constraints.begin(), a.constraints.end(), b.constraints.begin(),
                    b.constraints.end(), sameConstraint);
}

bool LayoutInputs::operator==(const LayoutInputs& other) const {
  return solvedCleanly_ && other.solvedCleanly_ &&
         std::equal(views_.begin(), views_.end(), other.views_.begin(), other.views_.end(), same);
}

}  // namespace dialogpane
