// The preview's windows on a screen (preview_screen.h).
#include "preview_screen.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace proofsheet {

bool hasDisplay() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

PreviewScreen::PreviewScreen(int& argc, char** argv) : application_(argc, argv) { platform_.emplace(); }

PreviewScreen::~PreviewScreen() {
  hosts_.clear();
  platform_.reset();
}

void PreviewScreen::show(const std::shared_ptr<platform::ui::Window>& window) {
  auto& host = hosts_[window.get()];
  if (!host) host = std::make_unique<platform::uiqt::WindowHost>(window);
  host->show();
  host->raise();
  host->activateWindow();
}

bool PreviewScreen::screenshot(const std::shared_ptr<platform::ui::Window>& window,
                               const std::filesystem::path& file) {
  show(window);
  platform::uiqt::WindowHost& host = *hosts_[window.get()];
  // The window system shows the window in its own time: wait (bounded).
  QElapsedTimer elapsed;
  elapsed.start();
  while (host.windowHandle() == nullptr || !host.windowHandle()->isExposed()) {
    if (elapsed.elapsed() > 20000) return false;
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  }
  host.syncNow();
  QApplication::processEvents();
  const QPixmap picture = host.grab();
  if (!picture.save(QString::fromStdString(file.string()), "PNG")) return false;
  std::printf("screenshot %s %dx%d\n", file.c_str(), picture.width(), picture.height());
  return true;
}

void PreviewScreen::runUntil(const std::function<bool()>& done) {
  while (!done()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

}  // namespace proofsheet
