// The preview's windows on a screen (Qt): each document's window gets a
// WindowHost while the process runs, and Qt's event loop drives the
// platform's main loop.
#pragma once

#include <QApplication>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/window.h"
#include "platform/ui_qt/qt_platform.h"
#include "platform/ui_qt/screen_windows.h"

namespace proofsheet {

class PreviewScreen {
 public:
  PreviewScreen(int& argc, char** argv);
  ~PreviewScreen();
  PreviewScreen(const PreviewScreen&) = delete;
  PreviewScreen& operator=(const PreviewScreen&) = delete;

  // Shows the window (a host made the first time) and raises it.
  void show(const std::shared_ptr<platform::ui::Window>& window);
  // Writes a PNG picture of the shown window once the window system has
  // shown it; false when it cannot.
  bool screenshot(const std::shared_ptr<platform::ui::Window>& window,
                  const std::filesystem::path& file);
  // Runs Qt's event loop until done answers true.
  void runUntil(const std::function<bool()>& done);

 private:
  QApplication application_;
  std::optional<platform::uiqt::QtPlatform> platform_;
  platform::uiqt::ScreenWindows windows_;
};

}  // namespace proofsheet
