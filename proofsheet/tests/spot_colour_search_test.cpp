// The page search in bands: the band geometry at the preview's resolutions,
// the band budget, and the stop flag, with a renderer that paints bands as
// told and records which it was asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "proofsheet/spot_colour_data.h"

namespace {

using proofsheet::SpotColourBand;
using proofsheet::ZEPPVSpotColorData;

constexpr double kA4Width = 595.28, kA4Height = 841.89;

// Paints every band white, except the bands listed, which get one pixel of
// the given colour in their middle row; or, told to leave bands unpainted,
// answers no pixels at all (a band that could not be rendered).
class FakeBandRenderer : public proofsheet::SpotColourBandRenderer {
 public:
  FakeBandRenderer(double width, double height) : box_{width, height} {}

  void paintInBand(int band, std::array<std::uint8_t, 3> colour) { painted_[band] = colour; }
  void leaveBandsUnpainted() { unpainted_ = true; }

  std::optional<BoxSize> mediaBoxSize(int page) const override {
    if (page != 0) return std::nullopt;
    return box_;
  }

  platform::PixelBuffer renderBand(const SpotColourBand& band) const override {
    {
      std::lock_guard lock(mutex_);
      rendered_.push_back(band);
    }
    if (unpainted_) return {};
    platform::PixelBuffer pixels(band.width, band.height, platform::PixelFormat::RGBX8, 255);
    if (const auto it = painted_.find(band.index); it != painted_.end()) {
      auto row = pixels.mutableRow(band.height / 2);
      std::copy(it->second.begin(), it->second.end(), row.begin() + 4 * (band.width / 2));
    }
    return pixels;
  }

  std::vector<SpotColourBand> rendered() const {
    std::lock_guard lock(mutex_);
    return rendered_;
  }

 private:
  BoxSize box_;
  bool unpainted_ = false;
  std::map<int, std::array<std::uint8_t, 3>> painted_;
  mutable std::mutex mutex_;
  mutable std::vector<SpotColourBand> rendered_;
};

ZEPPVSpotColorData allSpotColours() {
  ZEPPVSpotColorData data;
  data.setSpotColorInfo(proofsheet::spotColourTableKeys());
  return data;
}

TEST(SpotColourSearch, AnA4PageIsSearchedInBandsWithinTheBudget) {
  struct Case {
    int resolution;
    int width, height, bandRows, bands;
    double scaleX, scaleY, bandHeight;
  };
  // 595 and 842 points. 600 dpi: W = 4958.3 -> 4958, H = 7016.7 -> 7017,
  // B = 32,000,000 / 19,832 = 1613; band width 594.96 -> 595 points, h =
  // 193.56 -> 194. 300 dpi: W = 2479, H = 3508, B = 3227; h = 774.48 -> 774.
  const Case cases[] = {
      {600, 4958, 7017, 1613, 5, 4958.0 / 595, 1613.0 / 194, 193.56},
      {300, 2479, 3508, 3227, 2, 2479.0 / 595, 3227.0 / 774, 774.48},
  };
  for (const Case& c : cases) {
    // Only the geometry counts here: no pixels to search.
    FakeBandRenderer renderer(kA4Width, kA4Height);
    renderer.leaveBandsUnpainted();
    ZEPPVSpotColorData data = allSpotColours();
    std::vector<SpotColourBand> queued;
    data.setBandObserver([&](const SpotColourBand& band) { queued.push_back(band); });
    EXPECT_FALSE(data.isContainSpotColorPixelInPDFPage(renderer, 0, c.resolution));

    ASSERT_EQ(queued.size(), static_cast<std::size_t>(c.bands)) << c.resolution;
    for (std::size_t k = 0; k < queued.size(); ++k) {
      const SpotColourBand& band = queued[k];
      EXPECT_EQ(band.index, static_cast<int>(k));
      EXPECT_EQ(band.width, c.width);
      EXPECT_EQ(band.height, c.bandRows);
      EXPECT_LE(4LL * band.width * band.height, ZEPPVSpotColorData::kBandBudgetBytes);
      EXPECT_DOUBLE_EQ(band.scaleX, c.scaleX);
      EXPECT_DOUBLE_EQ(band.scaleY, c.scaleY);
      EXPECT_NEAR(band.offsetY, static_cast<double>(k) * c.bandHeight, 1e-9);
    }
    // Together the bands cover the page's H rows; one fewer would not.
    EXPECT_GE(c.bands * c.bandRows, c.height);
    EXPECT_LT((c.bands - 1) * c.bandRows, c.height);
    EXPECT_EQ(renderer.rendered().size(), static_cast<std::size_t>(c.bands));
  }
}

TEST(SpotColourSearch, ASmallPageIsOneBand) {
  // 100 points at 300 dpi: 416.7 -> 417 pixels a side, 695,556 bytes.
  FakeBandRenderer renderer(100, 100);
  ZEPPVSpotColorData data = allSpotColours();
  int bands = 0;
  data.setBandObserver([&](const SpotColourBand&) { ++bands; });
  EXPECT_FALSE(data.isContainSpotColorPixelInPDFPage(renderer, 0, 300));
  EXPECT_EQ(bands, 1);
  ASSERT_EQ(renderer.rendered().size(), 1u);
  EXPECT_EQ(renderer.rendered()[0].width, 417);
  EXPECT_EQ(renderer.rendered()[0].height, 417);
}

TEST(SpotColourSearch, AnswersWhetherAnyBandHoldsASpotPixel) {
  struct Case {
    const char* what;
    double width, height;  // points, searched at 300 dpi
    int band;
    std::array<std::uint8_t, 3> colour;
    bool found;
  };
  const Case cases[] = {
      // A4: two bands.
      {"FF5500 in the last band", kA4Width, kA4Height, 1, {255, 85, 0}, true},
      // One band of 417 × 417 pixels.
      {"FF00FF at its ranges' corner", 100, 100, 0, {247, 8, 247}, true},
      {"a near miss", 100, 100, 0, {246, 0, 255}, false},
  };
  for (const Case& c : cases) {
    FakeBandRenderer renderer(c.width, c.height);
    renderer.paintInBand(c.band, c.colour);
    ZEPPVSpotColorData data = allSpotColours();
    EXPECT_EQ(data.isContainSpotColorPixelInPDFPage(renderer, 0, 300), c.found) << c.what;
  }
}

TEST(SpotColourSearch, AMatchInTheFirstBandLeavesTheLaterBandsUnrendered) {
  FakeBandRenderer renderer(kA4Width, kA4Height);
  renderer.paintInBand(0, {255, 0, 255});
  ZEPPVSpotColorData data = allSpotColours();
  data.setConcurrency(1);
  EXPECT_TRUE(data.isContainSpotColorPixelInPDFPage(renderer, 0, 600));
  const auto rendered = renderer.rendered();
  ASSERT_EQ(rendered.size(), 1u);
  EXPECT_EQ(rendered[0].index, 0);
}

TEST(SpotColourSearch, PagesWithoutPixelsOrOverTheBudgetAnswerNoWithoutRendering) {
  struct Case {
    const char* what;
    double width, height;
    int page, resolution;
  };
  const Case cases[] = {
      // 1,000,000 points at 600 dpi: W = 8,333,333, so 4 W > 32,000,000.
      {"a row over the budget", 1'000'000, 100, 0, 600},
      {"no width", 0.2, 100, 0, 600},
      {"no resolution", kA4Width, kA4Height, 0, 0},
      {"no such page", kA4Width, kA4Height, 1, 600},
      {"a box that is not finite", INFINITY, kA4Height, 0, 600},
  };
  for (const Case& c : cases) {
    FakeBandRenderer renderer(c.width, c.height);
    renderer.paintInBand(0, {255, 0, 255});
    ZEPPVSpotColorData data = allSpotColours();
    int bands = 0;
    data.setBandObserver([&](const SpotColourBand&) { ++bands; });
    EXPECT_FALSE(data.isContainSpotColorPixelInPDFPage(renderer, c.page, c.resolution)) << c.what;
    EXPECT_EQ(bands, 0) << c.what;
    EXPECT_TRUE(renderer.rendered().empty()) << c.what;
  }
  // Exactly at the budget still searches: 8,000,000 pixels a row.
  const auto atBudget = proofsheet::spotColourBandLayout(960'000, 1, 600);
  ASSERT_TRUE(atBudget);
  EXPECT_EQ(atBudget->width, 8'000'000);
  EXPECT_EQ(atBudget->bandRows, 1);
}

}  // namespace
