// The preview's imaging beside the bare library calls it is built on, in
// pairs measured in the same run:
//   - an A4 page at 300 dpi through PdfDocument::render beside Poppler's
//     page_renderer::render_page alone (target: at most 1.1×);
//   - that page's soft proof through ColourTransform beside a bare
//     cmsDoTransform of the same pixels (at most 1.1×);
//   - a 50-page job turned left by ZEPPVPDFConverter beside qpdf copying
//     the same pages unchanged (at most 2×);
//   - the spot-colour search of an A4 page without spot colours at 600 dpi
//     (five bands, on the search's own worker threads and on one) beside
//     one Poppler render of the whole page at 600 dpi with the same hints
//     (no antialiasing) (at most 1.3×).
#include <benchmark/benchmark.h>
#include <lcms2.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/colour.h"
#include "platform/graphics/pdf_document.h"
#include "proofsheet/pdf_converter.h"
#include "proofsheet/pdf_spot_colour_band_renderer.h"
#include "proofsheet/spot_colour_data.h"
#include "suitetest/pdf_builder.h"

namespace {

using suitetest::PdfBuilder;

// An A4 page with text, lines, rectangles in two or three colour spaces
// (the third a Separation whose alternate is a spot colour) and an image.
suitetest::PdfBuilder& a4Page(PdfBuilder& builder, int number, bool spotColour = true) {
  builder.page({0, 0, 595, 842}).cornerMarkers(20);
  // The rows step down by 22 points from y = 780, so the last of the 30 stands at 780 - 29 × 22 =
  // 142. Page and row numbers go into the text, so no two lines of a job are the same.
  for (int row = 0; row < 30; ++row) {
    builder.text(60, 780 - row * 22.0, 11,
                 "Page " + std::to_string(number) + ", line " + std::to_string(row) +
                     ": the quick brown fox jumps over the lazy dog");
  }
  builder.rgbRect({60, 60, 300, 110}, {30, 120, 200}).greyRect({320, 60, 540, 110}, 90);
  // Left out for the spot-colour search and its Poppler baseline, which both need a page without a
  // Separation; the other benchmarks keep it.
  if (spotColour) builder.separationRect({60, 120, 200, 150}, "Pink", {255, 85, 0});
  builder.strokeLine(60, 160, 540, 160, 1.5);
  std::vector<std::uint8_t> pixels(64 * 64 * 3);
  // The cast wraps modulo 256: byte 36 is 252, byte 37 is 259 - 256 = 3. The pattern is the same
  // in every run, so the benchmarks keep measuring the same image.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
  builder.image({360, 120, 540, 300}, 64, 64, pixels);
  return builder;
}

std::shared_ptr<const std::vector<std::uint8_t>> a4Document(int pages, bool spotColour = true) {
  PdfBuilder builder;
  for (int page = 1; page <= pages; ++page) a4Page(builder, page, spotColour);
  return std::make_shared<const std::vector<std::uint8_t>>(builder.build());
}

void RenderThroughLayer(benchmark::State& state) {
  auto document = platform::PdfDocument::open(a4Document(1));
  // The page's 595 × 842 points come to about 2479 × 3508 pixels at 300 dpi. Opening the document
  // and making the request stay outside the loop, so only render() is timed.
  const auto request = platform::RenderRequest::wholePage(document->page(0), 300, 300);
  for (auto _ : state) {
    auto bitmap = document->render(0, request);
    benchmark::DoNotOptimize(bitmap);
  }
}
BENCHMARK(RenderThroughLayer)->Unit(benchmark::kMillisecond);

void RenderBarePoppler(benchmark::State& state) {
  auto bytes = a4Document(1);
  // Poppler reads from these bytes without copying them, so they must outlive the document;
  // declared first, they are destroyed last.
  std::unique_ptr<poppler::document> document(poppler::document::load_from_raw_data(
      reinterpret_cast<const char*>(bytes->data()), static_cast<int>(bytes->size())));
  std::unique_ptr<poppler::page> page(document->create_page(0));
  poppler::page_renderer renderer;
  // Poppler starts with its render hints off, so both kinds of antialiasing have to be asked for
  // here.
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  renderer.set_image_format(poppler::image::format_argb32);
  for (auto _ : state) {
    poppler::image image = renderer.render_page(page.get(), 300, 300);
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(RenderBarePoppler)->Unit(benchmark::kMillisecond);

// Builds a grey gamma 2.2 profile with a D50 white point in memory, so that both proof benchmarks
// simulate the same output without a profile file.
platform::ColourProfile greyOutput() {
  cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
  cmsHPROFILE handle = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
  // The profile holds its own copy of the curve, so the curve can be freed before the profile is
  // saved.
  cmsFreeToneCurve(gamma);
  cmsUInt32Number size = 0;
  // With no buffer this call only reports the size needed; the second call fills the vector
  // allocated from it.
  cmsSaveProfileToMem(handle, nullptr, &size);
  std::vector<std::uint8_t> bytes(size);
  cmsSaveProfileToMem(handle, bytes.data(), &size);
  cmsCloseProfile(handle);
  return platform::ColourProfile::fromBytes(bytes).value();
}

// Both proof benchmarks take their pixels from here, so they transform the same 300 dpi page.
platform::Bitmap a4Bitmap() {
  auto document = platform::PdfDocument::open(a4Document(1));
  return document->render(0, platform::RenderRequest::wholePage(document->page(0), 300, 300))
      .value();
}

void ProofThroughColourTransform(benchmark::State& state) {
  platform::Bitmap bitmap = a4Bitmap();
  auto proof = platform::ColourTransform::proof(platform::ColourProfile::sRGB(), greyOutput(),
                                                platform::PixelFormat::RGBX8);
  for (auto _ : state) {
    (void)proof->apply(bitmap);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ProofThroughColourTransform)->Unit(benchmark::kMillisecond);

void ProofBareLittleCms(benchmark::State& state) {
  platform::Bitmap bitmap = a4Bitmap();
  std::vector<std::uint8_t> pixels(bitmap.pixels().bytes().begin(), bitmap.pixels().bytes().end());
  const platform::ColourProfile srgb = platform::ColourProfile::sRGB();
  const platform::ColourProfile output = greyOutput();
  // The soft-proofing flag is what brings the grey profile in: without it Little CMS makes a plain
  // sRGB to sRGB transform and ignores the proofing profile. The fourth byte of each pixel is an
  // extra channel that the transform leaves as it is.
  cmsHTRANSFORM transform = cmsCreateProofingTransform(
      srgb.handle(), TYPE_RGBA_8, srgb.handle(), TYPE_RGBA_8, output.handle(),
      INTENT_RELATIVE_COLORIMETRIC, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_SOFTPROOFING);
  // Little CMS counts pixels, not bytes, hence the division by the four bytes of a pixel. The
  // whole buffer goes through as one run.
  const auto count = static_cast<cmsUInt32Number>(pixels.size() / 4);
  for (auto _ : state) {
    // Input and output are the same buffer, so each iteration after the first transforms the
    // previous one's result.
    cmsDoTransform(transform, pixels.data(), pixels.data(), count);
    benchmark::ClobberMemory();
  }
  cmsDeleteTransform(transform);
}
BENCHMARK(ProofBareLittleCms)->Unit(benchmark::kMillisecond);

constexpr int kJobPages = 50;

void TurnJobLeft(benchmark::State& state) {
  auto bytes = a4Document(kJobPages);
  for (auto _ : state) {
    // The converter is made anew inside the loop, as the qpdf side parses its source anew, so both
    // sides carry their set-up in the measured time.
    auto converter = proofsheet::ZEPPVPDFConverter::initWithData(bytes.get());
    auto answer = converter->createLeftRotateData();
    converter->releaseToConverter();
    benchmark::DoNotOptimize(answer->data());
  }
}
BENCHMARK(TurnJobLeft)->Unit(benchmark::kMillisecond);

void CopyJobWithQpdf(benchmark::State& state) {
  auto bytes = a4Document(kJobPages);
  for (auto _ : state) {
    // The source must stay alive until the writer has finished: pages added from another document
    // still draw their stream data from it.
    QPDF source;
    source.processMemoryFile("job", reinterpret_cast<const char*>(bytes->data()), bytes->size());
    QPDF copy;
    copy.emptyPDF();
    QPDFPageDocumentHelper pages(copy);
    for (auto& page : QPDFPageDocumentHelper(source).getAllPages()) {
      // False appends the page, keeping the job's order; true would put each page in front and
      // reverse it.
      pages.addPage(page, false);
    }
    QPDFWriter writer(copy);
    writer.setOutputMemory();
    writer.write();
    // The buffer exists only after write(), and getBuffer() hands it to the caller, so the
    // unique_ptr frees it in each iteration.
    std::unique_ptr<Buffer> output(writer.getBuffer());
    benchmark::DoNotOptimize(output->getBuffer());
  }
}
BENCHMARK(CopyJobWithQpdf)->Unit(benchmark::kMillisecond);

constexpr int kSpotResolution = 600;

// An empty concurrency leaves the number of workers to the search; 1 holds it to a single one. The
// document, the colours sought and the concurrency are set before the loop, so only the search is
// timed.
void SpotColourSearch(benchmark::State& state, std::optional<int> concurrency) {
  auto document = platform::PdfDocument::open(a4Document(1, false));
  const proofsheet::PdfSpotColourBandRenderer renderer(std::move(document.value()));
  proofsheet::ZEPPVSpotColorData data;
  data.setSpotColorInfo(proofsheet::spotColourTableKeys());
  data.setConcurrency(concurrency);
  for (auto _ : state) {
    benchmark::DoNotOptimize(data.isContainSpotColorPixelInPDFPage(renderer, 0, kSpotResolution));
  }
}
// Wall-clock time, because the default CPU time covers the main thread alone and would miss the
// work done on the search's own threads.
BENCHMARK_CAPTURE(SpotColourSearch, own_workers, std::nullopt)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(SpotColourSearch, one_worker, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

void RenderWholePageBarePoppler(benchmark::State& state) {
  auto bytes = a4Document(1, false);
  std::unique_ptr<poppler::document> document(poppler::document::load_from_raw_data(
      reinterpret_cast<const char*>(bytes->data()), static_cast<int>(bytes->size())));
  std::unique_ptr<poppler::page> page(document->create_page(0));
  poppler::page_renderer renderer;
  // No render hint is set, which leaves antialiasing off.
  renderer.set_image_format(poppler::image::format_argb32);
  for (auto _ : state) {
    // At 600 dpi the page is about 4958 × 7017 pixels, some 139 MB at four bytes each, held in one
    // image.
    poppler::image image = renderer.render_page(page.get(), kSpotResolution, kSpotResolution);
    benchmark::DoNotOptimize(image);
  }
}
// Wall-clock time here too, so that the figure compares with the two searches above.
BENCHMARK(RenderWholePageBarePoppler)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
