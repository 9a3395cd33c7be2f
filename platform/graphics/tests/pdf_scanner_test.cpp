/*
 * Checks what PdfScanner::scan reports about small PDFs built in memory. A scan covers the whole
 * document and answers one entry per page, in page order, each listing that page's drawn objects
 * in the order its content draws them. One test also renders the page it scanned, to compare the
 * reported colourant with the colour shown. The last covers content that makes the scan fail as a
 * whole.
 */
#include <gtest/gtest.h>

#include "graphics_test_support.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/pdf_scanner.h"

namespace platform {
namespace {

using graphics_test::openPdf;
using suitetest::PdfBuilder;

TEST(PdfScannerTest, ReportsEachDrawnObjectAndItsEmbeddedProfile) {
  const std::vector<std::uint8_t> profile = ColourProfile::sRGB().bytes();
  // Four pixels of three bytes each; the same pixels serve both images, so only the profile tells
  // them apart.
  const std::vector<std::uint8_t> pixels(2 * 2 * 3, 128);
  PdfDocument document = openPdf(PdfBuilder()
                                     .page({0, 0, 100, 100})
                                     .image({0, 0, 50, 50}, 2, 2, pixels, profile)
                                     .page({0, 0, 100, 100})
                                     .image({0, 0, 50, 50}, 2, 2, pixels)
                                     .rawContent("/Missing Do")
                                     .page({0, 0, 100, 100})
                                     .build());
  auto scan = PdfScanner::scan(document);
  ASSERT_TRUE(scan) << scan.message();
  ASSERT_EQ(scan->size(), 3u);

  ASSERT_EQ((*scan)[0].drawnObjects.size(), 1u);
  const PdfDrawnObject& icc = (*scan)[0].drawnObjects[0];
  EXPECT_EQ(icc.name, "Im0");
  EXPECT_TRUE(icc.found);
  EXPECT_TRUE(icc.hasColourSpaceArray);
  // Only names in the colour space array are listed; the profile stream beside ICCBased comes back
  // through iccProfile.
  EXPECT_EQ(icc.colourSpaceNames, std::vector<std::string>{"ICCBased"});
  ASSERT_TRUE(icc.iccProfile);
  EXPECT_EQ(*icc.iccProfile, profile);
  EXPECT_FALSE(icc.separationName);

  ASSERT_EQ((*scan)[1].drawnObjects.size(), 2u);
  const PdfDrawnObject& rgb = (*scan)[1].drawnObjects[0];
  EXPECT_TRUE(rgb.found);
  EXPECT_FALSE(rgb.hasColourSpaceArray);
  EXPECT_FALSE(rgb.iccProfile);
  // A name the page's resources lack is still reported, with found false, rather than skipped or
  // failing the scan.
  const PdfDrawnObject& missing = (*scan)[1].drawnObjects[1];
  EXPECT_EQ(missing.name, "Missing");
  EXPECT_FALSE(missing.found);

  EXPECT_TRUE((*scan)[2].drawnObjects.empty());
}

TEST(PdfScannerTest, NamesTheColourantOfASeparationImage) {
  PdfDocument document = openPdf(PdfBuilder()
                                     .page({0, 0, 100, 100})
                                     .separationImage({0, 0, 50, 50}, 2, 1, {255, 128}, "Pink",
                                                      {0xFF, 0x55, 0x00})
                                     .build());
  auto scan = PdfScanner::scan(document);
  ASSERT_TRUE(scan) << scan.message();
  ASSERT_EQ((*scan)[0].drawnObjects.size(), 1u);
  const PdfDrawnObject& drawn = (*scan)[0].drawnObjects[0];
  // The names keep the array's order: family, colourant, alternate space.
  EXPECT_EQ(drawn.colourSpaceNames, (std::vector<std::string>{"Separation", "Pink", "DeviceRGB"}));
  EXPECT_EQ(drawn.separationName, "Pink");
  EXPECT_FALSE(drawn.iccProfile);

  // Drawn through its alternate: a full tint shows FF5500.
  auto bitmap = document.render(0, RenderRequest::wholePage(document.page(0), 72, 72));
  ASSERT_TRUE(bitmap) << bitmap.message();
  // At 72 dpi a pixel is one point, so the first of the two samples (255, full tint) covers x 0 to
  // 25 and x = 10 falls in it.
  EXPECT_EQ(bitmap->rgbAt(10, 25), (graphics_test::Rgb{255, 85, 0}));
}

TEST(PdfScannerTest, AContentStreamThatCannotBeReadEndsTheWholeScan) {
  const std::vector<std::uint8_t> pixels(3, 0);
  // The first page is readable, yet its result is not handed back on its own.
  PdfDocument undecodable = openPdf(PdfBuilder()
                                        .page({0, 0, 100, 100})
                                        .image({0, 0, 50, 50}, 1, 1, pixels)
                                        .page({0, 0, 100, 100})
                                        .undecodableContent()
                                        .build());
  EXPECT_FALSE(PdfScanner::scan(undecodable));

  // Neither the array nor the dictionary is closed before the content ends.
  PdfDocument unparsable = openPdf(
      PdfBuilder().page({0, 0, 100, 100}).rawContent("<< /Open [ 1 2").build());
  EXPECT_FALSE(PdfScanner::scan(unparsable));
}

}  // namespace
}  // namespace platform
