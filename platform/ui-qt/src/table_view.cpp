// Cell-based tables: a QTableView over an adapter that asks the model's
// table (and through it the data source) for rows, cells and header
// titles. Qt selects nothing by itself: a click on a row or a header goes
// to the model's clickRow or clickColumnHeader, which consult the delegate
// and sort descriptors, and the pass that follows shows the model's
// selection and sort order.
#include "platform/ui/table_view.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QToolTip>
#include <map>
#include <memory>

#include "binding.h"
#include "platform/ui_qt/view_renderer.h"
#include "platform/ui_qt/user_events.h"

namespace platform::uiqt {
namespace {

class TableAdapter : public QAbstractTableModel {
 public:
  TableAdapter(ui::TableView& table, QObject* parent)
      : QAbstractTableModel(parent), table_(table) {}

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(table_.numberOfRows());
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(table_.tableColumns().size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    // A cell the delegate gives a view for shows that view (the index
    // widget) and no text of its own beneath it.
    if (role == Qt::DisplayRole && table_.viewAtColumn(index.column(), index.row()) != nullptr)
      return {};
    return QString::fromStdString(table_.displayText(index.row(), index.column()));
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    const auto& columns = table_.tableColumns();
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(columns.size()))
      return {};
    return QString::fromStdString(columns[static_cast<std::size_t>(section)].headerTitle());
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const auto& columns = table_.tableColumns();
    if (index.isValid() && index.column() < static_cast<int>(columns.size()) &&
        columns[static_cast<std::size_t>(index.column())].isEditable())
      flags |= Qt::ItemIsEditable;
    return flags;
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || role != Qt::EditRole || !onEdit_) return false;
    onEdit_(index.row(), index.column(), value.toString().toStdString());
    return true;
  }

  void setOnEdit(std::function<void(int, int, const std::string&)> onEdit) {
    onEdit_ = std::move(onEdit);
  }
  // Follows the model: a new shape starts over, otherwise every cell and
  // title is asked again (Qt repaints only what shows).
  void refresh() {
    if (rows_ != table_.numberOfRows() || columns_ != table_.tableColumns().size()) {
      beginResetModel();
      rows_ = table_.numberOfRows();
      columns_ = table_.tableColumns().size();
      endResetModel();
      return;
    }
    if (rows_ > 0 && columns_ > 0)
      emit dataChanged(index(0, 0),
                       index(static_cast<int>(rows_) - 1, static_cast<int>(columns_) - 1));
    if (columns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(columns_) - 1);
  }

 private:
  ui::TableView& table_;
  long rows_ = 0;
  std::size_t columns_ = 0;
  std::function<void(int, int, const std::string&)> onEdit_;
};

class TableBinding : public Binding, public QObject {
 public:
  TableBinding(ui::TableView& model, QTableView* view)
      : Binding(model, view), model_(model), view_(view), adapter_(new TableAdapter(model, view)) {
    view->setModel(adapter_);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::DoubleClicked);
    view->verticalHeader()->hide();
    view->setSortingEnabled(false);
    QHeaderView* header = view->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    QObject::connect(header, &QHeaderView::sectionClicked, view, [this](int section) {
      act(kLeftMouseUpEvent, [this, section] { model_.clickColumnHeader(section); });
    });
    adapter_->setOnEdit([this](int row, int column, const std::string& text) {
      act(kLeftMouseUpEvent, [&] { model_.editCell(row, column, Value(text)); });
    });
    view->viewport()->installEventFilter(this);
  }

  void sync() override {
    adapter_->refresh();
    view_->setAlternatingRowColors(model_.usesAlternatingRowBackgroundColors());
    showCellViews();
    QHeaderView* header = view_->horizontalHeader();
    const auto& columns = model_.tableColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
      header->resizeSection(static_cast<int>(i), static_cast<int>(columns[i].width()));

    QItemSelection selection;
    const int lastColumn = static_cast<int>(columns.size()) - 1;
    for (long row : model_.selectedRowIndexes())
      if (row < model_.numberOfRows() && lastColumn >= 0)
        selection.select(adapter_->index(static_cast<int>(row), 0),
                         adapter_->index(static_cast<int>(row), lastColumn));
    view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);

    // The first sort key shows as the indicator of the column that has it.
    int sorted = -1;
    const auto& descriptors = model_.sortDescriptors();
    for (std::size_t i = 0; i < columns.size() && !descriptors.empty(); ++i)
      if (columns[i].sortDescriptorPrototype() &&
          columns[i].sortDescriptorPrototype()->key == descriptors.front().key)
        sorted = static_cast<int>(i);
    header->setSortIndicatorShown(sorted >= 0);
    if (sorted >= 0)
      header->setSortIndicator(
          sorted, descriptors.front().ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  }

 protected:
  // A left click in the rows area is the model's: on a row, or below the
  // rows (which deselects).
  bool eventFilter(QObject*, QEvent* event) override {
    // A double click on a row is the model's double action; a cell's text
    // cut short shows whole in a tool tip.
    if (event->type() == QEvent::MouseButtonDblClick) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QModelIndex index = view_->indexAt(mouse->position().toPoint());
      if (mouse->button() == Qt::LeftButton && index.isValid() &&
          !(adapter_->flags(index) & Qt::ItemIsEditable)) {
        act(kLeftMouseUpEvent, mouse->modifiers(), [this, index] { model_.doubleClickRow(index.row()); });
        return true;
      }
      return false;
    }
    if (event->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(event);
      const QModelIndex index = view_->indexAt(help->pos());
      const std::string text =
          index.isValid() ? model_.expansionToolTip(index.row(), index.column()) : std::string();
      if (text.empty()) {
        QToolTip::hideText();
      } else {
        QToolTip::showText(help->globalPos(), QString::fromStdString(text), view_);
      }
      return true;
    }
    if (event->type() != QEvent::MouseButtonRelease) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const QModelIndex index = view_->indexAt(mouse->position().toPoint());
    const long row = index.isValid() ? index.row() : model_.numberOfRows();
    act(kLeftMouseUpEvent, mouse->modifiers(), [this, row] { model_.clickRow(row); });
    return false;
  }

 private:
  // A view-based table's cells: each cell view the delegate gives is shown
  // by a renderer of its own, its widget the cell's index widget.
  void showCellViews() {
    if (model_.delegate() == nullptr) return;
    const long columns = static_cast<long>(model_.tableColumns().size());
    for (long row = 0; row < model_.numberOfRows(); ++row) {
      for (long column = 0; column < columns; ++column) {
        const std::shared_ptr<ui::View> cell = model_.viewAtColumn(column, row);
        auto& shown = cellRenderers_[{row, column}];
        if (cell == nullptr || (shown != nullptr && &shown->root() == cell.get())) continue;
        shown = std::make_unique<ViewRenderer>(cell, view_->viewport());
        view_->setIndexWidget(adapter_->index(static_cast<int>(row), static_cast<int>(column)),
                              shown->rootWidget());
      }
    }
  }

  ui::TableView& model_;
  QTableView* view_;
  TableAdapter* adapter_;  // owned by the view
  std::map<std::pair<long, long>, std::unique_ptr<ViewRenderer>> cellRenderers_;  // (row, column)
};

}  // namespace

std::unique_ptr<Binding> makeTableBinding(ui::View& view, QWidget* parent) {
  auto* table = dynamic_cast<ui::TableView*>(&view);
  if (table == nullptr) return nullptr;
  return std::make_unique<TableBinding>(*table, new QTableView(parent));
}

}  // namespace platform::uiqt
