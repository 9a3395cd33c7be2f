// `kelvo-pdf render` beside `pdftoppm -png` as whole processes, one A4 page
// of text, rectangles and a rule (the preview benchmarks' sample page) at
// 72 and 300 dpi, each writing a PNG file: what a person waits for at the
// command line, start-up and PNG writing included.
//   Target: KelvoPdfRender at most 1.2 × Pdftoppm at the same resolution.
// Measured 2026-12-17 on the shared build machine under a load of about 35
// (RelWithDebInfo -O1), medians of 5 repetitions: at 72 dpi 156 ms against
// 259 ms (0.60 ×), at 300 dpi 863 ms against 1110 ms (0.78 ×). Before the
// PNG went through libpng at zlib's fastest level (RGB, Sub filter) instead
// of Poppler's image writer (ARGB, default level), the 300 dpi render took
// 1186 ms against pdftoppm's 748 ms in the same hand-timed run (1.6 ×);
// the pixels written are the same.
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
