// The layout window on the screen (layout_screen.h).
#include "pagearranger/windows/layout_screen.h"

#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <map>

#include "platform/ui_qt/display.h"
#include "platform/ui_qt/qt_platform.h"
#include "platform/ui_qt/window_host.h"

namespace pagearranger::windows {

struct LayoutScreen::State {
  State(int& argc, char** argv) : application(argc, argv) {}
  QApplication application;
  platform::uiqt::QtPlatform platform;  // after the application
  std::map<platform::ui::Window*, std::unique_ptr<platform::uiqt::WindowHost>> hosts;
};

bool LayoutScreen::hasDisplay() { return platform::uiqt::hasDisplay(); }

LayoutScreen::LayoutScreen(int& argc, char** argv) : state_(std::make_unique<State>(argc, argv)) {}

LayoutScreen::~LayoutScreen() = default;

void LayoutScreen::show(const std::shared_ptr<platform::ui::Window>& window) {
  auto& host = state_->hosts[window.get()];
  if (!host) host = std::make_unique<platform::uiqt::WindowHost>(window);
  host->show();
  host->raise();
  host->activateWindow();
}

bool LayoutScreen::screenshot(const std::shared_ptr<platform::ui::Window>& window,
                              const std::filesystem::path& file) {
  show(window);
  platform::uiqt::WindowHost& host = *state_->hosts[window.get()];
  if (!platform::uiqt::waitUntilExposed(host)) return false;
  host.syncNow();
  QApplication::processEvents();
  const QPixmap picture = host.grab();
  if (!picture.save(QString::fromStdString(file.string()), "PNG")) return false;
  std::printf("screenshot %s %dx%d\n", file.c_str(), picture.width(), picture.height());
  std::fflush(stdout);
  return true;
}

void LayoutScreen::run() { QApplication::exec(); }

// Only the loop ends: quit() would first close the windows, and closing
// the layout window asks the user.
void LayoutScreen::quit() { QApplication::exit(0); }

}  // namespace pagearranger::windows
