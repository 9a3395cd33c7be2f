// The toolbar's customisation sheet: model controls on a sheet window, each
// button one act on the toolbar.
#include "platform/ui/toolbar_customization.h"

#include <algorithm>
#include <tuple>

#include "platform/ui/button.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/visual_format.h"

namespace platform::ui {

namespace {

// The sheet's geometry (y-up, points): two lists side by side, the buttons
// that move items between them, the display mode, Default Set and Done
// along the bottom.
constexpr double kSheetWidth = 570;
constexpr double kSheetHeight = 320;
constexpr double kListWidth = 190;
// The strip below the lists holds the row of bottom controls.
constexpr double kListBottom = 70;
constexpr double kButtonHeight = 32;
// Wide enough for "Move Down" and "Default Set" inside a push button's
// insets in the toolkit's font, with room between the lists.
constexpr double kMiddleButtonWidth = 130;

// The sheet labels these two itself. The constructor uses this test to keep them from being listed
// twice, and the toolbar's rows use it to choose the label.
bool isSpaceItem(const std::string& identifier) {
  return identifier == kToolbarSpaceItemIdentifier || identifier == kToolbarFlexibleSpaceItemIdentifier;
}

// What the palette calls the standard items.
std::string standardLabel(const std::string& identifier) {
  // Call this only for identifiers that pass isSpaceItem: anything other than the space item comes
  // out as "Flexible Space".
  return identifier == kToolbarSpaceItemIdentifier ? "Space" : "Flexible Space";
}

}  // namespace

// The toolbar must already have a delegate, and onDone must be callable, as the Done button calls
// it without a test.
ToolbarCustomizationSheet::ToolbarCustomizationSheet(Toolbar& toolbar, std::function<void()> onDone)
    : toolbar_(toolbar), onDone_(std::move(onDone)) {
  // The delegate's allowed items with their palette labels (its palette
  // copies, never inserted), then the space items every toolbar may hold.
  ToolbarDelegate& delegate = *toolbar.delegate();
  for (const auto& identifier : delegate.allowedItemIdentifiers(toolbar)) {
    // Both space items are appended after this loop, so one the delegate also lists would get a
    // second row.
    if (isSpaceItem(identifier)) continue;
    auto item = delegate.itemForItemIdentifier(toolbar, identifier, false);
    // An identifier without an item gets no row. The two vectors grow together, so one row number
    // indexes both: the label in allowedLabels_, the identifier to insert in allowed_.
    if (item == nullptr) continue;
    allowed_.push_back(identifier);
    allowedLabels_.push_back(item->paletteLabel());
  }
  // With three items from the delegate, rows 0 to 2 are theirs, row 3 is Space and row 4 Flexible
  // Space.
  for (const char* identifier : {kToolbarSpaceItemIdentifier, kToolbarFlexibleSpaceItemIdentifier}) {
    allowed_.emplace_back(identifier);
    allowedLabels_.push_back(standardLabel(identifier));
  }
  // Comes last because building the window loads the tables, which ask this object for the rows
  // filled in above.
  buildWindow();
}

ToolbarCustomizationSheet::~ToolbarCustomizationSheet() {
  // The window may outlive this sheet (a renderer still holding it): its
  // lists and buttons, which call on this object, go now.
  allowedTable_->setDataSource(nullptr);
  itemsTable_->setDataSource(nullptr);
  // A copy, since each removeFromSuperview erases from the content view's own list while this loop
  // runs.
  const auto subviews = window_->contentView()->subviews();
  for (const auto& subview : subviews) subview->removeFromSuperview();
}

void ToolbarCustomizationSheet::buildWindow() {
  window_ = std::make_shared<Window>(Size{kSheetWidth, kSheetHeight});
  window_->setIdentifier("toolbarCustomizationSheet");
  window_->setTitle("Customize Toolbar");
  View& content = *window_->contentView();
  // With y up, the lists run from kListBottom to one margin below the top edge.
  const double listHeight = kSheetHeight - kStandardMargin - kListBottom;

  const auto addList = [&](const char* identifier, const char* title, double x) {
    auto table = make<TableView>(Rect{{x, kListBottom}, {kListWidth, listHeight}});
    table->setIdentifier(identifier);
    table->addTableColumn(TableColumn("label", title, kListWidth));
    content.addSubview(table);
    return table;
  };
  allowedTable_ = addList("allowedItemsTable", "Allowed Items", kStandardMargin);
  itemsTable_ = addList("toolbarItemsTable", "Toolbar Items", kSheetWidth - kStandardMargin - kListWidth);
  // Asked once both are known: the rows depend on which list asks.
  for (TableView* table : {allowedTable_.get(), itemsTable_.get()}) {
    table->setDataSource(this);
    table->reloadData();
  }

  // Each act captures this sheet, which is why the destructor takes the buttons out of the window.
  const auto addButton = [&](const char* identifier, std::string title, Rect frame,
                             std::function<void()> act) {
    auto button = Button::pushButton(std::move(title), frame);
    button->setIdentifier(identifier);
    button->setAction("customizeToolbar:", [act = std::move(act)](Object*) { act(); });
    content.addSubview(button);
    return button;
  };
  // (570 - 130) / 2 = 220, so the middle buttons span x from 220 to 350.
  const double middleX = (kSheetWidth - kMiddleButtonWidth) / 2;
  // The top edge of the first button lines up with the top of the lists.
  double y = kSheetHeight - kStandardMargin - kButtonHeight;
  for (const auto& [identifier, title, act] :
       std::vector<std::tuple<const char*, const char*, std::function<void()>>>{
           {"addItemButton", "Add", [this] { addSelected(); }},
           {"removeItemButton", "Remove", [this] { removeSelected(); }},
           {"moveUpButton", "Move Up", [this] { moveSelected(-1); }},
           {"moveDownButton", "Move Down", [this] { moveSelected(1); }}}) {
    addButton(identifier, title, Rect{{middleX, y}, {kMiddleButtonWidth, kButtonHeight}}, act);
    // With y up, the next button down has the smaller y.
    y -= kButtonHeight + kStandardSpacing;
  }

  // The pop-up is 26 high beside buttons of 32; raising it by (32 - 26) / 2 = 3 centres it on
  // their row.
  displayMode_ = make<PopUpButton>(Rect{{kStandardMargin, kStandardMargin + 3}, {kListWidth, 26}});
  displayMode_->setIdentifier("displayModePopUp");
  const std::pair<const char*, ToolbarDisplayMode> modes[] = {
      {"Icon and Text", ToolbarDisplayMode::IconAndLabel},
      {"Icon Only", ToolbarDisplayMode::IconOnly},
      {"Text Only", ToolbarDisplayMode::LabelOnly}};
  for (const auto& [title, mode] : modes) {
    displayMode_->addItemWithTitle(title);
    // The tag carries the mode, so the action below depends on neither the titles nor their order.
    displayMode_->lastItem()->setTag(static_cast<long>(mode));
  }
  // The default mode shows icons and labels.
  const long shown = toolbar_.displayMode() == ToolbarDisplayMode::Default
                         ? static_cast<long>(ToolbarDisplayMode::IconAndLabel)
                         : static_cast<long>(toolbar_.displayMode());
  // The menu has no item for the default mode, hence the mapping above. Picking "Icon and Text"
  // stores IconAndLabel, not Default.
  displayMode_->selectItemWithTag(shown);
  displayMode_->setAction("changeDisplayMode:", [this](Object*) {
    if (const MenuItem* item = displayMode_->selectedItem())
      toolbar_.setDisplayMode(static_cast<ToolbarDisplayMode>(item->tag()));
  });
  content.addSubview(displayMode_);

  addButton("defaultSetButton", "Default Set",
            Rect{{middleX, kStandardMargin}, {kMiddleButtonWidth, kButtonHeight}}, [this] { useDefaults(); });
  auto done = addButton("doneButton", "Done",
                        Rect{{kSheetWidth - kStandardMargin - 82, kStandardMargin}, {82, kButtonHeight}},
                        [this] { onDone_(); });
  // The Return key presses Done.
  done->setKeyEquivalent("\r");
}

// Only the toolbar's list is read again; the allowed items are fixed once the constructor has run.
void ToolbarCustomizationSheet::reload() {
  itemsTable_->reloadData();
}

// Any table other than the allowed one is answered as the toolbar's list, whose count is read live
// from the toolbar.
long ToolbarCustomizationSheet::numberOfRowsInTableView(TableView& table) {
  return static_cast<long>(&table == allowedTable_.get() ? allowed_.size() : toolbar_.items().size());
}

// The column is ignored because each table has just one. A row out of range gives an empty value.
Value ToolbarCustomizationSheet::objectValueForTableColumn(TableView& table, const TableColumn&, long row) {
  if (&table == allowedTable_.get())
    return row >= 0 && row < static_cast<long>(allowedLabels_.size()) ? Value(allowedLabels_[row]) : Value();
  const auto& items = toolbar_.items();
  if (row < 0 || row >= static_cast<long>(items.size())) return Value();
  const ToolbarItem& item = *items[row];
  return Value(isSpaceItem(item.itemIdentifier()) ? standardLabel(item.itemIdentifier()) : item.paletteLabel());
}

// Inserts after the row selected in the toolbar's list, or at the end when none is. With five
// items, a selection at row 1 gives index 2 and no selection gives index 5.
void ToolbarCustomizationSheet::addSelected() {
  const long chosen = allowedTable_->selectedRow();
  if (chosen < 0) return;
  const long after = itemsTable_->selectedRow();
  const long index = after < 0 ? static_cast<long>(toolbar_.items().size()) : after + 1;
  // A larger count afterwards is the sign that the toolbar took the item; otherwise the selection
  // is not moved.
  const std::size_t before = toolbar_.items().size();
  toolbar_.insertItemWithItemIdentifier(allowed_[chosen], index);
  reload();
  // Selecting the new row makes the next Add land after it, so several added in turn keep their
  // order. The reload comes first so that the table knows the row.
  if (toolbar_.items().size() > before) itemsTable_->selectRowIndexes({index}, false);
}

void ToolbarCustomizationSheet::removeSelected() {
  const long row = itemsTable_->selectedRow();
  if (row < 0) return;
  toolbar_.removeItemAtIndex(row);
  reload();
}

void ToolbarCustomizationSheet::moveSelected(long by) {
  const long row = itemsTable_->selectedRow();
  if (row < 0) return;
  // A selected row means at least one item, so the upper bound is not below 0 as clamp requires.
  // In a list of four, moving row 3 down asks for 4 and gets 3, so the item stays where it is.
  const long to = std::clamp(row + by, 0L, static_cast<long>(toolbar_.items().size()) - 1);
  toolbar_.moveItem(row, to);
  reload();
  // The selection follows the item, so pressing the button again carries the same one further.
  itemsTable_->selectRowIndexes({to}, false);
}

void ToolbarCustomizationSheet::useDefaults() {
  toolbar_.useDefaultItems();
  // The old row number would point at an unrelated item in the default set. With nothing selected,
  // the next Add appends.
  itemsTable_->deselectAll();
  reload();
}

}  // namespace platform::ui
