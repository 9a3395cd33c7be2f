// Pressing Print on sample model 611 with a job fitted to the roll's width
// (no warning comes up): every panel's shouldPrint (the checks, the roll-fit
// custom paper, the job settings), every panel's saves and the job's
// options, in turns with a full re-validation of the settings (updated-
// setting ID 0) on a second dialog, iteration by iteration. Target: at most
// 5 times the re-validation; the counter "fullValidations" is that ratio.
// Neither may take the outcomes of the previous turn's validations (the
// model's validation memo is cleared before each turn).
#include <benchmark/benchmark.h>

#include <chrono>

#include "model611_dialog.h"
#include "platform/printing/job_submission.h"

namespace {

using Clock = std::chrono::steady_clock;

using benchdialog::Model611Dialog;

// Model 611's dialog with the job fitted to a 609.6 mm roll.
bool openRollFitDialog(Model611Dialog& dialog) {
  if (!benchdialog::openModel611Dialog(dialog, DIALOGPANE_BENCH_SOURCE_ROOT)) return false;
  auto& settings = *dialog.qualityMedia->currentSettings();
  settings.setValue(platform::Value(std::int16_t{10}), "KLVQRollPaperWidth");
  settings.setValue(platform::Value(std::int16_t{2}), "KLVQFitRollPaperWidth");
  dialog.qualityMedia->ticket()->updateFromCurrentSettings();
  return true;
}

void PrintPressWithRollFitInTurns(benchmark::State& state) {
  Model611Dialog pressed, validated;
  if (!openRollFitDialog(pressed) || !openRollFitDialog(validated)) {
    state.SkipWithError("the dialog did not open");
    return;
  }
  // Each press starts from the same job: the custom paper a press makes
  // would otherwise be the next press's paper (with its own warning).
  const platform::PageFormat pageFormat = *pressed.host->pageFormat();
  const platform::PrintSettings settings = *pressed.host->printSettings();
  Clock::duration pressTime{}, validationTime{};
  for (auto _ : state) {
    state.PauseTiming();
    *pressed.host->pageFormat() = pageFormat;
    *pressed.host->printSettings() = settings;
    for (auto& panel : pressed.panels) panel->restoreValuesAndReturnError();
    auto& current = *pressed.qualityMedia->currentSettings();
    current.setValue(platform::Value(std::int16_t{10}), "KLVQRollPaperWidth");
    current.setValue(platform::Value(std::int16_t{2}), "KLVQFitRollPaperWidth");
    // Both start cold: the re-validation runs the whole cascade, and the
    // press may not take outcomes of validations its previous turn recorded.
    pressed.qualityMedia->printCapabilities()->validationMemo().clear();
    validated.qualityMedia->printCapabilities()->validationMemo().clear();
    state.ResumeTiming();
    const auto start = Clock::now();
    validated.qualityMedia->currentSettings()->validateSettingsWithUpdatedID(0);
    const auto validationDone = Clock::now();
    bool prints = true;
    for (auto& panel : pressed.panels) prints = prints && panel->shouldPrint();
    if (!prints) {
      state.SkipWithError("a panel kept the dialog open");
      break;
    }
    for (auto& panel : pressed.panels) panel->saveValuesAndReturnError();
    auto options =
        platform::PMJobOptions(*pressed.host->printSettings(), pressed.host->pageFormat().get());
    benchmark::DoNotOptimize(options);
    const auto pressDone = Clock::now();
    validationTime += validationDone - start;
    pressTime += pressDone - validationDone;
  }
  if (validationTime.count() > 0)
    state.counters["fullValidations"] = std::chrono::duration<double>(pressTime).count() /
                                        std::chrono::duration<double>(validationTime).count();
}
BENCHMARK(PrintPressWithRollFitInTurns)->Unit(benchmark::kMicrosecond);

}  // namespace
