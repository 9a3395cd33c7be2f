// The command context: its set-up on the 352 tables, the set-ups that must
// fail, the bounds kept on the component's answers, and its renewal.
#include <cstring>

#include "model_fixture.h"

namespace v1test {
namespace {

using optionhub::v1::ComComPair;

std::vector<std::pair<int, int>> listPairs(const ComComPair* pairs, std::size_t size) {
  std::vector<std::pair<int, int>> out;
  for (std::size_t i = 0; i < size && pairs[i].objectID != 0; ++i) {
    out.emplace_back(pairs[i].objectID, pairs[i].value);
  }
  return out;
}

class CommandContextV1Test : public Model352Test {};

// The 352 tables (CT352, format 31): every list item's default, then the
// value items' values under those defaults (quality 5 -> 600 dpi, media 0 ->
// map 30, 5, 10, paper 3 -> rotate flag 10, clear coat 0), then the model
// defaults 67, 73, 74.
TEST_F(CommandContextV1Test, SetUpFillsTheRecordsAndBothListsFromThe352Tables) {
  auto model = make352();
  ASSERT_NE(model, nullptr);
  const auto& info = *model->comcomInfo();
  EXPECT_STREQ(info.nameData->tableName, "CT352");
  EXPECT_STREQ(info.parameter->tableName, "CT352");
  ASSERT_NE(info.parameter->nameTablePath, nullptr);
  EXPECT_EQ(std::string(info.parameter->nameTablePath), installed().string());
  EXPECT_EQ(info.device->marker, -1);
  EXPECT_EQ(info.device->tableSwitch, 0);
  EXPECT_EQ(info.tableFormatType, 31);

  const std::vector<std::pair<int, int>> defaults = {
      {46, 0},  {20, 1},  {21, 0},  {1, 0},   {35, 0},   {5, 27},  {10, 3},  {19, 0},
      {3, 5},   {38, 0},  {39, 0},  {17, 2560}, {34, 14}, {7, 600}, {8, 600}, {29, 30},
      {30, 5},  {31, 10}, {49, 10}, {77, 0},  {67, 50},  {73, 0},  {74, 50}};
  EXPECT_EQ(listPairs(info.defaultList.data(), info.defaultList.size()), defaults);

  // All values of the thirteen list items (51 pairs: paper size 10 has 15,
  // the gamma 34 two after the halftone 17), then the 23 of the model lists,
  // the last being (125, 0).
  const auto all = listPairs(info.fullList.data(), info.fullList.size());
  ASSERT_EQ(all.size(), 74u);
  EXPECT_EQ(all.front(), std::make_pair(46, 0));
  EXPECT_EQ(all[48], std::make_pair(17, 2816));
  EXPECT_EQ(all.back(), std::make_pair(125, 0));
  EXPECT_EQ(info.customPaperLimits.customMinWidth, 8900);
  EXPECT_EQ(info.customPaperLimits.customMaxWidth, 21590);
  EXPECT_EQ(info.customPaperLimits.customMinHeight, 12700);
  EXPECT_EQ(info.customPaperLimits.customMaxHeight, 67600);
}

TEST_F(CommandContextV1Test, SetUpSendsEnumerateDefaultThenEnumerateAllWithoutRequestRows) {
  info_ = printInfo352(installed());
  auto model = ZEPPrintCapabilities_ddi::initWithZEPPrintInfo(info_, tables_.entryPoints());
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(tables_.calls.size(), 2u);
  EXPECT_EQ(tables_.calls[0].code, 3);
  EXPECT_EQ(tables_.calls[0].count, 0);
  EXPECT_EQ(tables_.calls[1].code, 2);
  EXPECT_EQ(tables_.calls[1].count, 0);
  EXPECT_EQ(tables_.nameTablePaths, std::vector<std::string>{installed().string()});
}

// The device record carries the table switch: 1 selects the switched table,
// which has no media 28.
TEST_F(CommandContextV1Test, TheTableSwitchGoesIntoTheDeviceRecord) {
  auto info = printInfo352(installed());
  info->tableSwitch = Number(1);
  auto model = makeWith(info);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->comcomInfo()->device->tableSwitch, 1);
  EXPECT_EQ(ints(model->mediaTypesAvailableForBlackAdjustment()), (std::vector<int>{0, 51}));
  std::vector<int> media;
  for (const ComComPair& pair : model->comcomInfo()->fullList) {
    if (pair.objectID == 0) break;
    if (pair.objectID == 1) media.push_back(pair.value);
  }
  EXPECT_EQ(media, (std::vector<int>{0, 50, 51, 31, 32}));
}

// A path outside ASCII goes to the component as its UTF-8 bytes.
TEST_F(CommandContextV1Test, ANameTablePathOutsideAsciiWorks) {
  const fs::path folder = root_.makeDirectory("tabl\xc3\xa9s");
  fs::copy(installed() / "Commandtables2.plist", folder / "Commandtables2.plist");
  auto model = make(folder);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(std::string(model->comcomInfo()->parameter->nameTablePath), folder.string());
}

TEST_F(CommandContextV1Test, SetUpFailuresGiveNoModel) {
  const fs::path refused = writeVariant("refused", [](platform::Value& tables) {
    tables.asDictionary()
        ->find("NameData")
        ->asDictionary()
        ->find("352")
        ->asDictionary()
        ->set("Result", platform::Value(-1));
  });
  struct Case {
    const char* name;
    std::function<void(FakePrintInfo&, RecordingTables&)> arrange;
  };
  const Case cases[] = {
      {"no name-table path", [](FakePrintInfo& i, RecordingTables&) { i.tablePath.reset(); }},
      {"no model", [](FakePrintInfo& i, RecordingTables&) { i.tableModel = Number(); }},
      {"name data refused",
       [&](FakePrintInfo& i, RecordingTables&) { i.tablePath = refused.string(); }},
      {"no tables in the folder",
       [&](FakePrintInfo& i, RecordingTables&) { i.tablePath = (root_.path() / "none").string(); }},
      {"negative format type",
       [](FakePrintInfo&, RecordingTables& t) {
         t.formatScript = [] { return std::optional<std::uint16_t>(0xFFFF); };
       }},
      {"enumerate-default fails",
       [](FakePrintInfo&, RecordingTables& t) {
         t.script = [](const RecordedCall& c, tagRVAL&) {
           return c.code == 3 ? std::optional<std::int16_t>(-1) : std::nullopt;
         };
       }},
      {"enumerate-all fails",
       [](FakePrintInfo&, RecordingTables& t) {
         t.script = [](const RecordedCall& c, tagRVAL&) {
           return c.code == 2 ? std::optional<std::int16_t>(-3) : std::nullopt;
         };
       }},
      {"enumerate-default answers 2915 rows",
       [](FakePrintInfo&, RecordingTables& t) {
         t.script = [](const RecordedCall& c, tagRVAL& r) -> std::optional<std::int16_t> {
           if (c.code != 3) return std::nullopt;
           r.wCount = 2915;
           return 0;
         };
       }},
      {"enumerate-all answers a negative count",
       [](FakePrintInfo&, RecordingTables& t) {
         t.script = [](const RecordedCall& c, tagRVAL& r) -> std::optional<std::int16_t> {
           if (c.code != 2) return std::nullopt;
           r.wCount = -1;
           return 0;
         };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingTables tables;
    auto info = printInfo352(installed());
    c.arrange(*info, tables);
    EXPECT_EQ(ZEPPrintCapabilities_ddi::initWithZEPPrintInfo(info, tables.entryPoints()), nullptr);
  }
}

// The default list holds 50 pairs and the full list 2914, whatever the
// answer's count says within 0-2914.
TEST_F(CommandContextV1Test, EnumerationsKeepNoMorePairsThanTheirListsHold) {
  tables_.script = [](const RecordedCall& c, tagRVAL& r) -> std::optional<std::int16_t> {
    if (c.code != 2 && c.code != 3) return std::nullopt;
    r.wCount = 2914;
    for (int i = 0; i < 2914; ++i) {
      r.lpQK[i] = row(c.code == 3 ? 5 : 7, static_cast<std::int16_t>(i + 1), 1);
    }
    return 0;
  };
  info_ = printInfo352(installed());
  auto model = ZEPPrintCapabilities_ddi::initWithZEPPrintInfo(info_, tables_.entryPoints());
  ASSERT_NE(model, nullptr);
  const auto& info = *model->comcomInfo();
  EXPECT_EQ(info.defaultList.back().objectID, 5);
  EXPECT_EQ(info.defaultList.back().value, 50);
  EXPECT_EQ(info.fullList.back().objectID, 7);
  EXPECT_EQ(info.fullList.back().value, 2914);
}

// A later command whose answer count lies outside 0-2914 fails and leaves no
// rows to read: the PPD answers.
TEST_F(CommandContextV1Test, ACommandAnsweringTooManyRowsFailsAndThePPDAnswers) {
  auto model = make352();
  ASSERT_NE(model, nullptr);
  tables_.script = [](const RecordedCall& c, tagRVAL& r) -> std::optional<std::int16_t> {
    if (c.code != 1) return std::nullopt;
    r.wCount = 3000;
    return 0;
  };
  EXPECT_FALSE(model->comcomMODESET(20));
  EXPECT_EQ(model->comcomInfo()->query.wCount, 0);
  EXPECT_EQ(ints(model->capabilityValuesForKey("KLVQMediaType")),
            (std::vector<int>{0, 50, 51, 28, 31, 32}));
}

// The renewal takes the printer information's current tables; one that
// fails before the format type is known leaves the record as it was.
TEST_F(CommandContextV1Test, UpdateTakesTheCurrentTablesOrLeavesTheRecord) {
  const fs::path photo = writeVariant("photo-default", [](platform::Value& tables) {
    tables.asDictionary()
        ->find("NameData")
        ->asDictionary()
        ->find("352")
        ->asDictionary()
        ->set("TableName", platform::Value("CT352S1"));
  });
  auto model = make352();
  ASSERT_NE(model, nullptr);

  info_->tablePath.reset();
  model->updatePrintCapabilities();
  EXPECT_EQ(info_->updates, 1);
  EXPECT_STREQ(model->comcomInfo()->parameter->tableName, "CT352");
  EXPECT_EQ(std::string(model->comcomInfo()->parameter->nameTablePath), installed().string());
  EXPECT_EQ(model->getCmcmDefValueForEtoEMediaType().intValue(), 50);
  EXPECT_TRUE(tables_.calls.empty());

  info_->tablePath = photo.string();
  model->updatePrintCapabilities();
  EXPECT_STREQ(model->comcomInfo()->parameter->tableName, "CT352S1");
  EXPECT_EQ(std::string(model->comcomInfo()->parameter->nameTablePath), photo.string());
  ASSERT_EQ(tables_.calls.size(), 2u);
  EXPECT_EQ(tables_.calls[0].code, 3);
  EXPECT_EQ(tables_.calls[1].code, 2);
}

// The renewal before every call asks the component again only when
// something it answers from changed: the tables file, the model's table
// switch (or path or model).
TEST_F(CommandContextV1Test, UpdateKeepsTheAnswersWhileNothingTheyComeFromChanged) {
  const auto renameTable = [](const char* tableName) {
    return [tableName](platform::Value& tables) {
      tables.asDictionary()
          ->find("NameData")
          ->asDictionary()
          ->find("352")
          ->asDictionary()
          ->set("TableName", platform::Value(tableName));
    };
  };
  const fs::path folder = writeVariant("renewal", renameTable("CT352"));
  tables_.stampTables = true;
  auto model = make(folder);
  ASSERT_NE(model, nullptr);
  const std::size_t nameDataCalls = tables_.nameTablePaths.size();

  model->updatePrintCapabilities();
  EXPECT_EQ(info_->updates, 1);
  EXPECT_TRUE(tables_.calls.empty());
  EXPECT_EQ(tables_.nameTablePaths.size(), nameDataCalls);

  // The file rewritten: its new table is taken, both lists read again.
  writeVariant("renewal", renameTable("CT352S1"));
  model->updatePrintCapabilities();
  EXPECT_STREQ(model->comcomInfo()->parameter->tableName, "CT352S1");
  ASSERT_EQ(tables_.calls.size(), 2u);
  EXPECT_EQ(tables_.calls[0].code, 3);
  EXPECT_EQ(tables_.calls[1].code, 2);

  // Another table switch: the device record carries it and the lists are
  // read for it.
  tables_.calls.clear();
  info_->tableSwitch = Number(1);
  model->updatePrintCapabilities();
  EXPECT_EQ(model->comcomInfo()->device->tableSwitch, 1);
  EXPECT_EQ(tables_.calls.size(), 2u);

  tables_.calls.clear();
  model->updatePrintCapabilities();
  EXPECT_TRUE(tables_.calls.empty());
}

}  // namespace
}  // namespace v1test
