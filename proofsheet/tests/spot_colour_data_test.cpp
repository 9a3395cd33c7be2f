// The spot-colour records built from the table, the pixel test and the
// rewrite of the spot-colour area display.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "proofsheet/spot_colour_data.h"

namespace {

using proofsheet::SpotColorInfo;
using proofsheet::ZEPPVSpotColorData;

// A key is this prefix followed by the spot colour as six uppercase hex digits; the digits alone
// are not a key.
const std::string kPrefix = "KLVQFluorescentSpotColor";

// Keeps the table's order, so in tests that set these keys a record index is also the table's row
// index.
std::vector<std::string> allKeys() {
  std::vector<std::string> keys;
  for (const auto& row : proofsheet::spotColourTable()) keys.emplace_back(row.key);
  return keys;
}

TEST(SpotColourTable, ElevenRowsEachKeyedByItsOwnColour) {
  const auto table = proofsheet::spotColourTable();
  ASSERT_EQ(table.size(), 11u);
  for (const auto& row : table) {
    // Six hex digits and the terminating null.
    char hex[7];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", row.spot[0], row.spot[1], row.spot[2]);
    EXPECT_EQ(row.key, kPrefix + hex);
    EXPECT_EQ(row.spot[3], 255) << row.key;
    EXPECT_EQ(row.display[0], 255) << row.key;
  }
  // The order matters as well as the content: the pixel test below expects FF00FF at index 0 and
  // FFAA00 at index 10.
  EXPECT_EQ(table[0].key, kPrefix + "FF00FF");
  EXPECT_EQ(table[10].key, kPrefix + "FFAA00");
  EXPECT_EQ(table[9].display, (std::array<std::uint8_t, 4>{255, 148, 64, 255}));
}

TEST(SpotColourRecords, RangesAreTheSpotValuePlusOrMinusEightWithinABbyte) {
  ZEPPVSpotColorData data;
  data.setSpotColorInfo({kPrefix + "FF55FF", kPrefix + "FF00AA"});
  const auto records = data.spotColorInfo();
  ASSERT_EQ(records.size(), 2u);
  // 85 -> 77..93, 255 -> 247..255, 0 -> 0..8, 170 -> 162..178.
  SpotColorInfo first;
  // Ranges stop at the ends of a byte: red 255 gives 247..255 rather than 247..263, while green 85
  // has room on both sides and gives 77..93.
  first.spot = {255, 85, 255, 255};
  first.display = {255, 147, 198, 255};
  first.redMin = 247, first.redMax = 255;
  first.greenMin = 77, first.greenMax = 93;
  first.blueMin = 247, first.blueMax = 255;
  EXPECT_EQ(records[0], first);
  EXPECT_EQ(records[1].greenMin, 0);
  EXPECT_EQ(records[1].greenMax, 8);
  EXPECT_EQ(records[1].blueMin, 162);
  EXPECT_EQ(records[1].blueMax, 178);

  // Setting an empty list replaces the earlier records, so even the exact colour FF00FF finds
  // nothing afterwards.
  data.setSpotColorInfo({});
  EXPECT_TRUE(data.spotColorInfo().empty());
  EXPECT_FALSE(data.matchingRecord(255, 0, 255));
}

TEST(SpotColourRecords, PixelTestFindsTheFirstRecordWithinAllRanges) {
  ZEPPVSpotColorData data;
  data.setSpotColorInfo(allKeys());
  struct Case {
    int r, g, b;
    std::optional<std::size_t> record;
  };
  // All three channels must be in range at once. Green 9 falls in the gap between FF00FF's 0..8
  // and FF55FF's 77..93, so full red and blue do not help it.
  const Case cases[] = {
      {247, 8, 247, 0},            // the corner of FF00FF's ranges
      {246, 0, 255, std::nullopt},  // red one below the range
      {255, 9, 255, std::nullopt},  // green one above FF00FF's, below FF55FF's
      {255, 77, 255, 1},            // FF55FF's lowest green
      {255, 93, 247, 1},
      {255, 85, 0, 9},              // FF5500
      {250, 178, 8, 10},            // FFAA00
      {255, 255, 255, std::nullopt},
      {0, 0, 0, std::nullopt},
  };
  // The channels are ints in Case so that a failure prints numbers; a uint8_t would be streamed as
  // a character.
  for (const Case& c : cases)
    EXPECT_EQ(data.matchingRecord(static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                  static_cast<std::uint8_t>(c.b)),
              c.record)
        << c.r << ", " << c.g << ", " << c.b;
}

TEST(SpotColourRecords, AnUnknownKeyMatchesNothingAndTheOthersStillMatch) {
  ZEPPVSpotColorData data;
  // FF0000 has no row in the table, and the last key lacks the prefix.
  data.setSpotColorInfo({kPrefix + "FF0000", kPrefix + "FF5500", "FF00FF"});
  const auto records = data.spotColorInfo();
  // An unknown key still takes its place as a default record, so FF5500 stays at index 1 and
  // indexes keep following the list that was set.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], SpotColorInfo{});
  EXPECT_EQ(records[2], SpotColorInfo{});
  EXPECT_EQ(data.matchingRecord(255, 85, 0), 1u);
  EXPECT_FALSE(data.matchingRecord(255, 0, 0));
  EXPECT_FALSE(data.matchingRecord(255, 0, 255));
}

TEST(SpotColourRewrite, ModesKeepOrRecolourSpotPixelsAndWhitenTheRest) {
  ZEPPVSpotColorData data;
  data.setSpotColorInfo({kPrefix + "FF5500", kPrefix + "FF00FF"});
  // FF5500 near miss of green, a grey, FF00FF slightly off: fourth bytes 1..4.
  const std::vector<std::uint8_t> source = {255, 85, 0, 1,  250, 80, 5, 2,
                                            128, 128, 128, 3, 252, 4, 250, 4};
  // Both inexact pixels count as spot colours: 250, 80, 5 lies within FF5500's 247..255, 77..93,
  // 0..8, and 252, 4, 250 within FF00FF's 247..255, 0..8, 247..255.
  struct Case {
    std::uint16_t mode;
    std::vector<std::uint8_t> expected;
  };
  const Case cases[] = {
      // The area display: spot pixels as rendered, everything else white.
      {16, {255, 85, 0, 1, 250, 80, 5, 2, 255, 255, 255, 3, 252, 4, 250, 4}},
      // Low four bits 1: each record's display colour.
      {1, {255, 148, 64, 1, 255, 148, 64, 2, 255, 255, 255, 3, 255, 134, 191, 4}},
      {0x11, {255, 148, 64, 1, 255, 148, 64, 2, 255, 255, 255, 3, 255, 134, 191, 4}},
  };
  for (const Case& c : cases) {
    // Starting from zeros shows that the fourth bytes 1..4 are carried over from the source, even
    // for pixels turned white.
    std::vector<std::uint8_t> output(source.size(), 0);
    // The second argument counts pixels, not bytes: 4 pixels for 16 bytes.
    EXPECT_TRUE(data.replaceSpotColor(source, 4, output, c.mode)) << c.mode;
    EXPECT_EQ(output, c.expected) << c.mode;
  }
}

TEST(SpotColourRewrite, NothingIsWrittenForAnOffModeOrAShortBufferAndWhiteAnswersNo) {
  ZEPPVSpotColorData data;
  data.setSpotColorInfo(allKeys());
  const std::vector<std::uint8_t> spot = {255, 0, 255, 9, 255, 0, 255, 9};
  // The sevens are a marker: any write by a refused call would show.
  std::vector<std::uint8_t> output(8, 7);
  EXPECT_FALSE(data.replaceSpotColor(spot, 2, output, 0x100));  // low byte 0
  EXPECT_FALSE(data.replaceSpotColor(spot, 3, output, 16));     // source too short
  // Room for one pixel of the two: the call refuses outright instead of writing the part that
  // fits.
  std::vector<std::uint8_t> shortOutput(4, 7);
  EXPECT_FALSE(data.replaceSpotColor(spot, 2, shortOutput, 16));
  EXPECT_EQ(output, std::vector<std::uint8_t>(8, 7));
  EXPECT_EQ(shortOutput, std::vector<std::uint8_t>(4, 7));

  const std::vector<std::uint8_t> white(8, 255);
  // False here means that no spot pixel was found, not that nothing was written: the sevens left
  // in output have become 255. A caller cannot take false as a sign that its buffer is untouched.
  EXPECT_FALSE(data.replaceSpotColor(white, 2, output, 16));
  EXPECT_EQ(output, std::vector<std::uint8_t>(8, 255));
}

}  // namespace
