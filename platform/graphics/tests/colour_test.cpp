/*
 * Checks colour profiles and the transforms made from them, with the built-in sRGB profile and a
 * grey one that Little CMS builds in memory. Profiles go through bytes and back, transforms change
 * a bitmap's pixels in place, and mismatched profiles or formats must give a failure rather than
 * wrong colours.
 */
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdlib>

#include "platform/graphics/colour.h"
#include "suitetest/temp_root.h"

namespace platform {
namespace {

ColourProfile greyProfile() {
  cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
  cmsHPROFILE handle = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
  // The profile holds its own copy of the curve, so the curve can be freed before the profile is
  // saved.
  cmsFreeToneCurve(gamma);
  cmsUInt32Number size = 0;
  // Without a buffer this call only reports the size needed; the second call writes the bytes.
  cmsSaveProfileToMem(handle, nullptr, &size);
  std::vector<std::uint8_t> bytes(size);
  cmsSaveProfileToMem(handle, bytes.data(), &size);
  cmsCloseProfile(handle);
  return ColourProfile::fromBytes(bytes).value();
}

TEST(ColourProfileTest, TheBuiltInSRGBDescribesItselfAndRoundTripsThroughBytes) {
  const ColourProfile srgb = ColourProfile::sRGB();
  EXPECT_EQ(srgb.profileClass(), "mntr");
  // ICC signatures are four characters long, hence the space at the end.
  EXPECT_EQ(srgb.colourSpace(), "RGB ");
  EXPECT_NE(srgb.description().find("sRGB"), std::string::npos) << srgb.description();
  auto again = ColourProfile::fromBytes(srgb.bytes());
  ASSERT_TRUE(again) << again.message();
  EXPECT_EQ(again->description(), srgb.description());
}

TEST(ColourProfileTest, BytesThatAreNoProfileGiveNone) {
  const std::vector<std::uint8_t> text{'n', 'o', 't', ' ', 'I', 'C', 'C'};
  EXPECT_FALSE(ColourProfile::fromBytes(text));
  EXPECT_FALSE(ColourProfile::fromBytes({}));
  std::vector<std::uint8_t> cut = ColourProfile::sRGB().bytes();
  cut.resize(cut.size() / 2);
  auto cutProfile = ColourProfile::fromBytes(cut);
  // Half a profile still has its header, so it may be refused either when read or when a transform
  // is made from it.
  EXPECT_TRUE(!cutProfile ||
              !ColourTransform::create(*cutProfile, ColourProfile::sRGB(), PixelFormat::RGBX8));
  suitetest::TempRoot root;
  EXPECT_FALSE(ColourProfile::fromFile(root.path() / "missing.icc"));
}

TEST(ColourTransformTest, TransformsPixelsInPlaceKeepingTheFourthByte) {
  auto transform = ColourTransform::create(ColourProfile::sRGB(), ColourProfile::sRGB(),
                                           PixelFormat::RGBX8);
  ASSERT_TRUE(transform) << transform.message();
  Bitmap bitmap(PixelBuffer(2, 1, PixelFormat::RGBX8, {200, 100, 50, 7, 0, 255, 0, 9}));
  ASSERT_TRUE(transform->apply(bitmap));
  const auto bytes = bitmap.pixels().bytes();
  const std::uint8_t expected[] = {200, 100, 50, 7, 0, 255, 0, 9};
  for (std::size_t i = 0; i < 8; ++i) {
    // One step of difference is allowed for rounding in the conversion; the fourth bytes below
    // must match exactly.
    EXPECT_LE(std::abs(int{bytes[i]} - int{expected[i]}), 1) << i;
  }
  EXPECT_EQ(bytes[3], 7);
  EXPECT_EQ(bytes[7], 9);

  Bitmap grey(1, 1, PixelFormat::Gray8);
  EXPECT_FALSE(transform->apply(grey));
}

TEST(ColourTransformTest, ProfilesOfTheWrongColourSpaceGiveNoTransform) {
  EXPECT_FALSE(ColourTransform::create(greyProfile(), ColourProfile::sRGB(), PixelFormat::RGBX8));
  EXPECT_FALSE(ColourTransform::create(ColourProfile::sRGB(), ColourProfile::sRGB(), PixelFormat::Gray8));
  EXPECT_FALSE(ColourTransform::proof(greyProfile(), ColourProfile::sRGB(), PixelFormat::RGBX8));
  // RGBA8 is refused even though both profiles are RGB.
  EXPECT_FALSE(ColourTransform::create(ColourProfile::sRGB(), ColourProfile::sRGB(), PixelFormat::RGBA8));
  // The grey profile works with a grey format, so the refusals above come from the mismatch.
  EXPECT_TRUE(ColourTransform::create(greyProfile(), greyProfile(), PixelFormat::Gray8));
}

TEST(ColourTransformTest, AProofShowsWhatTheOutputCanHold) {
  // Through a grey output every colour comes back as a grey.
  auto proof = ColourTransform::proof(ColourProfile::sRGB(), greyProfile(), PixelFormat::RGBX8);
  ASSERT_TRUE(proof) << proof.message();
  Bitmap bitmap(PixelBuffer(1, 1, PixelFormat::RGBX8, {255, 0, 0, 0}));
  ASSERT_TRUE(proof->apply(bitmap));
  const auto red = bitmap.rgbAt(0, 0);
  EXPECT_LE(std::abs(int{red[0]} - int{red[1]}), 1);
  EXPECT_LE(std::abs(int{red[1]} - int{red[2]}), 1);
  // Pure red has a little over a fifth of white's luminance, which lands near the middle of the
  // scale, so black or white here would mean a broken proof.
  EXPECT_GT(red[0], 60);
  EXPECT_LT(red[0], 200);
}

}  // namespace
}  // namespace platform
