// The ink level panel's tables: head regions and their about-ink anchors,
// tool-tip texts in both directions, the purchase page's region and
// address, and the levels of the user-interface check mode.
#include "caretaker/supplies/ink_level_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace caretaker::supplies;
using platform::Array;
using platform::Dictionary;

// The decimal HRI is the region code's characters read big-endian:
// "1" = 49, "C" = 67, "10" = 0x3130 = 12592, "JP" = 0x4A50 = 19024,
// "EU" = 0x4555 = 17749, "OTH" = 0x4F5448 = 5198920.
TEST(InkLevelRules, DecimalHRIsFindTheirRegionsAndAnchorsIgnoringCase) {
  struct Case {
    std::string_view decimal;
    std::optional<std::string_view> key;
    std::optional<std::string_view> anchorRegion;
  };
  const Case cases[] = {
      {"49", "ZEPUtilityHRIID_SA", "SA"},
      {"67", "ZEPUtilityHRIID_EU", "EU"},
      {"65", "ZEPUtilityHRIID_ASIACN", std::nullopt},  // a region without page
      {"12592", "ZEPUtilityHRIID_RGXTNEW", "RGXTNEW"},
      {"12611", "ZEPUtilityHRIID_NoASIACN", std::nullopt},
      {"19024", "ZEPUtilityHRI_JP", "Japan"},
      {"17749", "ZEPUtilityHRI_EU", "EU"},
      {"5198920", "ZEPUtilityHRI_OTH", "Other"},
      {"48", std::nullopt, std::nullopt},  // no HRI in the PPD
      {"5921370", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decimal);
    const auto key = headRegionWithDecimalHRI(c.decimal);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(key ? anchorRegionWithHeadRegion(*key) : std::nullopt, c.anchorRegion);
  }
  EXPECT_EQ(anchorRegionWithHeadRegion("zeputilityhriid_china"), "CHN");
  EXPECT_EQ(anchorRegionWithHeadRegion("ZEPUtilityHRI_DF"), std::nullopt);
}

TEST(InkLevelRules, ToolTipsWrapTheMarkerInDirectionalMarksRightToLeft) {
  struct Case {
    std::optional<std::string> marker, message;
    std::string leftToRight, rightToLeft;
  };
  const Case cases[] = {
      {"T01K", "Ink is low.", "T01K : Ink is low.", "\u200F\u202AT01K\u202C : Ink is low."},
      {"T01K", std::nullopt, "T01K", "T01K"},
      {std::nullopt, "Ink is low.", "Ink is low.", "\u200FInk is low."},
      {std::nullopt, std::nullopt, "", ""},
      // A message with a format sequence stays text.
      {"%@", "%d%n", "%@ : %d%n", "\u200F\u202A%@\u202C : %d%n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(inkToolTipText(c.marker, c.message, false), c.leftToRight);
    EXPECT_EQ(inkToolTipText(c.marker, c.message, true), c.rightToLeft);
  }
}

TEST(InkLevelRules, PDRNumbersGiveThePurchaseRegion) {
  const std::pair<std::int64_t, std::string_view> cases[] = {
      {1, "JP"},    {2, "KR"},     {3, "US"},    {4, "Other"}, {5, "Other"},
      {6, "Other"}, {7, "CN"},     {8, "TW"},    {9, "Other"}, {10, "BR"},
      {11, "CA"},   {12, "Other"}, {0, "Other"}, {-1, "Other"}};
  for (const auto& [pdr, resid] : cases) EXPECT_EQ(residWithPDRInformation(pdr), resid) << pdr;
}

TEST(InkLevelRules, ThePurchasePageCarriesItsQueryInOrder) {
  PurchasePageRequest request;
  request.host = "manual.kelvo.example";
  request.pdr = 0x2B;  // 43: no region of the table
  request.modelName = "KLV-S1000 Pro";
  request.osMajor = 10;
  request.osMinor = 15;
  request.osPatch = 0;
  request.inkLowColour = 0xABC;
  request.inkOutColour = 0x10;
  request.headRegion = 0x4555;
  EXPECT_EQ(inkPurchasePageURL(request),
            "https://manual.kelvo.example/go.cgi?FNC=EID2&RES=2B&DEV=KLV-S1000+Pro&OSV=M10.15.0"
            "&KLM_SEP=0&mdl=KLV-S1000+Pro&low=abc&out=10&ac=0&srcmdl=4&resid=Other&hriid=4555");
  request.pdr = 11;
  EXPECT_NE(inkPurchasePageURL(request).find("&RES=B&"), std::string::npos);
  EXPECT_NE(inkPurchasePageURL(request).find("&resid=CA&"), std::string::npos);
}

// Override pairs name supported inks ignoring case and keep the name as
// written; an ink without status gets "FLL", a waste ink 0; a pair
// without value, or of an ink the model does not list, gives nothing.
TEST(InkLevelRules, CheckModeLevelsComeFromTheOverridePairs) {
  const std::vector<std::vector<std::string>> pairs = {{"c", "55"}, {"M", "7"},    {"Y"},
                                                       {"Y", ""},   {"Gold", "9"}, {"K", "-1"}};
  const std::vector<std::string> inks = {"C", "M", "Y", "K"};
  EXPECT_EQ(debugInkLevels(pairs, inks, {{"M", "2"}, {"c", "1"}}),
            (Array{Dictionary{{"color", "c"}, {"level", 55}, {"icon", "1"}},
                   Dictionary{{"color", "M"}, {"level", 7}, {"icon", "2"}},
                   Dictionary{{"color", "K"}, {"level", -1}, {"icon", "FLL"}}}));
  EXPECT_EQ(debugWasteInkLevels({{"wt-01", "80"}, {"Other", "1"}}, {"WT-01"}, {}),
            (Array{Dictionary{{"name", "wt-01"}, {"level", 80}, {"icon", 0}}}));
  EXPECT_TRUE(debugInkLevels({}, inks, {}).empty());
}

}  // namespace
