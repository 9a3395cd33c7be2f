// Solving a container's constraints: View::layoutSubtreeIfNeeded.
//
// Each axis is solved on its own. A view placed by constraints has two
// variables per axis: its position and its size. Horizontal positions are
// measured from the container's leading edge (its left edge in a
// left-to-right interface, its right edge in a right-to-left one), so a
// horizontal format mirrors with the layout direction; vertical positions
// are measured from the container's top. Views that keep their autoresizing
// mask, and the container itself, are constants. Every variable gets a weak
// wish to stay where it is, so what the constraints leave open keeps its
// frame; text controls wish for their fitted size (hugging 250,
// compression resistance 750).
#include <algorithm>
#include <optional>
#include <utility>

#include "linear_program.h"
#include "platform/ui/application.h"
#include "platform/ui/view.h"

namespace platform::ui {

namespace {

enum class Axis { Horizontal, Vertical };

std::optional<Axis> axisOf(LayoutAttribute a) {
  switch (a) {
    case LayoutAttribute::Left:
    case LayoutAttribute::Right:
    case LayoutAttribute::Leading:
    case LayoutAttribute::Trailing:
    case LayoutAttribute::Width:
    case LayoutAttribute::CenterX:
      return Axis::Horizontal;
    case LayoutAttribute::Top:
    case LayoutAttribute::Bottom:
    case LayoutAttribute::Height:
    case LayoutAttribute::CenterY:
      return Axis::Vertical;
    case LayoutAttribute::NotAnAttribute:
      break;
  }
  return std::nullopt;
}

// An attribute as constant + position factor * p + size factor * s of a
// view's variables (p, s) on the axis; for a fixed view the variables are
// replaced by their values.
struct Term {
  double constant = 0;
  double position = 0;
  double size = 0;
};

// length: the container's width or height; rtl: horizontal positions are
// measured from the right.
Term termOf(LayoutAttribute a, double length, bool rtl) {
  switch (a) {
    case LayoutAttribute::Leading:
    case LayoutAttribute::Top:
      return {0, 1, 0};
    case LayoutAttribute::Trailing:
    case LayoutAttribute::Bottom:
      return {0, 1, 1};
    case LayoutAttribute::Width:
    case LayoutAttribute::Height:
      return {0, 0, 1};
    case LayoutAttribute::CenterY:
      return {0, 1, 0.5};
    case LayoutAttribute::Left:
      return rtl ? Term{length, -1, -1} : Term{0, 1, 0};
    case LayoutAttribute::Right:
      return rtl ? Term{length, -1, 0} : Term{0, 1, 1};
    case LayoutAttribute::CenterX:
      return rtl ? Term{length, -1, -0.5} : Term{0, 1, 0.5};
    case LayoutAttribute::NotAnAttribute:
      break;
  }
  return {};
}

class AxisSolver {
 public:
  AxisSolver(View& container, Axis axis, LayoutReport& report)
      : container_(container), axis_(axis), report_(report) {
    length_ = axis == Axis::Horizontal ? container.frame().width() : container.frame().height();
    rtl_ = axis == Axis::Horizontal &&
           container.userInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
  }

  void solve() {
    for (const auto& c : container_.constraints()) {
      const auto axis = axisOf(c.firstAttribute);
      if (!axis || *axis != axis_) continue;
      if (c.second != nullptr && c.secondAttribute != LayoutAttribute::NotAnAttribute &&
          axisOf(c.secondAttribute) != axis_) {
        report_.unsatisfiable.push_back(describe(c) + " (relates two axes)  [" + c.source + "]");
        continue;
      }
      if (!known(c.first) || (c.second != nullptr && !known(c.second))) {
        report_.unsatisfiable.push_back(describe(c) + " (a view outside the container)  [" +
                                        c.source + "]");
        continue;
      }
      constraints_.push_back(&c);
      variablesOf(c.first);
      if (c.second != nullptr) variablesOf(c.second);
    }
    if (views_.empty()) return;

    const std::size_t n = views_.size() * 2;
    std::vector<lp::Row> rows;
    rows.reserve(constraints_.size() + 4 * views_.size());
    for (std::size_t i = 0; i < constraints_.size(); ++i) {
      const LayoutConstraint& c = *constraints_[i];
      lp::Row row;
      row.coefficients.assign(n, 0);
      row.origin = i;
      row.relation = c.relation == LayoutRelation::Equal ? lp::Relation::Equal
                     : c.relation == LayoutRelation::LessThanOrEqual
                         ? lp::Relation::LessOrEqual
                         : lp::Relation::GreaterOrEqual;
      row.weight = c.priority >= kLayoutPriorityRequired ? 0 : lp::weightOfPriority(c.priority);
      // first - multiplier * second  relation  constant
      double rhs = c.constant;
      rhs -= place(row, c.first, c.firstAttribute, 1);
      if (c.second != nullptr && c.secondAttribute != LayoutAttribute::NotAnAttribute)
        rhs -= place(row, c.second, c.secondAttribute, -c.multiplier);
      row.rhs = rhs;
      rows.push_back(std::move(row));
    }
    // Stays and intrinsic sizes of the views placed by constraints.
    for (std::size_t v = 0; v < views_.size(); ++v) {
      const View* view = views_[v];
      const double current[2] = {currentPosition(*view), currentSize(*view)};
      for (int which = 0; which < 2; ++which) {
        lp::Row stay;
        stay.coefficients.assign(n, 0);
        stay.coefficients[2 * v + static_cast<std::size_t>(which)] = 1;
        stay.rhs = current[which];
        stay.weight = lp::weightOfPriority(1);
        stay.origin = constraints_.size();
        rows.push_back(std::move(stay));
      }
      const Size intrinsic = view->intrinsicContentSize();
      const double wanted = axis_ == Axis::Horizontal ? intrinsic.width : intrinsic.height;
      if (wanted >= 0) {
        for (const auto& [relation, priority] :
             {std::pair{lp::Relation::LessOrEqual, kLayoutPriorityDefaultLow},
              std::pair{lp::Relation::GreaterOrEqual, kLayoutPriorityDefaultHigh}}) {
          lp::Row row;
          row.coefficients.assign(n, 0);
          row.coefficients[2 * v + 1] = 1;
          row.relation = relation;
          row.rhs = wanted;
          row.weight = lp::weightOfPriority(priority);
          row.origin = constraints_.size();
          rows.push_back(std::move(row));
        }
      }
    }
    const lp::Solution solution = lp::solve(n, std::move(rows));
    for (std::size_t origin : solution.unsatisfied) {
      if (origin < constraints_.size())
        report_.unsatisfiable.push_back(describe(*constraints_[origin]) + "  [" +
                                        constraints_[origin]->source + "]");
    }
    for (std::size_t v = 0; v < views_.size(); ++v)
      apply(*views_[v], solution.values[2 * v], solution.values[2 * v + 1]);
  }

 private:
  bool known(const View* view) const {
    return view == &container_ || (view != nullptr && view->superview() == &container_);
  }
  bool placedByConstraints(const View* view) const {
    return view != &container_ && !view->translatesAutoresizingMaskIntoConstraints();
  }
  void variablesOf(View* view) {
    if (!placedByConstraints(view) || indexOf(view) != kNone) return;
    views_.push_back(view);
  }
  // A container holds a few dozen views at most: a look along the list is
  // quicker than any index.
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t indexOf(const View* view) const {
    const auto found = std::find(views_.begin(), views_.end(), view);
    return found == views_.end() ? kNone : static_cast<std::size_t>(found - views_.begin());
  }
  // A view's insets on the axis, from the edge positions are measured
  // from (leading, top) and from the other one: the variables are those of
  // its alignment rectangle.
  std::pair<double, double> insetsOnAxis(const View& view) const {
    const AlignmentInsets insets = view.alignmentRectInsets();
    if (axis_ == Axis::Vertical) return {insets.top, insets.bottom};
    return rtl_ ? std::pair{insets.right, insets.left} : std::pair{insets.left, insets.right};
  }
  double currentPosition(const View& view) const {
    const Rect f = view.frame();
    const double start = insetsOnAxis(view).first;
    if (axis_ == Axis::Horizontal) return (rtl_ ? length_ - f.maxX() : f.minX()) + start;
    return (container_.isFlipped() ? f.minY() : length_ - f.maxY()) + start;
  }
  double currentSize(const View& view) const {
    const auto [start, end] = insetsOnAxis(view);
    return (axis_ == Axis::Horizontal ? view.frame().width() : view.frame().height()) - start - end;
  }
  // Adds factor * attribute of view to the row; answers the constant part
  // (times factor) that goes to the other side.
  double place(lp::Row& row, View* view, LayoutAttribute attribute, double factor) {
    const Term term = termOf(attribute, length_, rtl_);
    if (view == &container_) {
      // The container's own edges: positions 0, size its length.
      return factor * (term.constant + term.size * length_);
    }
    if (!placedByConstraints(view)) {
      return factor * (term.constant + term.position * currentPosition(*view) +
                       term.size * currentSize(*view));
    }
    const std::size_t v = indexOf(view);
    row.coefficients[2 * v] += factor * term.position;
    row.coefficients[2 * v + 1] += factor * term.size;
    return factor * term.constant;
  }
  void apply(View& view, double position, double size) {
    // From the alignment rectangle back to the frame.
    const auto [start, end] = insetsOnAxis(view);
    position -= start;
    size += start + end;
    Rect f = view.frame();
    if (axis_ == Axis::Horizontal) {
      f.size.width = size;
      f.origin.x = rtl_ ? length_ - position - size : position;
    } else {
      f.size.height = size;
      f.origin.y = container_.isFlipped() ? position : length_ - position - size;
    }
    view.setFrame(f);
  }

  View& container_;
  Axis axis_;
  LayoutReport& report_;
  double length_ = 0;
  bool rtl_ = false;
  std::vector<const LayoutConstraint*> constraints_;
  std::vector<View*> views_;
};

}  // namespace

void View::layoutSubtreeIfNeeded() {
  assertMainThread();
  layoutReport_ = LayoutReport{};
  if (!constraints_.empty()) {
    AxisSolver(*this, Axis::Horizontal, layoutReport_).solve();
    AxisSolver(*this, Axis::Vertical, layoutReport_).solve();
  }
  for (auto& subview : subviews_) subview->layoutSubtreeIfNeeded();
}

}  // namespace platform::ui
