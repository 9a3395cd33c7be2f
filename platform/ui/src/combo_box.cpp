// Combo boxes.
#include "platform/ui/combo_box.h"

#include "platform/ui/view_observer.h"

namespace platform::ui {

// Keeps a combo box's items and the index of the chosen one beside the text inherited from the
// edited field. Choosing an item copies its text into the field, while an accepted edit resets the
// index to -1, because the text need not match an item any more.
void ComboBox::addItem(std::string item) {
  items_.push_back(std::move(item));
  ViewObserver::notify(*this, Change::Items);
}

void ComboBox::addItems(const std::vector<std::string>& items) {
  items_.insert(items_.end(), items.begin(), items.end());
  ViewObserver::notify(*this, Change::Items);
}

void ComboBox::removeAllItems() {
  items_.clear();
  selected_ = -1;
  ViewObserver::notify(*this, Change::Items);
}

// An index out of range gives an empty string, which cannot be told from an item that is itself
// empty.
std::string ComboBox::itemAtIndex(long index) const {
  if (index < 0 || index >= numberOfItems()) return {};
  return items_[static_cast<std::size_t>(index)];
}

// -1 clears the selection but leaves the text alone; other indexes out of range are ignored. The
// index is stored before the text is set, so code that setStringValue calls already sees the new
// one.
void ComboBox::selectItemAtIndex(long index) {
  if (index < -1 || index >= numberOfItems()) return;
  selected_ = index;
  if (index >= 0) {
    setStringValue(items_[static_cast<std::size_t>(index)]);
  } else {
    ViewObserver::notify(*this, Change::Selection);
  }
}

// Acts as a person's choice would: it needs an enabled, visible control and sends the action,
// which selectItemAtIndex alone does not.
bool ComboBox::chooseItem(long index) {
  if (index < 0 || index >= numberOfItems() || !isEnabled() || isHiddenOrHasHiddenAncestor())
    return false;
  selectItemAtIndex(index);
  sendAction();
  return true;
}

// An edit the base class refuses leaves the selected index as it was.
bool ComboBox::insertText(std::string_view text) {
  if (!EditedTextField::insertText(text)) return false;
  selected_ = -1;
  return true;
}

bool ComboBox::replaceText(TextRange range, std::string_view text) {
  if (!EditedTextField::replaceText(range, text)) return false;
  selected_ = -1;
  return true;
}

void ComboBox::describeInto(platform::Dictionary& out) const {
  EditedTextField::describeInto(out);
  Array items;
  for (const auto& item : items_) items.push_back(Value(item));
  out.set("comboItems", Value(std::move(items)));
  out.set("selectedIndex", Value(selected_));
  out.set("editable", Value(isEditable()));
}

}  // namespace platform::ui
