// The colour panel's sample preview: a redraw after a slider move (every
// curve flagged, both colour models, the largest sample picture) beside
// decoding that picture from its TIFF file alone, in the same run. A redraw
// takes the picture's pixels, rebuilds the curves, recolours every pixel and
// records the draw. Target: a redraw at most 3 decodes ("decodes" counter of
// RedrawInTurns).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "dialogpane/sample_preview.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;

// The largest sample picture (120 x 100).
const fs::path kPicture =
    fs::path(DIALOGPANE_BENCH_SOURCE_ROOT) /
    "data/install/QKPrinter/PDEs/Dialogpane.bundle/Contents/Resources/F_scenery.tiff";

template <class Preview>
void redraw(Preview& preview, int& step) {
  // A slider move: a new cyan balance, then every curve flagged.
  preview.setColorBalanceC(platform::Value(static_cast<std::int16_t>(step++ % 100 - 50)));
  preview.setNeedsUpdate(colourcurves::kAllCurves);
  benchmark::DoNotOptimize(preview.display());
}

void DecodePicture(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Image::fromTIFFFile(kPicture));
}
BENCHMARK(DecodePicture)->Unit(benchmark::kMicrosecond);

template <class Preview>
void Redraw(benchmark::State& state) {
  Preview preview(makeRect(0, 0, 120, 100));
  preview.setImage(Image::fromTIFFFile(kPicture));
  preview.setIntensity(platform::Value(std::int16_t{10}));
  int step = 0;
  for (auto _ : state) redraw(preview, step);
}
BENCHMARK(Redraw<ZEPPreviewType02>)->Unit(benchmark::kMicrosecond);
BENCHMARK(Redraw<ZEPPreviewType12>)->Unit(benchmark::kMicrosecond);

// Redraws of both models and a decode in turns; "decodes" is the redraw's
// time in decodes.
void RedrawInTurns(benchmark::State& state) {
  ZEPPreviewType02 type02(makeRect(0, 0, 120, 100));
  ZEPPreviewType12 type12(makeRect(0, 0, 120, 100));
  type02.setImage(Image::fromTIFFFile(kPicture));
  type12.setImage(Image::fromTIFFFile(kPicture));
  using Clock = std::chrono::steady_clock;
  Clock::duration redraws{}, decodes{};
  int step = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    redraw(type02, step);
    redraw(type12, step);
    auto middle = Clock::now();
    benchmark::DoNotOptimize(Image::fromTIFFFile(kPicture));
    auto end = Clock::now();
    redraws += middle - start;
    decodes += end - middle;
  }
  // Two redraws a turn: one redraw's time in decodes.
  state.counters["decodes"] = std::chrono::duration<double>(redraws).count() / 2 /
                              std::chrono::duration<double>(decodes).count();
}
BENCHMARK(RedrawInTurns)->Unit(benchmark::kMicrosecond);

}  // namespace
