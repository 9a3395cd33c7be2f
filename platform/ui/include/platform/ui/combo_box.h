// A combo box: an editable field with a list of items to choose from (the
// zoom ratios of a preview window). Typing goes through the field as in
// any edited field (formatter, editing delegate); choosing an item puts
// its text in the field, selects it and sends the action.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/stepper.h"

namespace platform::ui {

class ComboBox : public EditedTextField {
 public:
  using EditedTextField::EditedTextField;
  std::string className() const override { return "ComboBox"; }

  const std::vector<std::string>& items() const { return items_; }
  long numberOfItems() const { return static_cast<long>(items_.size()); }
  void addItem(std::string item);
  void addItems(const std::vector<std::string>& items);
  void removeAllItems();
  // The item's text; empty outside the list.
  std::string itemAtIndex(long index) const;
  // The item chosen last; -1 when none is, or once the text was typed.
  long indexOfSelectedItem() const { return selected_; }
  // Selects the item and shows its text (no action sent); -1 selects none.
  void selectItemAtIndex(long index);
  long numberOfVisibleItems() const { return visibleItems_; }
  void setNumberOfVisibleItems(long count) { visibleItems_ = count; }

  // The user chooses an item from the list: the text becomes the item's,
  // the item is selected and the action sent. False outside the list, or
  // when the combo box is disabled or hidden.
  bool chooseItem(long index);

  // Typing deselects the item: the text is the user's own.
  bool insertText(std::string_view text) override;
  bool replaceText(TextRange range, std::string_view text) override;

  // The field's shape, without the arrow button beyond it (ControlMetrics).
  AlignmentInsets alignmentRectInsets() const override;
  void describeInto(platform::Dictionary& out) const override;

 private:
  std::vector<std::string> items_;
  long selected_ = -1;
  long visibleItems_ = 5;
};

}  // namespace platform::ui
