// Cell-based tables: rows a data source answers cell by cell, columns with
// header titles and sort keys, a selection of one or several rows, and a
// delegate told of the user's selection and column clicks.
//
//   table->addTableColumn(TableColumn("name", "Name", 120, SortDescriptor{"formName"}));
//   table->setDataSource(panel);   // numberOfRows..., objectValue...
//   table->setDelegate(panel);     // shouldSelectRow, selectionDidChange, ...
//   table->reloadData();
//
// The table asks its data source for the number of rows only in reloadData;
// cell values are asked for whenever someone shows them. A selection made by
// the program (selectRowIndexes, deselectAll) or by the user tells the
// delegate once per change; only the user's clicks ask shouldSelectRow. A
// click on the header of a column with a sort key makes that key the first
// sort descriptor (a second click reverses it), tells the data source the
// descriptors changed, then tells the delegate of the click. Sorting the
// rows is the data source's own work (sortsBefore helps).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/control.h"

namespace platform::ui {

// One key of a sort order: the rows' property named key, ascending or not.
struct SortDescriptor {
  std::string key;
  bool ascending = true;
  SortDescriptor reversed() const { return SortDescriptor{key, !ascending}; }
  bool operator==(const SortDescriptor&) const = default;
};

// Orders two values as a sort descriptor compares them: numbers by value,
// strings by their bytes (a plain comparison), dates by time, Booleans
// false first; null before anything, and values of different kinds by kind.
// Negative, 0 or positive.
int compareSortValues(const Value& a, const Value& b);

// Whether row a goes before row b under descriptors; valueForKey answers a
// row's value for a descriptor's key. The first descriptor that tells the
// two apart decides; none does: false (a stable sort keeps their order).
template <class Row>
bool sortsBefore(const std::vector<SortDescriptor>& descriptors, const Row& a, const Row& b,
                 const std::function<Value(const Row&, const std::string& key)>& valueForKey) {
  for (const SortDescriptor& descriptor : descriptors) {
    const int order =
        compareSortValues(valueForKey(a, descriptor.key), valueForKey(b, descriptor.key));
    if (order != 0) return descriptor.ascending ? order < 0 : order > 0;
  }
  return false;
}

class TableColumn {
 public:
  explicit TableColumn(std::string identifier, std::string headerTitle = {}, double width = 100,
                       std::optional<SortDescriptor> sortDescriptorPrototype = std::nullopt)
      : identifier_(std::move(identifier)),
        headerTitle_(std::move(headerTitle)),
        width_(width),
        sortDescriptorPrototype_(std::move(sortDescriptorPrototype)) {}

  const std::string& identifier() const { return identifier_; }
  const std::string& headerTitle() const { return headerTitle_; }
  void setHeaderTitle(std::string title) { headerTitle_ = std::move(title); }
  double width() const { return width_; }
  void setWidth(double width) { width_ = width; }
  // Whether the user may edit the column's cells (the data source's
  // setObjectValue hears the result).
  bool isEditable() const { return editable_; }
  void setEditable(bool editable) { editable_ = editable; }
  // The descriptor a click on the column's header puts first; none: the
  // click sorts nothing.
  const std::optional<SortDescriptor>& sortDescriptorPrototype() const {
    return sortDescriptorPrototype_;
  }
  void setSortDescriptorPrototype(std::optional<SortDescriptor> prototype) {
    sortDescriptorPrototype_ = std::move(prototype);
  }

 private:
  std::string identifier_;
  std::string headerTitle_;
  double width_ = 100;
  bool editable_ = false;
  std::optional<SortDescriptor> sortDescriptorPrototype_;
};

using IndexSet = std::set<long>;

class TableView;

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual long numberOfRowsInTableView(TableView& table) = 0;
  // The cell's value; null shows an empty cell.
  virtual Value objectValueForTableColumn(TableView& table, const TableColumn& column,
                                          long row) = 0;
  // An edited cell's new value.
  virtual void setObjectValueForTableColumn(TableView&, const Value&, const TableColumn&, long) {}
  virtual void sortDescriptorsDidChange(TableView&, const std::vector<SortDescriptor>&) {}
};

class TableViewDelegate {
 public:
  virtual ~TableViewDelegate() = default;
  // Asked before the user's click selects row; false refuses it.
  virtual bool shouldSelectRow(TableView&, long) { return true; }
  // After every change of the selection, by the program or the user.
  virtual void selectionDidChange(TableView&) {}
  // After the user clicked a column's header (the sort descriptors already
  // follow the click).
  virtual void didClickTableColumn(TableView&, const TableColumn&) {}
  // --- view-based rows ---------------------------------------------------
  // The view that shows a cell of a view-based table (null: the cell
  // shows its text). A delegate reuses views through makeViewWithIdentifier.
  virtual std::shared_ptr<View> viewForTableColumn(TableView&, const TableColumn&, long) {
    return nullptr;
  }
};

class TableView : public Control {
 public:
  using Control::Control;
  std::string className() const override { return "TableView"; }

  // --- columns -------------------------------------------------------------
  void addTableColumn(TableColumn column);
  const std::vector<TableColumn>& tableColumns() const { return columns_; }
  // -1 when no column has the identifier.
  long columnWithIdentifier(std::string_view identifier) const;
  TableColumn* tableColumnWithIdentifier(std::string_view identifier);
  bool allowsColumnReordering() const { return allowsColumnReordering_; }
  void setAllowsColumnReordering(bool allows) { allowsColumnReordering_ = allows; }
  // The last column takes the width the others leave (at least 10 points).
  void sizeLastColumnToFit();

  // --- data ----------------------------------------------------------------
  TableViewDataSource* dataSource() const { return dataSource_; }
  void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }  // not owned
  TableViewDelegate* delegate() const { return delegate_; }
  void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }  // not owned
  // Asks the data source for the number of rows again; selected rows that
  // no longer exist leave the selection.
  void reloadData();
  long numberOfRows() const { return rows_; }
  // The data source's value of a cell; null outside the table.
  Value objectValue(long row, long column);
  // The cell's text as shown: strings as they are, numbers in shortest
  // form, Booleans as 1 or 0; other values show nothing.
  std::string displayText(long row, long column);

  // --- selection -----------------------------------------------------------
  bool allowsEmptySelection() const { return allowsEmptySelection_; }
  void setAllowsEmptySelection(bool allows) { allowsEmptySelection_ = allows; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
  const IndexSet& selectedRowIndexes() const { return selected_; }
  // The row last added to the selection while it stays selected, else the
  // highest selected row; -1 without a selection.
  long selectedRow() const;
  long numberOfSelectedRows() const { return static_cast<long>(selected_.size()); }
  bool isRowSelected(long row) const { return selected_.count(row) != 0; }
  // Selects rows (those of the table), replacing the selection unless
  // extending it. Single or multiple selection rules the user's clicks
  // only: the program may select several rows of any table.
  void selectRowIndexes(const IndexSet& rows, bool byExtendingSelection);
  // Deselects row; the last selected row stays when empty selection is not
  // allowed.
  void deselectRow(long row);
  // Deselects every row when empty selection is allowed.
  void deselectAll();

  // --- sorting -------------------------------------------------------------
  const std::vector<SortDescriptor>& sortDescriptors() const { return sortDescriptors_; }
  // Tells the data source when they change.
  void setSortDescriptors(std::vector<SortDescriptor> descriptors);

  // --- the user's acts (ui/testing.h drives them) ----------------------------
  // A click on row with the current event's modifiers: alone it selects the
  // row (when the delegate agrees); with Command it adds or removes the row,
  // with Shift it adds the rows from the last selected one, both only in a
  // table of multiple selection; a click below the rows deselects all. False
  // when the table is disabled or hidden.
  bool clickRow(long row);
  // A click on a column's header (see above). False when disabled, hidden or
  // outside the columns.
  bool clickColumnHeader(long column);
  // The user edits a cell of an editable column; the data source hears the
  // value. False when the cell cannot be edited.
  bool editCell(long row, long column, const Value& value);

  // --- double clicks, row backgrounds, cell views, expansion tool tips --------
  // The action sent when the user double-clicks a row (the first click
  // selects it as a single click does); the row is clickedRow() meanwhile.
  const std::string& doubleAction() const { return doubleAction_; }
  void setDoubleAction(std::string selector, Action call = {});
  // The row of the click being handled; -1 outside a click.
  long clickedRow() const { return clickedRow_; }
  // The user double-clicks row: false when the table is disabled or
  // hidden, or row is outside the rows.
  bool doubleClickRow(long row);
  bool usesAlternatingRowBackgroundColors() const { return alternatingRows_; }
  void setUsesAlternatingRowBackgroundColors(bool uses);
  // The view showing a cell of a view-based table, asked of the delegate
  // once per cell until the data is reloaded; null for a cell without one.
  std::shared_ptr<View> viewAtColumn(long column, long row);
  // A view the table made for the delegate before and no longer shows
  // (after reloadData), with that identifier; null when there is none.
  std::shared_ptr<View> makeViewWithIdentifier(std::string_view identifier);
  // Whether a cell whose text does not fit its column shows all of it in a
  // tool tip while the pointer rests on it.
  bool allowsExpansionToolTips() const { return expansionToolTips_; }
  void setAllowsExpansionToolTips(bool allows) { expansionToolTips_ = allows; }
  // The cell's whole text when it is cut short in its column (measured in
  // the table's font inside the label insets) and expansion tool tips are
  // allowed; empty otherwise.
  std::string expansionToolTip(long row, long column);

  void describeInto(platform::Dictionary& out) const override;

 private:
  // Replaces the selection; tells the observers and the delegate when it
  // changed.
  void changeSelection(IndexSet rows, long lastAdded);
  bool usable() const;

  std::vector<TableColumn> columns_;
  TableViewDataSource* dataSource_ = nullptr;  // not owned
  TableViewDelegate* delegate_ = nullptr;      // not owned
  long rows_ = 0;
  IndexSet selected_;
  long lastAdded_ = -1;
  bool allowsEmptySelection_ = true;
  bool allowsMultipleSelection_ = false;
  bool allowsColumnReordering_ = true;
  std::vector<SortDescriptor> sortDescriptors_;
  // Double clicks, row backgrounds, cell views, expansion tool tips.
  std::string doubleAction_;
  Action doubleCall_;
  long clickedRow_ = -1;
  bool alternatingRows_ = false;
  bool expansionToolTips_ = true;
  std::map<std::pair<long, long>, std::shared_ptr<View>> cellViews_;  // (row, column)
  std::vector<std::shared_ptr<View>> reusableViews_;
};

}  // namespace platform::ui
