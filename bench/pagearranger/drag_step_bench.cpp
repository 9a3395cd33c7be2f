// One drag step of the editing view beside what it must do anyway, in the
// same run: a 10-page selection dragged on a sheet of 200 placed pages with
// the grid shown (the snap answers against the grid, the other pages and
// the sheet, the tentative move, the sheet marked for redrawing) together
// with the sheet's redraw, beside the sheet's redraw alone (target: at
// most 1.5x).
#include <benchmark/benchmark.h>
#include <cups/cups.h>

#include <memory>

#include "pagearranger/document/ZEPFLLayoutDocument.h"
#include "pagearranger/views/ZEPFLFreeLayoutPageView.h"
#include "pagekit/layout_scroll_view.h"
#include "platform/graphics/pdf_document.h"
#include "platform/ui/application.h"
#include "platform/ui/event.h"
#include "platform/ui/presenter.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/temp_root.h"

namespace {

using namespace pagearranger;
using platform::ui::makeRect;

constexpr int kColumns = 10;
constexpr int kRows = 20;
constexpr int kSelected = 10;

// A layout document with 200 placed pages of 150 x 100 on one 1728 x 2592
// sheet (10 across, 20 down, 20 points apart), the first row selected, in an
// editing view of 1200 x 900 points, with the button down on the first page.
class DragFixture {
 public:
  DragFixture() {
    cupsSetServer((root_.path() / "no-scheduler.sock").c_str());
    platform::ui::Application::shared().setHeadless(true);
    platform::ui::Application::shared().setPresenter(
        std::make_shared<platform::ui::ScriptedPresenter>());
    document_->setWindowController(std::make_shared<ZEPFLLayoutWindowController>());
    document_->awakeFromNib();
    ZEPFLLayoutData& layout = document_->pageData();
    layout.addLayoutPage();
    suitetest::PdfBuilder job;
    job.page({0, 0, 150, 100});
    auto opened = platform::PdfDocument::open(
        std::make_shared<const std::vector<std::uint8_t>>(job.build()));
    const auto pdf = std::make_shared<const platform::PdfDocument>(std::move(opened).value());
    PageList row;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        auto page = ZEPFLPageData::initWithPDFRep(pdf, 0);
        page->initializeFromDocument(document_.get());
        page->setDrawRect(makeRect(20 + c * 170, 2400 - r * 120, 150, 100));
        layout.addObject(page, 0);
        if (r == 0 && c < kSelected) row.push_back(page);
      }
    }
    document_->undoManager().removeAllActions();
    document_->handleManager().selectObjectFromArray(row, 1);
    scrollView_->setDocumentView(view_);
    view_->setParmWithDocument(*document_);
    view_->awakeFromNib();
    sheet_ = view_->pageViewFromPageNo(1);
    platform::ui::sendMouse(*sheet_, platform::ui::EventType::LeftMouseDown, {95, 2450});
  }
  ~DragFixture() {
    platform::ui::sendMouse(*sheet_, platform::ui::EventType::LeftMouseUp, {95, 2450});
    cupsSetServer(nullptr);
  }

  void dragTo(double x) {
    platform::ui::sendMouse(*sheet_, platform::ui::EventType::LeftMouseDragged, {x, 2440});
  }
  void redrawSheet() {
    benchmark::DoNotOptimize(sheet_->displayRectIgnoringSubviews(sheet_->visibleRect()));
  }

 private:
  suitetest::TempRoot root_{"kelvo-layout-bench"};
  std::shared_ptr<ZEPFLLayoutDocument> document_ = std::make_shared<ZEPFLLayoutDocument>();
  std::shared_ptr<pagekit::ZEPCOMScrollView> scrollView_ =
      std::make_shared<pagekit::ZEPCOMScrollView>(makeRect(0, 0, 1200, 900));
  std::shared_ptr<ZEPFLView> view_ = std::make_shared<ZEPFLView>();
  ZEPFLPageView* sheet_ = nullptr;
};

void DragStepOfTenPages(benchmark::State& state) {
  DragFixture fixture;
  int step = 0;
  for (auto _ : state) {
    fixture.dragTo(100 + (step++ % 50));
    fixture.redrawSheet();
  }
}
BENCHMARK(DragStepOfTenPages)->Unit(benchmark::kMicrosecond);

void SheetRedrawAlone(benchmark::State& state) {
  DragFixture fixture;
  for (auto _ : state) fixture.redrawSheet();
}
BENCHMARK(SheetRedrawAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
