// The preview's windows on a screen (preview_screen.h).
#include "preview_screen.h"

namespace proofsheet {

PreviewScreen::PreviewScreen(int& argc, char** argv) : application_(argc, argv) {
  platform_.emplace();
}

PreviewScreen::~PreviewScreen() {
  windows_ = {};  // the hosts before the platform
  platform_.reset();
}

void PreviewScreen::show(const std::shared_ptr<platform::ui::Window>& window) {
  windows_.show(window);
}

bool PreviewScreen::screenshot(const std::shared_ptr<platform::ui::Window>& window,
                               const std::filesystem::path& file) {
  return windows_.screenshot(window, file);
}

void PreviewScreen::runUntil(const std::function<bool()>& done) {
  while (!done()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

}  // namespace proofsheet
