// The print view: one layout page per call whatever the rectangle, and the
// fixture layout printed as the print operation will print it, read back
// through qpdf and compared with the reviewed files
// tests/expected/printview-*.txt (placements worked out by hand there),
// then rendered by Poppler with the jobs' markers probed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "layout_test_support.h"
#include "pagearranger/views/ZEPFLPrintView.h"
#include "pagekit/page_geometry.h"
#include "printed_placements.h"
#include "platform/ui/graphics_context.h"
#include "suitetest/temp_root.h"

namespace pagearranger {
namespace {

using platform::ui::makeRect;
using test::RecordingHost;

using Rgb = std::array<std::uint8_t, 3>;
constexpr suitetest::PdfRgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255},
    kYellow{255, 255, 0};

TEST(PrintView, EachCallPrintsTheNextLayoutPageWhateverTheRectangle) {
  // Layout page 1 holds a 200 x 100 and a 100 x 200 page, page 2 one of
  // 150 x 150: each is printed on white of its own size.
  RecordingHost host;
  auto layout = test::testLayout(&host);
  const PageList pages = test::pagesOfSizes({{200, 100}, {100, 200}, {150, 150}}, &host);
  layout->addLayoutPage();
  layout->addLayoutPage();
  layout->addObject(pages[0], 0);
  layout->addObject(pages[1], 0);
  layout->addObject(pages[2], 1);
  const struct {
    Rect asked;
    std::vector<Size> whites;
  } calls[] = {
      {makeRect(0, -765, 580, 765), {{200, 100}, {100, 200}}},  // the second strip first
      {makeRect(0, 0, 580, 765), {{150, 150}}},
      {makeRect(3, 4, 5, 6), {}},  // no layout page 3
  };
  ZEPFLPrintView view(makeRect(0, 0, 580, 765), layout.get());
  EXPECT_EQ(view.nextPage(), 1);
  std::int64_t expectedNext = 1;
  for (const auto& call : calls) {
    platform::ui::DrawListRecorder recorder;
    view.drawRect(recorder, call.asked);
    std::vector<Size> whites;
    for (const auto& command : recorder.drawList())
      if (const auto* fill = std::get_if<platform::ui::FillRect>(&command.primitive))
        whites.push_back(fill->rect.size);
    EXPECT_EQ(whites, call.whites) << "call for page " << expectedNext;
    EXPECT_EQ(view.nextPage(), ++expectedNext);
  }
}

TEST(PrintView, TheLayoutPageIsShiftedAsTheSheetIsPrinted) {
  // Sheet 600 x 800, margins left 10, top 20, right 10, bottom 15 (or all
  // 0), printer bottom margin 8.5; one 100 x 100 page at (0, 700), so the
  // used part of layout page 1 starts at y = 700. The page's white shows
  // the view's shift (-tx, -(b0 + dy)) plus the page's own (0, 700).
  const struct {
    const char* name;
    std::int64_t orientation;
    bool noPrintMargin, cut, zeroMargins;
    int layoutPages;
    double stripY;
    Point shift;
  } cases[] = {
      // tx = 10, dy = 15 + 0.5, b0 = 0.
      {"margins", 0, false, false, false, 1, 0, {-10, -15.5}},
      // b0 = 700 - 8.5, dy = 8.5: the used part starts at the paper's margin.
      {"no-print margin", 0, true, false, false, 1, 0, {-10, -700}},
      // Cut paper keeps the margins: as the first.
      {"no-print margin, cut", 0, true, true, false, 1, 0, {-10, -15.5}},
      // Landscape: b0 = pdfRect x = 0, dy = the bottom margin 15.
      {"no-print margin, landscape", 1, true, false, false, 1, 0, {-10, -15}},
      {"no margins", 0, false, false, true, 1, 0, {0, 0}},
      // tx = 0 (left margin 0), b0 = 691.5, dy = 8.5.
      {"no margins, no-print margin", 0, true, false, true, 1, 0, {0, -700}},
      // Two layout pages: dy less r.y = -765.
      {"two pages", 0, false, false, false, 2, -765, {-10, -(15.5 + 765)}},
      // b0 = 700 - (15 + 0.25) = 684.75, dy = 8.5 + 765.
      {"two pages, no-print margin", 0, true, false, false, 2, -765, {-10, -(684.75 + 773.5)}},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    ZEPFLLayoutData layout(Size{600, 800});
    layout.initializeFromDocument(&host);
    layout.setLayoutOrientation(c.orientation);
    if (!c.zeroMargins) {
      layout.setMarginLeft(10);
      layout.setMarginTop(20);
      layout.setMarginRight(10);
      layout.setMarginBottom(15);
    }
    layout.setHwMarginBottom(8.5f);
    layout.setNoPrintMargin(c.noPrintMargin);
    layout.setCutPaper(c.cut);
    const PageRef page = test::pageOfSize({100, 100}, &host);
    page->setDrawRect(makeRect(0, 700, 100, 100));
    for (int i = 0; i < c.layoutPages; ++i) layout.addLayoutPage();
    layout.addObject(page, 0);
    ZEPFLPrintView view(makeRect(0, 0, 580, 765), &layout);
    platform::ui::DrawListRecorder recorder;
    view.drawRect(recorder, makeRect(0, c.stripY, 580, 765));
    ASSERT_FALSE(recorder.drawList().empty()) << c.name;
    const auto& white = recorder.drawList().front();
    EXPECT_TRUE(std::holds_alternative<platform::ui::FillRect>(white.primitive)) << c.name;
    EXPECT_EQ(white.ctm.tx, c.shift.x) << c.name;
    EXPECT_EQ(white.ctm.ty, c.shift.y + 700) << c.name;
  }
}

// --- the printed fixture ---------------------------------------------------------------------

// The fixture layout of the expected files: sheet 600 x 800, margins
// left 10, top 20, right 10, bottom 15, printer bottom margin 8.5, frames
// dashed. Layout page 1: A (200 x 100, red marker) at (50, 600), B (100 x
// 200, green marker) turned clockwise into (300, 500, 200, 100); layout
// page 2: C (150 x 150, yellow with a blue marker) at (100, 400). Each
// marker is the job page's lower-left 20 x 20.
struct PrintFixture {
  explicit PrintFixture(bool noPrintMargin) {
    host.frame = 2;
    layout.initializeFromDocument(&host);
    layout.setMarginLeft(10);
    layout.setMarginTop(20);
    layout.setMarginRight(10);
    layout.setMarginBottom(15);
    layout.setHwMarginBottom(8.5f);
    layout.setNoPrintMargin(noPrintMargin);
    suitetest::PdfBuilder job;
    job.page({0, 0, 200, 100}).rgbRect({0, 0, 20, 20}, kRed);
    job.page({0, 0, 100, 200}).rgbRect({0, 0, 20, 20}, kGreen);
    job.page({0, 0, 150, 150}).rgbRect({0, 0, 150, 150}, kYellow).rgbRect({0, 0, 20, 20}, kBlue);
    auto opened = platform::PdfDocument::open(
        std::make_shared<const std::vector<std::uint8_t>>(job.build()));
    EXPECT_TRUE(opened.ok()) << opened.message();
    const auto document = std::make_shared<const platform::PdfDocument>(std::move(opened).value());
    for (int i = 0; i < 3; ++i) {
      pages.push_back(ZEPFLPageData::initWithPDFRep(document, i));
      pages.back()->initializeFromDocument(&host);
    }
    pages[0]->setDrawRect(makeRect(50, 600, 200, 100));
    pages[1]->setAngle(1);
    pages[1]->setDrawRect(makeRect(300, 500, 200, 100));
    pages[2]->setDrawRect(makeRect(100, 400, 150, 150));
    layout.addLayoutPage();
    layout.addLayoutPage();
    layout.addObject(pages[0], 0);
    layout.addObject(pages[1], 0);
    layout.addObject(pages[2], 1);
    // The paper of the print info: the sheet, with the same margins.
    printInfo.setPaperSize(Size{600, 800});
    printInfo.setLeftMargin(10);
    printInfo.setTopMargin(20);
    printInfo.setRightMargin(10);
    printInfo.setBottomMargin(15);
  }

  // Prints both layout pages through a print view of the imageable size.
  std::filesystem::path print(const std::filesystem::path& file) {
    ZEPFLPrintView view(makeRect(0, 0, 580, 765), &layout);
    platform::PdfWriter writer;
    const auto printed = printLayoutPages(view, printInfo, 2, writer);
    EXPECT_TRUE(printed.ok()) << printed.message();
    const auto written = writer.finish(file);
    EXPECT_TRUE(written.ok()) << written.message();
    return file;
  }

  RecordingHost host;
  ZEPFLLayoutData layout{Size{600, 800}};
  PageList pages;
  platform::PrintInfo printInfo;
};

TEST(PrintViewOutput, ThePrintedPlacementsAreTheReviewedOnesAndShowTheJobs) {
  struct Probe {
    int page;  // from 0
    int x, y;
    Rgb colour;
  };
  const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, yellow{255, 255, 0},
      white{255, 255, 255};
  const struct {
    const char* expected;
    bool noPrintMargin;
    std::vector<Probe> probes;
  } cases[] = {
      // Every layout page half a point below where the layout has it.
      {"printview-margins.txt", false,
       {{0, 60, 610, red},       // A's marker: 50..70 x 599.5..619.5
        {0, 310, 590, green},    // B's marker turned to its upper left: 300..320 x 579.5..599.5
        {0, 150, 650, white},    // A's page beyond its marker
        {0, 400, 300, white},    // no page there
        {1, 110, 410, blue},     // C's marker: 100..120 x 399.5..419.5
        {1, 170, 450, yellow}}},
      // Layout pages 478.25 points lower: C begins below the imageable
      // area, which starts 15 points up.
      {"printview-no-print-margin.txt", true,
       {{0, 60, 132, red},       // 50..70 x 121.75..141.75
        {0, 310, 112, green},    // 300..320 x 101.75..121.75
        {1, 170, 30, yellow},
        {1, 170, 10, white}}},
  };
  suitetest::TempRoot root;
  for (const auto& c : cases) {
    PrintFixture fixture(c.noPrintMargin);
    const auto file = fixture.print(root.path() / (std::string(c.expected) + ".pdf"));
    EXPECT_EQ(test::describePlacements(file),
              test::reviewedText(std::string(PRINT_VIEW_EXPECTED) + "/" + c.expected))
        << c.expected;

    auto rendered = platform::PdfDocument::open(file);
    ASSERT_TRUE(rendered.ok()) << rendered.message();
    ASSERT_EQ(rendered->pageCount(), 2);
    std::vector<platform::Bitmap> bitmaps;
    for (int page = 0; page < 2; ++page) {
      auto bitmap = rendered->render(
          page, platform::RenderRequest::wholePage(rendered->page(page), 72, 72));
      ASSERT_TRUE(bitmap.ok()) << bitmap.message();
      bitmaps.push_back(std::move(bitmap).value());
    }
    for (const Probe& probe : c.probes) {
      EXPECT_EQ(bitmaps[probe.page].rgbAt(probe.x, probe.y), probe.colour)
          << c.expected << " page " << probe.page << " at " << probe.x << ", " << probe.y;
    }
  }
}

}  // namespace
}  // namespace pagearranger
