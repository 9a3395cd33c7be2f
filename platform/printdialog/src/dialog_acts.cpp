// The acts a person does on the print dialog's panels (dialog_acts.h).
#include "platform/printdialog/dialog_acts.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <utility>

#include "platform/core/main_loop.h"
#include "platform/ui/testing.h"

namespace platform {

namespace {

// The view with the identifier in the shown panel, else in the generic pane.
ui::View* findControl(PrintDialog& dialog, const std::string& id) {
  if (ui::View* view = dialog.currentPanelView())
    if (ui::View* found = view->viewWithIdentifier(id)) return found;
  return dialog.genericPane().viewWithIdentifier(id);
}

// A value as the panels' items carry it: a whole number when the text is
// one, else the text.
Value itemValue(const std::string& text) {
  long long number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error == std::errc() && end == text.data() + text.size() && !text.empty())
    return Value(number);
  return Value(text);
}

// Splits "verb rest" at the first space.
std::pair<std::string, std::string> splitAtSpace(const std::string& text) {
  const auto space = text.find(' ');
  if (space == std::string::npos) return {text, ""};
  return {text.substr(0, space), text.substr(space + 1)};
}

Status selectItem(ui::View& view, const std::string& id, const std::string& argument) {
  using namespace ui;
  if (auto* popup = dynamic_cast<PopUpButton*>(&view)) {
    if (!ui::select(*popup, itemValue(argument)))
      return Status::failure("no enabled item of \"" + id + "\" carries \"" + argument + "\"");
    return {};
  }
  if (auto* matrix = dynamic_cast<Matrix*>(&view)) {
    for (int row = 0; row < matrix->numberOfRows(); ++row)
      for (int column = 0; column < matrix->numberOfColumns(); ++column)
        if (matrix->cellAtRow(row, column)->representedObject() == itemValue(argument))
          return click(*matrix, row, column)
                     ? Status{}
                     : Status::failure("the cell of \"" + id + "\" carrying \"" + argument +
                                       "\" is disabled");
    return Status::failure("no cell of \"" + id + "\" carries \"" + argument + "\"");
  }
  if (auto* table = dynamic_cast<TableView*>(&view)) {
    // The user clicks the row with that number (0 the first).
    const Value row = itemValue(argument);
    if (!row.isNumber() || !clickRow(*table, static_cast<long>(row.intValue())))
      return Status::failure("\"" + id + "\" has no row \"" + argument + "\" to click");
    return {};
  }
  if (auto* slider = dynamic_cast<Slider*>(&view)) {
    if (!drag(*slider, itemValue(argument).doubleValue()))
      return Status::failure("\"" + id + "\" cannot be moved");
    return {};
  }
  return Status::failure("\"" + id + "\" has no items to select");
}

}  // namespace

Status performDialogAct(PrintDialog& dialog, const std::string& act,
                        const BringPanelToFront& bringToFront) {
  using namespace ui;
  const auto [verb, rest] = splitAtSpace(act);
  if (verb == "run") {
    // Lets the panels' timers (status polling) fire until none is left.
    auto& loop = MainLoop::main();
    loop.runUntil([&loop] { return loop.timerCount() == 0; }, std::chrono::seconds(30));
    return {};
  }
  if (verb == "help") {
    std::printf("help: %s\n", dialog.help() ? "the dialog's own help" : "the panel's help page");
    return {};
  }
  if (verb == "show") {
    // The user brings another panel to the front: the shown one is asked
    // to hide (it may refuse), the new one shows with its settings.
    const auto found = dialog.findPanel(rest);
    if (!found) return Status::failure("no panel \"" + rest + "\" in \"" + act + "\"");
    const bool shown = bringToFront ? bringToFront(*found) : dialog.showPanel(*found);
    if (!shown)
      return Status::failure("the panel \"" + rest + "\" could not be brought to the front");
    return {};
  }
  if (verb == "notify") {
    using N = PrintDialog::Notification;
    if (rest == "paper")
      dialog.post(N::DestinationPaper);
    else if (rest == "duplex")
      dialog.post(N::Duplex);
    else if (rest == "pageformat")
      dialog.post(N::PageFormat);
    else if (rest == "colormatching")
      dialog.post(N::ColorMatching);
    else
      return Status::failure("unknown notification \"" + rest + "\"");
    return {};
  }
  if (verb != "click" && verb != "select" && verb != "type" && verb != "replace")
    return Status::failure("unknown act \"" + act + "\"");
  const auto [id, argument] = splitAtSpace(rest);
  View* view = id.empty() ? nullptr : findControl(dialog, id);
  if (view == nullptr) return Status::failure("no control \"" + id + "\" in \"" + act + "\"");
  if (verb == "click") {
    auto* control = dynamic_cast<Control*>(view);
    if (control == nullptr || !click(*control))
      return Status::failure("\"" + id +
                             "\" cannot be clicked (not a control, disabled or hidden)");
    return {};
  }
  if (verb == "select") return selectItem(*view, id, argument);
  auto* field = dynamic_cast<TextField*>(view);
  if (field == nullptr) return Status::failure("\"" + id + "\" is no text field");
  bool typed = false;
  if (verb == "replace") {
    // The user selects the field's text and types over it.
    auto* edited = dynamic_cast<EditedTextField*>(field);
    if (edited == nullptr)
      return Status::failure("\"" + id + "\" is no field whose text can be typed over");
    typed = typeOver(*edited, argument);
  } else {
    typed = type(*field, argument);
  }
  // As a field refusing a keystroke would beep: said, and the acts go on.
  if (!typed)
    std::fprintf(stderr, "%s: \"%s\" refused some of the text\n", program_invocation_short_name,
                 id.c_str());
  return {};
}

}  // namespace platform
