// Tool-tip rectangles: parts of a view whose tool tip an owner words when
// the pointer rests there (View::addToolTipRect, Window::toolTipAt).
#pragma once

#include <string>

#include "platform/core/value.h"
#include "platform/ui/geometry.h"

namespace platform::ui {

class View;

class ToolTipOwner {
 public:
  virtual ~ToolTipOwner() = default;
  // The tip for the rectangle `tag` of view with the pointer at point (the
  // view's coordinates); userData is what addToolTipRect was given.
  virtual std::string stringForToolTip(View& view, long tag, Point point,
                                       const platform::Value& userData) = 0;
};

struct ToolTipRect {
  long tag = 0;
  Rect rect;
  ToolTipOwner* owner = nullptr;  // not owned
  platform::Value userData;
};

}  // namespace platform::ui
