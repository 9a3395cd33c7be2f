// Where the model's views lie in the pixels of the widgets that show them.
//
// Pixels count from the top-left corner of the topmost view of a tree (the
// view without a superview), y down, one window point a pixel. A view's
// coordinates reach them through every superview's bounds, scroll position
// and zoom at any depth, exactly as the model converts them
// (View::convertPointToView): a subview scaled 1.5x inside a document
// scaled 2x shows a unit of its own as three pixels.
#pragma once

#include <QRect>
#include <QTransform>

#include "platform/ui/view.h"

namespace platform::uiqt {

// view's coordinates into the topmost view's pixels.
QTransform viewToTopPixels(const ui::View& view);
// The rectangle view's frame covers in the topmost view's pixels, each
// edge rounded to a whole pixel (so views that touch in the model touch on
// the screen, whatever their depth).
QRect pixelFrame(const ui::View& view);
// view's coordinates into the pixels of its own widget, which lies at
// pixelFrame(view).
QTransform viewToWidget(const ui::View& view);

}  // namespace platform::uiqt
