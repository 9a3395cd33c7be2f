// The preview's windows on a screen (preview_screen.h).
#include "preview_screen.h"

#include <chrono>

#include "platform/graphics/background_drawing.h"
#include "platform/ui/view.h"

namespace proofsheet {

namespace {
// Far beyond any page within the graphics limits.
constexpr std::chrono::seconds kPagesDrawnWithin{300};
}  // namespace

// On the screen the pages are drawn in the background: a slow page never
// freezes the window.
PreviewScreen::PreviewScreen(int& argc, char** argv) : application_(argc, argv) {
  platform_.emplace();
  platform::BackgroundDrawing::setEnabled(true);
}

PreviewScreen::~PreviewScreen() {
  // Drawings still under way end before the program does (see finish()).
  platform::BackgroundDrawing::finish();
  windows_ = {};  // the hosts before the platform
  platform_.reset();
}

void PreviewScreen::show(const std::shared_ptr<platform::ui::Window>& window) {
  windows_.show(window);
}

bool PreviewScreen::screenshot(const std::shared_ptr<platform::ui::Window>& window,
                               const std::filesystem::path& file) {
  // The window drawn once asks for every shown page's picture; the picture
  // of the window waits for them.
  windows_.show(window);
  (void)window->contentView()->display();
  if (!platform::BackgroundDrawing::waitUntilDelivered(kPagesDrawnWithin)) return false;
  return windows_.screenshot(window, file);
}

void PreviewScreen::runUntil(const std::function<bool()>& done) {
  while (!done()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

}  // namespace proofsheet
