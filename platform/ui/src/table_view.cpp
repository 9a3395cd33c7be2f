// Cell-based tables: columns, rows from the data source, the selection and
// the user's clicks.
#include "platform/ui/table_view.h"

#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/control_metrics.h"
#include "platform/ui/dump.h"

namespace platform::ui {

namespace {

// The order of kinds when two values of different kinds are compared.
int kindRank(const Value& value) {
  // Null sorts first, then numbers, strings, dates and everything else. Booleans share the
  // numbers' rank, so the two are compared with each other by value.
  if (value.isNull()) return 0;
  if (value.isBool() || value.isNumber()) return 1;
  if (value.isString()) return 2;
  if (value.isDate()) return 3;
  return 4;
}

// Needs only operator<; two values of which neither is less count as equal.
template <class T>
int threeWay(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

// Negative, zero or positive, as a sort expects. Different kinds are settled by rank alone: the
// number 5 comes before the string "3", since 1 is less than 2. Past that test both values have
// the same kind, which is what allows the pointers from asString and asDate to be dereferenced.
// Two nulls, or two values of the last rank, tie.
int compareSortValues(const Value& a, const Value& b) {
  const int kinds = threeWay(kindRank(a), kindRank(b));
  if (kinds != 0) return kinds;
  switch (kindRank(a)) {
    case 1:
      return threeWay(a.doubleValue(), b.doubleValue());
    case 2:
      return threeWay(*a.asString(), *b.asString());
    case 3:
      return threeWay(a.asDate()->secondsSinceReferenceDate, b.asDate()->secondsSinceReferenceDate);
    default:
      return 0;
  }
}

// --- columns -----------------------------------------------------------------

void TableView::addTableColumn(TableColumn column) {
  columns_.push_back(std::move(column));
  ViewObserver::notify(*this, Change::Columns);
}

// The first match wins if an identifier occurs twice; -1 means no match.
long TableView::columnWithIdentifier(std::string_view identifier) const {
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].identifier() == identifier) return static_cast<long>(i);
  return -1;
}

// The pointer leads into columns_ itself, so use it at once and do not keep it across a change to
// the columns.
TableColumn* TableView::tableColumnWithIdentifier(std::string_view identifier) {
  const long index = columnWithIdentifier(identifier);
  return index < 0 ? nullptr : &columns_[static_cast<std::size_t>(index)];
}

// The last column takes what the others leave of the frame, but at least 10 points: in a frame of
// 300, others totalling 220 leave it 80, and others totalling 295 still leave it 10.
void TableView::sizeLastColumnToFit() {
  if (columns_.empty()) return;
  double others = 0;
  for (std::size_t i = 0; i + 1 < columns_.size(); ++i) others += columns_[i].width();
  columns_.back().setWidth(std::max(10.0, frame().width() - others));
  ViewObserver::notify(*this, Change::Columns);
}

// --- data --------------------------------------------------------------------

void TableView::reloadData() {
  // The row count is read here and kept in rows_, which the range checks in the other methods use.
  // After rows are added or removed in the data source, the table must be reloaded before it knows
  // them.
  assertMainThread();
  // Cell views shown so far may be reused for the new data.
  for (auto& [cell, view] : cellViews_) reusableViews_.push_back(std::move(view));
  cellViews_.clear();
  // No data source, or a negative count, gives an empty table.
  rows_ = dataSource_ != nullptr ? std::max(0L, dataSource_->numberOfRowsInTableView(*this)) : 0;
  ViewObserver::notify(*this, Change::Rows);
  IndexSet kept;
  // The selection is kept by row number, not by content: with 1 and 4 selected and three rows
  // left, 1 stays selected whatever it now shows. The delegate hears of it only if a row was
  // dropped.
  for (long row : selected_)
    if (row < rows_) kept.insert(row);
  if (kept != selected_) changeSelection(std::move(kept), lastAdded_);
}

// A cell outside the table gives a null value without asking the data source, so callers need no
// range check of their own.
Value TableView::objectValue(long row, long column) {
  if (dataSource_ == nullptr || row < 0 || row >= rows_ || column < 0 ||
      column >= static_cast<long>(columns_.size()))
    return Value();
  return dataSource_->objectValueForTableColumn(*this, columns_[static_cast<std::size_t>(column)],
                                                row);
}

// Null, dates and other kinds show as empty text; only strings, numbers and booleans are written
// out.
std::string TableView::displayText(long row, long column) {
  const Value value = objectValue(row, column);
  if (value.isString() || value.isNumber() || value.isBool()) return value.stringValue();
  return {};
}

// --- selection ---------------------------------------------------------------

long TableView::selectedRow() const {
  if (selected_.empty()) return -1;
  // The row added last, as long as it is still selected; otherwise the highest selected one. With
  // 2, 7 and then 4 clicked together, this is 4, and after 4 is deselected it is 7.
  return isRowSelected(lastAdded_) ? lastAdded_ : *selected_.rbegin();
}

// The selecting and deselecting methods end here, so observers and the delegate are told in one
// place, and only when the set of rows differs. lastAdded_ is updated even then, as it can move
// within the same set. Both fields are written before the calls, so a delegate that reads the
// selection sees the new one.
void TableView::changeSelection(IndexSet rows, long lastAdded) {
  lastAdded_ = lastAdded;
  if (rows == selected_) return;
  selected_ = std::move(rows);
  ViewObserver::notify(*this, Change::Selection);
  if (delegate_ != nullptr) delegate_->selectionDidChange(*this);
}

// Rows outside the table are skipped: {2, 5, 99} in a table of ten selects 2 and 5, with 5 as the
// last added. Without extending, an empty set clears the selection.
void TableView::selectRowIndexes(const IndexSet& rows, bool byExtendingSelection) {
  assertMainThread();
  IndexSet chosen = byExtendingSelection ? selected_ : IndexSet{};
  long last = lastAdded_;
  for (long row : rows) {
    if (row < 0 || row >= rows_) continue;
    chosen.insert(row);
    last = row;
  }
  changeSelection(std::move(chosen), last);
}

void TableView::deselectRow(long row) {
  assertMainThread();
  if (!isRowSelected(row)) return;
  // The last selected row stays when the table must keep a selection.
  if (selected_.size() == 1 && !allowsEmptySelection_) return;
  IndexSet rest = selected_;
  rest.erase(row);
  // lastAdded_ may still name the row just removed; selectedRow checks for that and falls back.
  changeSelection(std::move(rest), lastAdded_);
}

void TableView::deselectAll() {
  assertMainThread();
  if (!allowsEmptySelection_) return;
  // -1 stands for no last added row.
  changeSelection({}, -1);
}

// --- sorting -----------------------------------------------------------------

void TableView::setSortDescriptors(std::vector<SortDescriptor> descriptors) {
  // Setting equal descriptors ends here, so a data source that sets the same ones again from its
  // callback does not start another round.
  if (descriptors == sortDescriptors_) return;
  const std::vector<SortDescriptor> old = std::exchange(sortDescriptors_, std::move(descriptors));
  ViewObserver::notify(*this, Change::SortDescriptors);
  // The table reorders nothing itself: the data source gets the old descriptors, can read the new
  // ones from the table, and does the sorting.
  if (dataSource_ != nullptr) dataSource_->sortDescriptorsDidChange(*this, old);
}

// --- the user's acts -----------------------------------------------------------

bool TableView::usable() const { return isEnabled() && !isHiddenOrHasHiddenAncestor(); }

// True means the click was taken, not that the selection changed: a row the delegate refuses also
// returns true. The modifier keys come from the event being handled, and without one the click
// counts as plain.
bool TableView::clickRow(long row) {
  assertMainThread();
  if (!usable()) return false;
  const Event* event = Application::shared().currentEvent();
  const std::uint32_t flags = event != nullptr ? event->modifierFlags : 0;
  // A table with single selection ignores both keys, so such clicks replace the selection.
  const bool command = allowsMultipleSelection_ && (flags & ModifierFlag::Command) != 0;
  const bool shift = allowsMultipleSelection_ && (flags & ModifierFlag::Shift) != 0;
  const auto accepts = [&](long r) {
    return delegate_ == nullptr || delegate_->shouldSelectRow(*this, r);
  };

  if (row < 0 || row >= rows_) {
    // Below the rows: the selection goes, unless keys extend it.
    if (!command && !shift) deselectAll();
    return true;
  }
  // A command click on a selected row takes it out, through deselectRow so that the rule about an
  // empty selection still holds.
  if (command && isRowSelected(row)) {
    deselectRow(row);
    return true;
  }
  // Shift adds the rows between selectedRow() and the clicked one and removes none. With 3
  // selected, a shift click on 6 selects 3 to 6 and makes 6 the last added; another on 1 then runs
  // from 6 and adds 1 and 2. With nothing selected yet, the click goes on to the code below.
  if (shift && selectedRow() >= 0) {
    IndexSet chosen = selected_;
    const long anchor = selectedRow();
    // The delegate is asked about each new row by itself, so a refused row leaves a gap in the
    // range.
    for (long r = std::min(anchor, row); r <= std::max(anchor, row); ++r)
      if (!isRowSelected(r) && accepts(r)) chosen.insert(r);
    // If the clicked row itself was refused, the last added row stays the one before.
    const long last = chosen.count(row) != 0 ? row : lastAdded_;
    changeSelection(std::move(chosen), last);
    return true;
  }
  if (!accepts(row)) return true;
  // Command adds to the present rows; a plain click starts from none.
  IndexSet chosen = command ? selected_ : IndexSet{};
  chosen.insert(row);
  changeSelection(std::move(chosen), row);
  return true;
}

bool TableView::clickColumnHeader(long column) {
  assertMainThread();
  if (!usable() || column < 0 || column >= static_cast<long>(columns_.size())) return false;
  const TableColumn& clicked = columns_[static_cast<std::size_t>(column)];
  // With name and size as sort keys in that order, a click on size puts size first and name
  // second. A second click reverses size and leaves name alone. A column without a prototype
  // changes no sorting, but the delegate still hears of the click.
  if (const auto& prototype = clicked.sortDescriptorPrototype()) {
    // The column's key goes first; clicked again, its order turns round.
    const bool leading =
        !sortDescriptors_.empty() && sortDescriptors_.front().key == prototype->key;
    std::vector<SortDescriptor> descriptors{leading ? sortDescriptors_.front().reversed()
                                                    : *prototype};
    // The other keys keep their order behind the clicked one and so decide between equal rows. The
    // column's old entry is left out, so its key does not appear twice.
    for (const SortDescriptor& descriptor : sortDescriptors_)
      if (descriptor.key != prototype->key) descriptors.push_back(descriptor);
    setSortDescriptors(std::move(descriptors));
  }
  if (delegate_ != nullptr) delegate_->didClickTableColumn(*this, clicked);
  return true;
}

// The new value goes straight to the data source and the table keeps no copy. The notification
// about rows tells observers that what they show may be out of date.
bool TableView::editCell(long row, long column, const Value& value) {
  assertMainThread();
  if (!usable() || row < 0 || row >= rows_ || column < 0 ||
      column >= static_cast<long>(columns_.size()))
    return false;
  const TableColumn& edited = columns_[static_cast<std::size_t>(column)];
  if (!edited.isEditable() || dataSource_ == nullptr) return false;
  dataSource_->setObjectValueForTableColumn(*this, value, edited, row);
  ViewObserver::notify(*this, Change::Rows);
  return true;
}

// --- double clicks, row backgrounds, cell views, expansion tool tips ----------

void TableView::setDoubleAction(std::string selector, Action call) {
  // The call and the selector are both kept, but doubleClickRow prefers the call and sends the
  // selector to the target only without one.
  doubleAction_ = std::move(selector);
  doubleCall_ = std::move(call);
}

bool TableView::doubleClickRow(long row) {
  assertMainThread();
  if (!usable() || row < 0 || row >= rows_) return false;
  // The ordinary click comes first, so the action finds the selection already changed.
  clickRow(row);
  // Set only while the action runs, so the action can ask which row was clicked; it is -1 again
  // afterwards.
  clickedRow_ = row;
  if (doubleCall_) {
    doubleCall_(this);
  } else if (target() != nullptr && !doubleAction_.empty()) {
    target()->tryToPerform(doubleAction_, this);
  }
  clickedRow_ = -1;
  return true;
}

void TableView::setUsesAlternatingRowBackgroundColors(bool uses) {
  alternatingRows_ = uses;
  ViewObserver::notify(*this, Change::AlternatingRows);
}

std::shared_ptr<View> TableView::viewAtColumn(long column, long row) {
  assertMainThread();
  if (delegate_ == nullptr || row < 0 || row >= rows_ || column < 0 ||
      column >= static_cast<long>(columns_.size()))
    return nullptr;
  const auto cell = std::make_pair(row, column);
  // The delegate makes a cell's view once, and the same view is returned until reloadData empties
  // the cache. A null answer is remembered as well and not asked for again.
  if (const auto found = cellViews_.find(cell); found != cellViews_.end()) return found->second;
  auto view = delegate_->viewForTableColumn(*this, columns_[static_cast<std::size_t>(column)], row);
  cellViews_[cell] = view;
  return view;
}

// Hands out a view that reloadData retired, or null when none has this identifier and the caller
// has to make one. The view leaves the pool with the call, so two cells cannot receive the same
// one.
std::shared_ptr<View> TableView::makeViewWithIdentifier(std::string_view identifier) {
  const auto found = std::find_if(reusableViews_.begin(), reusableViews_.end(), [&](const auto& view) {
    // The pool can hold nulls, because viewAtColumn also caches a delegate's null answer.
    return view != nullptr && view->identifier() == identifier;
  });
  if (found == reusableViews_.end()) return nullptr;
  auto view = std::move(*found);
  reusableViews_.erase(found);
  return view;
}

// An empty result means no tool tip is needed. The row is not checked here, as displayText gives
// empty text for one outside the table.
std::string TableView::expansionToolTip(long row, long column) {
  if (!expansionToolTips_ || column < 0 || column >= static_cast<long>(columns_.size())) return {};
  std::string text = displayText(row, column);
  const ControlMetric insets = ControlMetrics::standard().metric(ControlKind::Label, controlSize());
  const double needed =
      Application::shared().textMeasurer().measure(text, font(), 0).width +
      insets.leadingInset + insets.trailingInset;
  // A text that fits exactly gets no tool tip: 95 points with insets of 2 and 2 need 99, which a
  // column of 99 holds and one of 90 does not.
  return needed > columns_[static_cast<std::size_t>(column)].width() ? text : std::string();
}

// Optional settings, cell views and sort descriptors appear only when there are some. The columns,
// the row count and the selected rows are written even when empty, so a reader can count on those
// keys.
void TableView::describeInto(platform::Dictionary& out) const {
  Control::describeInto(out);
  if (alternatingRows_) out.set("alternatingRows", Value(true));
  if (!doubleAction_.empty()) out.set("doubleAction", Value(doubleAction_));
  if (!cellViews_.empty()) {
    Array cells;
    for (const auto& [cell, view] : cellViews_) {
      // Cells for which the delegate gave no view are left out of the list.
      if (view == nullptr) continue;
      Dictionary shown{{"row", Value(cell.first)}, {"column", Value(cell.second)}};
      shown.set("view", dumpValue(*view));
      cells.push_back(Value(std::move(shown)));
    }
    out.set("cellViews", Value(std::move(cells)));
  }
  Array columns;
  for (const TableColumn& column : columns_) {
    Dictionary c;
    c.set("identifier", Value(column.identifier()));
    c.set("title", Value(column.headerTitle()));
    c.set("width", Value(column.width()));
    if (const auto& prototype = column.sortDescriptorPrototype())
      c.set("sortKey", Value(prototype->key));
    columns.push_back(Value(std::move(c)));
  }
  out.set("columns", Value(std::move(columns)));
  out.set("rows", Value(rows_));
  // What each row shows: its columns' texts joined by " | ". The data
  // source is asked as for drawing, and takes the table itself.
  if (dataSource_ != nullptr) {
    // The cast is needed because displayText is not const; it changes no field of the table.
    auto& shown = const_cast<TableView&>(*this);
    Array texts;
    for (long row = 0; row < rows_; ++row) {
      std::string line;
      for (std::size_t column = 0; column < columns_.size(); ++column) {
        // The separator is written even beside an empty cell, so positions stay readable: a name
        // with no value after it gives "Ann | ".
        if (column > 0) line += " | ";
        line += shown.displayText(row, static_cast<long>(column));
      }
      texts.push_back(Value(std::move(line)));
    }
    out.set("rowTexts", Value(std::move(texts)));
  }
  Array selected;
  for (long row : selected_) selected.emplace_back(row);
  out.set("selectedRows", Value(std::move(selected)));
  if (!sortDescriptors_.empty()) {
    Array sort;
    for (const SortDescriptor& descriptor : sortDescriptors_)
      sort.push_back(Value(descriptor.key + (descriptor.ascending ? " ascending" : " descending")));
    out.set("sortDescriptors", Value(std::move(sort)));
  }
}

}  // namespace platform::ui
