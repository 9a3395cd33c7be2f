// A media type choice through the quality/media panel's pop-up on sample
// model 611 (the handler, the cascade with updated-setting ID 3, the
// clear-coat guard, the ticket and updateUI), in turns with the bare
// cascade with ID 3 alone, iteration by iteration, so that both see the
// same load of a shared machine. Target: at most 4 times the bare cascade;
// the counter "bareCascades" is that ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "dialogpane/panel_factory.h"
#include "dialogpane/quality_media_pde.h"
#include "platform/core/paths.h"
#include "platform/printing/dialog_host.h"
#include "platform/ui/testing.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct PopupDialog {
  std::shared_ptr<platform::PrintDialogHost> host;
  PDEPlugIn2 plugIn;
  std::shared_ptr<QualityMediaPDE2> panel;
};

bool openModel611(PopupDialog& dialog) {
  ::setenv(platform::kInstallDirEnvironmentVariable,
           (fs::path(DIALOGPANE_BENCH_SOURCE_ROOT) / "data/install").c_str(), 1);
  auto host = platform::PrintDialogHost::openLocalPPDFile(
      fs::path(DIALOGPANE_BENCH_SOURCE_ROOT) / "testing/fixtures/ppd/kelvo-klv-s1000-pro.ppd");
  if (!host.ok()) return false;
  dialog.host = std::move(host).value();
  auto panels = dialog.plugIn.PDEPanelsForType(platform::kPrintDialogTypeIdentifier, dialog.host);
  if (!panels || panels->empty()) return false;
  dialog.panel = std::dynamic_pointer_cast<QualityMediaPDE2>(panels->front());
  if (dialog.panel == nullptr || dialog.panel->panelView() == nullptr) return false;
  dialog.panel->willShow();
  return dialog.panel->outlets().mediaTypePopup != nullptr;
}

void MediaChoiceThroughPopupInTurns(benchmark::State& state) {
  PopupDialog chosen, cascaded;
  if (!openModel611(chosen) || !openModel611(cascaded)) {
    state.SkipWithError("the dialog did not open");
    return;
  }
  platform::ui::PopUpButton& popup = *chosen.panel->outlets().mediaTypePopup;
  Clock::duration choiceTime{}, cascadeTime{};
  bool glossy = false;
  for (auto _ : state) {
    glossy = !glossy;
    const platform::Value media(glossy ? 50 : 0);
    const auto start = Clock::now();
    cascaded.panel->currentSettings()->setValue(media, "KLVQMediaType");
    cascaded.panel->currentSettings()->validateSettingsWithUpdatedID(3);
    const auto cascadeDone = Clock::now();
    if (!platform::ui::select(popup, media)) {
      state.SkipWithError("the pop-up refused the media type");
      break;
    }
    const auto choiceDone = Clock::now();
    cascadeTime += cascadeDone - start;
    choiceTime += choiceDone - cascadeDone;
  }
  if (cascadeTime.count() > 0)
    state.counters["bareCascades"] = std::chrono::duration<double>(choiceTime).count() /
                                     std::chrono::duration<double>(cascadeTime).count();
}
BENCHMARK(MediaChoiceThroughPopupInTurns)->Unit(benchmark::kMicrosecond);

}  // namespace
