// Alignment insets: how far a view's visible shape (a bezel without its
// shadow, a field without its arrow button) lies inside its frame. Layout
// constraints place the alignment rectangle, the frame less these insets,
// so shapes line up whatever decoration their frames hold.
#pragma once

#include "platform/ui/geometry.h"

namespace platform::ui {

// Seen on the screen: top is the upper edge whether the coordinates are
// flipped or not.
struct AlignmentInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  bool operator==(const AlignmentInsets&) const = default;
};

}  // namespace platform::ui
