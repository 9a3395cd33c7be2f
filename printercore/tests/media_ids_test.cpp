// Media keywords, 32-bit and 16-bit media IDs, identifier tables and the ICC
// profile index.
#include "printercore/media_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printercore/status.h"
#include "test_support.h"

namespace {

// Holds the keyword up to the last UUID group; a case adds the 12 digits of that group, which
// makes 24 + 36 = 60 characters.
const std::string kPrefix = "custom-media-type-kelvo-00000000-0000-0000-0000-";

platform::ppd::File mediaDatabasePPD() {
  return platform::ppd::open(
      printercoretest::fixturePPD(printercoretest::kMediaDatabasePPD).c_str());
}

TEST(MediumIDHash, DerivesTheIDFromTheKeywordsUUID) {
  struct Case {
    std::wstring keyword;
    bool derived;
    std::uint32_t id;
  };
  // For the first row, g3 is 1 and g5 is 0xA001: 16777216 + 40961 + 1024 = 16819201. In the row
  // with g4 = 1, 2^48 leaves 1048576 modulo 0xFFFC00, so the ID is 1049600. Since the remainder
  // stays below 0xFFFC00, adding 1024 reaches at most 0xFFFFFF and cannot spill into the top byte
  // taken from g3. It also keeps derived IDs from falling below 1024.
  const Case cases[] = {
      // ((g3 mod 256) << 24) + ((g4 << 48) + g5) mod 0xFFFC00 + 1024
      {L"custom-media-type-kelvo-00000000-0000-0001-0000-00000000A001", true, 16819201u},
      {L"custom-media-type-kelvo-00000000-0000-0000-0000-000000000044", true, 1092u},
      // g1 and g2 do not count; g3 counts modulo 256.
      {L"custom-media-type-kelvo-FFFFFFFF-ABCD-0101-0000-000000000044", true, 16778308u},
      // g4 shifted past 48 bits wraps, and the sum is taken modulo 0xFFFC00.
      {L"custom-media-type-kelvo-00000000-0000-0000-0001-000000000000", true,
       static_cast<std::uint32_t>((1ull << 48) % 16776192ull + 1024)},
      {L"custom-media-type-kelvo-00000000-0000-0000-0000-00000000044", false, 0},  // 59 characters
      {L"custom-media-type-kelvo-00000000-0000-0000-000000000000044", false, 0},   // four groups
      {L"custom-media-type-kelvo-00000000-0000-0000-0000-000000000044-000000000000", false,
       0},  // too long
  };
  for (const Case& c : cases) {
    std::uint32_t id = 7;
    EXPECT_EQ(ZEPUtilsCreateMediumIDHash(c.keyword.c_str(), &id), c.derived)
        << std::string(c.keyword.begin(), c.keyword.end());
    // The ID is compared only after a successful derivation; for refused keywords the return value
    // is what counts.
    if (c.derived) {
      EXPECT_EQ(id, c.id);
    }
  }
  std::uint32_t id = 0;
  EXPECT_FALSE(ZEPUtilsCreateMediumIDHash(nullptr, &id));
}

TEST(MediaID, KeywordsConvertThroughTheTableOrTheirUUID) {
  struct Case {
    std::string keyword;
    std::int16_t model;  // 0: the built-in table
    int status;
    std::uint32_t id;
  };
  // The table is asked first, ignoring case, and the UUID is the fallback. The same keyword can
  // therefore differ by model: the one ending in 7 is 16 for model 586, but model 462 has no ID in
  // that row and derives 7 + 1024 = 1031. A word that is neither in the table nor carries a UUID
  // fails.
  const Case cases[] = {
      {kPrefix + "000000000044", 0, kPCNoErr, 0},  // from the table, not the derived 1092
      {"CUSTOM-MEDIA-TYPE-KELVO-00000000-0000-0000-0000-00000000011b", 0, kPCNoErr, 50},
      {"custom-media-type-kelvo-00000000-0000-0000-000F-000000000001", 0, kPCNoErr, 200},
      {kPrefix + "000000000007", 0, kPCNoErr, 16},
      // Rows without a media ID are passed over: the UUID decides.
      {kPrefix + "000000002010", 0, kPCNoErr, 0x2010 + 1024},
      {kPrefix + "000000000007", 462, kPCNoErr, 7 + 1024},
      {kPrefix + "000000000007", 586, kPCNoErr, 16},
      {kPrefix + "000000002011", 650, kPCNoErr, 0x2011 + 1024},
      {kPrefix + "000000002011", 586, kPCNoErr, 8},
      {kPrefix + "00000000ABCD", 0, kPCNoErr, 0xABCD + 1024},
      {"plain", 0, kPCErrGeneric, 0},
  };
  for (const Case& c : cases) {
    std::string buffer = c.keyword;
    // The extra zero byte terminates the keyword, and the size passed in the record includes it.
    buffer.resize(buffer.size() + 1);
    // 999 marks the ID as untouched, so the check below can prove that a failed conversion does
    // not write it.
    ZEPMediaIDRecord record{buffer.data(), buffer.size(), 999};
    // A last argument of 0 converts from keyword to ID; the next test passes 1 for the other
    // direction.
    const int status = c.model == 0
                           ? ZEPUtilsConvertMediaID(nullptr, &record, 0)
                           : ZEPUtilsConvertMediaIDWithModelID(nullptr, &record, 0, c.model);
    EXPECT_EQ(status, c.status) << c.keyword << " model " << c.model;
    EXPECT_EQ(record.mediaID, c.status == kPCNoErr ? c.id : 999u)
        << c.keyword << " model " << c.model;
  }
  ZEPMediaIDRecord noBuffer{nullptr, 0, 0};
  EXPECT_EQ(ZEPUtilsConvertMediaID(nullptr, &noBuffer, 0), kPCErrBadParam);
  EXPECT_EQ(ZEPUtilsConvertMediaID(nullptr, nullptr, 0), kPCErrBadParam);
}

TEST(MediaID, IDsConvertToKeywordsThroughThePPD) {
  auto ppd = mediaDatabasePPD();
  ASSERT_NE(ppd, nullptr);
  char buffer[128];
  ZEPMediaIDRecord record{buffer, sizeof buffer, 16819201u};
  ASSERT_EQ(ZEPUtilsConvertMediaID(ppd.get(), &record, 1), kPCNoErr);
  EXPECT_STREQ(buffer, "custom-media-type-kelvo-00000000-0000-0001-0000-00000000A001");

  record.mediaID = 12345;
  // An ID cannot be turned back into a UUID by calculation, so one that the PPD does not list has
  // no keyword.
  EXPECT_EQ(ZEPUtilsConvertMediaID(ppd.get(), &record, 1), kPCErrGeneric);
  // The built-in table knows 16 when converting from a keyword, but this direction does not fall
  // back on it.
  record.mediaID = 16;
  EXPECT_EQ(ZEPUtilsConvertMediaID(nullptr, &record, 1), kPCErrGeneric);  // needs the PPD

  // A keyword that does not fit the caller's buffer is not written.
  char small[20] = "untouched";
  // A full media keyword takes 60 characters and a terminator, far more than these 20 bytes.
  // Nothing is cut short: the old text must remain whole.
  ZEPMediaIDRecord tight{small, sizeof small, 16};
  EXPECT_EQ(ZEPUtilsConvertMediaID(ppd.get(), &tight, 1), kPCErrGeneric);
  EXPECT_STREQ(small, "untouched");
}

TEST(MediaID2, SixteenAndThirtyTwoBitIDs) {
  auto ppd = mediaDatabasePPD();
  struct Case {
    bool withPPD;
    int direction;
    std::int16_t id16;
    std::uint32_t id32;
    int status;
    std::int16_t expected16;
    std::uint32_t expected32;
  };
  // Direction 1 goes from 16 to 32 bits and direction 0 goes back; other values fail. With the PPD
  // the numbers are looked up as pairs, such as 3 and 16819201. Without it the number stays the
  // same, provided the built-in table has it: 16 passes and 17 does not. A failure leaves both
  // fields as they were.
  const Case cases[] = {
      {true, 1, 3, 0, kPCNoErr, 3, 16819201u},
      {true, 0, -1, 50, kPCNoErr, 2, 50},
      {true, 1, 9, 0, kPCErrGeneric, 9, 0},
      {false, 1, 16, 0, kPCNoErr, 16, 16},  // the built-in table: same number
      {false, 0, 0, 200, kPCNoErr, 200, 200},
      {false, 1, 17, 0, kPCErrGeneric, 17, 0},
      {false, 2, 16, 0, kPCErrGeneric, 16, 0},
  };
  // The PPD's pairs read once into an index answer the same.
  const ZEPMediaID2Index index(ppd.get());
  for (const Case& c : cases) {
    ZEPMediaID2Record record{c.id16, c.id32};
    EXPECT_EQ(ZEPUtilsConvertMediaID2(c.withPPD ? ppd.get() : nullptr, &record, c.direction),
              c.status)
        << c.id16 << "/" << c.id32;
    EXPECT_EQ(record.mediaID16, c.expected16);
    EXPECT_EQ(record.mediaID32, c.expected32);
    // The index is built from the PPD, so the rows for the built-in table do not apply to it.
    if (!c.withPPD) continue;
    ZEPMediaID2Record indexed{c.id16, c.id32};
    EXPECT_EQ(index.convert(&indexed, c.direction), c.status) << c.id16 << "/" << c.id32;
    EXPECT_EQ(indexed.mediaID16, c.expected16);
    EXPECT_EQ(indexed.mediaID32, c.expected32);
  }
  EXPECT_EQ(ZEPUtilsConvertMediaID2(nullptr, nullptr, 1), kPCErrGeneric);
  EXPECT_EQ(index.convert(nullptr, 1), kPCErrGeneric);
}

TEST(MediaIDLists, UnknownIDsAreNumberedFrom1000) {
  // 3 and 16 are known and keep their numbers. 70000 and 999 are not, and take 1000 and 1001 in
  // the order they appear; 70000 would not fit into 16 bits anyway.
  const std::uint32_t input[] = {3, 16, 70000, 999};
  std::int16_t output[4] = {};
  ASSERT_EQ(ZEPUtilsConvertMediaID32to16Bundle(input, output), kPCNoErr);
  EXPECT_EQ(std::vector<std::int16_t>(output, output + 4),
            (std::vector<std::int16_t>{3, 16, 1000, 1001}));

  // Model 462 has no media ID for the row of 16: it is unknown there.
  const std::uint32_t withModel[] = {2, 16, 0};
  // Numbering starts again at 1000 for each call, so such a number has meaning only within its own
  // list.
  std::int16_t modelOutput[3] = {};
  ASSERT_EQ(ZEPUtilsConvertMediaID32to16BundleWithModelID(withModel, modelOutput, 462), kPCNoErr);
  EXPECT_EQ(std::vector<std::int16_t>(modelOutput, modelOutput + 3),
            (std::vector<std::int16_t>{2, 1000, 0}));

  // A list that begins with zero holds no IDs and is an error, as is a null list.
  const std::uint32_t empty[] = {0};
  EXPECT_EQ(ZEPUtilsConvertMediaID32to16Bundle(empty, output), kPCErrGeneric);
  EXPECT_EQ(ZEPUtilsConvertMediaID32to16Bundle(nullptr, output), kPCErrGeneric);
  EXPECT_EQ(ZEPUtilsConvertMediaID32to16Bundle(input, nullptr), kPCErrGeneric);

  EXPECT_TRUE(ZEPUtilsIsComComID(165));
  EXPECT_FALSE(ZEPUtilsIsComComID(1));
  EXPECT_TRUE(
      ZEPUtilsIsComComMedia("custom-media-type-kelvo-00000000-0000-0000-0000-000000004028"));
  EXPECT_FALSE(ZEPUtilsIsComComMedia("stationery"));
  EXPECT_FALSE(ZEPUtilsIsComComMedia(nullptr));
}

TEST(ConvertID, KeywordsAndIDsByTable) {
  auto ppd = mediaDatabasePPD();
  struct Case {
    const char* what;
    bool withPPD;
    int kind;
    std::int16_t type;
    std::int16_t option;
    std::string keyword;  // input for kind 3
    std::int16_t id;      // input for kind 2
    int status;
    std::string expectedKeyword;
    std::int16_t expectedID;
  };
  // Kind 3 turns a keyword into an ID and picks the table by type: 1 media, 2 paper, 3 input bin,
  // 4 media chain. Kind 2 goes the other way and picks it by option: 10 paper, 1 media, 99 input
  // bin. The media chain is the exception, needing type 4 together with option 1 both ways. Input
  // bins and the media chain come from the PPD, so "auto" without one fails.
  const Case cases[] = {
      {"paper keyword", false, 3, 2, 0, "ISO_A4_210x297mm", 0, kPCNoErr, "", 3},
      {"paper ID", false, 2, 0, 10, "", 105, kPCNoErr, "jis_b2_515x728mm", 0},
      {"media keyword", false, 3, 1, 0, "custom-media-type-kelvo-37", 0, kPCNoErr, "", 10000},
      {"media ID", false, 2, 0, 1, "", 0, kPCNoErr, "stationery", 0},
      {"input bin needs the PPD", false, 3, 3, 0, "auto", 0, kPCErrGeneric, "", 0},
      {"input bin", true, 3, 3, 0, "Roll_Auto", 0, kPCNoErr, "", 22},
      {"input bin ID", true, 2, 0, 99, "", 10, kPCNoErr, "inputbin_p10", 0},
      {"input bin ID 0", true, 2, 0, 99, "", 0, kPCErrGeneric, "", 0},
      {"media chain keyword", true, 3, 4, 1,
       "custom-media-type-kelvo-00000000-0000-0001-0000-00000000A001", 0, kPCNoErr, "", 3},
      {"media chain ID", true, 2, 4, 1, "", 1, kPCNoErr,
       "custom-media-type-kelvo-00000000-0000-0000-0000-000000000007", 0},
      {"media chain without option 1", true, 3, 4, 0, "x", 0, kPCErrBadParam, "", 0},
      {"unknown paper", false, 3, 2, 0, "A4", 0, kPCErrGeneric, "", 0},
      {"bad type", false, 3, 9, 0, "x", 0, kPCErrBadParam, "", 0},
      {"bad option", false, 2, 0, 5, "", 3, kPCErrBadParam, "", 0},
  };
  for (const Case& c : cases) {
    char buffer[128] = {};
    // copy adds no terminator; the zeroed buffer and the spared last byte provide it.
    c.keyword.copy(buffer, sizeof buffer - 1);
    ZEPConvertIDRecord record{buffer, sizeof buffer, c.id, c.type, c.option};
    EXPECT_EQ(ZEPUtilsConvertID(c.withPPD ? ppd.get() : nullptr, &record, c.kind), c.status)
        << c.what;
    // After a failure only the status is checked, so the table's expected keyword and ID mean
    // nothing in those rows.
    if (c.status != kPCNoErr) continue;
    if (c.kind == 3) {
      EXPECT_EQ(record.ID, c.expectedID) << c.what;
    }
    if (c.kind == 2) {
      EXPECT_EQ(std::string(buffer), c.expectedKeyword) << c.what;
    }
  }

  // Without a keyword buffer only "no value set" IDs are answered.
  ZEPConvertIDRecord none{nullptr, 0, 0, 2, 0};
  EXPECT_EQ(ZEPUtilsConvertID(nullptr, &none, 3), kPCNoErr);
  EXPECT_EQ(none.ID, kZEPNoPaperSizeID);
  // Here type is 0 and option 1 selects media, so option can choose the table for kind 3 as well.
  none = ZEPConvertIDRecord{nullptr, 0, 0, 0, 1};
  EXPECT_EQ(ZEPUtilsConvertID(nullptr, &none, 3), kPCNoErr);
  EXPECT_EQ(none.ID, kZEPNoMediaTypeID);
  // Input bins have no such ID, and kind 2 has nowhere to write its keyword, so both are bad
  // parameters.
  none = ZEPConvertIDRecord{nullptr, 0, 0, 3, 0};
  EXPECT_EQ(ZEPUtilsConvertID(nullptr, &none, 3), kPCErrBadParam);
  EXPECT_EQ(ZEPUtilsConvertID(nullptr, &none, 2), kPCErrBadParam);
  EXPECT_EQ(ZEPUtilsConvertID(nullptr, nullptr, 3), kPCErrBadParam);

  // A keyword that does not fit is not copied.
  char tiny[4] = "abc";
  // ID 3 with option 10 is the A4 paper size, whose keyword needs 17 bytes with its terminator;
  // the buffer has 4.
  ZEPConvertIDRecord small{tiny, sizeof tiny, 3, 0, 10};
  EXPECT_EQ(ZEPUtilsConvertID(nullptr, &small, 2), kPCErrGeneric);
  EXPECT_STREQ(tiny, "abc");
}

TEST(ICCProfileIndex, WalksTheThresholdsOfTheProfileType) {
  struct Case {
    std::int32_t media;
    std::int16_t type;
    int status;
    std::int16_t index;
  };
  // The amount added grows with the media number. For type 8 it is 0 up to 79, 4 at 80 and 85, 814
  // at 199 and 200, and 816 at 283. Type 16 has steps of its own: 90 becomes 93 and 190 becomes
  // 195.
  const Case cases[] = {
      {85, 8, kPCNoErr, 89},
      {199, 8, kPCNoErr, 1013},
      {0, 8, kPCNoErr, 0},
      {79, 8, kPCNoErr, 79},
      {80, 8, kPCNoErr, 84},
      {200, 8, kPCNoErr, 1014},
      {283, 8, kPCNoErr, 1099},
      {290, 8, kVQErrMediaIDOutOfRange, 290},
      {284, 16, kVQErrMediaIDOutOfRange, 284},
      {90, 16, kPCNoErr, 93},
      {190, 16, kPCNoErr, 195},
      {85, 4, kVQErrUnknownProfileType, 85},
      {250, 4, kVQErrUnknownProfileType, 1050},
  };
  for (const Case& c : cases) {
    // Starting from -1 shows that the index is written on errors too: 290 comes back unchanged
    // with the range error, and type 4 turns 250 into 1050 while reporting an unknown type.
    // Callers must check the status before using the index.
    std::int16_t index = -1;
    EXPECT_EQ(ZEPUtilsGetSupportICCProfileIndex(c.media, &index, c.type), c.status)
        << c.media << "/" << c.type;
    EXPECT_EQ(index, c.index) << c.media << "/" << c.type;
  }
}

}  // namespace
