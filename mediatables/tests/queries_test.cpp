// Every query type of the media tables interface, answered from a fixture
// file, and what a missing table or a bad file does to each.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mediatables/mediatables.h"
#include "model_fixture.h"
#include "table_file.h"
#include "temp_dir.h"

namespace {

using namespace mediatablestest;

// Asks the media tables interface questions about a small model file and compares the items, paper
// measures and status that come back. A Query serves both ways: its items carry the settings in
// and the answer out. The fixture's install writes a model under a fixed name and ask sends a
// Query to that file, so a test installs first, and a second install replaces the earlier model.
// Later tests leave out or swap single tables, or damage the bytes, to see which status comes
// back.
struct Query {
  std::vector<tagQkQuery> items = std::vector<tagQkQuery>(kMPILMaxItems);
  tagQKPaperSize paper{};
  // Points at this object's own items and paper. These must be declared first, as members are
  // initialised in order of declaration, and a copied Query would still point into the original.
  tagRVAL record{0, items.data(), &paper};

  explicit Query(std::vector<std::pair<int16_t, uint16_t>> settings = {}) {
    // wCount is both the next free position and the final count; the constructor does not check it
    // against kMPILMaxItems. The settings go in with flag 1.
    for (auto [channel, value] : settings) items[record.wCount++] = {channel, value, 1};
  }
  std::vector<Item> answer() const {
    std::vector<Item> out;
    // Reads only the first wCount items, since the places behind them may hold old settings.
    for (int i = 0; i < record.wCount; ++i)
      out.push_back({items[i].channel, items[i].value, items[i].flag});
    return out;
  }
};

class MediaQueries : public ::testing::Test {
 protected:
  // Encodes the standard model with the given changes, so each test states just how its file
  // differs.
  void install(const ModelOptions& options = {}) {
    writeBytes(dir_.path() / kName, mediatables::writer::encodeTableFile(buildModel(options)));
  }
  // Names the file afresh in each call, so an install between two calls takes effect at once.
  int16_t ask(int16_t type, Query& query) {
    return MPILGetInfo(type, &query.record, kName, dir_.str().c_str());
  }

  static constexpr const char* kName = "mpi_6110.tbl";
  TempDir dir_;
};

TEST_F(MediaQueries, ItemQueriesAnswerTheMatchingRecords) {
  install();
  struct Case {
    int16_t type;
    std::vector<std::pair<int16_t, uint16_t>> settings;
    std::vector<Item> expected;
  };
  // The comparison includes order and flags. 0xfed4 is -300 when read as a signed 16-bit number,
  // as channel 51 can hold negative values in an unsigned field. The duplex query gets 99 for
  // channel 10 and still returns 3 and 13, so that setting does not filter its answer.
  const Case cases[] = {
      {kMPILEnumDef, {{5, 70}}, {{1, 200, 1}, {10, 3, 4}}},  // no keys taken from the record
      {kMPILGetOverMargin, {{10, 3}}, {{51, 0xfed4, 1}, {52, 250, 1}}},
      {kMPILGetOverMargin, {{10, 13}}, {{51, 0, 1}}},
      {kMPILGetMediaSupplyInfo, {{5, 70}}, {{1, 0, 1}, {10, 3, 1}, {125, 1, 1}}},
      {kMPILGetDuplexAutoInfo, {{10, 99}}, {{10, 3, 1}, {10, 13, 1}}},
      {kMPILGetMarginInfo, {{10, 3}}, {{108, 1, 1}, {108, 2, 1}, {35, 0, 1}}},
      {kMPILGetMarginInfo, {{10, 5}}, {{108, 2, 1}, {35, 0, 1}}},
      {kMPILGetTOLMSupplyCommandInfo, {{5, 72}}, {{99, 2, 1}}},
      {kMPILGetOverMarginRoll, {{5, 71}}, {{51, 0, 1}}},
      {kMPILGetPaperSizeInfo, {{5, 71}}, {{112, 3, 1}, {113, 5, 1}, {113, 7, 1}}},
      {kMPILGetOverSizeMargin, {{10, 3}}, {{114, 1, 1}}},
      {kMPILGetTOLMEjectCommandInfo, {{5, 73}}, {{117, 3, 1}}},
      {kMPILGetSupplyInfoEject, {{5, 72}}, {{116, 1, 1}, {116, 2, 1}}},
  };
  for (const Case& c : cases) {
    // Built anew for each row, because the answer overwrites the settings.
    Query query(c.settings);
    EXPECT_EQ(ask(c.type, query), 0) << "query " << c.type;
    EXPECT_EQ(query.answer(), c.expected) << "query " << c.type;
  }
}

TEST_F(MediaQueries, EnumAllGivesEveryValueAndTheCustomLimits) {
  install();
  Query query({{5, 72}});
  ASSERT_EQ(ask(kMPILEnumAll, query), 0);
  // The setting that went in, 72 on channel 5, is gone: the answer starts at item 0 and replaces
  // it. On channel 5 just 70 and 71 are listed, while 72 appears under channel 111.
  EXPECT_EQ(query.answer(),
            (std::vector<Item>{
                {5, 70, 1}, {5, 71, 1}, {10, 3, 1}, {10, 256, 1}, {111, 71, 1}, {111, 72, 1}}));
  EXPECT_EQ(query.paper.customMinWidth, kMinWidth);
  EXPECT_EQ(query.paper.customMaxWidth, kMaxWidth);
  EXPECT_EQ(query.paper.customMinHeight, kMinHeight);
  EXPECT_EQ(query.paper.customMaxHeight, kMaxHeight);
}

TEST_F(MediaQueries, SupplyQueryTakesCustomLimitsFromTable1048) {
  install();
  Query query({{5, 70}});
  ASSERT_EQ(ask(kMPILGetMediaSupplyInfo, query), 0);
  // This query fills the same four limit fields as kMPILEnumAll, but for the supply asked about,
  // here 70.
  EXPECT_EQ(query.paper.customMinWidth, 25400);
  EXPECT_EQ(query.paper.customMaxWidth, 101600);
  EXPECT_EQ(query.paper.customMinHeight, 25400);
  EXPECT_EQ(query.paper.customMaxHeight, 1500000);
}

TEST_F(MediaQueries, MarginOfStandardAndCustomSizes) {
  install();
  struct Case {
    const char* what;
    uint16_t paperSize;
    int64_t width, height;
    int16_t status;
    int64_t top, left, printableWidth, printableHeight;
  };
  // Both offsets are differences of two fixture values, and they hold for standard and custom
  // sizes alike.
  const int64_t top = A28 - A12, left = A24 - A8;
  // Size 256 takes its width and height from the paper record. A width of 20400 loses the left
  // margin on both sides, and the result is capped at A16. The height loses top and A32, so the
  // lower margin need not equal the upper one. The limits themselves are accepted; one unit beyond
  // them is refused.
  const Case cases[] = {
      {"standard size", 3, 0, 0, 0, top, left, A16, A20},
      {"custom, narrower than A16", 256, 20400, 50000, 0, top, left, 20400 - 2 * left,
       50000 - top - A32},
      {"custom, width capped by A16", 256, 60000, 50000, 0, top, left, A16, 50000 - top - A32},
      {"custom at the limits", 256, kMinWidth, kMaxHeight, 0, top, left,
       std::min<int64_t>(kMinWidth - 2 * left, A16), kMaxHeight - top - A32},
      {"custom one unit too wide", 256, kMaxWidth + 1, 50000, kMPILNoMargin, 0, 0, 0, 0},
      {"custom one unit too short", 256, 50000, kMinHeight - 1, kMPILNoMargin, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Query query({{10, c.paperSize}, {1, 0}});
    query.paper.paperWidth = c.width;
    query.paper.paperHeight = c.height;
    // Filled with 77 so that the zeros expected for refused sizes prove the query clears old
    // values, even when it fails.
    query.paper.topMargin = query.paper.printableWidth = 77;  // cleared by the query
    EXPECT_EQ(ask(kMPILGetMargin, query), c.status) << c.what;
    EXPECT_EQ(query.paper.topMargin, c.top) << c.what;
    EXPECT_EQ(query.paper.leftMargin, c.left) << c.what;
    EXPECT_EQ(query.paper.printableWidth, c.printableWidth) << c.what;
    EXPECT_EQ(query.paper.printableHeight, c.printableHeight) << c.what;
  }
}

TEST_F(MediaQueries, MarginNeedsExactlyOneRecordOfDataKindTwo) {
  // Two matching records in an all-matches table: not exactly one.
  ModelOptions twoMatches;
  // Neither record has keys, so both match whatever is asked and the query gets two answers where
  // it needs one.
  twoMatches.replace[1003] =
      wordTable({}, {{{}, {0, 0, 1, 1, 1, 1, 1, 1, 1}}, {{}, {0, 0, 2, 2, 2, 2, 2, 2, 2}}}, 2,
                TableKind::AllMatches);
  ModelOptions wrongKind;
  // Exactly one record matches here, so the data kind of 0 is the only reason for the refusal.
  wrongKind.replace[1003] = wordTable({}, {{{}, {0, 0, 1, 1, 1, 1, 1, 1, 1}}}, 0);
  ModelOptions noInfo;
  // Table 1003 is still present, so the different status shows that the model information is
  // needed before a margin can be given.
  noInfo.omit = {1000};
  struct Case {
    const char* what;
    ModelOptions options;
    int16_t status;
  };
  const Case cases[] = {
      {"two margin records", twoMatches, kMPILNoMargin},
      {"margin record of kind 0", wrongKind, kMPILNoMargin},
      {"no model information", noInfo, kMPILNoModelInfo},
  };
  for (const Case& c : cases) {
    install(c.options);
    Query query({{10, 3}});
    EXPECT_EQ(ask(kMPILGetMargin, query), c.status) << c.what;
  }
}

TEST_F(MediaQueries, RollMarginFromTable1073UnlessTheOnlyRollIsNone) {
  install();
  Query roll({{5, 72}});
  ASSERT_EQ(ask(kMPILGetMarginRoll, roll), 0);
  EXPECT_EQ(roll.paper.leftMargin, 500);
  EXPECT_EQ(roll.paper.printableWidth, 90000);

  // Only roll supply 30: zero margins, status 0, and table 1073 is never read.
  ModelOptions noRoll;
  noRoll.rollSupplies = {30};
  // Leaving the table out proves that it is not read: if it were, the status would be
  // kMPILNoRollMargin, as in the mixed case below.
  noRoll.omit = {1073};
  install(noRoll);
  Query sheet({{5, 72}});
  // Non-zero start values show that the zero margins are written and not just left over.
  sheet.paper.leftMargin = sheet.paper.printableWidth = 5;
  EXPECT_EQ(ask(kMPILGetMarginRoll, sheet), 0);
  EXPECT_EQ(sheet.paper.leftMargin, 0);
  EXPECT_EQ(sheet.paper.printableWidth, 0);

  // 30 beside another roll is not "no roll".
  ModelOptions mixed;
  mixed.rollSupplies = {30, 71};
  mixed.omit = {1073};
  install(mixed);
  Query missing({{5, 71}});
  EXPECT_EQ(ask(kMPILGetMarginRoll, missing), kMPILNoRollMargin);

  // The full model is put back, since the last install left out table 1073. A supply without a
  // matching record then gives the same status as a missing table.
  install();
  Query noMatch({{5, 99}});
  EXPECT_EQ(ask(kMPILGetMarginRoll, noMatch), kMPILNoRollMargin);
}

TEST_F(MediaQueries, DiscTrayFillsTheTrayForm) {
  install();
  Query query({{40, 1}});
  ASSERT_EQ(ask(kMPILGetDiscTrayInfo, query), 0);
  EXPECT_EQ(query.paper.trayForm.trayValue, 7);
  // The sixteen values are 1000, 2000 and so on up to 16000, so a swapped or shifted value would
  // show.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(query.paper.trayForm.values[i], 1000 * (i + 1));

  Query flagged({{40, 1}});
  // Tray 1 exists, as the query above showed, so the input flag alone leads to the refusal.
  flagged.paper.trayForm.inputFlag = 1;
  EXPECT_EQ(ask(kMPILGetDiscTrayInfo, flagged), kMPILWrongKind);
  Query noTray({{40, 2}});
  EXPECT_EQ(ask(kMPILGetDiscTrayInfo, noTray), kMPILNoDiscTray);
}

TEST_F(MediaQueries, EachQueryHasItsOwnCodeForAMissingTable) {
  struct Case {
    int16_t type;
    std::vector<std::pair<int16_t, uint16_t>> settings;
    int16_t omitted;
    int16_t status;
  };
  // The rows use settings for which the other tables have an answer, so the omitted table decides
  // the status. A query that reads a list and then a match table has a code for each stage:
  // without 1046 it is kMPILNoSupplyList, without 1048 or 1049 kMPILNoSupplyMatch. kMPILNoCommand
  // is shared by three queries and does not tell which one failed.
  const Case cases[] = {
      {kMPILEnumAll, {}, 1000, kMPILNoModelInfo},
      {kMPILEnumAll, {}, 1001, kMPILNoAllValues},
      {kMPILEnumDef, {}, 1002, kMPILNoDefaults},
      {kMPILGetMargin, {{10, 3}}, 1003, kMPILNoMargin},
      {kMPILGetDiscTrayInfo, {{40, 1}}, 1029, kMPILNoDiscTray},
      {kMPILGetOverMargin, {{10, 3}}, 1043, kMPILNoOverMargin},
      {kMPILGetMediaSupplyInfo, {{5, 70}}, 1046, kMPILNoSupplyList},
      {kMPILGetMediaSupplyInfo, {{5, 70}}, 1048, kMPILNoSupplyMatch},
      {kMPILGetMediaSupplyInfo, {{5, 70}}, 1049, kMPILNoSupplyMatch},
      {kMPILGetDuplexAutoInfo, {}, 1055, kMPILNoDuplex},
      {kMPILGetMarginInfo, {{10, 3}}, 1062, kMPILNoMarginList},
      {kMPILGetMarginInfo, {{10, 3}}, 1066, kMPILNoMarginMatch},
      {kMPILGetTOLMSupplyCommandInfo, {{5, 70}}, 1065, kMPILNoCommand},
      {kMPILGetOverMarginRoll, {{5, 71}}, 1077, kMPILNoRollOverMargin},
      {kMPILGetPaperSizeInfo, {{5, 71}}, 1078, kMPILNoPaperSizeList},
      {kMPILGetPaperSizeInfo, {{5, 71}}, 1080, kMPILNoPaperSizeMatch},
      {kMPILGetOverSizeMargin, {{10, 3}}, 1081, kMPILNoOverSizeMargin},
      {kMPILGetTOLMEjectCommandInfo, {{5, 73}}, 1085, kMPILNoCommand},
      {kMPILGetSupplyInfoEject, {{5, 72}}, 1084, kMPILNoCommand},
      {kMPILGetMarginRoll, {{5, 71}}, 1000, kMPILNoModelInfo},
      {kMPILGetMarginRoll, {{5, 71}}, 1001, kMPILNoAllValues},
  };
  for (const Case& c : cases) {
    ModelOptions options;
    options.omit = {c.omitted};
    install(options);
    Query query(c.settings);
    EXPECT_EQ(ask(c.type, query), c.status) << "query " << c.type << " without " << c.omitted;
  }
}

TEST_F(MediaQueries, NoMatchAndWrongDataKind) {
  install();
  Query noSupply({{5, 72}});  // table 1049 has nothing for supply 72
  EXPECT_EQ(ask(kMPILGetMediaSupplyInfo, noSupply), kMPILNoSupplyMatch);
  // Supply 72 has a command in the fixture and 71 has none; the status is the same as for a
  // missing table 1065.
  Query noCommand({{5, 71}});
  EXPECT_EQ(ask(kMPILGetTOLMSupplyCommandInfo, noCommand), kMPILNoCommand);

  ModelOptions kinds;
  CM3Table overMargin = itemTable({}, {{{}, {51, 1, 1}}});
  // The items themselves are well formed. Only the kind mark is changed, so the query must check
  // it before it reads the values.
  overMargin.dataKind = 2;
  kinds.replace[1043] = overMargin;
  kinds.replace[1000] =
      wordTable({}, {{{}, {0, 0, 1, 2, 3, 4, 5}}}, 0);  // model information of kind 0
  install(kinds);
  Query query({{10, 3}});
  EXPECT_EQ(ask(kMPILGetOverMargin, query), kMPILWrongKind);
  // Both this query and the format look-up depend on table 1000, so its wrong kind stops both.
  EXPECT_EQ(ask(kMPILEnumAll, query), kMPILWrongKind);
  EXPECT_EQ(MPILGetTableFormatType(kName, dir_.str().c_str()), kMPILWrongKind);
}

TEST_F(MediaQueries, RollAndSizeQueriesNeedFormatTypeTwo) {
  ModelOptions old;
  old.formatType = 1;
  install(old);
  EXPECT_EQ(MPILGetTableFormatType(kName, dir_.str().c_str()), 1);
  for (int16_t type : {kMPILGetMarginRoll, kMPILGetOverMarginRoll, kMPILGetPaperSizeInfo,
                       kMPILGetOverSizeMargin}) {
    // Carries a supply and a paper size, so none of the four queries can fail for want of a
    // setting.
    Query query({{5, 71}, {10, 3}});
    EXPECT_EQ(ask(type, query), kMPILWrongKind) << "query " << type;
  }
  Query other({{10, 3}});
  EXPECT_EQ(ask(kMPILGetOverMargin, other), 0);  // other queries do not look at the format
}

TEST_F(MediaQueries, RefusedSuppliesUnknownTypesAndBadArguments) {
  ModelOptions noSupplyList;
  // With the supply list gone, a supply that got as far as the list would give kMPILNoSupplyList.
  // The different status shows that these supplies are turned away earlier.
  noSupplyList.omit = {1046};
  install(noSupplyList);
  for (uint16_t supply : {29, 31, 36, 46, 71}) {
    // The supply is the second item, so the check has to look through the settings and not just at
    // the first one.
    Query query({{1, 0}, {5, supply}});
    EXPECT_EQ(ask(kMPILGetMediaSupplyInfo, query), kMPILRefusedSupply) << supply;
  }
  Query query({{5, 70}});
  // 1, 5 and 23 are not query types, although 1 and 5 lie among the numbers that the damage test
  // below walks through.
  EXPECT_EQ(ask(5, query), kMPILUnknownQuery);
  EXPECT_EQ(ask(1, query), kMPILUnknownQuery);
  EXPECT_EQ(ask(23, query), kMPILUnknownQuery);

  EXPECT_EQ(MPILGetInfo(kMPILEnumDef, nullptr, kName, dir_.str().c_str()), kMPILBadArgument);
  query.record.lpQKPAPERSIZE = nullptr;
  // The margin query needs the paper record for its answer, so a null pointer there is a bad
  // argument, not an empty result.
  EXPECT_EQ(ask(kMPILGetMargin, query), kMPILBadArgument);
  EXPECT_EQ(MPILGetInfoExt(kMPILEnumDef, &query.record, nullptr), kMPILFileNotOpened);
}

TEST_F(MediaQueries, FilesThatCannotBeOpened) {
  // A good file is in place, so the rows with a null or empty folder fail for the folder and not
  // for a missing file.
  install();
  Query query;
  struct Case {
    const char* name;
    const char* directory;
  };
  // The rows keep only the c_str pointer, so the string needs a name that lives as long as they
  // do; a temporary would leave them dangling.
  const std::string dir = dir_.str();
  const Case cases[] = {
      {"mpi_9990.tbl", dir.c_str()},     // missing
      {"../mpi_6110.tbl", dir.c_str()},  // a name that climbs out of its folder
      {"sub/mpi_6110.tbl", dir.c_str()},
      {"..", dir.c_str()},
      {"", dir.c_str()},
      {nullptr, dir.c_str()},
      {kName, nullptr},  // no folder: never the working directory
      {kName, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MPILGetInfo(kMPILEnumDef, &query.record, c.name, c.directory), kMPILFileNotOpened)
        << (c.name ? c.name : "(null)");
    EXPECT_EQ(MPILGetTableFormatType(c.name, c.directory), kMPILFileNotOpened);
  }
}

TEST_F(MediaQueries, OneOpenFileServesSeveralQueries) {
  install();
  FILE* file = nullptr;
  // The caller holds the stream from here until MPILGetInfoExt_Close.
  ASSERT_EQ(MPILGetInfoExt_Open(&file, kName, dir_.str().c_str()), 0);
  Query first({{10, 3}});
  EXPECT_EQ(MPILGetInfoExt(kMPILGetOverMargin, &first.record, file), 0);
  Query second;
  // Runs on a stream that the first query has already moved, so a query must not count on starting
  // at the beginning of the file.
  EXPECT_EQ(MPILGetInfoExt(kMPILEnumDef, &second.record, file), 0);
  EXPECT_EQ(second.record.wCount, 2);
  EXPECT_EQ(MPILGetInfoExt_Close(file), 0);
  EXPECT_EQ(MPILGetInfoExt_Open(nullptr, kName, dir_.str().c_str()), kMPILBadArgument);
  EXPECT_EQ(MPILGetInfoExt_Open(&file, "missing", dir_.str().c_str()), kMPILFileNotOpened);
  // The variable still held the closed stream; a failed open overwrites it with null, so the old
  // pointer cannot be used by mistake.
  EXPECT_EQ(file, nullptr);
}

TEST_F(MediaQueries, ParameterRecordNamesTheFile) {
  install();
  std::string folder = dir_.str();
  QkParm parameters{};
  // The name has 12 characters, so strncpy fills the other four of the 16 bytes with zeros and the
  // name is terminated.
  std::strncpy(parameters.tableName, kName, sizeof parameters.tableName);
  // Only the pointer is stored, so folder has to live and stay unchanged through the calls below.
  parameters.nameTablePath = folder.data();
  Query query;
  const int16_t type = kMPILEnumDef;
  EXPECT_EQ(MPILGetInfoWithQKParm(nullptr, &type, &query.record, &parameters), 0);
  EXPECT_EQ(query.record.wCount, 2);

  // A name that fills all 16 bytes, with no terminating zero, is read as 16 characters.
  std::memcpy(parameters.tableName, "0123456789abcdef", 16);
  // The file carries exactly those 16 characters as its name. Reading on past the array would give
  // another name and the open would fail.
  writeBytes(dir_.path() / "0123456789abcdef", mediatables::writer::encodeTableFile(buildModel()));
  EXPECT_EQ(MPILGetInfoWithQKParm(nullptr, &type, &query.record, &parameters), 0);

  EXPECT_EQ(MPILGetInfoWithQKParm(nullptr, nullptr, &query.record, &parameters), kMPILBadArgument);
  EXPECT_EQ(MPILGetInfoWithQKParm(nullptr, &type, &query.record, nullptr), kMPILBadArgument);
}

TEST_F(MediaQueries, TolmTags) {
  install();
  int16_t count = -1;
  // The call is given no array size, so the caller must provide room for kMPILMaxTolmTags entries.
  tagMPILTolmTagInfo tags[kMPILMaxTolmTags] = {};
  ASSERT_EQ(MPILGetTOLMTagInfo(&count, tags, kName, dir_.str().c_str()), 0);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(tags[0].tag, 1);
  EXPECT_EQ(tags[0].value, 11);
  EXPECT_EQ(tags[2].tag, 3);
  EXPECT_EQ(tags[2].value, 33);

  EXPECT_EQ(MPILGetTOLMTagInfo(nullptr, tags, kName, dir_.str().c_str()), kMPILBadArgument);
  EXPECT_EQ(MPILGetTOLMTagInfo(&count, nullptr, kName, dir_.str().c_str()), kMPILBadArgument);
  EXPECT_EQ(MPILGetTOLMTagInfo(&count, tags, kName, nullptr), kMPILBadArgument);
  EXPECT_EQ(MPILGetTOLMTagInfo(&count, tags, "missing", dir_.str().c_str()), kMPILFileNotOpened);

  // Forty tag records: only thirty are handed back.
  ModelOptions many;
  std::vector<std::pair<std::vector<uint16_t>, std::vector<int32_t>>> rows;
  // Rows without keys all match, so forty answers reach the limit check.
  for (int i = 0; i < 40; ++i) rows.push_back({{}, {i, i}});
  many.replace[1064] = wordTable({}, rows, 0, TableKind::AllMatches);
  install(many);
  ASSERT_EQ(MPILGetTOLMTagInfo(&count, tags, kName, dir_.str().c_str()), 0);
  // The surplus is dropped with status 0, so a full count may mean that there were more tags.
  EXPECT_EQ(count, kMPILMaxTolmTags);

  ModelOptions none;
  none.omit = {1064};
  install(none);
  // A missing tag table has its own status, apart from that for a file that cannot be opened.
  EXPECT_EQ(MPILGetTOLMTagInfo(&count, tags, kName, dir_.str().c_str()), kMPILNoTagTable);
}

TEST_F(MediaQueries, ListedTablesNeverWriteMoreThanTheRecordHolds) {
  // Twenty listed tables of 300 items each would be 6,000 items.
  ModelOptions huge;
  std::vector<int32_t> list;
  for (int16_t id = 2000; id < 2020; ++id) {
    list.push_back(id);
    std::vector<std::pair<std::vector<uint16_t>, Item>> rows;
    for (int i = 0; i < 300; ++i) rows.push_back({{}, {108, i, 1}});
    huge.replace[id] = itemTable({}, rows);
  }
  // One record of table 1062 lists all twenty table IDs, so a single query runs through each of
  // them in turn.
  huge.replace[1062] = wordTable({}, {{{}, list}}, 0, TableKind::FirstMatch, 2);
  install(huge);
  // Eight extra items marked with channel -7 lie behind the space the record is allowed, so a
  // write past the limit changes a mark and does not go unnoticed.
  std::vector<tagQkQuery> items(kMPILMaxItems + 8, tagQkQuery{-7, 7, 7});
  tagQKPaperSize paper{};
  tagRVAL record{0, items.data(), &paper};
  ASSERT_EQ(MPILGetInfo(kMPILGetMarginInfo, &record, kName, dir_.str().c_str()), 0);
  // The answer is cut at the limit and the status stays 0.
  EXPECT_EQ(record.wCount, kMPILMaxItems);
  EXPECT_EQ(items[kMPILMaxItems].channel, -7);  // untouched past the end
}

TEST_F(MediaQueries, DamagedFilesGiveStatusCodesForEveryQuery) {
  const std::vector<uint8_t> good = mediatables::writer::encodeTableFile(buildModel());
  // Cut the file at many lengths and flip bytes across it: every query must
  // answer with a status (the sanitizer build checks that nothing reads
  // outside the file).
  std::vector<std::vector<uint8_t>> damaged;
  for (size_t length :
       {size_t{0}, size_t{3}, size_t{15}, good.size() / 3, good.size() / 2, good.size() - 1})
    damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
  // Starts behind the first 16 bytes. A step of 37 is one more than a multiple of four, so the
  // hits at 16, 53, 90 and 127 fall on each of the four places within a four-byte number in turn.
  for (size_t at = 16; at < good.size(); at += 37) {
    std::vector<uint8_t> flipped = good;
    flipped[at] ^= 0xff;
    // The neighbour loses its low seven bits but keeps the top one. On the last byte of the file
    // both changes meet: 0xff and 0x7f together flip just the top bit, so the byte still differs.
    flipped[at + 1 < good.size() ? at + 1 : at] ^= 0x7f;
    damaged.push_back(flipped);
  }
  for (const auto& bytes : damaged) {
    writeBytes(dir_.path() / kName, bytes);
    // Runs past the known types on purpose, so unknown numbers meet damaged files too.
    for (int16_t type = 0; type <= 23; ++type) {
      // Carries a supply, a paper size and a disc tray setting, so that queries of different kinds
      // find a key and get further into the tables.
      Query query({{5, 71}, {10, 3}, {40, 1}});
      const int16_t status = ask(type, query);
      // Success is allowed, since a changed byte may lie where the query does not look. A positive
      // status would be neither success nor an error code.
      EXPECT_LE(status, 0);
      EXPECT_LE(query.record.wCount, kMPILMaxItems);
    }
  }
  writeBytes(dir_.path() / kName, {});
  Query query;
  // An empty file can still be opened, so the failure shows up at the first table needed and not
  // as kMPILFileNotOpened.
  EXPECT_EQ(ask(kMPILEnumAll, query), kMPILNoModelInfo);
}

}  // namespace
