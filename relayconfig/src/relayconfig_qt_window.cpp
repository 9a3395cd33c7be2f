// Relayconfig's window on the screen.
#include "relayconfig_qt_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/application_run.h"
#include "platform/ui_qt/window_host.h"

namespace relayconfig {

bool hasDisplay() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    // A variable set to the empty string counts as not set.
    return value != nullptr && *value != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

namespace {

// Waits (bounded) until the window system shows the window.
bool waitUntilExposed(QWidget& window) {
  QElapsedTimer elapsed;
  elapsed.start();
  // The handle is null until the native window has been created, so it is tested before isExposed.
  while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
    if (elapsed.elapsed() > 20000) return false;
    // Waits at most 100 ms a round, so the limit of 20000 ms is still checked when no events
    // arrive.
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  }
  // One more pass handles events still queued, such as painting, before the caller grabs the
  // picture.
  QApplication::processEvents();
  return true;
}

}  // namespace

int runWindow(PCAppDelegate& app, const std::optional<std::filesystem::path>& screenshot) {
  platform::uiqt::WindowHost host(app.window);
  platform::ui::ApplicationRun& run = platform::ui::ApplicationRun::shared();
  run.setQuitHandler([] { QApplication::quit(); });
  host.show();
  if (screenshot) {
    if (!waitUntilExposed(host)) {
      std::fprintf(stderr, "Relayconfig: the window was never shown\n");
      return 1;
    }
    const QPixmap picture = host.grab();
    if (!picture.save(QString::fromStdString(screenshot->string()), "PNG")) {
      std::fprintf(stderr, "Relayconfig: cannot write %s\n", screenshot->c_str());
      return 1;
    }
    std::printf("screenshot %s %dx%d\n", screenshot->c_str(), picture.width(), picture.height());
    return 0;
  }
  // The acts may already have ended the application, before the quit handler was set.
  // QApplication::quit has no effect on a loop not yet started, so exec would then wait on.
  if (run.hasTerminated()) return 0;
  QApplication::exec();
  return 0;
}

}  // namespace relayconfig
