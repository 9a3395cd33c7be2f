// A main window's director, reached through the window's controller.
#include "caretaker/MainWindowDirector.h"
#include "platform/ui/window.h"
#include "platform/ui/window_controller.h"

namespace caretaker {

std::int64_t directorModelIDOfWindow(const platform::ui::Window* window) {
  if (window == nullptr) return 0;
  const auto* director = dynamic_cast<const MainWindowDirector*>(window->windowController());
  return director != nullptr ? director->directorModelID() : 0;
}

}  // namespace caretaker
