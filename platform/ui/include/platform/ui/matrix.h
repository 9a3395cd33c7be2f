// A matrix of button cells in rows and columns: the panels' radio groups.
// In radio mode exactly one cell is on; clicking a cell selects it and
// sends the matrix's action with the matrix as sender.
#pragma once

#include <optional>
#include <vector>

#include "platform/ui/control.h"

namespace platform::ui {

class Matrix : public Control {
 public:
  Matrix(Rect frame, int rows, int columns);
  std::string className() const override { return "Matrix"; }

  int numberOfRows() const { return rows_; }
  int numberOfColumns() const { return columns_; }
  bool isRadioMode() const { return radio_; }
  void setRadioMode(bool radio) { radio_ = radio; }
  // Null outside the matrix.
  Cell* cellAtRow(int row, int column) const;
  Cell* cellWithTag(long tag) const;
  const std::vector<std::unique_ptr<Cell>>& cells() const { return cells_; }
  // The cell that is on (radio mode), or null.
  Cell* selectedCell() const;
  int selectedRow() const;
  // The space between neighbouring cells (width between columns, height
  // between rows); none unless set.
  Size intercellSpacing() const { return spacing_; }
  void setIntercellSpacing(Size spacing);
  // The size of each cell; unless set, the cells share the matrix's frame
  // evenly, less the spacing.
  Size cellSize() const;
  void setCellSize(Size size);
  // Makes the frame exactly as large as the cells and the spaces between
  // them (origin kept).
  void sizeToCells();
  void describeInto(platform::Dictionary& out) const override;
  // Where the cell shows, in the matrix's own space measured from its top
  // left (row 0 is the top row); an empty rectangle outside the matrix.
  Rect cellFrameAtRow(int row, int column) const;
  // Turns that cell on and the others off (radio mode); false outside.
  bool selectCellAtRow(int row, int column);
  bool selectCellWithTag(long tag);
  void setEnabled(bool enabled) override;

  // The user clicks a cell: it is selected and the action is sent; false
  // when the matrix or the cell is disabled or hidden.
  bool clickCell(int row, int column);

 private:
  int rows_;
  int columns_;
  bool radio_ = true;
  Size spacing_{0, 0};
  std::optional<Size> cellSize_;
  std::vector<std::unique_ptr<Cell>> cells_;  // row by row
};

}  // namespace platform::ui
