// The order in which the Tab key moves the keyboard focus through a view
// tree. No view names its next key view, so the order is the platform's
// default loop: the views that take the focus, top to bottom, and those
// whose tops are level from the leading edge to the trailing one (left to
// right, or right to left when the tree's layout direction is right to
// left). Containers (plain views, boxes, scroll views), labels, images and
// disabled or hidden controls take no focus.
#pragma once

#include <vector>

#include "platform/ui/fwd.h"

namespace platform::ui {

// True when view can hold the keyboard focus: an enabled control other
// than an image or a text field that cannot be edited, shown with all its
// ancestors.
bool acceptsKeyFocus(const View& view);

// The views of root's tree (root included) that take the focus, in the
// order Tab visits them.
std::vector<View*> keyViewLoop(View& root);

}  // namespace platform::ui
