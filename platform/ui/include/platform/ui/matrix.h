// A matrix of button cells in rows and columns: the panels' radio groups.
// In radio mode exactly one cell is on; clicking a cell selects it and
// sends the matrix's action with the matrix as sender.
#pragma once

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
  std::vector<std::unique_ptr<Cell>> cells_;  // row by row
};

}  // namespace platform::ui
