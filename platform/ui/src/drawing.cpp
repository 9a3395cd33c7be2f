// Custom views: recording drawRect.
#include "platform/ui/drawing.h"

#include "platform/ui/view_observer.h"

namespace platform::ui {

// Runs a view's drawRect into a fresh context to get its draw list, tells observers when a view
// wants drawing again, and keeps one appearance name for the whole program.
void CustomView::drawRect(GraphicsContext&, Rect) {}

DrawList CustomView::display(double deviceScale) {
  GraphicsContext context(deviceScale);
  drawRect(context, bounds());
  needsDisplay_ = false;
  return context.drawList();
}

void CustomView::setNeedsDisplay(bool needs) {
  needsDisplay_ = needs;
  // Lowering the flag tells nobody; raising it notifies even when it was already up.
  if (!needs) return;
  if (displayObserver_) displayObserver_();
  ViewObserver::notify(*this, "needsDisplay");
}

}  // namespace platform::ui

// --- the application's appearance ------------------------------------------------------

#include "platform/ui/appearance.h"

namespace platform::ui {

namespace {
std::string& appearanceName() {
  // Made at the first call, so it is ready however early that comes.
  static std::string name = kAppearanceNameAqua;
  return name;
}
}  // namespace

std::string currentAppearanceName() { return appearanceName(); }
void setCurrentAppearanceName(std::string name) { appearanceName() = std::move(name); }

}  // namespace platform::ui
