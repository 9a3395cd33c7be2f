// The sample models' installed media table files: current with their
// sources, and answering every query type their models use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mediatables/mediatables.h"
#include "mediatables_writer/table_source.h"

namespace {

namespace fs = std::filesystem;

// The directory is fixed at compile time by the build. Sources and installed files are both read
// from below it, so these tests check the real data and not copies.
const fs::path kData = MEDIATABLES_DATA_DIR;
const fs::path kDatabase = kData / "install/QKPrinter/Resources/Database";

struct Installed {
  const char* source;
  const char* folder;    // the model's name-table folder
  const char* fileName;  // "mpi_" + model ID + "0.tbl"
};
// The query tests pick their model by position, the roll model at 0 and the sheet model at 1. Add
// new models at the end.
const Installed kModels[] = {
    {"model-611.tables", "ZEPKLVS1000Pro.db/Contents/Resources", "mpi_6110.tbl"},
    {"model-352.tables", "ZEPKLVL6200.db/Contents/Resources", "mpi_3520.tbl"},
    {"model-650.tables", "ZEPKLVT1000Pro.db/Contents/Resources", "mpi_6500.tbl"},
    {"model-405.tables", "ZEPKLVN1500.db/Contents/Resources", "mpi_4050.tbl"},
};

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string, which then fails the comparison with the built table.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(InstalledTables, CommittedFilesAreBuiltFromTheirSources) {
  for (const Installed& model : kModels) {
    std::string error;
    auto file = mediatables::writer::parseTableSource(
        readAll(kData / "mediatables/sources" / model.source), &error);
    // An assertion and not an expectation, because the parsed file is dereferenced next. One
    // source that doesn't parse therefore ends the test before the later models are compared.
    ASSERT_TRUE(file) << model.source << ": " << error;
    const std::vector<uint8_t> built = mediatables::writer::encodeTableFile(*file);
    const std::string installed = readAll(kDatabase / model.folder / model.fileName);
    // The comparison is byte for byte, so a change in the encoder makes the installed files out of
    // date just as an edited source does.
    EXPECT_EQ(std::string(built.begin(), built.end()), installed)
        << model.fileName << " is out of date: build the mediatables-data target";
  }
}

// The record points into this object's own items and paper. They must be declared before it, and
// the object must not be copied, as the copy's record would still point at the original. The array
// has the full kMPILMaxItems entries because answers come back in the same record as the keys.
struct InstalledQuery {
  std::vector<tagQkQuery> items = std::vector<tagQkQuery>(kMPILMaxItems);
  tagQKPaperSize paper{};
  tagRVAL record{0, items.data(), &paper};
  InstalledQuery(std::initializer_list<std::pair<int16_t, uint16_t>> settings) {
    for (auto [channel, value] : settings) items[record.wCount++] = {channel, value, 1};
  }
};

// The folder string is kept in a local so that the pointer passed on stays valid for the whole
// call.
int16_t ask(const Installed& model, int16_t type, InstalledQuery& query) {
  const std::string folder = (kDatabase / model.folder).string();
  return MPILGetInfo(type, &query.record, model.fileName, folder.c_str());
}

TEST(InstalledTables, RollModelAnswersItsQueries) {
  const Installed& model = kModels[0];
  EXPECT_EQ(MPILGetTableFormatType(model.fileName, (kDatabase / model.folder).c_str()), 2);
  struct Case {
    int16_t type;
    std::initializer_list<std::pair<int16_t, uint16_t>> settings;
    int16_t status;
    int16_t minimumItems;
  };
  // Supply 72 is answered while 71 gives kMPILRefusedSupply, so both outcomes of that query are
  // covered. The item counts are lower bounds: tables may gain entries without breaking the test.
  const Case cases[] = {
      {kMPILEnumAll, {}, 0, 20},
      {kMPILEnumDef, {}, 0, 9},
      {kMPILGetOverMargin, {{10, 3}}, 0, 4},
      {kMPILGetMediaSupplyInfo, {{5, 72}}, 0, 4},
      {kMPILGetMediaSupplyInfo, {{5, 71}}, kMPILRefusedSupply, 0},
      {kMPILGetDuplexAutoInfo, {}, kMPILNoDuplex, 0},
      {kMPILGetDiscTrayInfo, {{40, 1}}, kMPILNoDiscTray, 0},
      {kMPILGetMarginInfo, {{35, 1}}, 0, 8},
      {kMPILGetTOLMSupplyCommandInfo, {{5, 73}}, 0, 1},
      {kMPILGetOverMarginRoll, {{107, 3}}, 0, 4},
      {kMPILGetPaperSizeInfo, {{10, 5}}, 0, 2},
      {kMPILGetOverSizeMargin, {{108, 2}}, 0, 2},
      {kMPILGetTOLMEjectCommandInfo, {{123, 2}}, 0, 1},
      {kMPILGetSupplyInfoEject, {{5, 72}}, 0, 3},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh record, because a query replaces the item count that also says how
    // many keys it was given.
    InstalledQuery query(c.settings);
    EXPECT_EQ(ask(model, c.type, query), c.status) << "query " << c.type;
    if (c.status == 0) {
      EXPECT_GE(query.record.wCount, c.minimumItems) << "query " << c.type;
    }
  }

  // Margin queries answer in the paper record, so the checks read that and not the items.
  InstalledQuery a4({{10, 3}, {35, 0}});
  ASSERT_EQ(ask(model, kMPILGetMargin, a4), 0);
  EXPECT_EQ(a4.paper.topMargin, 300);
  EXPECT_EQ(a4.paper.leftMargin, 300);
  EXPECT_EQ(a4.paper.printableWidth, 20400);

  InstalledQuery roll({{107, 6}, {35, 0}});
  ASSERT_EQ(ask(model, kMPILGetMarginRoll, roll), 0);
  EXPECT_EQ(roll.paper.leftMargin, 300);
  EXPECT_EQ(roll.paper.printableWidth, 90840);

  int16_t count = 0;
  tagMPILTolmTagInfo tags[kMPILMaxTolmTags];
  ASSERT_EQ(MPILGetTOLMTagInfo(&count, tags, model.fileName, (kDatabase / model.folder).c_str()),
            0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(tags[0].value, 611);
}

TEST(InstalledTables, SheetModelAnswersItsQueries) {
  const Installed& model = kModels[1];
  EXPECT_EQ(MPILGetTableFormatType(model.fileName, (kDatabase / model.folder).c_str()), 5);

  InstalledQuery duplex({});
  ASSERT_EQ(ask(model, kMPILGetDuplexAutoInfo, duplex), 0);
  EXPECT_EQ(duplex.record.wCount, 2);

  InstalledQuery tray({{40, 1}});
  ASSERT_EQ(ask(model, kMPILGetDiscTrayInfo, tray), 0);
  EXPECT_EQ(tray.paper.trayForm.trayValue, 1);
  EXPECT_EQ(tray.paper.trayForm.values[0], 5800);

  // Its only roll supply is 30: no roll margins, and no roll margin table.
  InstalledQuery roll({{107, 3}});
  // The 9 is there to be overwritten: the query succeeds without margins and must set the field to
  // 0, not leave the caller's old value.
  roll.paper.leftMargin = 9;
  EXPECT_EQ(ask(model, kMPILGetMarginRoll, roll), 0);
  EXPECT_EQ(roll.paper.leftMargin, 0);

  // Value 256 on channel 10 makes the query take the size from the paper record, so width and
  // height must be filled in before the call.
  InstalledQuery custom({{10, 256}, {35, 0}});
  custom.paper.paperWidth = 21590;
  custom.paper.paperHeight = 27940;
  ASSERT_EQ(ask(model, kMPILGetMargin, custom), 0);
  EXPECT_EQ(custom.paper.printableWidth, 20400);
  // One unit wider is refused, so 21590 is the last width accepted at this height.
  custom.paper.paperWidth = 21591;
  EXPECT_EQ(ask(model, kMPILGetMargin, custom), kMPILNoMargin);
}

}  // namespace
