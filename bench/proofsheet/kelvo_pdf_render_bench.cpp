// `kelvo-pdf render` beside `pdftoppm -png` as whole processes, one A4 page
// of text, rectangles and a rule (the preview benchmarks' sample page) at
// 72 and 300 dpi, each writing a PNG file: what a person waits for at the
// command line, start-up and PNG writing included.
//   Target: KelvoPdfRender at most 1.2 × Pdftoppm at the same resolution.
// Measured 2026-12-17 on the shared build machine (RelWithDebInfo -O1),
// medians of 5 repetitions: see the figures in the commit that added this
// benchmark.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "suitetest/fixture_files.h"
#include "suitetest/process.h"
#include "suitetest/sample_job.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;

// The one-page PDF and the folder the PNG files go to, made once.
struct Scratch {
  suitetest::TempRoot root;
  fs::path pdf;
  Scratch() : pdf(root.path() / "page.pdf") {
    const auto bytes = suitetest::sampleTextJob(1);
    suitetest::writeTextFile(
        pdf, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  }
};

Scratch& scratch() {
  static Scratch made;
  return made;
}

void runWhole(benchmark::State& state, const std::vector<std::string>& command) {
  for (auto _ : state) {
    const suitetest::ProcessResult result = suitetest::runProcess(command);
    if (result.exitStatus != 0) {
      state.SkipWithError((command.front() + " failed: " + result.err).c_str());
      return;
    }
  }
}

void KelvoPdfRender(benchmark::State& state) {
  const std::string dpi = std::to_string(state.range(0));
  runWhole(state, {KELVO_PDF_PROGRAM, "render", scratch().pdf.string(), "1", dpi,
                   (scratch().root.path() / "kelvo-pdf.png").string()});
}

void Pdftoppm(benchmark::State& state) {
  const std::string dpi = std::to_string(state.range(0));
  runWhole(state, {PDFTOPPM_PROGRAM, "-png", "-r", dpi, "-f", "1", "-l", "1", "-singlefile",
                   scratch().pdf.string(), (scratch().root.path() / "pdftoppm").string()});
}

BENCHMARK(KelvoPdfRender)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Pdftoppm)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
