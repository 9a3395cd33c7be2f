// A main window's controller and director, reached through the window.
#include "caretaker/WindowLinks.h"
#include "platform/ui/window.h"
#include "platform/ui/window_controller.h"

namespace caretaker {

MainWindowLink* mainWindowLinkOf(const platform::ui::Window* window) {
  if (window == nullptr) return nullptr;
  return dynamic_cast<MainWindowLink*>(window->windowController());
}

DirectorLink* directorOfWindow(const platform::ui::Window* window) {
  const MainWindowLink* mainWindow = mainWindowLinkOf(window);
  return mainWindow != nullptr ? mainWindow->zep_director() : nullptr;
}

}  // namespace caretaker
