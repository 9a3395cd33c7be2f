// The content rectangle: a page drawn at one pixel per millimetre, its ink
// found on the grey bitmap. Sizes are whole or half millimetres so that the
// expected pixels can be counted by hand (k = 72 / 25.4 points a pixel);
// ink edges lie a quarter pixel inside so that the covered pixels are
// clear under any fill rule.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "cups_option_test_access.h"
#include "layout_test_support.h"
#include "platform/graphics/background_drawing.h"
#include "proofsheet/job_settings/cups_option.h"

namespace proofsheet {
namespace {

using platform::ui::makeRect;
using suitetest::PdfBox;

constexpr double kPointsPerMm = 72 / 25.4;
double mm(double millimetres) { return millimetres * kPointsPerMm; }
double f(double value) { return static_cast<float>(value); }

std::unique_ptr<ZEPPVImageData> imageOf(double widthMm, double heightMm,
                                        std::optional<PdfBox> inkMm,
                                        ZEPPVCupsOption* options = nullptr) {
  std::optional<PdfBox> ink;
  if (inkMm) ink = PdfBox{mm(inkMm->x1), mm(inkMm->y1), mm(inkMm->x2), mm(inkMm->y2)};
  const Size size{mm(widthMm), mm(heightMm)};
  return ZEPPVImageData::initPreviewImageWithPDFRep(test::pageWithInk(size.width, size.height, ink),
                                                    0, size, Rect{Point{}, size}, options);
}

TEST(ContentDetection, TheInkRectangleOfAPage) {
  // Pages of whole millimetres (the renderer's pixels line up with the
  // page's top edge); a paper a little taller than the page puts the page at
  // the bottom of the bitmap with empty rows above it.
  struct Case {
    const char* name;
    double widthMm, heightMm, paperHeightMm;
    std::optional<PdfBox> ink;
    Rect expected;  // zero: none
  };
  const double k = kPointsPerMm;
  const Case cases[] = {
      {"blank", 100, 50, 50, std::nullopt, Rect{}},
      {"one column of ink", 100, 50, 50, PdfBox{10.25, 5.25, 10.75, 14.75}, Rect{}},
      // Columns 10..29 of 100; rows 5..14 from the bottom, 35..44 from the
      // top of 50 (50.3 rounds down): top gap 35 px, bottom 5, right 70.
      {"a block", 100, 50, 50.3, PdfBox{10.25, 5.25, 29.75, 14.75},
       makeRect(f(10 * k), f(5 * k), mm(100) - f(10 * k) - f(70 * k),
                mm(50.3) - f(35 * k) - f(5 * k))},
      // 50.6 rounds up to 51 rows: rows 36..45 from the top, and the row
      // the rounding added is not counted (top gap 36 - 1).
      {"a height rounded up", 100, 50, 50.6, PdfBox{10.25, 5.25, 29.75, 14.75},
       makeRect(f(10 * k), f(5 * k), mm(100) - f(10 * k) - f(70 * k),
                mm(50.6) - f(35 * k) - f(5 * k))},
      // ... except when the ink starts on the fourth row from the top
      // (rows 4..45: 4 - 1 is 3, the gap stays 4).
      {"ink from the fourth row", 100, 50, 50.6, PdfBox{10.25, 5.25, 29.75, 46.75},
       makeRect(f(10 * k), f(5 * k), mm(100) - f(10 * k) - f(70 * k),
                mm(50.6) - f(4 * k) - f(5 * k))},
      // A4 is 210 by 297 pixels: ink in its last two columns and rows
      // leaves no right or bottom gap.
      {"A4", 210, 297, 297, PdfBox{208.25, 0, 210, 1.75},
       makeRect(f(208 * k), 0, mm(210) - f(208 * k), mm(297) - f(295 * k))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = imageOf(c.widthMm, c.heightMm, c.ink);
    const Rect content = image->calculationContentRectWithSize(
        Size{mm(c.widthMm), mm(c.paperHeightMm)}, Transform{});
    EXPECT_NEAR(c.expected.origin.x, content.origin.x, 1e-9);
    EXPECT_NEAR(c.expected.origin.y, content.origin.y, 1e-9);
    EXPECT_NEAR(c.expected.size.width, content.size.width, 1e-9);
    EXPECT_NEAR(c.expected.size.height, content.size.height, 1e-9);
  }
}

TEST(ContentDetection, ThePageOnItsOwnPaperIsMeasuredWhenItsImageDataIsMade) {
  auto image = imageOf(100, 50, PdfBox{10.25, 5.25, 29.75, 14.75});
  EXPECT_NEAR(f(10 * kPointsPerMm), image->contentRect().origin.x, 1e-9);
  EXPECT_NEAR(f(5 * kPointsPerMm), image->contentRect().origin.y, 1e-9);
}

// In a window the grey bitmap is drawn off the main thread: the page counts
// as inked over its whole paper until it arrives, then it is measured and
// the layout is told. (Drawn on the main thread, a page that took minutes
// to draw froze the preview for as long.)
TEST(ContentDetection, WithBackgroundDrawingThePageIsMeasuredWhenItsBitmapArrives) {
  using platform::BackgroundDrawing;
  std::vector<BackgroundDrawing::Work> held;
  BackgroundDrawing::setEnabled(true);
  BackgroundDrawing::setRunner([&](BackgroundDrawing::Work work) { held.push_back(std::move(work)); });
  auto image = imageOf(100, 50, PdfBox{10.25, 5.25, 29.75, 14.75});
  int detected = 0;
  image->setWhenContentDetected([&] { ++detected; });
  EXPECT_EQ(makeRect(0, 0, mm(100), mm(50)), image->contentRect());
  ASSERT_EQ(1u, held.size());
  // Asked again meanwhile, it is not drawn twice.
  image->calculationContentRect();
  EXPECT_EQ(1u, held.size());

  std::thread worker([work = std::move(held)] {
    for (const auto& each : work) each();
  });
  worker.join();
  EXPECT_TRUE(BackgroundDrawing::waitUntilDelivered(std::chrono::minutes(1)));
  EXPECT_EQ(1, detected);
  EXPECT_NEAR(f(10 * kPointsPerMm), image->contentRect().origin.x, 1e-9);
  EXPECT_NEAR(f(5 * kPointsPerMm), image->contentRect().origin.y, 1e-9);
  BackgroundDrawing::setEnabled(false);
  BackgroundDrawing::setRunner({});
}

TEST(ContentDetection, TheGreyBitmapHasOnePixelPerMillimetre) {
  auto image = imageOf(210, 297, std::nullopt);
  const auto bitmap = image->createGrayImageForContentRect(210, 297, Transform{});
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(210, bitmap->width());
  EXPECT_EQ(297, bitmap->height());
  EXPECT_EQ(platform::PixelFormat::Gray8, bitmap->format());
  EXPECT_FALSE(image->createGrayImageForContentRect(0, 297, Transform{}));
  EXPECT_EQ(Rect{}, image->calculationContentRectWithSize(Size{0, 0}, Transform{}));
}

TEST(ContentDetection, TheGivenTransformPlacesThePageAtItsDrawSize) {
  // A page of 100 by 50 mm with ink at 10.25..29.75 across, drawn at half
  // size into a paper of 50 by 25 mm: columns 5..14.
  auto image = imageOf(100, 50, PdfBox{10.25, 5.25, 29.75, 14.75});
  const Rect content = image->calculationContentRectWithSize(Size{mm(50), mm(25)},
                                                             Transform::scale(0.5, 0.5));
  EXPECT_NEAR(f(5 * kPointsPerMm), content.origin.x, 1e-9);
  EXPECT_NEAR(mm(50) - f(5 * kPointsPerMm) - f(35 * kPointsPerMm), content.size.width, 1e-9);
  EXPECT_EQ((Size{mm(50), mm(25)}), image->fitToSize());
}

TEST(ContentDetection, AJobPrintedAtItsOwnSizeIsClippedToThePageRectangle) {
  ZEPPVCupsOption job;
  test::Access::rollFit(job) = "1";
  test::Access::noMarginStr(job) = "0";
  // Ink across the whole page; the page rectangle leaves 20 mm off the left.
  const Size size{mm(100), mm(50)};
  auto rep = test::pageWithInk(size.width, size.height, PdfBox{0, 0, mm(100), mm(50)});
  auto image = ZEPPVImageData::initPreviewImageWithPDFRep(
      rep, 0, size, makeRect(mm(20), 0, mm(80), mm(50)), &job);
  EXPECT_NEAR(f(20 * kPointsPerMm), image->contentRect().origin.x, 1e-9);
}

}  // namespace
}  // namespace proofsheet
