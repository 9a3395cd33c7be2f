// The proof image's share of showing page 50 of a 100-page job at 100 %
// beside Poppler rendering that page alone, in the same run (target: at most
// 1.2×):
//   - ProofImagePage50: the page's image data drawn into a page view at one
//     window unit a view unit (72 dpi): the proof image renders the page as
//     the print path places it, runs the colour adjustments' pixel pass
//     (contrast 10, vendor colour matching) and records the draw list;
//   - RenderPage50BarePoppler: Poppler's page renderer drawing the same page
//     at 72 dpi, antialiased, with no placement, adjustment or draw list.
// Measured (RelWithDebInfo -O1, a shared 8-core machine under load): 48 ms
// beside 45 ms CPU, 1.05× (runs between 1.02× and 1.08×). The pixel pass
// adjusts the bitmap in place and the white fallback bitmap is made only
// when nothing is drawn: before, their two extra 2 MB buffers made 1.75×.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/pdf_document.h"
#include "platform/ui/graphics_context.h"
#include "proofsheet/layout/ZEPPVImageData.h"
#include "proofsheet/proof_image.h"
#include "bare_poppler_render.h"
#include "hundred_page_job.h"

namespace {

using proofsheetbench::hundredPageJob;
using proofsheetbench::kA4Height;
using proofsheetbench::kA4Width;
using proofsheetbench::kJobPages;
constexpr int kShownPage = 49;  // page 50

void ProofImagePage50(benchmark::State& state) {
  auto document = platform::PdfDocument::open(hundredPageJob());
  if (!document) return state.SkipWithError(document.message().c_str());
  const auto rep = std::make_shared<const platform::PdfDocument>(std::move(document.value()));
  proofsheet::ZEPPVProofImage adjustments;
  adjustments.setMatchingMode(proofsheet::kVendorColorMatching);
  adjustments.setContrast(10);
  const auto page = platform::ui::makeRect(0, 0, kA4Width, kA4Height);
  const proofsheet::PageViewState view{page, 1};
  for (auto _ : state) {
    auto image = proofsheet::ZEPPVImageData::initWithPDFRep(rep, kShownPage);
    image->setRequestImage(&adjustments);
    image->setVariableResolution(true);
    platform::ui::DrawListRecorder recorder;
    image->drawPreviewWithView(recorder, page, &view);
    auto list = recorder.takeDrawList();
    if (list.size() != 1) return state.SkipWithError("the page was not drawn");
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(ProofImagePage50)->Unit(benchmark::kMillisecond);

void RenderPage50BarePoppler(benchmark::State& state) {
  proofsheetbench::renderJobPageWithPoppler(state, kShownPage, 72);
}
BENCHMARK(RenderPage50BarePoppler)->Unit(benchmark::kMillisecond);

}  // namespace
