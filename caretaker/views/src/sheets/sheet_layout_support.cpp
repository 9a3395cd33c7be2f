// Sizing a sheet window to the constraints of its content.
//
// The solver keeps a container's size as it is and places the subviews in
// it, so a sheet whose content is pinned to its top and bottom needs its
// height found first: the content is solved once without the constraints
// to its bottom edge, the lowest view's distance from the top read, and the
// window given that distance plus the bottom margin those constraints ask
// for; then everything is solved again with all constraints. Setting the
// window's content size lays its content out, so each size set is solved
// once, not again.
#include "sheet_layout_support.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <vector>

namespace caretaker::sheets {

namespace ui = platform::ui;

namespace {

constexpr double kMeasuringBound = 640;

bool isVertical(ui::LayoutAttribute a) {
  return a == ui::LayoutAttribute::Top || a == ui::LayoutAttribute::Bottom ||
         a == ui::LayoutAttribute::CenterY || a == ui::LayoutAttribute::Height;
}

// The constraint ties the view's bottom to the container's bottom; the
// distance (container bottom - view bottom) it asks for.
std::optional<double> bottomMargin(const ui::LayoutConstraint& c, const ui::View* view,
                                   const ui::View* container) {
  if (c.relation != ui::LayoutRelation::Equal) return std::nullopt;
  if (c.firstAttribute != ui::LayoutAttribute::Bottom ||
      c.secondAttribute != ui::LayoutAttribute::Bottom)
    return std::nullopt;
  if (c.first == view && c.second == container) return -c.constant;
  if (c.first == container && c.second == view) return c.constant;
  return std::nullopt;
}

bool touchesContainerBottom(const ui::LayoutConstraint& c, const ui::View* container) {
  return (c.first == container && c.firstAttribute == ui::LayoutAttribute::Bottom) ||
         (c.second == container && c.secondAttribute == ui::LayoutAttribute::Bottom);
}

// Whether a constraint other than its size and its tie to the bottom places
// view vertically.
bool placedAboveBottom(const std::vector<ui::LayoutConstraint>& constraints, const ui::View* view,
                       const ui::View* container) {
  for (const auto& c : constraints) {
    if (c.first != view && c.second != view) continue;
    if (!isVertical(c.firstAttribute) || c.firstAttribute == ui::LayoutAttribute::Height) continue;
    if (touchesContainerBottom(c, container)) continue;
    return true;
  }
  return false;
}

}  // namespace

std::string number(double value) {
  std::array<char, 32> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  return std::string(text.data(), result.ptr);
}

double fittedHeightWithin640(const ui::TextField& field, double width) {
  return field.fittedHeight(width, kMeasuringBound);
}

void fitWindowToConstraints(ui::Window& window, double width, ui::View* lowest) {
  ui::View* content = window.contentView();
  window.setContentSize(ui::Size{width, window.contentSize().height});
  const std::vector<ui::LayoutConstraint> all = content->constraints();
  std::optional<double> margin;
  for (const auto& c : all)
    if (!margin) margin = bottomMargin(c, lowest, content);
  if (lowest != nullptr && margin && placedAboveBottom(all, lowest, content)) {
    std::vector<ui::LayoutConstraint> fromTop;
    for (const auto& c : all)
      if (!touchesContainerBottom(c, content)) fromTop.push_back(c);
    content->removeAllConstraints();
    content->addConstraints(fromTop);
    content->layoutSubtreeIfNeeded();
    const double height = window.contentSize().height;
    const ui::Rect placed = lowest->alignmentRectForFrame(lowest->frame());
    content->removeAllConstraints();
    content->addConstraints(all);
    window.setContentSize(ui::Size{width, height - placed.minY() + *margin});
  }
}

}  // namespace caretaker::sheets
