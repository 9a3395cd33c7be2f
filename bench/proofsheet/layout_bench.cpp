// The preview's layout and print file beside the bare libraries under
// them, in pairs measured in the same run:
//   - the print file of a 100-page job fitted to the roll (pdfSave) beside
//     qpdf copying the same 100 pages unchanged into a file (target: at
//     most 2×);
//   - the layout of 100 pages with their content boxes (AddPDF, which
//     measures each page, and the rebuild) beside Poppler rendering those
//     pages in grey at 25.4 dpi alone (at most 1.3×). Counted in
//     instructions (callgrind, one iteration each), 1.03×. In time, on the
//     shared 8-core machine (RelWithDebInfo -O1, repetitions interleaved),
//     the medians range from 0.88 to 1.94× between runs, most of them 1.0
//     to 1.3× (under a load of 19 to 30: 1.00 to 1.14×): half of both sides'
//     time is the kernel's, unmapping the font files each of Poppler's
//     renders releases, whose cost moves with the other processors' work.
//     The content boxes had been measured with smoothed glyphs, which
//     Poppler rasterises at four sub-pixel positions for every render:
//     2.04× in instructions, 1.24 to 1.37× in time.
//   Release -O2, pinned to two cores of the otherwise quiet machine,
//   medians of 5 repetitions in two runs: pdfSave 4.8 ms beside the copy's
//   4.9 to 7.3 ms (0.7 to 1.0×); the layout 89 to 123 ms beside the
//   render's 86 to 110 ms (1.04 to 1.12×).
#include <benchmark/benchmark.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <memory>
#include <string>
#include <vector>

#include "cups_option_test_access.h"
#include "platform/core/paths.h"
#include "proofsheet/layout/ZEPPVData.h"
#include "hundred_page_job.h"
#include "suitetest/temp_root.h"

namespace {

using proofsheet::ZEPPVCupsOption;
using Access = ZEPPVCupsOption::TestAccess;

using proofsheetbench::hundredPageJob;
using proofsheetbench::kA4Height;
using proofsheetbench::kA4Width;
using proofsheetbench::kJobPages;

// A4 pages on the 610 mm roll, fitted to its width.
void rollFitJob(ZEPPVCupsOption& options) {
  Access::cutStr(options) = "2";
  Access::rollFit(options) = "2";
  Access::rollPaperWidth(options) = "256";
  Access::customRollWidth(options) = "61000";
  Access::noMarginStr(options) = "0";
  Access::hwMarginSize(options) = PMRect{10, 10, 10, 10};
  Access::documentPaperRectLaidOut(options) =
      platform::geometry::makeRect(0, 0, kA4Width, kA4Height);
  Access::documentPageRect(options) = platform::geometry::makeRect(0, 0, kA4Width, kA4Height);
  Access::printingRect(options) = platform::geometry::makeRect(0, 0, kA4Width, kA4Height);
  Access::maxCustomPaperHeight(options) = 100000;
}

void PdfSaveRollFit(benchmark::State& state) {
  suitetest::TempRoot root("kelvo-layout-bench");
  const auto bytes = hundredPageJob();
  ZEPPVCupsOption options;
  rollFitJob(options);
  proofsheet::ZEPPVData model;
  model.AddPDF(bytes, &options);
  model.updateFromCupsOption(&options);
  for (auto _ : state) {
    auto file = model.pageData()->pdfSave(options);
    if (!file.ok()) state.SkipWithError(file.message().c_str());
  }
}
BENCHMARK(PdfSaveRollFit)->Unit(benchmark::kMillisecond);

void CopyPagesWithQpdf(benchmark::State& state) {
  suitetest::TempRoot root("kelvo-layout-bench");
  const auto bytes = hundredPageJob();
  const std::string path = (root.path() / "copy.pdf").string();
  for (auto _ : state) suitetest::copyPagesWithQpdf(*bytes, path);
}
BENCHMARK(CopyPagesWithQpdf)->Unit(benchmark::kMillisecond);

void LayoutWithContentBoxes(benchmark::State& state) {
  const auto bytes = hundredPageJob();
  for (auto _ : state) {
    ZEPPVCupsOption options;
    rollFitJob(options);
    proofsheet::ZEPPVData model;
    model.AddPDF(bytes, &options);
    model.updateFromCupsOption(&options);
    benchmark::DoNotOptimize(model.pageData());
  }
}
BENCHMARK(LayoutWithContentBoxes)->Unit(benchmark::kMillisecond);

void RenderGreyBarePoppler(benchmark::State& state) {
  const auto bytes = hundredPageJob();
  std::unique_ptr<poppler::document> document(poppler::document::load_from_raw_data(
      reinterpret_cast<const char*>(bytes->data()), static_cast<int>(bytes->size())));
  poppler::page_renderer renderer;
  renderer.set_image_format(poppler::image::format_gray8);
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  for (auto _ : state) {
    for (int index = 0; index < document->pages(); ++index) {
      std::unique_ptr<poppler::page> page(document->create_page(index));
      poppler::image image = renderer.render_page(page.get(), 25.4, 25.4);
      benchmark::DoNotOptimize(image);
    }
  }
}
BENCHMARK(RenderGreyBarePoppler)->Unit(benchmark::kMillisecond);

}  // namespace
