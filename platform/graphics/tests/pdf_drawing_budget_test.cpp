// Pages inside every declared limit that draw for minutes or for ever (a
// tiling pattern of a hundredth of a point, ten million form draws, a
// 30000-pixel image drawn twenty times) stop at the drawing budget, which
// the failure names; a drawing no longer wanted stops when asked; a drawing
// needing more memory than its process may use fails naming that limit.
// The tests' own time-outs are the watchdogs: before the budget the tiling
// page was still drawing after ten minutes.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "graphics_test_support.h"
#include "platform/core/address_sanitizer.h"
#include "platform/graphics/pdf_document.h"
#include "suitetest/hostile_pdf.h"

namespace platform {
namespace {

using graphics_test::openPdf;
namespace hostile = suitetest::hostile;

TEST(PdfDrawingBudgetTest, PagesThatDrawForEverStopAtTheBudgetNamingIt) {
  const GraphicsLimits limits{.drawingBudget = std::chrono::seconds(1)};
  struct Case {
    const char* what;
    std::vector<std::uint8_t> pdf;
  } cases[] = {
      {"a tiling pattern of 0.01 pt", hostile::finelyTiledPage(0.01)},
      {"ten million form draws", hostile::repeatedFormsPage(7)},
      {"a 30000-pixel image drawn twenty times", hostile::repeatedImagePage(30'000, 20)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_LT(c.pdf.size(), 4096u);
    PdfDocument document = openPdf(std::move(c.pdf), limits);
    auto bitmap = document.render(0, RenderRequest::wholePage(document.page(0), 72, 72));
    ASSERT_FALSE(bitmap);
    EXPECT_EQ(bitmap.message(), "page 1 took longer than 1 s, the budget for drawing one page");
  }
}

TEST(PdfDrawingBudgetTest, AfterADrawingWasStoppedTheNextOneDraws) {
  // Two pages: the first draws for ever, the second is a red square.
  const auto pdf = hostile::rawPdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << "
       "/Pattern << /P 5 0 R >> >> >>",
       hostile::stream("", "/Pattern cs /P scn 0 0 612 792 re f"),
       hostile::stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 "
                       "0.01 0.01] /XStep 0.01 /YStep 0.01 /Resources << >>",
                       "0 0 0 rg 0 0 0.01 0.01 re f"),
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 7 0 R >>",
       hostile::stream("", "1 0 0 rg 0 0 100 100 re f")});
  PdfDocument document = openPdf(pdf, {.drawingBudget = std::chrono::seconds(1)});
  auto stopped = document.render(0, RenderRequest::wholePage(document.page(0), 72, 72));
  ASSERT_FALSE(stopped);
  EXPECT_NE(stopped.message().find("the budget for drawing one page"), std::string::npos);
  auto red = document.render(1, RenderRequest::wholePage(document.page(1), 72, 72));
  ASSERT_TRUE(red) << red.message();
  EXPECT_EQ(red->rgbAt(50, 50), (graphics_test::Rgb{255, 0, 0}));
}

TEST(PdfDrawingBudgetTest, ACancelledDrawingStopsBeforeItsBudget) {
  PdfDocument document = openPdf(hostile::finelyTiledPage(0.01));
  RenderRequest request = RenderRequest::wholePage(document.page(0), 72, 72);
  std::atomic<int> asked{0};
  // Wanted while the drawing starts, then no longer.
  request.cancelled = [&asked] { return ++asked > 3; };
  auto bitmap = document.render(0, request);
  ASSERT_FALSE(bitmap);
  EXPECT_EQ(bitmap.message(), "the drawing of page 1 was cancelled");
}

TEST(PdfDrawingBudgetTest, ADrawingNeedingMoreThanTheDrawingMemoryFailsNamingIt) {
  if (kUnderAddressSanitizer)
    GTEST_SKIP() << "a build with AddressSanitizer draws without an address space limit";
  const GraphicsLimits limits{.maxDrawingMemoryBytes = std::uint64_t{512} << 20};
  PdfDocument document = openPdf(
      suitetest::PdfBuilder().page({0, 0, 100, 100}).rgbRect({0, 0, 50, 50}, {255, 0, 0}).build(),
      limits);
  // 20000 × 12000 RGBX pixels: 960 MB, inside the limit of a render's bytes.
  RenderRequest request;
  request.width = 20'000;
  request.height = 12'000;
  request.transform = AffineTransform::scale(200, 120);
  auto bitmap = document.render(0, request);
  ASSERT_FALSE(bitmap);
  EXPECT_EQ(bitmap.message(),
            "page 1 needs more than the limit of 536870912 bytes of drawing memory");
  // A picture that fits draws.
  auto small = document.render(0, RenderRequest::wholePage(document.page(0), 72, 72));
  ASSERT_TRUE(small) << small.message();
  EXPECT_EQ(small->rgbAt(10, 10), (graphics_test::Rgb{255, 0, 0}));
}

}  // namespace
}  // namespace platform
