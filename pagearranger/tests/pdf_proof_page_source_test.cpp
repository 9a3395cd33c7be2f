// The proof image over a real PDF page: the clip fills the bitmap.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "pagearranger/pdf_proof_page_source.h"
#include "pagearranger/proof_image.h"
#include "suitetest/pdf_builder.h"

namespace {

using pagearranger::ZEPFLProofImage;

TEST(PdfProofPageSource, ATopLeftQuarterAtTwiceItsSizeFillsTheBitmap) {
  // An A4 page whose top-left quarter (0, 421)–(297.5, 842) has a grey
  // square of its own in each corner, and black around the quarter.
  suitetest::PdfBuilder builder;
  builder.page({0, 0, 595, 842})
      .greyRect({297.5, 0, 595, 842}, 0)
      .greyRect({0, 0, 297.5, 421}, 0)
      .greyRect({0, 822, 20, 842}, 40)            // top left
      .greyRect({277.5, 822, 297.5, 842}, 100)    // top right
      .greyRect({0, 421, 20, 441}, 160)           // bottom left
      .greyRect({277.5, 421, 297.5, 441}, 220);   // bottom right
  auto document = platform::PdfDocument::open(
      std::make_shared<const std::vector<std::uint8_t>>(builder.build()));
  ASSERT_TRUE(document) << document.message();
  const pagearranger::PdfProofPageSource source(std::move(document.value()));

  // At 2× the quarter is 595 × 842 pixels; each square 40 pixels a side.
  struct Probe {
    int x, y;  // from the bitmap's bottom-left corner
    std::uint8_t grey;
  };
  const Probe probes[] = {
      {2, 839, 40}, {37, 802, 40},      // top left
      {592, 839, 100}, {557, 802, 100}, // top right
      {2, 2, 160}, {37, 37, 160},       // bottom left
      {592, 2, 220}, {557, 37, 220},    // bottom right
      {297, 421, 255},                  // the quarter's middle
  };
  // Colour mode 1 renders RGB, 3 grey.
  for (const std::int64_t colourMode : {1, 3}) {
    ZEPFLProofImage image;
    image.colorMode = colourMode;
    image.matchingMode = 3;
    image.makeProofImageWithPDF(&source, 0, platform::ui::makeRect(0, 421, 297.5, 421),
                                {595, 842});
    const platform::Bitmap& bitmap = image.imageData();
    ASSERT_EQ(bitmap.width(), 595) << colourMode;
    ASSERT_EQ(bitmap.height(), 842) << colourMode;
    EXPECT_EQ(bitmap.format(), colourMode == 1 ? platform::PixelFormat::RGBX8
                                               : platform::PixelFormat::Gray8);
    for (const Probe& probe : probes) {
      const std::array<std::uint8_t, 3> expected{probe.grey, probe.grey, probe.grey};
      EXPECT_EQ(bitmap.rgbAt(probe.x, probe.y), expected)
          << "mode " << colourMode << " at (" << probe.x << ", " << probe.y << ")";
    }
  }
}

TEST(PdfProofPageSource, AnswersThePagesBoxesAndNothingForOtherPages) {
  suitetest::PdfBuilder builder;
  builder.page({100, 100, 942, 695}).cropBox({120, 130, 900, 600});
  auto document = platform::PdfDocument::open(
      std::make_shared<const std::vector<std::uint8_t>>(builder.build()));
  ASSERT_TRUE(document) << document.message();
  const pagearranger::PdfProofPageSource source(std::move(document.value()));
  ASSERT_EQ(source.pageCount(), 1);
  EXPECT_EQ(source.mediaBox(0), platform::ui::makeRect(100, 100, 842, 595));
  EXPECT_EQ(source.pageBounds(0), platform::ui::makeRect(120, 130, 780, 470));
  EXPECT_FALSE(source.mediaBox(1));
  EXPECT_FALSE(source.pageBounds(-1));
  pagearranger::ProofPageRender request;
  request.page = 1;
  request.width = request.height = 10;
  EXPECT_TRUE(source.render(request).empty());
}

}  // namespace
