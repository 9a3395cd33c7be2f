// A text field's Edit menu commands and the application's pasteboard of
// text (text_field.h).
#include <string>

#include "platform/ui/text_field.h"

namespace platform::ui {

namespace {

// Created on first use and shared by every text field in the process; it starts out empty, which
// keeps "paste:" disabled until something is copied.
std::string& pasteboard() {
  static std::string text;
  return text;
}

}  // namespace

const std::string& pasteboardString() { return pasteboard(); }
void setPasteboardString(std::string text) { pasteboard() = std::move(text); }

void TextField::selectAllText() {
  // The range counts bytes, not characters: "é" in UTF-8 gives a length of 2.
  selection_ = TextRange{0, stringValue().size()};
}

void TextField::addEditCommands() {
  // Each command does only what its validation allows, however it is sent
  // (a secure field never lets its text reach the pasteboard).
  const auto allowed = [this](std::string_view action) {
    return validateUserInterfaceItem(UserInterfaceItem{action, 0, this});
  };
  const auto selectedText = [this] { return stringValue().substr(selection_.location, selection_.length); };
  addAction("copy:", [allowed, selectedText](Object*) {
    if (allowed("copy:")) setPasteboardString(selectedText());
  });
  addAction("cut:", [this, allowed, selectedText](Object*) {
    if (!allowed("cut:")) return;
    // Copied before the replacement, which removes the very text being read. If replaceText
    // refuses, the pasteboard keeps its earlier content.
    const std::string text = selectedText();
    if (replaceText(selection_, "")) setPasteboardString(text);
  });
  addAction("delete:", [this, allowed](Object*) {
    if (allowed("delete:")) replaceText(selection_, "");
  });
  addAction("paste:", [this, allowed](Object*) {
    if (allowed("paste:")) replaceText(selection_, pasteboardString());
  });
  addAction("selectAll:", [this, allowed](Object*) {
    if (allowed("selectAll:")) selectAllText();
  });
}

bool TextField::validateUserInterfaceItem(const UserInterfaceItem& item) {
  const bool editable = editable_ && isEnabled();
  // A selection that starts at or past the end counts as none, which also keeps substr in
  // selectedText from throwing. With "abc" and a selection at 5, 5 < 3 fails and nothing is
  // copied.
  const bool hasSelection = selection_.length > 0 && selection_.location < stringValue().size();
  // Copying needs no editable field, so a read-only but selectable one still allows it.
  if (item.action == "copy:") return selectable_ && hasSelection;
  if (item.action == "cut:" || item.action == "delete:") return editable && hasSelection;
  if (item.action == "paste:") return editable && !pasteboardString().empty();
  if (item.action == "selectAll:") return selectable_ && !stringValue().empty();
  return Control::validateUserInterfaceItem(item);
}

}  // namespace platform::ui
