// Printing a layout beside copying its job, in the same run: a 50-page job
// (A4 pages of text, a colour rectangle and corner markers) laid out one
// job page per layout page on an A4 sheet and written by the print view
// through the print operation into a PDF ("Save as PDF", nothing
// submitted), beside qpdf copying the same 50 pages unchanged into a file
// (target: at most 2x). Both sides start from the job's bytes: the layout
// opens the job as the application does (qpdf and Poppler), qpdf parses it.
// Measured on the shared 8-core machine (RelWithDebInfo -O1, repetitions
// interleaved, load about 25): median 12.0 ms beside 7.9 ms, 1.5x (CPU
// time 1.5x); in instructions (callgrind, one iteration each, the job's
// building left out) 32.6 M beside 21.0 M, 1.55x, of which the job's
// opening (qpdf and Poppler) is 12.5 M and placing the 50 pages 7.3 M. It
// had been 30 ms, 4x: the print operation wrote its own scratch PDF as a
// file meant to survive a crash (a temporary file, fsync, rename, a second
// fsync) and copied qpdf's output once more in memory before writing it;
// then 2.0x under load: the writer made each page's form in the page's
// own document, where qpdf resolved every object of the job for the first
// new one, and wrote each box's numbers through qpdf's slow formatting.
#include <benchmark/benchmark.h>
#include <cups/cups.h>

#include <memory>
#include <string>
#include <vector>

#include "pagearranger/layout/ZEPFLLayoutData.h"
#include "pagearranger/layout/layout_host.h"
#include "pagearranger/print/print_completion.h"
#include "platform/graphics/pdf_document.h"
#include "platform/printdialog/print_info.h"
#include "platform/printing/print_session.h"
#include "platform/ui/undo_manager.h"
#include "suitetest/sample_job.h"
#include "suitetest/temp_root.h"

namespace {

using namespace pagearranger;

constexpr int kJobPages = 50;
constexpr double kA4Width = suitetest::kSampleJobPageWidth;
constexpr double kA4Height = suitetest::kSampleJobPageHeight;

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
  const auto bytes = suitetest::sampleTextJob(kJobPages);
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
  const auto bytes = suitetest::sampleTextJob(kJobPages);
  const std::string path = (root.path() / "copy.pdf").string();
  for (auto _ : state) suitetest::copyPagesWithQpdf(*bytes, path);
}
BENCHMARK(CopyFiftyPagesWithQpdf)->Unit(benchmark::kMillisecond);

}  // namespace
