// Custom views: delivering mouse events.
#include "platform/ui/drawing.h"

namespace platform::ui {

void CustomView::sendMouseEvent(const MouseEvent& event) {
  switch (event.type) {
    case MouseEvent::Type::Down:
      mouseDown(event);
      break;
    case MouseEvent::Type::Dragged:
      mouseDragged(event);
      break;
    case MouseEvent::Type::Up:
      mouseUp(event);
      break;
  }
}

void mouseDrag(CustomView& view, Point down, const std::vector<Point>& drags) {
  view.sendMouseEvent({MouseEvent::Type::Down, down});
  for (const Point& p : drags) view.sendMouseEvent({MouseEvent::Type::Dragged, p});
  view.sendMouseEvent({MouseEvent::Type::Up, drags.empty() ? down : drags.back()});
}

}  // namespace platform::ui

// --- the application's appearance ------------------------------------------------------

#include "platform/ui/appearance.h"

namespace platform::ui {

namespace {
std::string& appearanceName() {
  static std::string name = kAppearanceNameAqua;
  return name;
}
}  // namespace

std::string currentAppearanceName() { return appearanceName(); }
void setCurrentAppearanceName(std::string name) { appearanceName() = std::move(name); }

}  // namespace platform::ui
