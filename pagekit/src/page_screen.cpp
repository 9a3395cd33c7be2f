// An application's windows on the screen (page_screen.h).
#include "pagekit/page_screen.h"

#include <QApplication>
#include <chrono>

#include "platform/graphics/background_drawing.h"
#include "platform/ui/view.h"
#include "platform/ui_qt/display.h"
#include "platform/ui_qt/qt_platform.h"
#include "platform/ui_qt/screen_windows.h"

namespace pagekit {

namespace {
// Far beyond any page within the graphics limits.
constexpr std::chrono::seconds kPagesDrawnWithin{300};
}  // namespace

// Members go in reverse: the hosts before the platform, the platform before
// the application.
struct PageScreen::State {
  State(int& argc, char** argv) : application(argc, argv) {}
  QApplication application;
  platform::uiqt::QtPlatform platform;  // after the application
  platform::uiqt::ScreenWindows windows;
};

bool PageScreen::hasDisplay() { return platform::uiqt::hasDisplay(); }

PageScreen::PageScreen(int& argc, char** argv) : state_(std::make_unique<State>(argc, argv)) {
  platform::BackgroundDrawing::setEnabled(true);
}

PageScreen::~PageScreen() { platform::BackgroundDrawing::finish(); }

void PageScreen::show(const std::shared_ptr<platform::ui::Window>& window) {
  state_->windows.show(window);
}

bool PageScreen::screenshot(const std::shared_ptr<platform::ui::Window>& window,
                            const std::filesystem::path& file) {
  // The window drawn once asks for every shown page's picture; the picture
  // of the window waits for them.
  state_->windows.show(window);
  (void)window->contentView()->display();
  if (!platform::BackgroundDrawing::waitUntilDelivered(kPagesDrawnWithin)) return false;
  return state_->windows.screenshot(window, file);
}

void PageScreen::run() { QApplication::exec(); }

void PageScreen::quit() { QApplication::exit(0); }

void PageScreen::runUntil(const std::function<bool()>& done) {
  // Each turn sleeps until Qt has work (the platform loop's turns come by a
  // timer): processEvents with a time limit never waits, whatever its flags,
  // and would keep a core busy.
  while (!done()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace pagekit
