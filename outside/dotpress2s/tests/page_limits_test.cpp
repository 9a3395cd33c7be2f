// The largest page of a queue, from its PPD: the widest and the longest
// paper (the largest custom size too) at the highest resolution, in whole
// pixels rounded up. Each expected size is worked out beside its case.
#include "page_limits.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "suitetest/fixture_files.h"
#include "suitetest/temp_root.h"

namespace dotpress2s {
namespace {

constexpr const char* kHead =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
    "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"LIMITS.PPD\"\n"
    "*Manufacturer: \"Kelvo\"\n*Product: \"(Limits)\"\n*ModelName: \"Limits\"\n"
    "*NickName: \"Limits\"\n*ShortNickName: \"Limits\"\n";

// Two papers, 100 x 200 and 300 x 150 points.
constexpr const char* kTwoPapers =
    "*OpenUI *PageSize: PickOne\n*DefaultPageSize: Tall\n"
    "*PageSize Tall: \"<</PageSize[100 200]>>setpagedevice\"\n"
    "*PageSize Wide: \"<</PageSize[300 150]>>setpagedevice\"\n*CloseUI: *PageSize\n"
    "*PaperDimension Tall: \"100 200\"\n*PaperDimension Wide: \"300 150\"\n";

TEST(PageLimits, LargestPaperAtTheHighestResolution) {
  suitetest::TempRoot root;
  struct Case {
    const char* name;
    std::string body;
    std::optional<std::pair<unsigned, unsigned>> limits;
  };
  const Case cases[] = {
      // 300 pt wide at 600 dpi: 300 * 600 / 72 = 2500; 200 pt long at 1200 dpi:
      // 200 * 1200 / 72 = 3333.3, so 3334 lines.
      {"papers and resolutions",
       std::string(kTwoPapers) +
           "*OpenUI *Resolution: PickOne\n*DefaultResolution: 300dpi\n"
           "*Resolution 300dpi: \"<</HWResolution[300 300]>>setpagedevice\"\n"
           "*Resolution 600x1200dpi: \"<</HWResolution[600 1200]>>setpagedevice\"\n"
           "*CloseUI: *Resolution\n",
       std::pair{2500u, 3334u}},
      // Custom sizes up to 1000 x 5000 pt beat the papers; 72 dpi from the
      // default alone: 1000 x 5000 pixels.
      {"custom sizes",
       std::string(kTwoPapers) +
           "*DefaultResolution: 72dpi\n*VariablePaperSize: True\n"
           "*MaxMediaWidth: \"1000\"\n*MaxMediaHeight: \"5000\"\n"
           "*CustomPageSize True: \"pop pop pop <</PageSize[5 -2 roll]>>setpagedevice\"\n"
           "*ParamCustomPageSize Width: 1 points 36 1000\n"
           "*ParamCustomPageSize Height: 2 points 36 5000\n"
           "*ParamCustomPageSize WidthOffset: 3 points 0 0\n"
           "*ParamCustomPageSize HeightOffset: 4 points 0 0\n"
           "*ParamCustomPageSize Orientation: 5 int 0 0\n",
       std::pair{1000u, 5000u}},
      {"no resolution", kTwoPapers, std::nullopt},
      {"no paper", "*DefaultResolution: 300dpi\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = root.path() / "queue.ppd";
    suitetest::writeTextFile(path, kHead + c.body);
    const auto limits = pageLimitsFromPPD(path.c_str());
    ASSERT_EQ(limits.has_value(), c.limits.has_value());
    if (limits) {
      EXPECT_EQ(std::pair(limits->maxWidth, limits->maxHeight), *c.limits);
    }
  }
  // The test queue's postcard, 283 x 420 pt at 75 dpi: 294.8 and 437.5,
  // so 295 x 438 pixels.
  const auto postcard =
      pageLimitsFromPPD((std::filesystem::path(DOTPRESS2S_TEST_DIR) / "kelvo-raster.ppd").c_str());
  ASSERT_TRUE(postcard);
  EXPECT_EQ(std::pair(postcard->maxWidth, postcard->maxHeight), std::pair(295u, 438u));
  EXPECT_FALSE(pageLimitsFromPPD((root.path() / "none.ppd").c_str()));
  EXPECT_FALSE(pageLimitsFromPPD(nullptr));
}

}  // namespace
}  // namespace dotpress2s
