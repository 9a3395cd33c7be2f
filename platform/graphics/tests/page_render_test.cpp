/*
 * Draws small generated PDFs and checks single pixels of the bitmaps. Most pages carry coloured
 * corner markers or plain rectangles, so a wrong turn, offset, clip or row length shows up as a
 * wrong colour at a known place. Requests map page points to pixels through a transform, mostly at
 * one pixel a point, which lets the expected pixels be read straight from the page's coordinates.
 * The last test covers the requests that must be refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "graphics_test_support.h"
#include "platform/graphics/pdf_document.h"

namespace platform {
namespace {

using graphics_test::kWhite;
using graphics_test::openPdf;
using graphics_test::Rgb;
using graphics_test::rgb;
using suitetest::PdfBuilder;

const Rgb kRed = rgb(PdfBuilder::kTopLeftMarker);
const Rgb kGreen = rgb(PdfBuilder::kTopRightMarker);
const Rgb kBlue = rgb(PdfBuilder::kBottomLeftMarker);
const Rgb kYellow = rgb(PdfBuilder::kBottomRightMarker);

// The colours near the bitmap's four corners (top-left, top-right,
// bottom-left, bottom-right), `inset` pixels in.
std::array<Rgb, 4> corners(const Bitmap& bitmap, int inset) {
  const int right = bitmap.width() - 1 - inset;
  // Row 0 is the bottom row, as in PDF coordinates, so the top corners have the high y: a 200 ×
  // 100 bitmap with inset 4 is read at x 4 and 195, y 4 and 95.
  const int top = bitmap.height() - 1 - inset;
  return {bitmap.rgbAt(inset, top), bitmap.rgbAt(right, top), bitmap.rgbAt(inset, inset),
          bitmap.rgbAt(right, inset)};
}

// Fields not set here, such as the format and the clip, keep their defaults.
RenderRequest request(int width, int height, AffineTransform transform) {
  RenderRequest r;
  r.width = width;
  r.height = height;
  r.transform = transform;
  return r;
}

TEST(PageRenderTest, TurnsAndMirrorsThePageAsTheTransformSays) {
  // A 200 × 100 page with 10-point markers in its corners.
  PdfDocument document = openPdf(PdfBuilder().page({0, 0, 200, 100}).cornerMarkers(10).build());
  struct Case {
    const char* what;
    AffineTransform transform;  // at one pixel a point
    int width, height;
    std::array<Rgb, 4> corners;  // top-left, top-right, bottom-left, bottom-right
  } cases[] = {
      {"upright", {1, 0, 0, 1, 0, 0}, 200, 100, {kRed, kGreen, kBlue, kYellow}},
      {"mirrored left to right", {-1, 0, 0, 1, 200, 0}, 200, 100, {kGreen, kRed, kYellow, kBlue}},
      {"mirrored top to bottom", {1, 0, 0, -1, 0, 100}, 200, 100, {kBlue, kYellow, kRed, kGreen}},
      {"half turn", {-1, 0, 0, -1, 200, 100}, 200, 100, {kYellow, kBlue, kGreen, kRed}},
      // (x, y) -> (100 - y, x): the top-left corner (0, 100) lands on (0, 0).
      {"quarter turn left", {0, 1, -1, 0, 100, 0}, 100, 200, {kGreen, kYellow, kRed, kBlue}},
      // (x, y) -> (y, 200 - x).
      {"quarter turn right", {0, -1, 1, 0, 0, 200}, 100, 200, {kBlue, kRed, kYellow, kGreen}},
      // (x, y) -> (y, x).
      {"transposed", {0, 1, 1, 0, 0, 0}, 100, 200, {kYellow, kGreen, kBlue, kRed}},
      // (x, y) -> (100 - y, 200 - x).
      {"anti-transposed", {0, -1, -1, 0, 100, 200}, 100, 200, {kRed, kBlue, kGreen, kYellow}},
  };
  for (const Case& c : cases) {
    // At 9 pixels a point the bitmap (1800 × 900, 6.5 MB) is drawn in two bands.
    for (double scale : {1.0, 2.0, 9.0}) {
      // The offsets are scaled too: the left-to-right mirror moves by 200 at one pixel a point and
      // must move by 400 at two, or the page would leave the bitmap.
      const AffineTransform& t = c.transform;
      const AffineTransform scaled{t.a * scale,  t.b * scale,  t.c * scale,
                                   t.d * scale,  t.tx * scale, t.ty * scale};
      auto bitmap = document.render(
          0, request(static_cast<int>(c.width * scale), static_cast<int>(c.height * scale), scaled));
      ASSERT_TRUE(bitmap) << c.what << ": " << bitmap.message();
      // The inset grows with the scale and so stays inside the 10-point markers: at 9 pixels a
      // point it is 36 pixels into a marker of 90.
      EXPECT_EQ(corners(*bitmap, static_cast<int>(4 * scale)), c.corners)
          << c.what << " at scale " << scale;
      // The markers do not reach the middle, so it shows the bare page.
      EXPECT_EQ(bitmap->rgbAt(bitmap->width() / 2, bitmap->height() / 2), kWhite) << c.what;
    }
  }
}

TEST(PageRenderTest, DrawsThePageInItsOwnCoordinatesWhateverItsRotateAndBoxOrigin) {
  for (int rotate : {0, 90, 180, 270}) {
    // The box starts at (100, 100), so a render that ignored its origin would show the page
    // shifted out of the bitmap.
    PdfDocument document = openPdf(
        PdfBuilder().page({100, 100, 300, 200}).rotate(rotate).cornerMarkers(10).build());
    auto bitmap = document.render(0, RenderRequest::wholePage(document.page(0), 72, 72));
    ASSERT_TRUE(bitmap) << bitmap.message();
    // Still 200 × 100 for every /Rotate; applying a quarter turn would swap the sides.
    ASSERT_EQ(bitmap->width(), 200);
    ASSERT_EQ(bitmap->height(), 100);
    EXPECT_EQ(corners(*bitmap, 3), (std::array<Rgb, 4>{kRed, kGreen, kBlue, kYellow})) << rotate;
  }
}

TEST(PageRenderTest, AWindowOfThePageShowsOnlyWhatLiesInIt) {
  PdfDocument document = openPdf(PdfBuilder().page({0, 0, 200, 100}).cornerMarkers(10).build());
  // The 10 × 10 points from (190, 90): the top-right marker, at 2 pixels a point.
  auto bitmap = document.render(
      0, request(20, 20, AffineTransform::translation(-190, -90).then(AffineTransform::scale(2, 2))));
  ASSERT_TRUE(bitmap) << bitmap.message();
  // Inset 0 reads the outermost pixels, where a window off by one pixel would show white.
  EXPECT_EQ(corners(*bitmap, 0), (std::array<Rgb, 4>{kGreen, kGreen, kGreen, kGreen}));
}

TEST(PageRenderTest, WhatLiesOutsideTheCropBoxOrTheClipStaysWhite) {
  // The black rectangle covers the whole media box, so any white pixel comes from the crop box or
  // the clip.
  PdfDocument document = openPdf(PdfBuilder()
                                     .page({0, 0, 200, 100})
                                     .cropBox({50, 0, 150, 100})
                                     .greyRect({0, 0, 200, 100}, 0)
                                     .build());
  RenderRequest whole = request(200, 100, {});
  auto cropped = document.render(0, whole);
  ASSERT_TRUE(cropped) << cropped.message();
  // Pixel 49 covers x from 49 to 50, just outside the crop box, and pixel 50 is the first inside.
  // On the other side, 149 is the last inside and 150 the first outside.
  EXPECT_EQ(cropped->rgbAt(49, 50), kWhite);
  EXPECT_EQ(cropped->rgbAt(50, 50), (Rgb{0, 0, 0}));
  EXPECT_EQ(cropped->rgbAt(149, 50), (Rgb{0, 0, 0}));
  EXPECT_EQ(cropped->rgbAt(150, 50), kWhite);

  // Crop box and clip apply together: x from 50 to 100 and y from 0 to 60 stay black.
  whole.clip = geometry::makeRect(0, 0, 100, 60);
  auto clipped = document.render(0, whole);
  ASSERT_TRUE(clipped) << clipped.message();
  EXPECT_EQ(clipped->rgbAt(49, 30), kWhite);
  EXPECT_EQ(clipped->rgbAt(50, 30), (Rgb{0, 0, 0}));
  EXPECT_EQ(clipped->rgbAt(99, 59), (Rgb{0, 0, 0}));
  EXPECT_EQ(clipped->rgbAt(100, 30), kWhite);
  // Inside the crop box but in the first row above the clip.
  EXPECT_EQ(clipped->rgbAt(75, 60), kWhite);
}

TEST(PageRenderTest, GreyBitmapsHaveUnpaddedRows) {
  // 33 points wide: Poppler pads its grey rows to 36 bytes.
  PdfDocument document = openPdf(
      PdfBuilder().page({0, 0, 33, 10}).greyRect({0, 0, 11, 10}, 0).greyRect({22, 0, 33, 10}, 0).build());
  auto bitmap = document.render(0, RenderRequest::wholePage(document.page(0), 72, 72, PixelFormat::Gray8));
  ASSERT_TRUE(bitmap) << bitmap.message();
  ASSERT_EQ(bitmap->format(), PixelFormat::Gray8);
  EXPECT_EQ(bitmap->pixels().rowBytes(), 33u);
  ASSERT_EQ(bitmap->pixels().bytes().size(), 33u * 10u);
  // Every row is checked because leftover padding adds up: with 3 extra bytes a row, row y would
  // start 3y bytes too late.
  for (int y = 0; y < 10; ++y) {
    const auto row = bitmap->pixels().row(y);
    EXPECT_EQ(row[10], 0) << y;
    EXPECT_EQ(row[11], 255) << y;
    EXPECT_EQ(row[21], 255) << y;
    EXPECT_EQ(row[22], 0) << y;
    EXPECT_EQ(row[32], 0) << y;
  }
}

TEST(PageRenderTest, SpotColourPatchesShowTheirRgbAlternates) {
  PdfDocument document = openPdf(PdfBuilder()
                                     .page({0, 0, 100, 100})
                                     .separationRect({0, 0, 50, 100}, "FluorescentPink", {0xFF, 0x55, 0x00})
                                     .separationRect({50, 0, 100, 100}, "NearMiss", {246, 0, 255})
                                     .build());
  auto bitmap = document.render(0, RenderRequest::wholePage(document.page(0), 72, 72));
  ASSERT_TRUE(bitmap) << bitmap.message();
  // 0x55 is 85. The colours are compared exactly, without a tolerance.
  EXPECT_EQ(bitmap->rgbAt(25, 50), (Rgb{255, 85, 0}));
  EXPECT_EQ(bitmap->rgbAt(75, 50), (Rgb{246, 0, 255}));
}

TEST(PageRenderTest, AntialiasingOffLeavesEdgesUnblended) {
  // A red triangle under the line from (0, 0) to (40, 10), which crosses
  // the pixel from (22, 5) to (23, 6) at about its middle.
  PdfDocument document = openPdf(
      PdfBuilder().page({0, 0, 40, 10}).rawContent("1 0 0 rg 0 0 m 40 10 l 40 0 l f").build());
  // One request serves both drawings and only the flag changes, so a difference at the edge comes
  // from antialiasing.
  RenderRequest r = RenderRequest::wholePage(document.page(0), 72, 72);
  r.antialias = false;
  auto sharp = document.render(0, r);
  r.antialias = true;
  auto smooth = document.render(0, r);
  ASSERT_TRUE(sharp && smooth);
  const Rgb sharpEdge = sharp->rgbAt(22, 5);
  // The line rises from y 5.5 to 5.75 across this pixel, leaving about five eighths of it red.
  // Without smoothing either whole colour is accepted; which one depends on the renderer's rule
  // for partly covered pixels.
  EXPECT_TRUE(sharpEdge == kRed || sharpEdge == kWhite);
  const Rgb smoothEdge = smooth->rgbAt(22, 5);
  EXPECT_NE(smoothEdge, kRed);
  EXPECT_NE(smoothEdge, kWhite);
}

// Text in grey at 72 dpi, its shapes drawn smoothly: smoothed glyphs blend
// their edges into greys, unsmoothed ones are black or white only (and
// still mark the text).
TEST(PageRenderTest, GlyphsAreSmoothedUnlessTextAntialiasIsOff) {
  PdfDocument document =
      openPdf(PdfBuilder().page({0, 0, 200, 40}).text(10, 14, 12, "Rolls of paper").build());
  RenderRequest r = RenderRequest::wholePage(document.page(0), 72, 72, PixelFormat::Gray8);
  // Returns the distinct grey values of one drawing. It changes the shared request, so each call
  // sets the flag anew. A failed drawing gives an empty set, which also fails the checks below.
  const auto tones = [&](bool smoothGlyphs) {
    r.textAntialias = smoothGlyphs;
    auto bitmap = document.render(0, r);
    EXPECT_TRUE(bitmap) << bitmap.message();
    std::set<std::uint8_t> seen;
    if (bitmap)
      for (std::uint8_t pixel : bitmap->pixels().bytes()) seen.insert(pixel);
    return seen;
  };
  const std::set<std::uint8_t> sharp = tones(false);
  // Both values must be present: a page with no text drawn would give only 255.
  EXPECT_EQ(sharp, (std::set<std::uint8_t>{0, 255}));
  const std::set<std::uint8_t> smooth = tones(true);
  EXPECT_TRUE(std::any_of(smooth.begin(), smooth.end(),
                          [](std::uint8_t pixel) { return pixel != 0 && pixel != 255; }));
}

TEST(PageRenderTest, RefusesRequestsOutsideTheLimits) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each case is meant to break one rule, with its other values acceptable, so that a refusal
  // points to that rule.
  struct Case {
    const char* what;
    RenderRequest request;
    GraphicsLimits limits;
  } cases[] = {
      {"no pixels", request(0, 10, {}), {}},
      {"a side over 2^20", request((1 << 20) + 1, 1, {}), {}},
      {"a side over the set limit", request(101, 1, {}), GraphicsLimits{.maxRenderSide = 100}},
      {"more bytes than the limit", request(10, 10, {}), GraphicsLimits{.maxRenderBytes = 399}},
      {"a turn by 45 degrees", request(10, 10, {0.7, 0.7, -0.7, 0.7, 0, 0}), {}},
      {"a shear", request(10, 10, {1, 0, 0.5, 1, 0, 0}), {}},
      {"a transform that is not finite", request(10, 10, {nan, 0, 0, 1, 0, 0}), {}},
  };
  const auto bytes = PdfBuilder().page({0, 0, 100, 100}).build();
  for (Case& c : cases) {
    // The limits are fixed when a document is opened, so each case opens its own from the same
    // bytes.
    PdfDocument document = openPdf(bytes, c.limits);
    EXPECT_FALSE(document.render(0, c.request)) << c.what;
  }
  PdfDocument document = openPdf(bytes);
  RenderRequest rgba = request(10, 10, {});
  rgba.format = PixelFormat::RGBA8;
  EXPECT_FALSE(document.render(0, rgba));
  RenderRequest emptyClip = request(10, 10, {});
  // A clip without area is refused instead of giving an all-white bitmap.
  emptyClip.clip = geometry::makeRect(0, 0, 0, 10);
  EXPECT_FALSE(document.render(0, emptyClip));
  // Exactly at the byte limit is fine.
  PdfDocument atLimit = openPdf(bytes, GraphicsLimits{.maxRenderBytes = 400});
  // 10 × 10 pixels of 4 bytes make 400, so the same request that fails at 399 passes here.
  EXPECT_TRUE(atLimit.render(0, request(10, 10, {})));
}

}  // namespace
}  // namespace platform
