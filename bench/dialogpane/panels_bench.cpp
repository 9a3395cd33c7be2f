// Every panel of sample model 650's print dialog (a roll printer with a
// hard disk) opened as the dialog opens them: the panel factory's
// constructors, each panel's first panelView and willShow; beside the
// capability model of the same PPD built alone. Both start from the opened
// PPD (the host), and run in turns, iteration by iteration, so that both see
// the same load of a shared machine. Target: the panels at most 2 times the
// capability model ("capabilityModels").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "dialogpane/panel_factory.h"
#include "platform/core/paths.h"
#include "platform/printing/dialog_host.h"
#include "platform/ui/object.h"
#include "printmodel/print_info.h"

namespace {

namespace fs = std::filesystem;

const fs::path kModel650PPD =
    fs::path(DIALOGPANE_BENCH_SOURCE_ROOT) / "testing/fixtures/reviewed-queue-ppds/650-queue.ppd";

const bool kPanelsInstallDir = [] {
  ::setenv(platform::kInstallDirEnvironmentVariable,
           (fs::path(DIALOGPANE_BENCH_SOURCE_ROOT) / "data/install").c_str(), 1);
  return true;
}();

using PanelsClock = std::chrono::steady_clock;

std::shared_ptr<platform::PrintDialogHost> open650Host() {
  auto host = platform::PrintDialogHost::openLocalPPDFile(kModel650PPD);
  return host.ok() ? std::move(host).value() : nullptr;
}

// The time of each panel's panelView and willShow, by class name.
using PanelTimes = std::map<std::string, PanelsClock::duration>;

// The panels opened and shown; how many, 0 when the dialog did not open.
std::size_t openEveryPanel(const std::shared_ptr<platform::PrintDialogHost>& host,
                           PanelTimes& times) {
  PDEPlugIn2 plugIn;
  const auto made = PanelsClock::now();
  auto panels = plugIn.PDEPanelsForType(platform::kPrintDialogTypeIdentifier, host);
  times["(constructors)"] += PanelsClock::now() - made;
  if (!panels) return 0;
  for (const auto& panel : *panels) {
    const auto start = PanelsClock::now();
    if (panel->panelView() == nullptr) return 0;
    panel->willShow();
    times[dynamic_cast<platform::ui::Object&>(*panel).className()] += PanelsClock::now() - start;
  }
  return panels->size();
}

bool buildCapabilityModel(const std::shared_ptr<platform::PrintDialogHost>& host) {
  auto printInfo = ZEPPrintInfo_LSfw2::initWithCallback(host);
  if (printInfo == nullptr) return false;
  auto model = ZEPPrintCapabilities2::initWithZEPPrintInfo(printInfo, kModel650PPD.c_str());
  benchmark::DoNotOptimize(model.get());
  return model != nullptr;
}

void EveryPanelOf650InTurns(benchmark::State& state) {
  PanelsClock::duration panelsTime{}, modelTime{};
  std::size_t panels = 0;
  PanelTimes times;
  for (auto _ : state) {
    auto forModel = open650Host();
    auto forPanels = open650Host();
    if (forModel == nullptr || forPanels == nullptr) {
      state.SkipWithError("the PPD did not open");
      break;
    }
    const auto start = PanelsClock::now();
    const bool built = buildCapabilityModel(forModel);
    const auto modelDone = PanelsClock::now();
    panels = openEveryPanel(forPanels, times);
    const auto panelsDone = PanelsClock::now();
    if (!built || panels == 0) {
      state.SkipWithError("the dialog did not open");
      break;
    }
    modelTime += modelDone - start;
    panelsTime += panelsDone - modelDone;
  }
  state.counters["panels"] = static_cast<double>(panels);
  // Each part's share of the panels' time, in capability models.
  for (const auto& [name, time] : times)
    if (modelTime.count() > 0)
      state.counters[name] = std::chrono::duration<double>(time).count() /
                             std::chrono::duration<double>(modelTime).count();
  if (modelTime.count() > 0)
    state.counters["capabilityModels"] = std::chrono::duration<double>(panelsTime).count() /
                                         std::chrono::duration<double>(modelTime).count();
}
BENCHMARK(EveryPanelOf650InTurns)->Unit(benchmark::kMillisecond);

}  // namespace
