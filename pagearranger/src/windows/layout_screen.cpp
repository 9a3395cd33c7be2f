// The layout window on the screen (layout_screen.h).
#include "pagearranger/windows/layout_screen.h"

#include <QApplication>

#include "platform/ui_qt/display.h"
#include "platform/ui_qt/qt_platform.h"
#include "platform/ui_qt/screen_windows.h"

namespace pagearranger::windows {

struct LayoutScreen::State {
  State(int& argc, char** argv) : application(argc, argv) {}
  QApplication application;
  platform::uiqt::QtPlatform platform;  // after the application
  platform::uiqt::ScreenWindows windows;
};

bool LayoutScreen::hasDisplay() { return platform::uiqt::hasDisplay(); }

LayoutScreen::LayoutScreen(int& argc, char** argv) : state_(std::make_unique<State>(argc, argv)) {}

LayoutScreen::~LayoutScreen() = default;

void LayoutScreen::show(const std::shared_ptr<platform::ui::Window>& window) {
  state_->windows.show(window);
}

bool LayoutScreen::screenshot(const std::shared_ptr<platform::ui::Window>& window,
                              const std::filesystem::path& file) {
  return state_->windows.screenshot(window, file);
}

void LayoutScreen::run() { QApplication::exec(); }

// Only the loop ends: quit() would first close the windows, and closing
// the layout window asks the user.
void LayoutScreen::quit() { QApplication::exit(0); }

}  // namespace pagearranger::windows
