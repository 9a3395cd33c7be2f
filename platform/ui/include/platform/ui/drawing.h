// Mouse input of views the widget model does not know: a CustomView's
// mouse handlers receive the user's presses and drags in the view's own
// coordinates. Every view draws (View::drawRect, graphics_context.h).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/view.h"

namespace platform::ui {

// A press, drag or release of the left mouse button at a point of the view.
struct MouseEvent {
  enum class Type { Down, Dragged, Up };
  Type type = Type::Down;
  Point location;
};

class CustomView : public View {
 public:
  using View::View;
  std::string className() const override { return "CustomView"; }

  virtual void mouseDown(const MouseEvent&) {}
  virtual void mouseDragged(const MouseEvent&) {}
  virtual void mouseUp(const MouseEvent&) {}
  // Delivers a user's mouse event to the handler of its type.
  void sendMouseEvent(const MouseEvent& event);
};

// A press at `down`, drags through `drags`, release at the last point.
void mouseDrag(CustomView& view, Point down, const std::vector<Point>& drags);

}  // namespace platform::ui
