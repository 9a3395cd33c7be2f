// Cell-based tables: cells from the data source, the user's clicks and the
// program's selection as the delegate hears them, header clicks turning
// into sort descriptors, and sorting rows by them.
#include "platform/ui/table_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/dump.h"
#include "platform/ui/testing.h"

namespace {

using namespace platform::ui;
using platform::Value;

struct Fruit {
  std::string name;
  long count = 0;
};

// Rows of fruit; records what the table tells it.
class FruitTable : public TableViewDataSource, public TableViewDelegate {
 public:
  std::vector<Fruit> fruit{{"pear", 3}, {"apple", 10}, {"fig", 7}, {"kiwi", 2}};
  std::set<long> refused;  // rows shouldSelectRow refuses
  std::vector<IndexSet> selections;
  std::vector<std::string> events;

  long numberOfRowsInTableView(TableView&) override { return static_cast<long>(fruit.size()); }
  Value objectValueForTableColumn(TableView&, const TableColumn& column, long row) override {
    const Fruit& f = fruit.at(static_cast<std::size_t>(row));
    if (column.identifier() == "name") return Value(f.name);
    if (column.identifier() == "count") return Value(f.count);
    return Value();
  }
  void setObjectValueForTableColumn(TableView&, const Value& value, const TableColumn&,
                                    long row) override {
    fruit.at(static_cast<std::size_t>(row)).name = value.stringValue();
  }
  void sortDescriptorsDidChange(TableView& table, const std::vector<SortDescriptor>& old) override {
    events.push_back("sort " + describe(table.sortDescriptors()) + " was " + describe(old));
  }
  bool shouldSelectRow(TableView&, long row) override { return refused.count(row) == 0; }
  void selectionDidChange(TableView& table) override {
    selections.push_back(table.selectedRowIndexes());
  }
  void didClickTableColumn(TableView&, const TableColumn& column) override {
    events.push_back("clicked " + column.identifier());
  }

  static std::string describe(const std::vector<SortDescriptor>& descriptors) {
    std::string text;
    for (const auto& d : descriptors) text += d.key + (d.ascending ? "+" : "-");
    return text.empty() ? "none" : text;
  }
};

class TableViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table->addTableColumn(TableColumn("name", "Name", 80, SortDescriptor{"name"}));
    table->addTableColumn(TableColumn("count", "Count", 40, SortDescriptor{"count", false}));
    table->addTableColumn(TableColumn("note", "Note", 50));
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->reloadData();
  }

  FruitTable rows;
  std::shared_ptr<TableView> table = make<TableView>(makeRect(0, 0, 200, 100));
};

TEST_F(TableViewTest, CellsComeFromTheDataSourceAndReloadingDropsRowsThatWent) {
  EXPECT_EQ(table->numberOfRows(), 4);
  EXPECT_EQ(table->displayText(1, 0), "apple");
  EXPECT_EQ(table->displayText(1, 1), "10");
  EXPECT_EQ(table->displayText(1, 2), "");         // null value
  EXPECT_TRUE(table->objectValue(4, 0).isNull());  // past the rows
  EXPECT_TRUE(table->objectValue(0, 3).isNull());  // past the columns
  EXPECT_EQ(table->columnWithIdentifier("count"), 1);
  EXPECT_EQ(table->columnWithIdentifier("colour"), -1);
  // A dump shows each row as drawn, the columns' texts joined by " | ".
  const std::string dump = dumpText(*table);
  EXPECT_NE(dump.find(R"(rowTexts=["pear | 3 | ","apple | 10 | ","fig | 7 | ","kiwi | 2 | "])"),
            std::string::npos)
      << dump;

  // Last column: 200 - 80 - 40 = 80.
  table->sizeLastColumnToFit();
  EXPECT_EQ(table->tableColumns().back().width(), 80);

  table->setAllowsMultipleSelection(true);
  table->selectRowIndexes({1, 3}, false);
  ASSERT_EQ(rows.selections.size(), 1u);
  rows.fruit.pop_back();
  table->reloadData();
  EXPECT_EQ(table->selectedRowIndexes(), (IndexSet{1}));
  EXPECT_EQ(rows.selections.size(), 2u);  // told of the row that went
  table->reloadData();
  EXPECT_EQ(rows.selections.size(), 2u);  // nothing changed: not told
}

TEST_F(TableViewTest, UserClicksSelectAsTheKeysAndTheDelegateAllow) {
  constexpr auto kNone = 0u;
  constexpr auto kCommand = ModifierFlag::Command;
  constexpr auto kShift = ModifierFlag::Shift;
  struct Case {
    const char* what;
    bool multiple;
    IndexSet before;  // selected by the program first
    long clicked;
    std::uint32_t keys;
    IndexSet after;
    long selectedRow;
  };
  const Case cases[] = {
      {"a click selects the row alone", true, {0, 2}, 1, kNone, {1}, 1},
      {"refused row: selection kept", true, {0}, 3, kNone, {0}, 0},
      {"below the rows: all deselected", true, {0, 2}, 9, kNone, {}, -1},
      {"command adds a row", true, {0}, 2, kCommand, {0, 2}, 2},
      {"command removes a selected row", true, {0, 2}, 2, kCommand, {0}, 0},
      {"command below the rows keeps all", true, {0, 2}, 9, kCommand, {0, 2}, 2},
      {"shift adds the range from the last", true, {0}, 2, kShift, {0, 1, 2}, 2},
      {"shift skips refused rows", true, {0}, 3, kShift, {0, 1, 2}, 0},
      {"single selection: command is a plain click", false, {0}, 2, kCommand, {2}, 2},
      {"single selection: shift is a plain click", false, {2}, 0, kShift, {0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table->setAllowsMultipleSelection(c.multiple);
    table->deselectAll();
    table->selectRowIndexes(c.before, false);
    rows.refused = {3};
    rows.selections.clear();
    withModifiers(c.keys, [&] { EXPECT_TRUE(clickRow(*table, c.clicked)); });
    EXPECT_EQ(table->selectedRowIndexes(), c.after);
    EXPECT_EQ(table->selectedRow(), c.selectedRow);
    // The delegate hears each change once, and nothing else.
    EXPECT_EQ(rows.selections.size(), c.after == c.before ? 0u : 1u);
  }

  table->setEnabled(false);
  EXPECT_FALSE(clickRow(*table, 1));
  EXPECT_FALSE(clickHeader(*table, 0));
}

TEST_F(TableViewTest, TheProgramsSelectionKeepsTheTablesRules) {
  // Single selection binds the user only: the program selects two rows of
  // such a table (a mode switch restores another mode's selection before
  // the table's mode follows); rows outside the table are ignored.
  table->selectRowIndexes({0, 2, 7}, false);
  EXPECT_EQ(table->selectedRowIndexes(), (IndexSet{0, 2}));
  table->selectRowIndexes({2}, false);

  table->selectRowIndexes({1}, true);
  EXPECT_EQ(table->selectedRowIndexes(), (IndexSet{1, 2}));
  EXPECT_EQ(table->selectedRow(), 1);  // the row added last
  table->deselectRow(1);
  EXPECT_EQ(table->selectedRow(), 2);

  // Without empty selection the last row stays.
  table->setAllowsEmptySelection(false);
  table->deselectRow(2);
  table->deselectAll();
  EXPECT_EQ(table->selectedRowIndexes(), (IndexSet{2}));
  EXPECT_EQ(rows.selections.size(), 4u);  // {0, 2}, {2}, {1, 2}, {2}
}

TEST_F(TableViewTest, HeaderClicksOrderTheSortDescriptorsBeforeTheDelegateHears) {
  ASSERT_TRUE(clickHeader(*table, 0));  // name ascending first
  ASSERT_TRUE(clickHeader(*table, 0));  // clicked again: reversed
  ASSERT_TRUE(clickHeader(*table, 1));  // count (descending) goes first
  ASSERT_TRUE(clickHeader(*table, 2));  // no sort key: only the click
  EXPECT_EQ(rows.events, (std::vector<std::string>{
                             "sort name+ was none",
                             "clicked name",
                             "sort name- was name+",
                             "clicked name",
                             "sort count-name- was name-",
                             "clicked count",
                             "clicked note",
                         }));
  EXPECT_FALSE(clickHeader(*table, 3));

  // The data source sorts its rows by the descriptors: count descending,
  // then name.
  rows.fruit.push_back({"lime", 7});
  const std::function<Value(const Fruit&, const std::string&)> valueForKey =
      [](const Fruit& f, const std::string& key) {
        return key == "name" ? Value(f.name) : Value(f.count);
      };
  std::stable_sort(rows.fruit.begin(), rows.fruit.end(), [&](const Fruit& a, const Fruit& b) {
    return sortsBefore(table->sortDescriptors(), a, b, valueForKey);
  });
  std::vector<std::string> names;
  for (const Fruit& f : rows.fruit) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"apple", "lime", "fig", "pear", "kiwi"}));

  const std::string dump = dumpText(*table);
  EXPECT_NE(dump.find("count descending"), std::string::npos) << dump;
}

TEST(TableSortValues, CompareLikeTheirKind) {
  struct Case {
    Value a;
    Value b;
    int order;
  };
  const Case cases[] = {
      {Value(2), Value(10), -1},  // numbers by value, not by text
      {Value(2.5), Value(2), 1},
      {Value("Zebra"), Value("apple"), -1},  // plain byte order: 'Z' < 'a'
      {Value("fig"), Value("fig"), 0},
      {Value(platform::Date{5}), Value(platform::Date{3}), 1},
      {Value(), Value("a"), -1},   // null first
      {Value(3), Value("1"), -1},  // numbers before strings
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compareSortValues(c.a, c.b), c.order)
        << c.a.stringValue() << " " << c.b.stringValue();
  }
}

TEST_F(TableViewTest, OnlyEditableColumnsTakeAnEdit) {
  EXPECT_FALSE(table->editCell(0, 0, Value("plum")));
  table->tableColumnWithIdentifier("name")->setEditable(true);
  EXPECT_TRUE(table->editCell(0, 0, Value("plum")));
  EXPECT_FALSE(table->editCell(5, 0, Value("plum")));
  EXPECT_EQ(table->displayText(0, 0), "plum");
}

}  // namespace
