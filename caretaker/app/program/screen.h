// Caretaker's windows on the screen (Qt): each window the launcher shows
// gets a WindowHost, kept while the process runs.
#pragma once

#include <QWidget>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/ui/window.h"
#include "platform/ui_qt/window_host.h"

namespace caretaker {

// True when a display (or an explicitly chosen Qt platform) is there.
bool hasDisplay();

class ScreenWindows {
 public:
  // Shows the window (a host made the first time) and raises it.
  void show(const std::shared_ptr<platform::ui::Window>& window);
  // Writes a picture of the window's host (shown first) as PNG; false when
  // it was never shown or cannot be written.
  bool screenshot(const std::shared_ptr<platform::ui::Window>& window,
                  const std::filesystem::path& file);

 private:
  std::map<const platform::ui::Window*, std::unique_ptr<platform::uiqt::WindowHost>> hosts_;
};

}  // namespace caretaker
