// Drawing a page whose content inflates to 64 MiB at 72 and 300 dpi. Every
// band Poppler draws goes over the whole content again: drawn in 4 MiB
// bands, the 300 dpi picture (33 MB) went over it nine times, seven times
// the 72 dpi cost; drawn in bands as large as the page's work, once or
// twice. The counter "passes" is the 300 dpi time over the 72 dpi time
// (target: at most 2, where the pixels themselves cost little).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/pdf_document.h"
#include "suitetest/pdf_builder.h"

namespace {

std::shared_ptr<const std::vector<std::uint8_t>> heavyPage() {
  static const auto bytes = [] {
    suitetest::PdfBuilder builder;
    builder.page({0, 0, 612, 792}).cornerMarkers(20).rawContent(std::string(std::size_t{64} << 20, ' '));
    return std::make_shared<const std::vector<std::uint8_t>>(builder.build());
  }();
  return bytes;
}

double secondsToRender(const platform::PdfDocument& document, double dpi) {
  const auto start = std::chrono::steady_clock::now();
  auto bitmap = document.render(0, platform::RenderRequest::wholePage(document.page(0), dpi, dpi));
  benchmark::DoNotOptimize(bitmap);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_HeavyPage(benchmark::State& state) {
  auto document = platform::PdfDocument::open(heavyPage());
  if (!document) {
    state.SkipWithError(document.message().c_str());
    return;
  }
  double low = 0, high = 0;
  for (auto _ : state) {
    low += secondsToRender(*document, 72);
    high += secondsToRender(*document, 300);
  }
  state.counters["passes"] = low > 0 ? high / low : 0;
}
BENCHMARK(BM_HeavyPage)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
