// The toolbar's customisation sheet: Toolbar::runCustomizationPalette
// attaches it to the toolbar's window (a window-modal dialog in Qt). Two
// lists: the items the delegate allows ("allowedItemsTable", palette
// labels, the space items last) and the toolbar's items now
// ("toolbarItemsTable"). Buttons act on the toolbar at once:
//
//   "addItemButton"      the allowed item selected goes in after the
//                        toolbar item selected (at the end when none is)
//   "removeItemButton"   the toolbar item selected goes
//   "moveUpButton",      the toolbar item selected moves one place towards
//   "moveDownButton"     the start or the end, and stays selected
//   "defaultSetButton"   the delegate's default items again
//   "displayModePopUp"   "Icon and Text", "Icon Only", "Text Only" (tags 1-3)
//   "doneButton"         (Return) ends the sheet; the toolbar then saves its
//                        configuration when it autosaves
//
// Tests drive it as a user does: clickRow(table, n), click(button),
// choose(item of the pop-up's menu).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/table_view.h"
#include "platform/ui/window.h"

namespace platform::ui {

class Toolbar;
class PopUpButton;

class ToolbarCustomizationSheet : private TableViewDataSource {
 public:
  // A sheet for toolbar (which outlives it); onDone ends it.
  ToolbarCustomizationSheet(Toolbar& toolbar, std::function<void()> onDone);
  ~ToolbarCustomizationSheet() override;
  ToolbarCustomizationSheet(const ToolbarCustomizationSheet&) = delete;
  ToolbarCustomizationSheet& operator=(const ToolbarCustomizationSheet&) = delete;

  const std::shared_ptr<Window>& window() const { return window_; }
  // The identifiers the left list shows, in order.
  const std::vector<std::string>& allowedIdentifiers() const { return allowed_; }
  // Shows the toolbar's items (after the program changed them).
  void reload();

 private:
  long numberOfRowsInTableView(TableView& table) override;
  Value objectValueForTableColumn(TableView& table, const TableColumn& column, long row) override;
  void buildWindow();
  void addSelected();
  void removeSelected();
  void moveSelected(long by);
  void useDefaults();

  Toolbar& toolbar_;
  std::function<void()> onDone_;
  std::vector<std::string> allowed_;
  std::vector<std::string> allowedLabels_;  // the palette labels, by row
  std::shared_ptr<Window> window_;
  std::shared_ptr<TableView> allowedTable_;
  std::shared_ptr<TableView> itemsTable_;
  std::shared_ptr<PopUpButton> displayMode_;
};

}  // namespace platform::ui
