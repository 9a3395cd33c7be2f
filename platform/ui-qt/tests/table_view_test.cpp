// A cell-based table under Xvfb: its rows and header titles come from the
// data source, real clicks on rows (Ctrl held adds one) reach the model's
// selection and delegate, a real click on a header sorts the rows and the
// selection follows the model.
#include "platform/ui/table_view.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "shown_view.h"
#include "suitetest/xvfb_application.h"

namespace {

using namespace platform::ui;
using platform::Value;

// Checks a two-column table from both sides, the model's selection and the Qt view showing it. One
// helper object is both data source and delegate: it supplies the cells, counts selection changes
// and reorders its own rows when a column is clicked. Clicks travel through the X server, so the
// test first waits for the model to react, then lets the renderer settle before it reads the Qt
// widgets. The steps build on each other: the sort check needs the two rows selected before it.
class QtTableView : public uiqttest::QtPlatformTest {};

// Names sorted by the table's descriptors; keeps the selected names
// selected across a sort, as a data source must.
class Names : public TableViewDataSource, public TableViewDelegate {
 public:
  std::vector<std::string> names{"oak", "ash", "elm"};
  // Raised on each selection notice, which gives the test something to wait for after a click.
  int selectionChanges = 0;

  long numberOfRowsInTableView(TableView&) override { return static_cast<long>(names.size()); }
  // Any column other than "name" gets the name's length as a number; a row outside the list throws
  // from at().
  Value objectValueForTableColumn(TableView&, const TableColumn& column, long row) override {
    const std::string& name = names.at(static_cast<std::size_t>(row));
    return column.identifier() == "name" ? Value(name) : Value(static_cast<long>(name.size()));
  }
  void selectionDidChange(TableView&) override { ++selectionChanges; }
  void didClickTableColumn(TableView& table, const TableColumn&) override {
    // Remembers names rather than row numbers, because the sort moves names to other rows. With
    // oak and elm selected at rows 0 and 2, the new order ash, elm, oak gives rows 1 and 2. The
    // match is by text, so equal names would all become selected.
    std::vector<std::string> selected;
    for (long row : table.selectedRowIndexes())
      selected.push_back(names.at(static_cast<std::size_t>(row)));
    // Ignores the key it is passed, so every descriptor compares by name.
    const std::function<Value(const std::string&, const std::string&)> key =
        [](const std::string& name, const std::string&) { return Value(name); };
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
      return sortsBefore(table.sortDescriptors(), a, b, key);
    });
    table.reloadData();
    IndexSet rows;
    for (std::size_t i = 0; i < names.size(); ++i)
      if (std::find(selected.begin(), selected.end(), names[i]) != selected.end())
        rows.insert(static_cast<long>(i));
    table.selectRowIndexes(rows, false);
  }
};

// Sorted because the selection model promises no row order, while the test compares with ascending
// lists.
std::vector<int> qtSelectedRows(QTableView& view) {
  std::vector<int> rows;
  for (const QModelIndex& index : view.selectionModel()->selectedRows())
    rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

TEST_F(QtTableView, RealClicksSelectRowsAndAHeaderClickSortsKeepingTheSelection) {
  auto root = View::make(makeRect(0, 0, 260, 160));
  auto table = make<TableView>(makeRect(10, 10, 240, 140));
  table->addTableColumn(TableColumn("name", "Name", 120, SortDescriptor{"name"}));
  // Has no sort descriptor, unlike the name column.
  table->addTableColumn(TableColumn("length", "Length", 60));
  table->sizeLastColumnToFit();
  table->setAllowsMultipleSelection(true);
  Names names;
  table->setDataSource(&names);
  table->setDelegate(&names);
  table->reloadData();
  root->addSubview(table);
  uiqttest::ShownView shown(*root);
  ASSERT_TRUE(shown.exposed);

  auto* view = qobject_cast<QTableView*>(shown.widget(table.get()));
  ASSERT_NE(view, nullptr);
  QAbstractItemModel* cells = view->model();
  ASSERT_EQ(cells->rowCount(), 3);
  EXPECT_EQ(cells->headerData(0, Qt::Horizontal).toString(), "Name");
  EXPECT_EQ(cells->index(0, 0).data().toString(), "oak");
  EXPECT_EQ(cells->index(1, 1).data().toString(), "3");
  // 240 - 120 = 120 for the last column.
  EXPECT_EQ(view->horizontalHeader()->sectionSize(1), 120);

  // Row rectangles are in viewport coordinates and the clicks need global ones; asking at each
  // call follows the current layout.
  const auto centreOf = [&](int row) {
    return view->viewport()->mapToGlobal(view->visualRect(cells->index(row, 0)).center());
  };
  suitetest::XInput input;
  input.click(centreOf(0));  // oak
  ASSERT_TRUE(QTest::qWaitFor([&] { return names.selectionChanges == 1; }, 5000));
  input.hold({"Control_L"});
  input.click(centreOf(2));  // elm added
  // Control must be up before the later clicks, which are meant to be plain ones.
  input.release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return names.selectionChanges == 2; }, 5000));
  EXPECT_EQ(table->selectedRowIndexes(), (IndexSet{0, 2}));
  ASSERT_TRUE(shown.settle());
  EXPECT_EQ(qtSelectedRows(*view), (std::vector<int>{0, 2}));

  // Sorted by name: ash, elm, oak; elm and oak stay selected.
  QHeaderView* header = view->horizontalHeader();
  // Twenty pixels into the section keeps the click off its edge, where a press could start a
  // resize.
  const QPoint nameHeader(header->sectionViewportPosition(0) + 20, header->height() / 2);
  input.click(header->viewport()->mapToGlobal(nameHeader));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !table->sortDescriptors().empty(); }, 5000));
  ASSERT_TRUE(shown.settle());
  EXPECT_EQ(cells->index(0, 0).data().toString(), "ash");
  EXPECT_EQ(cells->index(2, 0).data().toString(), "oak");
  EXPECT_EQ(table->selectedRowIndexes(), (IndexSet{1, 2}));
  EXPECT_EQ(qtSelectedRows(*view), (std::vector<int>{1, 2}));
  EXPECT_TRUE(header->isSortIndicatorShown());
  EXPECT_EQ(header->sortIndicatorSection(), 0);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);

  // A click below the rows deselects every row.
  input.click(view->viewport()->mapToGlobal(QPoint(20, view->viewport()->height() - 5)));
  // The rows end above the click point, five pixels from the viewport's bottom.
  ASSERT_TRUE(QTest::qWaitFor([&] { return table->selectedRowIndexes().empty(); }, 5000));
  ASSERT_TRUE(shown.settle());
  EXPECT_TRUE(qtSelectedRows(*view).empty());
}

}  // namespace
