// The default key-view loop of a view tree.
#include "platform/ui/key_view_loop.h"

#include <algorithm>

#include "platform/ui/control.h"
#include "platform/ui/image.h"
#include "platform/ui/text_field.h"

namespace platform::ui {

namespace {

// A view's place in its tree, measured from the root's top-left corner
// downwards and rightwards, whatever the flipping of the views between.
struct Placement {
  View* view;
  double top;
  double left;
  double right;
};

// Walks the tree parent before child. superTop and superLeft are the place of view itself, so each
// level adds just its own offset. A subview that refuses focus is still descended into, since
// controls may sit inside it, while a hidden one is dropped with its whole subtree.
void collect(View& view, double superTop, double superLeft, std::vector<Placement>& out) {
  for (const auto& sub : view.subviews()) {
    if (sub->isHidden()) continue;
    const Rect frame = sub->frame();
    // An unflipped view counts y from its bottom edge: in one 100 high, a subview with maxY 90
    // gets 100 - 90 = 10.
    const double top =
        superTop + (view.isFlipped() ? frame.minY() : view.frame().height() - frame.maxY());
    const double left = superLeft + frame.minX();
    if (acceptsKeyFocus(*sub)) out.push_back({sub.get(), top, left, left + frame.width()});
    collect(*sub, top, left, out);
  }
}

}  // namespace

bool acceptsKeyFocus(const View& view) {
  const auto* control = dynamic_cast<const Control*>(&view);
  if (control == nullptr || !control->isEnabled() || view.isHiddenOrHasHiddenAncestor())
    return false;
  if (dynamic_cast<const ImageView*>(&view) != nullptr) return false;
  if (const auto* field = dynamic_cast<const TextField*>(&view)) return field->isEditable();
  return true;
}

std::vector<View*> keyViewLoop(View& root) {
  std::vector<Placement> placed;
  if (acceptsKeyFocus(root)) placed.push_back({&root, 0, 0, root.frame().width()});
  collect(root, 0, 0, placed);
  const bool rightToLeft = root.userInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
  // Tops are compared exactly, so 10 and 10.5 are separate rows. Views with equal keys keep the
  // order of the walk, a parent ahead of its child.
  std::stable_sort(placed.begin(), placed.end(), [rightToLeft](const auto& a, const auto& b) {
    if (a.top != b.top) return a.top < b.top;
    return rightToLeft ? a.right > b.right : a.left < b.left;
  });
  std::vector<View*> loop;
  loop.reserve(placed.size());
  for (const auto& p : placed) loop.push_back(p.view);
  return loop;
}

}  // namespace platform::ui
