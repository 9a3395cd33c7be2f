// The spot-colour search over real PDF pages: Separation patches drawn by
// the graphics layer in the search's bands, and the rewrite that shows only
// the spot-colour areas.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/pdf_document.h"
#include "proofsheet/pdf_spot_colour_band_renderer.h"
#include "proofsheet/spot_colour_data.h"
#include "suitetest/pdf_builder.h"

namespace {

using suitetest::PdfBox;
using suitetest::PdfBuilder;
using suitetest::PdfRgb;

constexpr PdfRgb kFluorescentOrange{0xFF, 0x55, 0x00};  // the table's FF5500
constexpr PdfRgb kNearMiss{246, 0, 255};                 // red one below every range

platform::PdfDocument openBytes(const PdfBuilder& builder) {
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(builder.build());
  auto document = platform::PdfDocument::open(std::move(bytes));
  if (!document) throw std::runtime_error(document.message());
  return std::move(document.value());
}

proofsheet::ZEPPVSpotColorData allSpotColours() {
  proofsheet::ZEPPVSpotColorData data;
  data.setSpotColorInfo(proofsheet::spotColourTableKeys());
  return data;
}

TEST(PdfSpotColourSearch, FindsSeparationPatchesWhereverTheBandsLie) {
  struct Case {
    const char* what;
    PdfBox mediaBox;
    PdfBox patch;
    PdfRgb alternate;
    int resolution;
    bool found;
  };
  const Case cases[] = {
      {"FF5500 on A4 at 300 dpi (two bands)", {0, 0, 595, 842}, {72, 560, 272, 700},
       kFluorescentOrange, 300, true},
      {"the near miss (246, 0, 255)", {0, 0, 595, 842}, {72, 560, 272, 700}, kNearMiss, 300,
       false},
      // 600 dpi: five bands of 193.56 points; the patch lies only in the
      // fifth, from 774.24 points up.
      {"FF5500 at the top of A4 at 600 dpi", {0, 0, 595, 842}, {72, 800, 272, 830},
       kFluorescentOrange, 600, true},
      {"FF5500 at the bottom of A4 at 600 dpi", {0, 0, 595, 842}, {72, 10, 272, 40},
       kFluorescentOrange, 600, true},
      // The box starts at (100, 100): the patch lies 500 to 590 points up
      // the 595-point page, but only when the box's origin is taken off;
      // otherwise 600 to 690, above the page's bands.
      {"FF5500 on a page boxed from (100, 100)", {100, 100, 942, 695}, {850, 600, 940, 690},
       kFluorescentOrange, 300, true},
  };
  for (const Case& c : cases) {
    PdfBuilder builder;
    builder.page(c.mediaBox)
        .greyRect({c.mediaBox.x1, c.mediaBox.y1, c.mediaBox.x1 + 50, c.mediaBox.y1 + 50}, 128)
        .separationRect(c.patch, "Fluorescent", c.alternate);
    proofsheet::PdfSpotColourBandRenderer renderer(openBytes(builder));
    const proofsheet::ZEPPVSpotColorData data = allSpotColours();
    EXPECT_EQ(data.isContainSpotColorPixelInPDFPage(renderer, 0, c.resolution), c.found)
        << c.what;
  }
}

TEST(PdfSpotColourSearch, BandsAreDrawnWithoutAntialiasingAtTheSearchsSize) {
  // A triangle in the spot colour (drawn in the colour the patch set):
  // antialiased, its slanted edges would mix orange and white into colours
  // of no record.
  PdfBuilder builder;
  builder.page({0, 0, 100, 100})
      .separationRect({0, 0, 2, 2}, "Fluorescent", kFluorescentOrange)
      .rawContent("10 10 m 90 17 l 43 90 l f\n");
  proofsheet::PdfSpotColourBandRenderer renderer(openBytes(builder));
  proofsheet::SpotColourBand band;
  band.width = 100;
  band.height = 100;
  const platform::PixelBuffer pixels = renderer.renderBand(band);
  ASSERT_EQ(pixels.width(), 100);
  ASSERT_EQ(pixels.height(), 100);
  const auto bytes = pixels.bytes();
  for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
    const std::array<std::uint8_t, 3> rgb{bytes[i], bytes[i + 1], bytes[i + 2]};
    const bool white = rgb == std::array<std::uint8_t, 3>{255, 255, 255};
    const bool orange = rgb == std::array<std::uint8_t, 3>{0xFF, 0x55, 0x00};
    ASSERT_TRUE(white || orange) << "pixel " << i / 4 << ": " << int(rgb[0]) << ", "
                                 << int(rgb[1]) << ", " << int(rgb[2]);
  }
  // A page that does not exist draws nothing.
  band.page = 1;
  EXPECT_TRUE(renderer.renderBand(band).empty());
}

TEST(PdfSpotColourSearch, TheRewriteKeepsOnlyTheSpotColourPixels) {
  // At 72 dpi one point is one pixel.
  PdfBuilder builder;
  builder.page({0, 0, 595, 842})
      .cornerMarkers(20)
      .separationRect({72, 560, 272, 700}, "Fluorescent", kFluorescentOrange)
      .separationRect({323, 560, 523, 700}, "NearMiss", kNearMiss)
      .greyRect({323, 300, 523, 440}, 128);
  const platform::PdfDocument document = openBytes(builder);
  auto request = platform::RenderRequest::wholePage(document.page(0), 72, 72);
  request.antialias = false;
  auto rendered = document.render(0, request);
  ASSERT_TRUE(rendered) << rendered.message();

  const proofsheet::ZEPPVSpotColorData data = allSpotColours();
  const auto pixelCount = static_cast<std::size_t>(rendered->width()) * rendered->height();
  platform::Bitmap output(rendered->width(), rendered->height(), platform::PixelFormat::RGBX8, 0);
  ASSERT_TRUE(data.replaceSpotColor(rendered->pixels().bytes(), pixelCount,
                                    output.mutablePixels().mutableBytes(), 16));

  using Rgb = std::array<std::uint8_t, 3>;
  const Rgb white{255, 255, 255};
  struct Probe {
    const char* what;
    int x, y;
    Rgb expected;
  };
  const Probe probes[] = {
      {"the FF5500 patch", 172, 630, {0xFF, 0x55, 0x00}},
      {"the near-miss patch", 423, 630, white},
      {"the grey patch", 423, 370, white},
      {"the top-left marker (255, 0, 0)", 10, 832, white},
      {"the bottom-right marker (255, 255, 0)", 585, 10, white},
  };
  for (const Probe& probe : probes)
    EXPECT_EQ(output.rgbAt(probe.x, probe.y), probe.expected) << probe.what;
}

}  // namespace
