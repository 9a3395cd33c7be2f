// Printing a layout beside copying its job, in the same run: a 50-page job
// (A4 pages of text, a colour rectangle and corner markers) laid out one
// job page per layout page on an A4 sheet and written by the print view
// through the print operation into a PDF ("Save as PDF", nothing
// submitted), beside qpdf copying the same 50 pages unchanged into a file
// (target: at most 2x). Both sides start from the job's bytes: the layout
// opens the job as the application does (qpdf and Poppler), qpdf parses it.
// Measured on the shared 8-core machine (RelWithDebInfo -O1, repetitions
// interleaved, load 14 to 18): median 12.9 ms beside 7.1 ms, 1.8x (CPU
// time 1.9x); in instructions (callgrind, one iteration each, the job's
// building left out) 39.4 M beside 20.2 M, 1.95x, of which the job's
// opening is 12.3 M and qpdf's writing 24.5 M beside 22.0 M. It had been
// 30 ms, 4x: the print operation wrote its own scratch PDF as a file meant
// to survive a crash (a temporary file, fsync, rename, a second fsync) and
// copied qpdf's output once more in memory before writing it.
#include <benchmark/benchmark.h>
#include <cups/cups.h>

#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>
#include <vector>

#include "pagearranger/layout/ZEPFLLayoutData.h"
#include "pagearranger/layout/layout_host.h"
#include "pagearranger/print/print_completion.h"
#include "platform/graphics/pdf_document.h"
#include "platform/printdialog/print_info.h"
#include "platform/printing/print_session.h"
#include "platform/ui/undo_manager.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/temp_root.h"

namespace {

using namespace pagearranger;

constexpr int kJobPages = 50;
constexpr double kA4Width = 595.28, kA4Height = 841.89;

std::shared_ptr<const std::vector<std::uint8_t>> fiftyPageJob() {
  suitetest::PdfBuilder builder;
  for (int page = 1; page <= kJobPages; ++page) {
    builder.page({0, 0, kA4Width, kA4Height}).cornerMarkers(20);
    for (int row = 0; row < 30; ++row)
      builder.text(60, 780 - row * 22.0, 11,
                   "Page " + std::to_string(page) + ", line " + std::to_string(row) +
                       ": the quick brown fox jumps over the lazy dog");
    builder.rgbRect({60, 60, 300, 110}, {30, 120, 200}).strokeLine(60, 160, 540, 160, 1.5);
  }
  return std::make_shared<const std::vector<std::uint8_t>>(builder.build());
}

// The layout document's part: an undo manager, no frames drawn.
class BenchHost : public LayoutHost {
 public:
  platform::ui::UndoManager& undoManager() override { return undo_; }
  void updateView() override {}
  void reloadView() override {}
  std::int64_t frameType() const override { return -1; }

 private:
  platform::ui::UndoManager undo_;
};

void PrintFiftyLayoutPages(benchmark::State& state) {
  suitetest::TempRoot root("kelvo-layout-print-bench");
  cupsSetServer((root.path() / "no-scheduler.sock").c_str());
  const auto bytes = fiftyPageJob();
  const std::string file = (root.path() / "layout.pdf").string();
  for (auto _ : state) {
    // Laying out: the job opened, each page placed on a layout page of its
    // own, covering the sheet.
    auto opened = platform::PdfDocument::open(bytes);
    if (!opened.ok()) state.SkipWithError(opened.message().c_str());
    const auto job = std::make_shared<const platform::PdfDocument>(std::move(opened).value());
    BenchHost host;
    ZEPFLLayoutData layout(platform::ui::Size{kA4Width, kA4Height});
    layout.initializeFromDocument(&host);
    for (int i = 0; i < kJobPages; ++i) {
      auto page = ZEPFLPageData::initWithPDFRep(job, i);
      page->initializeFromDocument(&host);
      page->setDrawRect(platform::ui::makeRect(0, 0, kA4Width, kA4Height));
      layout.addLayoutPage();
      layout.addObject(page, static_cast<std::size_t>(i));
    }
    // Writing: the print view through the print operation into the file.
    auto printInfo = std::make_shared<platform::PrintInfo>();
    printInfo->setPaperName("A4");
    printInfo->setPaperSize({kA4Width, kA4Height});
    platform::PMSessionSetDestination(printInfo->printSession(), &printInfo->printSettings(),
                                      platform::kPMDestinationFile, "application/pdf",
                                      platform::fileURLWithPath(file));
    auto made = makeLayoutPrintOperation(printInfo, &layout, "MB_100");
    preparePrintView(*printInfo, *made.view, kJobPages, platform::Dictionary());
    auto ran = made.operation->run();
    if (!ran.ok()) state.SkipWithError(ran.message().c_str());
  }
  cupsSetServer(nullptr);
}
BENCHMARK(PrintFiftyLayoutPages)->Unit(benchmark::kMillisecond);

void CopyFiftyPagesWithQpdf(benchmark::State& state) {
  suitetest::TempRoot root("kelvo-layout-print-bench");
  const auto bytes = fiftyPageJob();
  const std::string path = (root.path() / "copy.pdf").string();
  for (auto _ : state) {
    QPDF source;
    source.processMemoryFile("job", reinterpret_cast<const char*>(bytes->data()), bytes->size());
    QPDF copy;
    copy.emptyPDF();
    QPDFPageDocumentHelper pages(copy);
    for (auto& page : QPDFPageDocumentHelper(source).getAllPages()) pages.addPage(page, false);
    QPDFWriter writer(copy, path.c_str());
    writer.write();
  }
}
BENCHMARK(CopyFiftyPagesWithQpdf)->Unit(benchmark::kMillisecond);

}  // namespace
