// The print dialog of sample model 611 from its fixture PPD, beside libcups'
// ppdOpenFile and ppdMarkDefaults of the same PPD in the same run:
//  - OpenDialog: the host (the PPD opened and marked), PDEPanelsForType
//    (printer information, the capability model, once more for the ticket,
//    the panels) and the panel's first panelView with its layout solved,
//    the extension already loaded (warm). Target: at most 16 bare opens.
//  - FirstBundleLoad: loading Dialogpane.bundle and making its principal
//    class, once per process (the first iteration is the figure).
//  - MediaChange: a media change through PPDOptionKeyValueDidChange (the
//    mark, the cascade, updateUI and the relayout) beside BareCascade, the
//    cascade with updated-setting ID 3 alone. Target: at most 4 times it,
//    far inside a 60 Hz frame (16.7 ms).
//  - OpenDialogInTurns and MediaChangeInTurns: each with its reference in
//    turns, iteration by iteration, so that both see the same load of a
//    shared machine; their counters are the ratios the targets name
//    ("bareOpens", "bareCascades").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "dialogpane/panel_factory.h"
#include "dialogpane/quality_media_pde.h"
#include "platform/core/paths.h"
#include "platform/printdialog/extension_loader.h"
#include "platform/printing/dialog_host.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPPD =
    fs::path(DIALOGPANE_BENCH_SOURCE_ROOT) / "testing/fixtures/ppd/kelvo-klv-s1000-pro.ppd";

// Installed data (strings, media databases, the bundle's resources) from
// the source tree.
const bool kInstallDirSet = [] {
  ::setenv(platform::kInstallDirEnvironmentVariable,
           (fs::path(DIALOGPANE_BENCH_SOURCE_ROOT) / "data/install").c_str(), 1);
  return true;
}();

struct Dialog {
  std::shared_ptr<platform::PrintDialogHost> host;
  PDEPlugIn2 plugIn;
  std::shared_ptr<QualityMediaPDE2> panel;
};

bool open(Dialog& dialog) {
  auto host = platform::PrintDialogHost::openLocalPPDFile(kPPD);
  if (!host.ok()) return false;
  dialog.host = std::move(host).value();
  auto panels = dialog.plugIn.PDEPanelsForType(platform::kPrintDialogTypeIdentifier, dialog.host);
  if (!panels || panels->empty()) return false;
  dialog.panel = std::dynamic_pointer_cast<QualityMediaPDE2>(panels->front());
  return dialog.panel != nullptr && dialog.panel->panelView() != nullptr;
}

void BarePPDOpen(benchmark::State& state) {
  for (auto _ : state) {
    platform::ppd::File ppd = platform::ppd::open(kPPD.c_str());
    platform::ppd::markDefaults(ppd.get());
    benchmark::DoNotOptimize(ppd.get());
  }
}
BENCHMARK(BarePPDOpen)->Unit(benchmark::kMillisecond);

void OpenDialog(benchmark::State& state) {
  for (auto _ : state) {
    Dialog dialog;
    if (!open(dialog)) {
      state.SkipWithError("the dialog did not open");
      break;
    }
    dialog.panel->panelView()->layoutSubtreeIfNeeded();
  }
}
BENCHMARK(OpenDialog)->Unit(benchmark::kMillisecond);

void FirstBundleLoad(benchmark::State& state) {
  ::setenv(platform::kInstallDirEnvironmentVariable, DIALOGPANE_BENCH_BUILD_INSTALL, 1);
  for (auto _ : state) {
    auto loaded =
        platform::loadDialogExtension("/Library/Printers/Kelvo/QKPrinter/PDEs/Dialogpane.bundle");
    if (!loaded.ok()) state.SkipWithError(loaded.message().c_str());
    benchmark::DoNotOptimize(loaded.ok());
  }
  ::setenv(platform::kInstallDirEnvironmentVariable,
           (fs::path(DIALOGPANE_BENCH_SOURCE_ROOT) / "data/install").c_str(), 1);
}
BENCHMARK(FirstBundleLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

void MediaChange(benchmark::State& state) {
  Dialog dialog;
  if (!open(dialog)) {
    state.SkipWithError("the dialog did not open");
    return;
  }
  bool glossy = false;
  for (auto _ : state) {
    glossy = !glossy;
    const char* choice = glossy ? "50" : "0";
    dialog.panel->printCapabilities()->validationMemo().clear();  // a full cascade each time
    dialog.host->willChangePPDOptionKeyValue("KLVQMediaType", choice);
    dialog.panel->PPDOptionKeyValueDidChange("KLVQMediaType", choice);
  }
}
BENCHMARK(MediaChange)->Unit(benchmark::kMicrosecond);

void BareCascade(benchmark::State& state) {
  Dialog dialog;
  if (!open(dialog)) {
    state.SkipWithError("the dialog did not open");
    return;
  }
  bool glossy = false;
  for (auto _ : state) {
    glossy = !glossy;
    dialog.panel->printCapabilities()->validationMemo().clear();  // a full cascade each time
    dialog.panel->currentSettings()->setValue(platform::Value(glossy ? 50u : 0u), "KLVQMediaType");
    dialog.panel->currentSettings()->validateSettingsWithUpdatedID(3);
  }
}
BENCHMARK(BareCascade)->Unit(benchmark::kMicrosecond);

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void OpenDialogInTurns(benchmark::State& state) {
  Clock::duration dialogTime{}, bareTime{};
  for (auto _ : state) {
    const auto start = Clock::now();
    {
      platform::ppd::File ppd = platform::ppd::open(kPPD.c_str());
      platform::ppd::markDefaults(ppd.get());
      benchmark::DoNotOptimize(ppd.get());
    }
    const auto bareDone = Clock::now();
    {
      Dialog dialog;
      if (!open(dialog)) {
        state.SkipWithError("the dialog did not open");
        break;
      }
      dialog.panel->panelView()->layoutSubtreeIfNeeded();
    }
    const auto dialogDone = Clock::now();
    bareTime += bareDone - start;
    dialogTime += dialogDone - bareDone;
  }
  if (bareTime.count() > 0) state.counters["bareOpens"] = seconds(dialogTime) / seconds(bareTime);
}
BENCHMARK(OpenDialogInTurns)->Unit(benchmark::kMillisecond);

void MediaChangeInTurns(benchmark::State& state) {
  Dialog changed, cascaded;
  if (!open(changed) || !open(cascaded)) {
    state.SkipWithError("the dialog did not open");
    return;
  }
  Clock::duration changeTime{}, cascadeTime{};
  bool glossy = false;
  for (auto _ : state) {
    glossy = !glossy;
    // Both cascades run in full: neither takes the outcome of the previous
    // turns' validations of the same media.
    changed.panel->printCapabilities()->validationMemo().clear();
    cascaded.panel->printCapabilities()->validationMemo().clear();
    const auto start = Clock::now();
    cascaded.panel->currentSettings()->setValue(platform::Value(glossy ? 50u : 0u),
                                                "KLVQMediaType");
    cascaded.panel->currentSettings()->validateSettingsWithUpdatedID(3);
    const auto cascadeDone = Clock::now();
    const char* choice = glossy ? "50" : "0";
    changed.host->willChangePPDOptionKeyValue("KLVQMediaType", choice);
    changed.panel->PPDOptionKeyValueDidChange("KLVQMediaType", choice);
    const auto changeDone = Clock::now();
    cascadeTime += cascadeDone - start;
    changeTime += changeDone - cascadeDone;
  }
  if (cascadeTime.count() > 0)
    state.counters["bareCascades"] = seconds(changeTime) / seconds(cascadeTime);
}
BENCHMARK(MediaChangeInTurns)->Unit(benchmark::kMicrosecond);

}  // namespace
