// Points, sizes and rectangles of the widget model, in points: the ones of
// platform/geometry.
//
// Frames are y-up: a view's origin is its lower-left corner in its
// superview's coordinates, unless the superview is flipped (View::isFlipped),
// whose origin is its upper-left corner and whose y grows downwards.
#pragma once

#include "platform/geometry/geometry.h"

namespace platform::ui {

using geometry::isFinite;
using geometry::makeRect;
using geometry::Point;
using geometry::Rect;
using geometry::Size;

// The layout direction of the user interface: the application's, a view's or
// a cell's. The integer values are the platform's; values other than these
// two leave layouts that depend on the direction unchanged.
enum class LayoutDirection : int { LeftToRight = 0, RightToLeft = 1 };

}  // namespace platform::ui
