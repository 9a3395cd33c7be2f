// A zoom-in step of the preview window on page 50 of a 100-page job beside
// Poppler rendering that page alone at the zoomed resolution, in the same
// run (target: at most 1.5×):
//   - ZoomInPage50: the window controller's zoomIn: from 100 to 150 percent
//     (the container's new ratio and layout, the zoom box and the
//     high-resolution switch), then page 50's view redrawn: the proof image
//     renders the page at the view's new resolution (108 dpi) and the draw
//     list is recorded. The ratio is set back to 100 percent outside the
//     timing;
//   - RenderPage50At150BarePoppler: Poppler's page renderer drawing the
//     same page at 108 dpi, antialiased, with no placement, adjustment or
//     draw list.
// Measured (RelWithDebInfo -O1, a shared 8-core machine under load,
// repetitions interleaved): medians 162 ms beside 154 ms, 1.05× (CPU 1.10×);
// on a quieter machine 69 ms beside 63 ms, 1.10× (CPU 1.16×): the step is
// the page's render.
#include <benchmark/benchmark.h>

#include <memory>
#include <variant>
#include <vector>

#include "ZEPPVBundle.h"
#include "ZEPPVDocument.h"
#include "bare_poppler_render.h"
#include "hundred_page_job.h"
#include "platform/core/bundle.h"
#include "platform/ui/application.h"
#include "platform/ui/application_run.h"
#include "platform/ui/document.h"
#include "platform/ui/presenter.h"
#include "proofsheet/window/window_controller.h"
#include "suitetest/temp_root.h"
#include "window_controller_test_support.h"

namespace {

using proofsheetbench::hundredPageJob;
constexpr int kShownPage = 49;  // page 50
constexpr double kZoomedDpi = 72 * 1.5;

// Whether the view's draw list holds the page as a picture of the zoomed
// resolution: an A4 page 1.5 × 595 points wide.
bool drawnAtZoomedResolution(const platform::ui::DrawList& list) {
  for (const platform::ui::DrawCommand& command : list)
    if (const auto* image = std::get_if<platform::ui::DrawImage>(&command.primitive))
      return image->pixels.width() >= 1.5 * 595 - 2;
  return false;
}

void ZoomInPage50(benchmark::State& state) {
  suitetest::TempRoot root("kelvo-zoom-bench");
  platform::ui::Application::shared().reset();
  platform::ui::Application::shared().setHeadless(true);
  platform::ui::Application::shared().setPresenter(std::make_shared<platform::ui::ScriptedPresenter>());
  auto bundle = platform::Bundle::open(PROOFSHEET_BUNDLE_DIR);
  if (!bundle.ok()) return state.SkipWithError(bundle.message().c_str());
  platform::Bundle::setMainBundle(*bundle);
  proofsheet::registerProofsheetNibs();
  {
    // The job's 100 cut sheets in the preview window.
    auto settings = std::make_unique<proofsheet::WindowJobSettings>();
    proofsheet::rollJob(settings->job);
    proofsheet::Access::cutStr(settings->job) = "1";
    proofsheet::ZEPPVCupsOption& job = settings->job;
    auto document = proofsheet::ZEPPVDocument::initWithCupsOption(std::move(settings));
    document->makeWindowControllers();
    proofsheet::ZEPPVWindowController* window = document->windowController();
    if (window == nullptr) return state.SkipWithError("the window did not load");
    document->previewData().AddPDF(hundredPageJob(), &job);
    document->previewData().updateFromCupsOption(&job);
    window->reloadView();
    window->initializeZoomRatio();
    const auto pages = window->baseView->pageViews();
    if (pages.size() != proofsheetbench::kJobPages) return state.SkipWithError("the pages were not laid out");
    for (auto _ : state) {
      state.PauseTiming();
      window->baseView->setZoomRatio(100);
      window->baseView->zoomUpdate();
      window->updateHighResolutionSetting(100);
      state.ResumeTiming();
      window->zoomIn();
      auto list = pages[kShownPage]->display();
      benchmark::DoNotOptimize(list);
      if (!drawnAtZoomedResolution(list)) return state.SkipWithError("the page was not drawn at 150 percent");
    }
    if (window->baseView->zoomRatio() != 150) state.SkipWithError("the step did not zoom to 150 percent");
  }
  platform::ui::DocumentController::shared().reset();
  platform::ui::ApplicationRun::shared().reset();
  platform::Bundle::setMainBundle(nullptr);
  platform::ui::Application::shared().reset();
}
BENCHMARK(ZoomInPage50)->Unit(benchmark::kMillisecond);

void RenderPage50At150BarePoppler(benchmark::State& state) {
  proofsheetbench::renderJobPageWithPoppler(state, kShownPage, kZoomedDpi);
}
BENCHMARK(RenderPage50At150BarePoppler)->Unit(benchmark::kMillisecond);

}  // namespace
