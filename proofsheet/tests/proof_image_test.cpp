// The proof image: its values and copy, which curves the job's values call
// for, the pixel pass over rendered bitmaps and its clearing, and what
// drawInRect records. The curve builders' own entries are colourcurves'
// tests; expected pixels here are worked by hand beside each case.
#include "proofsheet/proof_image.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

namespace {

using platform::PixelBuffer;
using platform::PixelFormat;
using proofsheet::ZEPPVProofImage;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& p) {
  return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// A one-row RGBX bitmap of the given pixels; the fourth byte is 0x5A.
PixelBuffer rgbxRow(const std::vector<Rgb>& pixels) {
  std::vector<std::uint8_t> bytes;
  for (const Rgb& p : pixels)
    for (int v : {p.r, p.g, p.b, 0x5A}) bytes.push_back(static_cast<std::uint8_t>(v));
  return PixelBuffer(static_cast<int>(pixels.size()), 1, PixelFormat::RGBX8, std::move(bytes));
}

std::vector<Rgb> pixelsOf(const PixelBuffer& buffer) {
  std::vector<Rgb> pixels;
  const auto bytes = buffer.bytes();
  for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
  return pixels;
}

platform::ui::DrawList draw(ZEPPVProofImage& image) {
  platform::ui::DrawListRecorder context;
  image.drawInRect(context, platform::ui::makeRect(10, 20, 300, 400));
  return context.takeDrawList();
}

TEST(ProofImage, CopyTakesTheValuesButNotTheBitmapTheSpotDataOrTheDisplayMode) {
  ZEPPVProofImage image;
  image.setImageData(rgbxRow({{1, 2, 3}}));
  image.setOutputProfile("/profiles/proof.icc");
  image.setMatchingMode(proofsheet::kVendorColorMatching);
  image.setMonochrome(1);
  image.setMonochromeType(2);
  image.setMonochromeToneX(30);
  image.setMonochromeToneY(-40);
  image.setCyanBalance(5);
  image.setMagentaBalance(-6);
  image.setYellowBalance(7);
  image.setContrast(8);
  image.setBrightness(-9);
  image.setBool(true);
  image.setSpotColorData(std::make_shared<proofsheet::ZEPPVSpotColorData>());
  image.setSpotColorAreaDisplayMode(16);

  const auto copy = image.copy();
  EXPECT_EQ(copy->outputProfile(), "/profiles/proof.icc");
  EXPECT_EQ(copy->matchingMode(), proofsheet::kVendorColorMatching);
  EXPECT_EQ(copy->monochrome(), 1);
  EXPECT_EQ(copy->monochromeType(), 2);
  EXPECT_EQ(copy->monochromeToneX(), 30);
  EXPECT_EQ(copy->monochromeToneY(), -40);
  EXPECT_EQ(copy->cyanBalance(), 5);
  EXPECT_EQ(copy->magentaBalance(), -6);
  EXPECT_EQ(copy->yellowBalance(), 7);
  EXPECT_EQ(copy->contrast(), 8);
  EXPECT_EQ(copy->brightness(), -9);
  EXPECT_TRUE(copy->getBool());
  EXPECT_TRUE(copy->imageData().empty());
  EXPECT_EQ(copy->spotColorData(), nullptr);
  EXPECT_EQ(copy->spotColorAreaDisplayMode(), 0);

  // A fresh proof image: nothing set, no adjustment.
  const ZEPPVProofImage fresh;
  EXPECT_FALSE(fresh.outputProfile());
  EXPECT_FALSE(fresh.monochrome());
  EXPECT_FALSE(fresh.contrast());
  EXPECT_FALSE(fresh.getBool());
  EXPECT_EQ(fresh.spotColorAreaDisplayMode(), 0);
}

TEST(ProofImage, PixelPassByTheJobsValues) {
  struct Case {
    const char* what;
    const char* matching;
    std::function<void(ZEPPVProofImage&)> set;
    std::vector<Rgb> before, after;
  };
  const char* vendor = proofsheet::kVendorColorMatching;
  const char* other = "AP_ApplicationColorMatching";
  const std::vector<Case> cases = {
      // Y = 0.29901123046875 × 255 = 76.25 -> 76; white: the weights add
      // up to 1, so 255; (10, 20, 30): 2.99 + 11.74 + 3.42 = 18.15 -> 18.
      {"grey", other, [](auto& i) { i.setMonochrome(1); },
       {{255, 0, 0}, {255, 255, 255}, {0, 0, 0}, {10, 20, 30}},
       {{76, 76, 76}, {255, 255, 255}, {0, 0, 0}, {18, 18, 18}}},
      // Black and white: any luminance below 255 is black.
      {"black and white", other, [](auto& i) { i.setMonochrome(3); },
       {{255, 0, 0}, {254, 254, 254}, {255, 255, 255}},
       {{0, 0, 0}, {0, 0, 0}, {255, 255, 255}}},
      // Tone X 50 (hue 0): r = 5 / 255, mid grey 128 + 255 (±r) sin(128 pi /
      // 255) = 128 ± 4.9999: (132, 132, 123); black and white stay.
      {"tone X 50 on grey", vendor, [](auto& i) { i.setMonochrome(1); i.setMonochromeToneX(50); },
       {{128, 128, 128}, {0, 0, 0}, {255, 255, 255}},
       {{132, 132, 123}, {0, 0, 0}, {255, 255, 255}}},
      // Hue 90: R 0.5 - r, G 0.5 + r, B 0.5 - r + 2r (30 / 60) = 0.5.
      {"tone Y 50 on grey", vendor, [](auto& i) { i.setMonochrome(1); i.setMonochromeToneY(50); },
       {{128, 128, 128}}, {{123, 132, 128}}},
      // Hue 180: R 0.5 - r, G 0.5 - r, B 0.5 + r.
      {"tone X -50 on grey", vendor, [](auto& i) { i.setMonochrome(1); i.setMonochromeToneX(-50); },
       {{128, 128, 128}}, {{123, 123, 132}}},
      // With the vendor's matching a tone replaces the black-and-white curves.
      {"tone on black and white", vendor,
       [](auto& i) { i.setMonochrome(3); i.setMonochromeToneX(50); },
       {{128, 128, 128}}, {{132, 132, 123}}},
      // ... but without it the tone is not built.
      {"tone without the vendor's matching", other,
       [](auto& i) { i.setMonochrome(1); i.setMonochromeToneX(50); },
       {{128, 128, 128}}, {{128, 128, 128}}},
      // Contrast 50 (e = 2): 64 -> 127.5 (64 / 127.5)^2 = 32.1 -> 32,
      // 192 -> 255 - 127.5 (63 / 127.5)^2 = 223.9 -> 223, 128 stays.
      {"contrast", vendor, [](auto& i) { i.setContrast(50); },
       {{64, 128, 192}}, {{32, 128, 223}}},
      {"contrast with another matching mode", other, [](auto& i) { i.setContrast(50); },
       {{64, 128, 192}}, {{64, 128, 192}}},
      // Cyan 50 (e = 1.5) acts on red only: 255 (128 / 255)^1.5 = 90.7.
      {"cyan balance", vendor, [](auto& i) { i.setCyanBalance(50); },
       {{128, 128, 128}}, {{90, 128, 128}}},
      // Magenta on green, yellow on blue, each with its own value.
      {"magenta and yellow balance", vendor,
       [](auto& i) { i.setMagentaBalance(50); i.setYellowBalance(-50); },
       {{128, 128, 128}}, {{128, 90, 161}}},
      // Balances are colour only: in monochrome the grey is untouched.
      {"balance in monochrome", vendor, [](auto& i) { i.setMonochrome(1); i.setCyanBalance(50); },
       {{128, 128, 128}}, {{128, 128, 128}}},
      // Brightness 50: 128 + 255 (50 / 60 / pi) sin(128 pi / 255) = 195.6.
      {"brightness", vendor, [](auto& i) { i.setBrightness(50); },
       {{128, 0, 255}}, {{195, 0, 255}}},
      // Contrast, then brightness on its result: 64 -> 32 -> 32 + 67.64 sin(32 pi /
      // 255) = 32 + 67.64 × 0.3841 = 57.98.
      {"contrast then brightness", vendor,
       [](auto& i) { i.setContrast(50); i.setBrightness(50); },
       {{64, 64, 64}}, {{57, 57, 57}}},
  };
  for (const Case& c : cases) {
    ZEPPVProofImage image;
    image.setMatchingMode(c.matching);
    c.set(image);
    image.setImageData(rgbxRow(c.before));
    ASSERT_EQ(draw(image).size(), 1u) << c.what;
    EXPECT_EQ(pixelsOf(image.imageData()), c.after) << c.what;
    // The fourth byte is not a colour.
    for (std::size_t i = 3; i < image.imageData().bytes().size(); i += 4)
      EXPECT_EQ(image.imageData().bytes()[i], 0x5A) << c.what;
  }
}

TEST(ProofImage, ThePassWalksEveryRowAndLeavesTheRenderOthersHold) {
  // 3 × 2 pure red: every pixel of both rows becomes grey 76.
  PixelBuffer render(3, 2, PixelFormat::RGBA8, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      auto row = render.mutableRow(y);
      row[4 * x] = 255;
      row[4 * x + 3] = 200;  // alpha, kept
    }
  const PixelBuffer heldElsewhere = render;
  ZEPPVProofImage image;
  image.setMonochrome(1);
  image.setImageData(render);
  draw(image);
  EXPECT_EQ(pixelsOf(image.imageData()), std::vector<Rgb>(6, Rgb{76, 76, 76}));
  for (std::size_t i = 3; i < 24; i += 4) EXPECT_EQ(image.imageData().bytes()[i], 200);
  EXPECT_EQ(image.imageData().format(), PixelFormat::RGBA8);
  EXPECT_EQ(pixelsOf(heldElsewhere), std::vector<Rgb>(6, Rgb{255, 0, 0}));
}

TEST(ProofImage, AlphaFirstPixelsKeepTheirAlphaAndShiftTheirColours) {
  ZEPPVProofImage image;
  image.setMonochrome(1);
  image.updateMCTTable(proofsheet::kMCTAllChannels);
  // Two pixels A, R, G, B: red and white.
  colourcurves::Bitmap bitmap;
  bitmap.width = 2;
  bitmap.height = 1;
  bitmap.bitsPerPixel = 32;
  bitmap.bytesPerRow = 8;
  bitmap.alphaFirst = true;
  bitmap.bytes = {7, 255, 0, 0, 9, 255, 255, 255};
  image.applyTable(bitmap);
  EXPECT_EQ(bitmap.bytes, (std::vector<std::uint8_t>{7, 76, 76, 76, 9, 255, 255, 255}));
}

TEST(ProofImage, ThePassClearsTheAdjustmentsSoASecondDrawDoesNotAdjustAgain) {
  ZEPPVProofImage image;
  image.setMatchingMode(proofsheet::kVendorColorMatching);
  image.setContrast(50);
  image.setCyanBalance(20);
  image.setMonochromeToneX(20);
  image.setImageData(rgbxRow({{64, 64, 64}}));
  draw(image);
  // Contrast 50 then cyan 20 (e = 1.2): red 32 -> 255 (32 / 255)^1.2 = 21.1.
  EXPECT_EQ(pixelsOf(image.imageData()), (std::vector<Rgb>{{21, 32, 32}}));
  EXPECT_FALSE(image.contrast());
  EXPECT_FALSE(image.cyanBalance());
  EXPECT_FALSE(image.monochrome());
  EXPECT_EQ(image.monochromeToneX(), 20);  // tones are not adjustments applied once

  // Drawn again: the same pixels (contrast twice would give 64 -> 32 -> 8).
  const auto list = draw(image);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(pixelsOf(image.imageData()), (std::vector<Rgb>{{21, 32, 32}}));
  const auto& drawn = std::get<platform::ui::DrawImage>(list[0].primitive);
  EXPECT_EQ(pixelsOf(drawn.pixels), (std::vector<Rgb>{{21, 32, 32}}));
}

TEST(ProofImage, DrawInRectRecordsTheWholeBitmapOnceAndNothingWithoutOne) {
  ZEPPVProofImage image;
  image.setImageData(rgbxRow({{1, 2, 3}, {4, 5, 6}}));
  const auto list = draw(image);
  ASSERT_EQ(list.size(), 1u);
  const auto& drawn = std::get<platform::ui::DrawImage>(list[0].primitive);
  EXPECT_EQ(drawn.source, platform::ui::makeRect(0, 0, 2, 1));
  EXPECT_EQ(drawn.destination, platform::ui::makeRect(10, 20, 300, 400));
  EXPECT_EQ(drawn.pixels.width(), 2);
  EXPECT_EQ(drawn.pixels.height(), 1);
  EXPECT_EQ(drawn.pixels.format(), PixelFormat::RGBX8);
  // Unadjusted (no value set), and the image's own pixels, not a copy.
  EXPECT_EQ(pixelsOf(drawn.pixels), (std::vector<Rgb>{{1, 2, 3}, {4, 5, 6}}));
  EXPECT_EQ(drawn.pixels.bytes().data(), image.imageData().bytes().data());

  ZEPPVProofImage empty;
  empty.setMonochrome(1);
  EXPECT_TRUE(draw(empty).empty());
}

}  // namespace
