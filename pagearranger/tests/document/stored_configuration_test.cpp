// What the stored layout settings may hold: values the preferences window
// can write in either unit load, anything else (out of range, not finite,
// of another type) is ignored; the unit conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pagearranger/document/stored_configuration.h"

namespace {

using namespace pagearranger;
using platform::Dictionary;
using platform::Value;

// Stores a single key and sends it through the whole reader, so a case shows how that key alone is
// treated while the others are absent.
LayoutConfiguration readOne(const char* key, Value value) {
  Dictionary stored;
  stored.set(key, std::move(value));
  return readLayoutConfiguration(Value(stored));
}

TEST(StoredConfiguration, LengthsAndCountsOutsideWhatTheWindowWritesAreIgnored) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  struct Case {
    const char* key;
    // The stored type matters as well as the number: the integer 100 is taken as a length, but the
    // text "141.7" and the boolean true are not.
    Value stored;
    // A double holds both the float lengths and the integer count, so the three keys can share one
    // table.
    std::optional<double> taken;
  };
  const Case cases[] = {
      // 0.39 inch to 200 mm.
      {"GridInterval", Value(28.08f), 28.08},
      {"GridInterval", Value(28.075f), 28.075},
      {"GridInterval", Value(566.93), 566.93},
      {"GridInterval", Value(566.935f), 566.935},
      {"GridInterval", Value(141.73228f), 141.73228},
      {"GridInterval", Value(100), 100},
      {"GridInterval", Value(28.06f), std::nullopt},
      {"GridInterval", Value(566.95f), std::nullopt},
      {"GridInterval", Value(0.0f), std::nullopt},
      {"GridInterval", Value(-5.0), std::nullopt},
      {"GridInterval", Value(1e-30), std::nullopt},
      {"GridInterval", Value(nan), std::nullopt},
      {"GridInterval", Value(infinity), std::nullopt},
      {"GridInterval", Value("141.7"), std::nullopt},
      {"GridCount", Value(1), 1},
      {"GridCount", Value(10L), 10},
      {"GridCount", Value(0), std::nullopt},
      {"GridCount", Value(11), std::nullopt},
      {"GridCount", Value(1000000000L), std::nullopt},
      {"GridCount", Value(-4), std::nullopt},
      {"GridCount", Value("4"), std::nullopt},
      {"GridCount", Value(static_cast<double>(nan)), std::nullopt},
      // 0 to 3.94 inches.
      {"ArrangementInterval", Value(0.0f), 0},
      {"ArrangementInterval", Value(283.68f), 283.68},
      {"ArrangementInterval", Value(283.70f), std::nullopt},
      {"ArrangementInterval", Value(-1.0f), std::nullopt},
      {"ArrangementInterval", Value(nan), std::nullopt},
      {"ArrangementInterval", Value(true), std::nullopt},
  };
  for (const auto& c : cases) {
    const LayoutConfiguration read = readOne(c.key, c.stored);
    std::optional<double> got;
    // The key is wrapped in std::string because comparing two const char* would compare addresses,
    // not text.
    if (std::string(c.key) == "GridInterval" && read.gridInterval) got = *read.gridInterval;
    if (std::string(c.key) == "GridCount" && read.gridCount) got = static_cast<double>(*read.gridCount);
    if (std::string(c.key) == "ArrangementInterval" && read.arrangementInterval) {
      got = *read.arrangementInterval;
    }
    // A mismatch ends the test here, so below this line a value in got guarantees one in c.taken,
    // which makes dereferencing both valid.
    ASSERT_EQ(got.has_value(), c.taken.has_value()) << c.key << " " << c.stored.doubleValue();
    if (got) {
      // A float widened to double differs slightly from the decimal literal, 28.08f from 28.08 for
      // instance, hence the tolerance.
      EXPECT_NEAR(*got, *c.taken, 1e-4) << c.key;
    }
  }
}

// Text other than the exact YES reads as false, even "yes", whereas a value that is not text
// leaves the setting unset.
TEST(StoredConfiguration, FrameVisibleIsYesOnlyForTheExactText) {
  EXPECT_EQ(readOne("FrameVisible", "YES").frameVisible, std::optional<bool>(true));
  EXPECT_EQ(readOne("FrameVisible", "yes").frameVisible, std::optional<bool>(false));
  EXPECT_EQ(readOne("FrameVisible", "NO").frameVisible, std::optional<bool>(false));
  EXPECT_FALSE(readOne("FrameVisible", 1).frameVisible.has_value());
  // A root value that is not a dictionary still yields a configuration, with its grid count unset.
  EXPECT_FALSE(readLayoutConfiguration(Value("not a dictionary")).gridCount.has_value());
  EXPECT_EQ(readGridVisible(Value("YES")), std::optional<bool>(true));
  EXPECT_EQ(readGridVisible(Value("Yes")), std::optional<bool>(false));
  EXPECT_FALSE(readGridVisible(Value()).has_value());
}

// Writes a configuration to a dictionary and reads it back. The values must lie within what the
// reader takes or they would come back unset; 10 and 283.68 sit at the upper limits for count and
// arrangement interval.
TEST(StoredConfiguration, WhatIsSavedLoadsAgain) {
  LayoutConfiguration saved;
  saved.unitMode = 1;
  saved.gridInterval = 28.3465f;
  saved.gridCount = 10;
  saved.gridColor = 5;
  saved.frameVisible = false;
  saved.frameType = 2;
  saved.arrangementInterval = 283.68f;
  saved.order = 1;
  const LayoutConfiguration read = readLayoutConfiguration(Value(layoutConfigurationDictionary(saved)));
  EXPECT_EQ(read.unitMode, saved.unitMode);
  // Compared exactly, with no tolerance: the float has to survive storing unchanged.
  EXPECT_EQ(read.gridInterval, saved.gridInterval);
  EXPECT_EQ(read.gridCount, saved.gridCount);
  EXPECT_EQ(read.gridColor, saved.gridColor);
  EXPECT_EQ(read.frameVisible, saved.frameVisible);
  EXPECT_EQ(read.frameType, saved.frameType);
  EXPECT_EQ(read.arrangementInterval, saved.arrangementInterval);
  EXPECT_EQ(read.order, saved.order);
}

TEST(StoredPageFormat, OnlyAPageFormatWithAPaperIsTaken) {
  platform::PMPaper paper;
  paper.paperID = paper.name = "custom";
  paper.width = 1000;
  paper.height = 2000;
  paper.margins = {8.5, 8.5, 8.5, 8.5};
  auto pageFormat = platform::PMCreatePageFormatWithPMPaper(paper);
  pageFormat->orientation = platform::kPMLandscape;
  platform::Data data;
  // The reads below depend on this data, so a failed conversion ends the test.
  ASSERT_EQ(platform::PMPageFormatCreateDataRepresentation(*pageFormat,
                                                           platform::kPMDataFormatXMLMinimal, &data),
            platform::kPMNoError);
  const auto read = readStoredPageFormat(Value(data));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->orientation, platform::kPMLandscape);
  // Landscape does not swap the paper's sides: its width is still 1000, not 2000.
  EXPECT_EQ(read->paper->width, 1000);
  // Bytes of the right type that do not parse give null, as do plain text and an empty value.
  EXPECT_EQ(readStoredPageFormat(Value(platform::Data{'<', 'x', '>'})), nullptr);
  EXPECT_EQ(readStoredPageFormat(Value("pageFormat")), nullptr);
  EXPECT_EQ(readStoredPageFormat(Value()), nullptr);
}

TEST(UnitConversions, TenthsOfMillimetresAndPoints) {
  // 6096 tenths of a millimetre are 609.6 mm, or 24 inches, and 24 * 72 = 1728 points.
  EXPECT_EQ(millimeterToPoint(6096), 1728.0f);
  EXPECT_EQ(millimeterToPoint(9144), 2592.0f);
  EXPECT_EQ(pointToMillimeter(72), 254);
  // 283.46 / 72 * 254 is about 999.98, which rounds to 1000.
  EXPECT_EQ(pointToMillimeter(283.46f), 1000);
  EXPECT_EQ(pointToMillimeter(1.0f), 4);  // 3.53 rounds up
  // Starts at 7 so that the check after the failed conversion shows the output being overwritten
  // with 0, not left alone.
  float value = 7;
  EXPECT_FALSE(cfnumberTofloat(Value("3"), &value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(cfnumberTofloat(Value(2.5), &value));
  EXPECT_EQ(value, 2.5f);
  EXPECT_TRUE(cfnumberTofloat(Value(3), &value));
  EXPECT_EQ(value, 3.0f);
}

}  // namespace
