// The sample previews as views: the setters' update flags, and the draw
// list of a redraw (one image of the recoloured picture in the bounds, or
// nothing without a picture).
#include "dialogpane/sample_preview.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::ui;
using colourcurves::kAllCurves;
using platform::Value;

Value v(int value) { return Value(static_cast<std::int16_t>(value)); }

TEST(SamplePreview, UpdateFlagsCollectChanges) {
  ZEPPreviewType02 view(makeRect(0, 0, 40, 20));
  EXPECT_EQ(view.needsUpdate(), kAllCurves);  // a new view rebuilds everything
  view.setNeedsUpdate(0);
  view.setColorBalanceC(v(10));
  EXPECT_EQ(view.needsUpdate(), 1u);  // only the cyan curve
  view.setColorBalanceC(v(10));       // the same value: no change
  EXPECT_EQ(view.needsUpdate(), 1u);
  view.setColorBalanceM(v(5));  // a second change pending: every curve
  EXPECT_EQ(view.needsUpdate(), kAllCurves);
  view.setNeedsUpdate(0);
  view.setColorBalanceK(v(3));
  EXPECT_EQ(view.needsUpdate(), 8u);
  view.setNeedsUpdate(0);
  view.setIntensity(v(1));
  EXPECT_EQ(view.needsUpdate(), kAllCurves);

  // The RGB model has no black balance; the density model no contrast.
  ZEPPreviewType12 rgb(makeRect(0, 0, 40, 20));
  rgb.setNeedsUpdate(0);
  rgb.setColorBalanceK(v(3));
  rgb.setBlackAdjustment(1);  // stored, no flag
  EXPECT_EQ(rgb.needsUpdate(), 0u);
  rgb.setContrast(v(3));
  EXPECT_EQ(rgb.needsUpdate(), kAllCurves);
  view.setNeedsUpdate(0);
  view.setContrast(v(3));
  EXPECT_EQ(view.needsUpdate(), 0u);

  // A redisplay is asked for only while a flag is set.
  ZEPPreviewType12 idle(makeRect(0, 0, 4, 4));
  idle.display();
  idle.setNeedsUpdate(0);
  idle.updateViewIfNeeded();
  EXPECT_FALSE(idle.needsDisplay());
  idle.setGrayMode(true);
  idle.updateViewIfNeeded();
  EXPECT_TRUE(idle.needsDisplay());
}

TEST(SamplePreview, DrawingRecoloursThePictureIntoTheBounds) {
  ZEPPreviewType12 view(makeRect(10, 10, 40, 20));
  // Without a picture nothing is drawn and the flags are still cleared.
  EXPECT_TRUE(view.display().empty());
  EXPECT_EQ(view.needsUpdate(), 0u);

  // A 2 x 1 picture; cyan balance 50 turns red 128 into 90 (255 x 0.50196^1.5
  // = 90.7), the alpha byte stays.
  view.setImage(Image::fromPixels(platform::PixelBuffer(2, 1, platform::PixelFormat::RGBA8,
                                                        {128, 128, 128, 200, 0, 255, 10, 255})));
  view.setColorBalanceC(v(50));
  const DrawList list = view.display();
  ASSERT_EQ(list.size(), 1u);
  const auto* image = std::get_if<DrawImage>(&list.front().primitive);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->destination, makeRect(0, 0, 40, 20));
  EXPECT_EQ(image->source, makeRect(0, 0, 2, 1));
  EXPECT_EQ(image->operation, CompositingOperation::SourceOver);
  EXPECT_EQ(image->fraction, 1.0);
  const auto bytes = image->pixels.bytes();
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
            (std::vector<std::uint8_t>{90, 128, 128, 200, 0, 255, 10, 255}));
  EXPECT_EQ(view.needsUpdate(), 0u);
  // A redraw for other reasons recolours the picture again with the same curves.
  EXPECT_EQ(std::get<DrawImage>(view.display().front().primitive).pixels.bytes()[0], 90);
}

}  // namespace
