// Receiving a job in the free layout beside the bare library, measured in
// the same run: AddPDF of a 100-page job (the file read once, one
// PdfDocument its pages share, each page placed by the arrangement with its
// undo registered) beside Poppler opening that file and reading its 100
// media boxes alone (target: at most 2×).
#include <benchmark/benchmark.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include <memory>
#include <string>

#include "pagearranger/layout/ZEPFLLayoutData.h"
#include "pagearranger/layout/layout_host.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/temp_root.h"

namespace {

constexpr int kJobPages = 100;

class BenchHost : public pagearranger::LayoutHost {
 public:
  platform::ui::UndoManager& undoManager() override { return undo; }
  void updateView() override {}
  void reloadView() override {}
  platform::ui::UndoManager undo;
};

std::filesystem::path writeJob(const std::filesystem::path& folder) {
  suitetest::PdfBuilder builder;
  for (int page = 1; page <= kJobPages; ++page) {
    // Pages of a few sizes, so that rows and layout pages change.
    builder.page({0, 0, 200.0 + (page % 5) * 40, 300.0 + (page % 3) * 60});
    builder.text(20, 40, 11, "Page " + std::to_string(page));
  }
  const auto path = folder / "job.pdf";
  builder.write(path);
  return path;
}

void ReceiveJob(benchmark::State& state) {
  suitetest::TempRoot root("kelvo-layout-bench");
  const auto job = writeJob(root.path());
  for (auto _ : state) {
    BenchHost host;
    host.undo.beginUndoGrouping();
    pagearranger::ZEPFLLayoutData layout(pagearranger::Size{1728, 2592});
    layout.initializeFromDocument(&host);
    layout.AddPDF(job);
    host.undo.endUndoGrouping();
    if (layout.layoutPagesCount() == 0) state.SkipWithError("no pages placed");
    benchmark::DoNotOptimize(layout.layoutPagesCount());
  }
}
BENCHMARK(ReceiveJob)->Unit(benchmark::kMillisecond);

void MediaBoxesBarePoppler(benchmark::State& state) {
  suitetest::TempRoot root("kelvo-layout-bench");
  const auto job = writeJob(root.path());
  for (auto _ : state) {
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(job.string()));
    if (!document) {
      state.SkipWithError("Poppler cannot open the job");
      break;
    }
    double area = 0;
    for (int index = 0; index < document->pages(); ++index) {
      std::unique_ptr<poppler::page> page(document->create_page(index));
      const poppler::rectf box = page->page_rect(poppler::media_box);
      area += box.width() * box.height();
    }
    benchmark::DoNotOptimize(area);
  }
}
BENCHMARK(MediaBoxesBarePoppler)->Unit(benchmark::kMillisecond);

}  // namespace
