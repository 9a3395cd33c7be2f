// A program's windows on the screen (screen_windows.h).
#include "platform/ui_qt/screen_windows.h"

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QPixmap>
#include <cstdio>

#include "platform/ui_qt/display.h"

namespace platform::uiqt {

void ScreenWindows::show(const std::shared_ptr<platform::ui::Window>& window) {
  auto& host = hosts_[window.get()];
  if (!host) host = std::make_unique<WindowHost>(window);
  host->show();
  host->raise();
  host->activateWindow();
}

bool ScreenWindows::screenshot(const std::shared_ptr<platform::ui::Window>& window,
                               const std::filesystem::path& file) {
  return photograph(window, file, false);
}

bool ScreenWindows::screenshotOfSheetOrWindow(const std::shared_ptr<platform::ui::Window>& window,
                                              const std::filesystem::path& file) {
  return photograph(window, file, true);
}

bool ScreenWindows::photograph(const std::shared_ptr<platform::ui::Window>& window,
                               const std::filesystem::path& file, bool sheetFirst) {
  show(window);
  WindowHost& host = *hosts_[window.get()];
  // The window system shows the window in its own time.
  if (!waitUntilExposed(host)) return false;
  host.syncNow();
  QWidget* shown = &host;
  // The sheet's dialog comes up over its window once that is shown.
  if (sheetFirst && host.sheetDialog() != nullptr) {
    shown = host.sheetDialog();
    if (!waitUntilExposed(*shown)) return false;
    host.syncNow();
  }
  QApplication::processEvents();
  QPixmap picture = shown->grab();
  // In a picture of the window, a sheet is a window of its own on the
  // screen: drawn where it hangs, centred at the window's top edge.
  if (QDialog* sheet = host.sheetDialog();
      shown == &host && sheet != nullptr && sheet->isVisible()) {
    const QPixmap sheetPicture = sheet->grab();
    QPainter painter(&picture);
    painter.drawPixmap((picture.width() - sheetPicture.width()) / 2, 0, sheetPicture);
  }
  if (!picture.save(QString::fromStdString(file.string()), "PNG")) return false;
  std::printf("screenshot %s %dx%d\n", file.c_str(), picture.width(), picture.height());
  std::fflush(stdout);
  return true;
}

}  // namespace platform::uiqt
