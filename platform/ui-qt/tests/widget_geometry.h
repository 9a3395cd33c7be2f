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

// x adds up the origins; the view's top is the root's height minus (the
// origins' y added up plus the view's height). `depth` is how many levels
// lie between the view and its root.
inline QPoint expectedTopLeft(const platform::ui::View& view, int& depth) {
  double x = 0;
  double top = view.frame().height();
  const platform::ui::View* v = &view;
  depth = 0;
  for (; v->superview() != nullptr; v = v->superview(), ++depth) {
    x += v->frame().minX();
    top += v->frame().minY();
  }
  return QPoint(static_cast<int>(std::lround(x)),
                static_cast<int>(std::lround(v->frame().height() - top)));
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
