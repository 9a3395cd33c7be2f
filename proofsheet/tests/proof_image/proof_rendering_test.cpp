// The proof image's rendering over real PDF pages, probed at markers: where
// the placement cases put a page's content in the bitmap, the white bands,
// the clip, and the spot-colour area display. Pages are rendered at one
// pixel a point over the whole page unless a case says otherwise, so a
// marker at page point p is expected at the pixel the case's placement
// (worked in page_placement_test.cpp) gives.
#include <gtest/gtest.h>

#include <array>

#include "layout_test_support.h"
#include "proofsheet/proof_image.h"

namespace proofsheet {
namespace {

using platform::ui::makeRect;
using suitetest::PdfBox;
using suitetest::PdfBuilder;
using suitetest::PdfRgb;
using Rgb = std::array<std::uint8_t, 3>;

constexpr Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0}, kRed{255, 0, 0}, kBlue{0, 0, 255};

struct Probe {
  double x, y;  // pixels from the bottom-left corner
  Rgb colour;
};

// The page (width x height points) rendered whole at one pixel a point.
std::unique_ptr<ZEPPVProofImage> renderWhole(const PdfRepresentation& rep, double width,
                                             double height,
                                             std::optional<ProofJobOptions> job = std::nullopt) {
  auto image = std::make_unique<ZEPPVProofImage>();
  image->setJobOptions(job);
  image->makeProofImageWithPDF(rep.get(), 0, makeRect(0, 0, width, height),
                               platform::ui::Size{width, height});
  return image;
}

void expectProbes(const ZEPPVProofImage& image, const std::vector<Probe>& probes) {
  const platform::Bitmap bitmap{image.imageData()};
  for (const Probe& p : probes) {
    EXPECT_EQ(p.colour, bitmap.rgbAt(static_cast<int>(p.x), static_cast<int>(p.y)))
        << "at (" << p.x << ", " << p.y << ")";
  }
}

TEST(ProofRendering, ThePlacementCasesPutTheMarkersWhereThePrintPathWould) {
  struct Case {
    const char* name;
    PdfBuilder page;
    ProofJobOptions job;
    std::vector<Probe> probes;
  };
  ProofJobOptions plain;
  ProofJobOptions borderless;
  borderless.borderless = true, borderless.rollPaper = true, borderless.rollFit = 2;
  borderless.expandRatio = 1.02;
  borderless.marginTop = borderless.marginBottom = borderless.marginLeft = borderless.marginRight = 10;
  ProofJobOptions enlarged;
  enlarged.scalingFactor = 1.5, enlarged.rollPaper = true;
  ProofJobOptions fitted;
  fitted.scalingFactor = 2, fitted.mappingType = "2", fitted.scalingDecision = 1;
  fitted.documentWidth = 12700, fitted.documentHeight = 25400;  // 360 x 720 points
  fitted.destinationLeft = fitted.destinationRight = 2540;       // 72 points
  fitted.destinationTop = fitted.destinationBottom = 1270;       // 36 points

  const Case cases[] = {
      // The media box exactly onto the bitmap: corner markers at the corners.
      {"S = 1",
       PdfBuilder().page({0, 0, 200, 100}).rgbRect({0, 0, 10, 10}, {255, 0, 0})
           .rgbRect({190, 90, 200, 100}, {0, 0, 255}),
       plain,
       {{1, 1, kRed}, {9, 9, kRed}, {11, 11, kWhite}, {198, 98, kBlue}, {189, 89, kWhite}}},
      // Page point (10.2, 10.2) lands on pixel (0, 0) and (189.8, 89.8) on
      // (200, 100): the black strip of the page's first 10 points is cut
      // off, the markers just inside 10.2 fill the corners.
      {"borderless, E = 1.02, margins 10",
       PdfBuilder().page({0, 0, 200, 100}).greyRect({0, 0, 10, 100}, 0)
           .rgbRect({10.2, 10.2, 20.2, 20.2}, {255, 0, 0})
           .rgbRect({179.8, 79.8, 189.8, 89.8}, {0, 0, 255}),
       borderless,
       {{0, 50, kWhite}, {1, 1, kRed}, {10, 12, kRed}, {13, 15, kWhite}, {199, 99, kBlue},
        {188, 86, kWhite}}},
      // Enlarged 1.5 about the centre: page (90..110, 40..60) covers pixels
      // (85..115, 35..65); the black corner (0..30, 0..15) is cropped off.
      {"S = 1.5 on a roll",
       PdfBuilder().page({0, 0, 200, 100}).greyRect({0, 0, 30, 15}, 0)
           .rgbRect({90, 40, 110, 60}, {255, 0, 0}),
       enlarged,
       {{86, 36, kRed}, {114, 64, kRed}, {84, 34, kWhite}, {116, 66, kWhite}, {2, 2, kWhite}}},
      // p lands at 2 (p - (150, 200)): page (150..160, 200..210) fills
      // pixels (0..20, 0..20), page (290..310, 390..410) (280..320, 380..420).
      {"mapping 2, fitted to the height",
       PdfBuilder().page({0, 0, 600, 800}).rgbRect({150, 200, 160, 210}, {255, 0, 0})
           .rgbRect({290, 390, 310, 410}, {0, 0, 255}).greyRect({0, 0, 149, 800}, 0),
       fitted,
       {{1, 1, kRed}, {19, 19, kRed}, {21, 21, kWhite}, {281, 381, kBlue}, {319, 419, kBlue},
        {279, 379, kWhite}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rep = test::openRep(c.page.build());
    const auto& media = *rep->page(0).mediaBox;
    auto image = renderWhole(rep, media.width(), media.height(), c.job);
    ASSERT_EQ(static_cast<int>(media.width()), image->imageData().width());
    expectProbes(*image, c.probes);
  }
}

TEST(ProofRendering, ACustomCutSheetFittedToItsPaperHasWhiteBandsAtItsEdges) {
  // Mapping 2, S = 1, hardware margins 5 top, 3 left and right; the cut
  // paper's bottom margin 4. The page is black all over.
  ProofJobOptions job;
  job.mappingType = "2", job.customPaper = true;
  job.hardwareTop = 5, job.hardwareLeft = 3, job.hardwareRight = 3, job.cutPaperBottom = 4;
  const auto rep = test::openRep(PdfBuilder().page({0, 0, 200, 100}).greyRect({0, 0, 200, 100}, 0).build());
  auto image = renderWhole(rep, 200, 100, job);
  expectProbes(*image, {
                           {100, 50, kBlack},
                           {100, 95, kWhite}, {100, 94, kBlack},  // top band 5
                           {2, 50, kWhite}, {3, 50, kBlack},      // left band 3
                           {100, 3, kWhite}, {100, 4, kBlack},    // bottom band 4
                           // The right band is the page's last 3 points.
                           {196, 50, kBlack}, {197, 50, kWhite}, {199, 50, kWhite},
                       });
}

TEST(ProofRendering, TheClipOfThePageFillsTheBitmap) {
  // The right half of a 200 x 100 page at 2 pixels a point: the draw
  // rectangle is (-200, 0, 400, 200) and the blue corner lands top right.
  const auto rep = test::openRep(PdfBuilder().page({0, 0, 200, 100})
                                     .rgbRect({190, 90, 200, 100}, {0, 0, 255})
                                     .rgbRect({0, 0, 10, 10}, {255, 0, 0})
                                     .build());
  EXPECT_EQ(makeRect(-200, 0, 400, 200),
            ZEPPVProofImage::getDrawRecWithPDF(rep.get(), 0, makeRect(100, 0, 100, 100),
                                               platform::ui::Size{200, 200}));
  ZEPPVProofImage image;
  image.makeProofImageWithPDF(rep.get(), 0, makeRect(100, 0, 100, 100), platform::ui::Size{200, 200});
  ASSERT_EQ(200, image.imageData().width());
  expectProbes(image, {{199, 199, kBlue}, {181, 181, kBlue}, {178, 178, kWhite}, {1, 1, kWhite}});
}

TEST(ProofRendering, SizesThatRoundToNothingOrPagesThatCannotBeDrawn) {
  const auto rep = test::openRep(PdfBuilder().page({0, 0, 200, 100}).greyRect({0, 0, 200, 100}, 0).build());
  ZEPPVProofImage image;
  // 0.4 pixels rounds to none: no bitmap.
  image.makeProofImageWithPDF(rep.get(), 0, makeRect(0, 0, 200, 100), platform::ui::Size{0.4, 50});
  EXPECT_TRUE(image.imageData().empty());
  // 19.5 rounds up to 20.
  image.makeProofImageWithPDF(rep.get(), 0, makeRect(0, 0, 200, 100), platform::ui::Size{19.5, 10});
  EXPECT_EQ(20, image.imageData().width());
  // A page beyond the document, or no document: a white bitmap.
  for (const platform::PdfDocument* pdf : {rep.get(), static_cast<const platform::PdfDocument*>(nullptr)}) {
    image.makeProofImageWithPDF(pdf, 3, makeRect(0, 0, 200, 100), platform::ui::Size{20, 10});
    ASSERT_EQ(20, image.imageData().width());
    expectProbes(image, {{10, 5, kWhite}});
  }
}

TEST(ProofRendering, TheSpotColourAreaDisplayLeavesOnlyTheSpotColourPatches) {
  // A 611 job with two fluorescent spot colours on: a Separation patch whose
  // alternate is FF5500, a plain FF00FF patch, a grey and a red one.
  auto spots = std::make_shared<ZEPPVSpotColorData>();
  spots->setSpotColorInfo({"KLVQFluorescentSpotColorFF00FF", "KLVQFluorescentSpotColorFF5500"});
  const auto withSpots = test::openRep(PdfBuilder()
                                           .page({0, 0, 200, 100})
                                           .separationRect({10, 10, 50, 50}, "Fluorescent", {255, 85, 0})
                                           .rgbRect({60, 10, 100, 50}, {255, 0, 255})
                                           .greyRect({110, 10, 150, 50}, 128)
                                           .rgbRect({160, 10, 190, 50}, {255, 0, 0})
                                           .build());
  const auto withoutSpots = test::openRep(PdfBuilder()
                                              .page({0, 0, 200, 100})
                                              .greyRect({10, 10, 190, 90}, 0)
                                              .rgbRect({20, 20, 60, 60}, {255, 0, 0})
                                              .build());
  const auto render = [&](const PdfRepresentation& rep, std::uint16_t mode) {
    auto image = std::make_unique<ZEPPVProofImage>();
    image->setSpotColorData(spots);
    image->setSpotColorAreaDisplayMode(mode);
    image->makeProofImageWithPDF(rep.get(), 0, makeRect(0, 0, 200, 100), platform::ui::Size{200, 100});
    return image;
  };
  // Shown off: the page as it is.
  expectProbes(*render(withSpots, 0), {{30, 30, {255, 85, 0}}, {80, 30, {255, 0, 255}},
                                      {130, 30, {128, 128, 128}}, {175, 30, kRed}});
  // Mode 16: the patches keep their colour, everything else is white.
  expectProbes(*render(withSpots, 16), {{30, 30, {255, 85, 0}}, {80, 30, {255, 0, 255}},
                                       {130, 30, kWhite}, {175, 30, kWhite}, {5, 5, kWhite}});
  // A page without spot colours renders all white.
  auto blank = render(withoutSpots, 16);
  const auto bytes = blank->imageData().bytes();
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    ASSERT_EQ(kWhite, (Rgb{bytes[i], bytes[i + 1], bytes[i + 2]})) << "pixel " << i / 4;
  }
}

}  // namespace
}  // namespace proofsheet
