// Switching model 611's window between its Cleaning and TestPrint panels
// costs a small multiple of laying out the TestPrint view alone.
//
// The switch: the director's changePanel to "Cleaning" and back to
// "TestPrint" (the view taken out of the window and the other put in, its
// setupView, the window's content laid out). Beside it, in the same run:
// the TestPrint view's own layout solved once more. The views are made once,
// before the loop, as the director makes them when the window opens (no
// queue: no maintenance object). BM_PanelSwitchBesideLayout runs both in
// turns, one of each per iteration, and reports each one's thread CPU time
// and their ratio, per panel shown (a switch shows two panels).
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>

#include "caretaker/VQUtilityDirector.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/maintenance/CleaningViewController.h"
#include "caretaker/testprint/register.h"
#include "platform/core/bundle.h"
#include "platform/ui/window.h"

namespace {

using caretaker::VQUtilityDirector;
namespace ui = platform::ui;

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class WindowOwner : public caretaker::DirectedWindowController {
 public:
  explicit WindowOwner(ui::Window* window) : window_(window) {}
  ui::Window* directorWindow() const override { return window_; }

 private:
  ui::Window* window_;
};

void BM_PanelSwitchBesideLayout(benchmark::State& state) {
  auto bundle = platform::Bundle::open(CARETAKER_BUNDLE_DIR);
  if (!bundle) {
    state.SkipWithError("the application bundle is missing");
    return;
  }
  platform::Bundle::setMainBundle(*bundle);
  caretaker::registerCleaningViews();
  caretaker::testprint::registerTestPrintViews();
  auto window = std::make_shared<ui::Window>(ui::Size{640, 480});
  WindowOwner owner(window.get());
  caretaker::VQUtilityPrinterModel model;
  model.zep_modelNumber = 611;
  model.zep_queName = "bench611";
  VQUtilityDirector::Parts parts;
  parts.maintenance = [](const auto&, std::int16_t, std::int32_t, bool) {
    return std::shared_ptr<servicekit::Servicekit2>();
  };
  auto director = VQUtilityDirector::make(model, &owner, 0, parts);
  ui::View* content = window->contentView();
  director->prepareViews(content, {"Cleaning", "TestPrint"});
  director->changePanel(content, "TestPrint");
  content->layoutSubtreeIfNeeded();
  caretaker::ViewController* testPrint = director->zep_currentViewController();
  if (testPrint == nullptr || testPrint->zep_functionView() == nullptr) {
    state.SkipWithError("no TestPrint view");
    return;
  }
  double switching = 0, layout = 0;
  for (auto _ : state) {
    double start = threadSeconds();
    director->changePanel(content, "Cleaning");
    content->layoutSubtreeIfNeeded();
    director->changePanel(content, "TestPrint");
    content->layoutSubtreeIfNeeded();
    switching += threadSeconds() - start;
    start = threadSeconds();
    testPrint->zep_functionView()->layoutSubtreeIfNeeded();
    layout += threadSeconds() - start;
  }
  director->windowWillClose();
  using benchmark::Counter;
  state.counters["switch_us"] = Counter(switching * 1e6, Counter::kAvgIterations);
  state.counters["layout_us"] = Counter(layout * 1e6, Counter::kAvgIterations);
  // Per panel shown: a switch there and back shows two.
  state.counters["panel_per_layout"] = layout > 0 ? switching / 2 / layout : 0;
}
BENCHMARK(BM_PanelSwitchBesideLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
