// A media type choice through the quality/media panel's pop-up on sample
// model 611 (the handler, the cascade with updated-setting ID 3, the
// clear-coat guard, the ticket and updateUI), in turns with the bare
// cascade with ID 3 alone, iteration by iteration, so that both see the
// same load of a shared machine. Target: at most 4 times the bare cascade;
// the counter "bareCascades" is that ratio.
#include <benchmark/benchmark.h>

#include <chrono>

#include "model611_dialog.h"
#include "platform/ui/testing.h"

namespace {

using Clock = std::chrono::steady_clock;

using benchdialog::Model611Dialog;

// Model 611's dialog with the quality/media panel's media type pop-up.
bool openModel611(benchdialog::Model611Dialog& dialog) {
  return benchdialog::openModel611DialogWithMediaPopup(dialog, DIALOGPANE_BENCH_SOURCE_ROOT);
}

void MediaChoiceThroughPopupInTurns(benchmark::State& state) {
  Model611Dialog chosen, cascaded;
  if (!openModel611(chosen) || !openModel611(cascaded)) {
    state.SkipWithError("the dialog did not open");
    return;
  }
  platform::ui::PopUpButton& popup = *chosen.qualityMedia->outlets().mediaTypePopup;
  Clock::duration choiceTime{}, cascadeTime{};
  bool glossy = false;
  for (auto _ : state) {
    glossy = !glossy;
    const platform::Value media(glossy ? 50 : 0);
    // Both cascades run in full: neither takes the outcome of the previous
    // turns' validations of the same media.
    chosen.qualityMedia->printCapabilities()->validationMemo().clear();
    cascaded.qualityMedia->printCapabilities()->validationMemo().clear();
    const auto start = Clock::now();
    cascaded.qualityMedia->currentSettings()->setValue(media, "KLVQMediaType");
    cascaded.qualityMedia->currentSettings()->validateSettingsWithUpdatedID(3);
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
