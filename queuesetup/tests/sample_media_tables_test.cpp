// The sample models' media tables as the PPD writer reads them: no row of a
// table hides another, and the margins and over-margins of the media
// database models answer each size with its own rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "accessors/capacities.h"
#include "accessors/common_accessor_factory.h"
#include "platform/core/file_io.h"
#include "printercore/paper.h"
#include "program_support.h"

namespace {

namespace fs = std::filesystem;
using namespace queuesetuptest;

// One record of a readable table source: its keys ("*" matches any value)
// and the first value of its data (for an all-matches table of items, the
// item it answers) with the last one (its flag).
struct Row {
  std::vector<std::string> keys;
  std::vector<std::string> values;
  int line = 0;
};
struct Table {
  std::string id;
  bool firstMatch = false;
  bool keyed = false;  // it has channels
  std::vector<Row> rows;
};

std::vector<Table> parseSource(const std::string& text) {
  std::vector<Table> tables;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    if (first == "table") {
      Table table;
      std::string kind, option;
      words >> table.id >> kind;
      table.firstMatch = kind == "first";
      while (words >> option) table.keyed = table.keyed || option.rfind("channels=", 0) == 0;
      tables.push_back(table);
      continue;
    }
    if (tables.empty() || line.find(':') == std::string::npos) continue;
    Row row;
    row.line = number;
    std::istringstream keys(line.substr(0, line.find(':')));
    std::istringstream values(line.substr(line.find(':') + 1));
    for (std::string word; keys >> word;) row.keys.push_back(word);
    for (std::string word; values >> word;) row.values.push_back(word);
    tables.back().rows.push_back(row);
  }
  return tables;
}

// Whether every record the second row answers is answered by the first.
bool covers(const Row& wider, const Row& narrower) {
  if (wider.keys.size() != narrower.keys.size()) return false;
  for (std::size_t i = 0; i < wider.keys.size(); ++i)
    if (wider.keys[i] != "*" && wider.keys[i] != narrower.keys[i]) return false;
  return true;
}

// The rows that another row hides: in a first-match table a row after one
// that covers it is never reached; in an all-matches table every match
// writes its items in turn, so a later covering row that sets the same item
// as default (flag 1) overwrites the earlier row's answer.
std::vector<std::string> hiddenRows(const std::vector<Table>& tables) {
  std::vector<std::string> hidden;
  for (const Table& table : tables) {
    if (!table.keyed) continue;
    for (std::size_t a = 0; a < table.rows.size(); ++a)
      for (std::size_t b = a + 1; b < table.rows.size(); ++b) {
        const Row& earlier = table.rows[a];
        const Row& later = table.rows[b];
        const bool isHidden = table.firstMatch
                                  ? covers(earlier, later)
                                  : covers(later, earlier) && !earlier.values.empty() &&
                                        !later.values.empty() &&
                                        earlier.values.front() == later.values.front() &&
                                        earlier.values.back() == "1" && later.values.back() == "1";
        if (isHidden)
          hidden.push_back("table " + table.id + " line " +
                           std::to_string(table.firstMatch ? later.line : earlier.line));
      }
  }
  return hidden;
}

TEST(SampleMediaTables, NoRowHidesAnother) {
  // The check itself, on the over-margin table the sample models once had:
  // A4's rows came first and the catch-all rows after them overwrote them.
  const std::string overwritten =
      "table 1043 all channels=10\n  3 : 51 300 1\n  3 : 52 250 1\n  * : 51 200 1\n"
      "  * : 52 200 1\n"
      "table 1003 first channels=10,35 element=4 count=9\n  * * : 0 0 0 0 1 1 0 0 0\n"
      "  3 0 : 0 0 0 0 2 2 0 0 0\n"
      "table 1047 all channels=5\n  70 : 10 3 1\n  70 : 10 5 2\n";
  EXPECT_EQ(
      hiddenRows(parseSource(overwritten)),
      (std::vector<std::string>{"table 1043 line 2", "table 1043 line 3", "table 1003 line 8"}));
  for (const char* source :
       {"model-611.tables", "model-650.tables", "model-352.tables", "model-405.tables"}) {
    const auto text =
        platform::readFile(kSourceRoot / "data/mediatables/sources" / source, 1 << 20);
    ASSERT_TRUE(text.ok()) << source;
    EXPECT_EQ(hiddenRows(parseSource(std::string(text->begin(), text->end()))),
              std::vector<std::string>{})
        << source;
  }
}

// The media database models' accessor over their installed files.
class MediaDatabaseModel : public ::testing::TestWithParam<std::pair<std::int16_t, const char*>> {
 protected:
  void SetUp() override {
    ::setenv("KELVO_INSTALL_DIR", kInstall.c_str(), 1);
    const fs::path folder =
        kInstall / "QKPrinter/Resources/Database" / GetParam().second / "Contents/Resources";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".mdx" || entry.path().extension() == ".mdn")
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    files_ = {folder.string() + "/", "pop-header.pop"};
    files_.insert(files_.end(), names.begin(), names.end());
    for (const std::string& file : files_) pointers_.push_back(file.c_str());
    accessor_ =
        CommonAccessorFactory::newInstance(GetParam().first, pointers_.data(), pointers_.size());
    ASSERT_NE(accessor_, nullptr);
  }
  void TearDown() override { ::unsetenv("KELVO_INSTALL_DIR"); }

  std::vector<std::string> files_;
  std::vector<const char*> pointers_;
  std::unique_ptr<CommonAccessor> accessor_;
};

// Items 51 to 54 are the left, right, top and bottom over-margins (0.01 mm):
// A4 (size 3) has rows of its own in table 1043, every other size the
// catch-all rows.
TEST_P(MediaDatabaseModel, OverMarginsAreEachSizesOwn) {
  const struct {
    std::int16_t size;
    double left, right, top, bottom;
  } cases[] = {{3, 300, 250, 300, 350}, {13, 200, 200, 200, 200}, {5, 200, 200, 200, 200}};
  for (const auto& c : cases) {
    PMRect margin{};
    ASSERT_EQ(accessor_->GetOverMargin(0, c.size, 0, 0, 3, &margin), 0) << c.size;
    EXPECT_EQ(margin.left, c.left) << c.size;
    EXPECT_EQ(margin.right, c.right) << c.size;
    EXPECT_EQ(margin.top, c.top) << c.size;
    EXPECT_EQ(margin.bottom, c.bottom) << c.size;
  }
}

// Every size the model lists has bordered margins that lie on its paper;
// Letter's, from its own row: 3 mm on every side.
TEST_P(MediaDatabaseModel, EverySizesPrintableAreaLiesOnItsPaper) {
  std::vector<std::int16_t> sizes(accessors::kValueListElements, 0);
  ASSERT_EQ(accessor_->GetAvailableValues(accessors::kItemPaperSize, sizes.data(), nullptr), 0);
  ASSERT_GT(sizes[0], 0);
  int measured = 0;
  for (int i = 1; i <= sizes[0]; ++i) {
    const std::int16_t id = sizes[static_cast<std::size_t>(i)];
    QKPaperSize paper{};
    if (id == 256 || QKPaperGetPaperSizeAndMargin(id, &paper, kQKMarginStandard) != 0) continue;
    tagQKPaperSize* record = nullptr;
    ASSERT_EQ(
        accessor_->GetEnumMargin(static_cast<long>(paper.width), static_cast<long>(paper.height), 1,
                                 id, 0, 0, 5, 0, 0, 0, 0, &record),
        0)
        << id;
    ASSERT_NE(record, nullptr);
    ++measured;
    EXPECT_GE(record->leftMargin, 0) << id;
    EXPECT_GE(record->topMargin, 0) << id;
    EXPECT_GT(record->printableWidth, 0) << id;
    EXPECT_GT(record->printableHeight, 0) << id;
    EXPECT_LE(record->leftMargin + record->printableWidth, paper.width) << id;
    EXPECT_LE(record->topMargin + record->printableHeight, paper.height) << id;
    if (id == 13) {  // Letter, 21590 x 27940
      EXPECT_EQ(record->leftMargin, 300);
      EXPECT_EQ(record->topMargin, 300);
      EXPECT_EQ(record->printableWidth, 21590 - 600);
      EXPECT_EQ(record->printableHeight, 27940 - 600);
    }
  }
  EXPECT_GE(measured, 6);  // A4, A3, A2, Letter, Legal, 5x7 at least
}

INSTANTIATE_TEST_SUITE_P(
    Models, MediaDatabaseModel,
    ::testing::Values(std::pair<std::int16_t, const char*>{611, "ZEPKLVS1000Pro.db"},
                      std::pair<std::int16_t, const char*>{650, "ZEPKLVT1000Pro.db"}));

}  // namespace
