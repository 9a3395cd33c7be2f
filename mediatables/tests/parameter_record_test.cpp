// Look-ups on the parameter record and the older database tables.
#include "parameter_record.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "database_tables.h"
#include "model_fixture.h"
#include "table_file.h"
#include "temp_dir.h"

namespace {

using namespace mediatablestest;
using namespace mediatables;

// Checks the parameter record QkParm from several sides: its byte layout, its conversion to and
// from the item list of a query, the rewriting of its values through a table file, and the table
// type picked from its selector fields. Tests that need a table file build a model in memory,
// encode it, write it to a temporary folder and pass the open handle to the look-up. The format
// look-up gets no handle: the record itself carries the folder and the file name, so rewriting
// that file between two calls changes the answer.
TEST(ParameterRecord, LayoutMatchesTheCommandTableSession) {
  EXPECT_EQ(offsetof(QkParm, mediaType), 2u);
  EXPECT_EQ(offsetof(QkParm, tableTypeIndex), 8u);
  EXPECT_EQ(offsetof(QkParm, word14), 14u);
  EXPECT_EQ(offsetof(QkParm, grayScale), 16u);
  EXPECT_EQ(offsetof(QkParm, resolutionX), 18u);
  EXPECT_EQ(offsetof(QkParm, resolutionY), 22u);
  EXPECT_EQ(offsetof(QkParm, deviceWord14), 26u);
  EXPECT_EQ(offsetof(QkParm, deviceWord10), 88u);
  EXPECT_EQ(offsetof(QkParm, printQuality), 94u);
  EXPECT_EQ(offsetof(QkParm, tableSelector), 96u);
  EXPECT_EQ(offsetof(QkParm, tableKey), 104u);
  EXPECT_EQ(offsetof(QkParm, deviceWord16), 112u);
  EXPECT_EQ(offsetof(QkParm, marginType), 114u);
  EXPECT_EQ(offsetof(QkParm, deviceWord360), 130u);
}

class ParameterLookups : public ::testing::Test {
 protected:
  // Each call writes to the same name, mpi.tbl, so a later model replaces the earlier one on disk.
  // Tests finish their look-ups on one handle before they open the next model.
  OpenFile open(const ModelOptions& options = {}) {
    return openBytes(dir_.path() / "mpi.tbl",
                     mediatables::writer::encodeTableFile(buildModel(options)));
  }
  // GoogleTest builds the fixture anew for each test, so no table file carries over from one test
  // to another.
  TempDir dir_;
};

TEST_F(ParameterLookups, SettingsRoundTripThroughAQuery) {
  QkParm parameters{};
  // Values count up from 1 in the order of kParmSettingChannels, so a value names the position of
  // its channel: 8 in grayScale means the eighth channel. As no two are equal, two channels
  // landing in one field would show.
  int16_t value = 1;
  for (int16_t channel : kParmSettingChannels)
    ASSERT_TRUE(setParmSetting(parameters, channel, value++));
  EXPECT_EQ(parameters.mediaType, 1);
  EXPECT_EQ(parameters.printQuality, 2);
  EXPECT_EQ(parameters.grayScale, 8);
  EXPECT_EQ(parameters.marginType[0], 10);
  EXPECT_FALSE(setParmSetting(parameters, 2, 5));

  std::vector<tagQkQuery> items(kMPILMaxItems);
  tagRVAL query{0, items.data(), nullptr};
  CopyQkParmTOQuery(parameters, query);
  // Index 9 is the tenth channel and carries 10, the value found in marginType[0] above, so the
  // query lists the settings in the order of the channel array.
  ASSERT_EQ(query.wCount, 17);
  EXPECT_EQ(items[9].channel, 35);
  EXPECT_EQ(items[9].value, 10);

  // Starts from zeros while the settings run from 1 to 17, so a setting lost on the way stays 0
  // and fails the compare of the whole record.
  QkParm copy{};
  EXPECT_EQ(CopyResultTOQkParm(query, copy), 0);
  EXPECT_EQ(std::memcmp(&copy, &parameters, sizeof copy), 0);
  items[0].channel = 2;  // not a setting of the record
  EXPECT_EQ(CopyResultTOQkParm(query, copy), -1);
}

TEST_F(ParameterLookups, RewriteAppliesFromFormatFiveOnly) {
  QkParm parameters{};
  parameters.mediaType = 50;
  parameters.printQuality = 10;
  QkParm rewritten{};

  auto formatFive = open();
  EXPECT_EQ(CM3FakeQKParm(formatFive.get(), parameters, rewritten), 0);
  EXPECT_EQ(rewritten.printQuality, 11);
  EXPECT_EQ(rewritten.mediaType, 50);

  parameters.mediaType = 0;  // meets the (0x8000, 0x8000) "keep" record
  EXPECT_EQ(CM3FakeQKParm(formatFive.get(), parameters, rewritten), 0);
  // The record still held 11 from the call before, so 10 shows that the output is written even
  // when the table keeps the value.
  EXPECT_EQ(rewritten.printQuality, 10);

  ModelOptions old;
  old.formatType = 4;
  auto formatFour = open(old);
  parameters.mediaType = 50;
  EXPECT_EQ(CM3FakeQKParm(formatFour.get(), parameters, rewritten), 0);
  // The same input gave 11 under format five. Here it comes back unchanged with status 0, so an
  // older format is not an error.
  EXPECT_EQ(rewritten.printQuality, 10);

  ModelOptions badAnswer;
  // The single record has no keys, so it matches whatever is asked, and it answers with channel 2,
  // which the record has no setting for. The rewrite then fails with -1.
  badAnswer.replace[1037] = itemTable({}, {{{}, {2, 1, 1}}}, TableKind::FirstMatch);
  auto bad = open(badAnswer);
  EXPECT_EQ(CM3FakeQKParm(bad.get(), parameters, rewritten), -1);
}

TEST_F(ParameterLookups, TableTypeOfARecord) {
  mediatables::writer::TableFile file = buildModel();
  file.tables.push_back({116, 1, {1, 2, 3, 4}});  // a directory of type 116
  file.tables.push_back({120, 1, {1, 2, 3, 4}});  // and one of type 120
  auto open = openBytes(dir_.path() / "typed.tbl", mediatables::writer::encodeTableFile(file));

  struct Case {
    const char* what;
    int64_t selector;
    int32_t index;
    int64_t key;
    int32_t expected;
  };
  // Index 1 leads to type 116 and index 3 to type 124, which fits 112 + 4 * index; with 0x7fffffff
  // that no longer fits in 32 bits. A selector of 0 or less gives 12 even though a directory of
  // type 116 exists.
  const Case cases[] = {
      {"no selector: CM3 tables", 0, 1, 0, 12},
      {"negative selector", -5, 1, 0, 12},
      {"direct type 116", 1, 1, 0, 116},
      {"type 124 missing, table 1051 says 120", 1, 3, (1 << 16) | 2, 120},
      {"type 124 missing, no answer", 1, 3, (9 << 16) | 9, -1},
      {"index overflows", 1, 0x7fffffff, 0, -1},
  };
  for (const Case& c : cases) {
    QkParm parameters{};
    parameters.tableSelector = c.selector;
    parameters.tableTypeIndex = c.index;
    parameters.tableKey = c.key;
    EXPECT_EQ(GetTagID(open.get(), parameters), c.expected) << c.what;
  }
}

TEST(DatabaseTables, VersionAndFormat) {
  TempDir dir;
  mediatables::writer::TableFile file;
  file.version = "tables 2.1";
  file.tables = {{8, 1003, {0x02, 0x01, 0, 0}}, {8, 1001, {0x00, 0x05, 0, 0}}};
  writeBytes(dir.path() / "db.tbl", mediatables::writer::encodeTableFile(file));

  char text[32] = {};
  EXPECT_EQ(GetDataBaseVersion("db.tbl", dir.str().c_str(), text, sizeof text), 0);
  EXPECT_STREQ(text, "tables 2.1");
  char small[5] = {};
  // The version has 10 characters and needs 11 bytes with its closing zero, so 5 bytes are refused
  // with an error, not filled with a shortened text.
  EXPECT_EQ(GetDataBaseVersion("db.tbl", dir.str().c_str(), small, sizeof small), -128);
  EXPECT_EQ(GetDataBaseVersion("none.tbl", dir.str().c_str(), text, sizeof text), -138);

  std::string folder = dir.str();
  QkParm parameters{};
  std::strcpy(parameters.tableName, "db.tbl");
  // The record keeps a bare pointer into folder, so the string must outlive the calls and stay
  // unmodified.
  parameters.nameTablePath = folder.data();
  // Table 1001 comes first by ID; its low byte is 0, so the format is 0.
  EXPECT_EQ(GetQKDataBaseFormat(parameters), 0);

  file.tables = {{8, 1003, {0x02, 0x01, 0, 0}}};
  writeBytes(dir.path() / "db.tbl", mediatables::writer::encodeTableFile(file));
  // With table 1001 gone, the bytes 02 01 of table 1003 decide, read low byte first: 0x02 + 0x01 *
  // 256 = 0x0102.
  EXPECT_EQ(GetQKDataBaseFormat(parameters), 0x0102);

  file.tables.push_back({8, 2000, {9}});
  writeBytes(dir.path() / "db.tbl", mediatables::writer::encodeTableFile(file));
  // Table 1003 is still in the file, yet the presence of table 2000 changes the answer to 3.
  EXPECT_EQ(GetQKDataBaseFormat(parameters), 3);

  std::strcpy(parameters.tableName, "../db.tbl");
  EXPECT_EQ(GetQKDataBaseFormat(parameters), -138);
}

}  // namespace
