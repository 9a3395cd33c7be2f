// The preview benchmarks' baseline: Poppler's page renderer alone drawing
// one page of the 100-page job at a resolution, antialiased, with no
// placement, adjustment or draw list.
#pragma once

#include <benchmark/benchmark.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <memory>

#include "hundred_page_job.h"

namespace proofsheetbench {

inline void renderJobPageWithPoppler(benchmark::State& state, int pageIndex, double dpi) {
  const auto bytes = hundredPageJob();
  std::unique_ptr<poppler::document> document(poppler::document::load_from_raw_data(
      reinterpret_cast<const char*>(bytes->data()), static_cast<int>(bytes->size())));
  poppler::page_renderer renderer;
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  for (auto _ : state) {
    std::unique_ptr<poppler::page> page(document->create_page(pageIndex));
    poppler::image image = renderer.render_page(page.get(), dpi, dpi);
    benchmark::DoNotOptimize(image);
  }
}

}  // namespace proofsheetbench
