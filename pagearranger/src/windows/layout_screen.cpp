// The layout window on the screen (layout_screen.h).
#include "pagearranger/windows/layout_screen.h"

#include <QApplication>
#include <chrono>

#include "platform/graphics/background_drawing.h"
#include "platform/ui/view.h"
#include "platform/ui_qt/display.h"
#include "platform/ui_qt/qt_platform.h"
#include "platform/ui_qt/screen_windows.h"

namespace pagearranger::windows {

namespace {
// Far beyond any page within the graphics limits.
constexpr std::chrono::seconds kPagesDrawnWithin{300};
}  // namespace

struct LayoutScreen::State {
  State(int& argc, char** argv) : application(argc, argv) {}
  QApplication application;
  platform::uiqt::QtPlatform platform;  // after the application
  platform::uiqt::ScreenWindows windows;
};

bool LayoutScreen::hasDisplay() { return platform::uiqt::hasDisplay(); }

// On the screen the pages are drawn in the background: a slow page never
// freezes the window.
LayoutScreen::LayoutScreen(int& argc, char** argv) : state_(std::make_unique<State>(argc, argv)) {
  platform::BackgroundDrawing::setEnabled(true);
}

// Drawings still under way end before the program does (see finish()).
LayoutScreen::~LayoutScreen() { platform::BackgroundDrawing::finish(); }

void LayoutScreen::show(const std::shared_ptr<platform::ui::Window>& window) {
  state_->windows.show(window);
}

bool LayoutScreen::screenshot(const std::shared_ptr<platform::ui::Window>& window,
                              const std::filesystem::path& file) {
  // The window drawn once asks for every shown page's picture; the picture
  // of the window waits for them.
  state_->windows.show(window);
  (void)window->contentView()->display();
  if (!platform::BackgroundDrawing::waitUntilDelivered(kPagesDrawnWithin)) return false;
  return state_->windows.screenshot(window, file);
}

void LayoutScreen::run() { QApplication::exec(); }

// Only the loop ends: quit() would first close the windows, and closing
// the layout window asks the user.
void LayoutScreen::quit() { QApplication::exit(0); }

}  // namespace pagearranger::windows
