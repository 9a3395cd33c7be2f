// The sampler on the screen.
#include "sampler_screen.h"

#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <vector>

#include "arguments.h"
#include "platform/ui/application_run.h"
#include "platform/ui_qt/display.h"
#include "platform/ui_qt/window_host.h"

namespace kelvosampler {

// Gives each document window a host widget and runs Qt's event loop until quit, or hosts a single
// window just long enough to save its picture. The hosts are locals of the two functions, so none
// outlives its call.
int runOnScreen(SamplerApplication& application) {
  std::vector<std::unique_ptr<platform::uiqt::WindowHost>> hosts;
  auto show = [&hosts](std::shared_ptr<platform::ui::Window> window) {
    hosts.push_back(std::make_unique<platform::uiqt::WindowHost>(std::move(window)));
    hosts.back()->show();
  };
  for (SamplerDocument* document : application.documents())
    if (SamplerWindowController* controller = document->windowController())
      show(controller->sharedWindow());
  application.setWindowShownHandler(show);
  platform::ui::ApplicationRun& run = platform::ui::ApplicationRun::shared();
  run.setQuitHandler([] { QApplication::quit(); });
  // QApplication::quit() does nothing before exec() has started the loop, so a run that has
  // already terminated must not enter it.
  if (!run.hasTerminated()) QApplication::exec();
  // The handler refers to hosts, which is destroyed on return.
  application.setWindowShownHandler({});
  return kDone;
}

int writeScreenshot(const std::shared_ptr<platform::ui::Window>& window,
                    const std::filesystem::path& file) {
  platform::uiqt::WindowHost host(window);
  host.show();
  if (!platform::uiqt::waitUntilExposed(host)) {
    std::fprintf(stderr, "kelvo-ui-sampler: the window was never shown\n");
    return kFailed;
  }
  const QPixmap picture = host.grab();
  if (!picture.save(QString::fromStdString(file.string()), "PNG")) {
    std::fprintf(stderr, "kelvo-ui-sampler: cannot write %s\n", file.c_str());
    return kFailed;
  }
  // QPixmap counts device pixels: at a scale of 2, a 640-point width prints as 1280.
  std::printf("screenshot %s %dx%d\n", file.c_str(), picture.width(), picture.height());
  return kDone;
}

}  // namespace kelvosampler
