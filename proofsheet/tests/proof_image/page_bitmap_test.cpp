// The page's bitmap as the layout's image data keeps it: rendered by a copy
// of the template with the job's placement and spot-colour settings, for the
// part of the page the request names, and drawn where that part lies.
#include <gtest/gtest.h>

#include "cups_option_test_access.h"
#include "layout_test_support.h"
#include "proofsheet/job_settings/cups_option.h"
#include "proofsheet/proof_image.h"

namespace proofsheet {
namespace {

using platform::ui::makeRect;
using Rgb = std::array<std::uint8_t, 3>;

TEST(PageBitmap, TheRequestedPartOfThePageIsRenderedAndDrawnOverIt) {
  // A 3000-point page with a red marker at (1900..2000, 0..100); the view
  // shows (2500, 500, 500, 500) at twice the size: 144 dpi, a margin of 500
  // view units, so the bitmap covers (2000, 0, 1000, 1500) (the page ends
  // at 3000): 2000 by 3000 pixels.
  suitetest::PdfBuilder builder;
  builder.page({0, 0, 3000, 3000}).rgbRect({1900, 0, 2000, 100}, {255, 0, 0})
      .rgbRect({2000, 0, 2100, 100}, {0, 0, 255});
  auto image = ZEPPVImageData::initWithPDFRep(test::openRep(builder.build()), 0);
  ZEPPVProofImage proofTemplate;
  image->setRequestImage(&proofTemplate);
  image->setVariableResolution(true);
  platform::ui::DrawListRecorder recorder;
  const PageViewState view{makeRect(2500, 500, 500, 500), 2};
  image->drawPreviewWithView(recorder, makeRect(0, 0, 3000, 3000), &view);

  ASSERT_TRUE(image->pageProofImage());
  const auto& pixels = image->pageProofImage()->imageData();
  ASSERT_EQ(2000, pixels.width());
  ASSERT_EQ(3000, pixels.height());
  const platform::Bitmap bitmap{pixels};
  // The blue marker starts the bitmap; the red one lies outside it.
  EXPECT_EQ((Rgb{0, 0, 255}), bitmap.rgbAt(1, 1));
  EXPECT_EQ((Rgb{0, 0, 255}), bitmap.rgbAt(198, 198));
  EXPECT_EQ((Rgb{255, 255, 255}), bitmap.rgbAt(202, 202));

  // Drawn once, into the part of the page it covers.
  const auto list = recorder.takeDrawList();
  ASSERT_EQ(1u, list.size());
  const auto& drawn = std::get<platform::ui::DrawImage>(list[0].primitive);
  EXPECT_EQ(makeRect(2000, 0, 1000, 1500), drawn.destination);
  EXPECT_EQ(pixels.bytes().data(), drawn.pixels.bytes().data());
}

TEST(PageBitmap, TheBitmapTakesTheJobsPlacementAndItsHardwareMarginsScaleTheDrawing) {
  // A job enlarging by 1.5 on a roll, not printing at its own size, with
  // hardware margins of 10 left and right: the bitmap is the enlarged page,
  // drawn scaled by (200 - 20) / 200 across.
  ZEPPVCupsOption job;
  test::Access::scalingFactor(job) = "1.5";
  test::Access::rollFit(job) = "2";
  test::Access::hwMarginSize(job) = PMRect{0, 10, 0, 10};
  suitetest::PdfBuilder builder;
  builder.page({0, 0, 200, 100}).greyRect({0, 0, 30, 15}, 0);
  auto image = ZEPPVImageData::initWithPDFRep(test::openRep(builder.build()), 0);
  image->setCupsOption(&job);
  ZEPPVProofImage proofTemplate;
  image->setRequestImage(&proofTemplate);
  platform::ui::DrawListRecorder recorder;
  image->drawPreviewWithView(recorder, makeRect(0, 0, 200, 100));

  ASSERT_TRUE(image->pageProofImage());
  // Unenlarged the black corner would cover pixel (2, 2); enlarged about
  // the centre it lies outside the page.
  EXPECT_EQ((Rgb{255, 255, 255}), platform::Bitmap(image->pageProofImage()->imageData()).rgbAt(2, 2));
  const auto list = recorder.takeDrawList();
  ASSERT_EQ(1u, list.size());
  EXPECT_NEAR(0.9, list[0].ctm.a, 1e-12);
  EXPECT_NEAR(1.0, list[0].ctm.d, 1e-12);
}

TEST(PageBitmap, TheSpotColourDisplayModeReachesTheBitmapAndAChangeRendersAgain) {
  auto spots = std::make_shared<ZEPPVSpotColorData>();
  spots->setSpotColorInfo({"KLVQFluorescentSpotColorFF00FF", "KLVQFluorescentSpotColorFF5500"});
  suitetest::PdfBuilder builder;
  builder.page({0, 0, 200, 100})
      .separationRect({10, 10, 50, 50}, "Fluorescent", {255, 85, 0})
      .greyRect({110, 10, 150, 50}, 0);
  auto image = ZEPPVImageData::initWithPDFRep(test::openRep(builder.build()), 0);
  ZEPPVProofImage proofTemplate;
  image->setRequestImage(&proofTemplate);
  image->setSpotColorData(spots);
  platform::ui::DrawListRecorder recorder;
  image->drawPreviewWithView(recorder, makeRect(0, 0, 200, 100));
  ASSERT_TRUE(image->pageProofImage());
  EXPECT_EQ((Rgb{0, 0, 0}), platform::Bitmap(image->pageProofImage()->imageData()).rgbAt(130, 30));

  // The area display checked: only the patch is left.
  image->setSpotColorAreaDisplayMode(16);
  image->drawPreviewWithView(recorder, makeRect(0, 0, 200, 100));
  EXPECT_EQ(2, image->bitmapsMade());
  const platform::Bitmap shown{image->pageProofImage()->imageData()};
  EXPECT_EQ((Rgb{255, 85, 0}), shown.rgbAt(30, 30));
  EXPECT_EQ((Rgb{255, 255, 255}), shown.rgbAt(130, 30));
}

}  // namespace
}  // namespace proofsheet
