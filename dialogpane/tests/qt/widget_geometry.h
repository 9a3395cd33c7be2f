// Where a model view's widget must stand: the top-left corner of a view in
// its root's Qt coordinates, worked out from the y-up frames, and the check
// that a widget stands there at the view's size.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>
#include <string>

#include "platform/ui/view.h"
#include "shown_view.h"

namespace uiqttest {

// x adds up the origins; y adds up, level by level, each view's top inside
// its superview: its origin's y in a flipped superview (y downwards), the
// superview's height minus the view's top edge otherwise (y upwards).
// `depth` is how many levels lie between the view and its root.
inline QPoint expectedTopLeft(const platform::ui::View& view, int& depth) {
  double x = 0;
  double top = 0;
  depth = 0;
  for (const platform::ui::View* v = &view; v->superview() != nullptr; v = v->superview()) {
    const platform::ui::View& parent = *v->superview();
    x += v->frame().minX();
    top += parent.isFlipped() ? v->frame().minY() : parent.frame().height() - v->frame().maxY();
    ++depth;
  }
  return QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(top)));
}

// The view's widget exists and stands at the view's frame. Each level
// rounds its own edges: a difference of a pixel per level is allowed.
inline void expectWidgetAtFrame(const platform::ui::View& view, const ShownView& shown,
                                const std::string& where) {
  QWidget* w = shown.widget(&view);
  ASSERT_NE(w, nullptr) << where;
  int depth = 0;
  const QPoint topLeft = expectedTopLeft(view, depth);
  const QPoint at = w->mapTo(shown.window.get(), QPoint(0, 0));
  EXPECT_LE(std::abs(at.x() - topLeft.x()), depth) << where;
  EXPECT_LE(std::abs(at.y() - topLeft.y()), depth) << where;
  EXPECT_LE(std::abs(w->width() - view.frame().width()), 1.0) << where;
  EXPECT_LE(std::abs(w->height() - view.frame().height()), 1.0) << where;
}

}  // namespace uiqttest
