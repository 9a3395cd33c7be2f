// pde-host's steps and the user's acts on the panels.
#include <charconv>
#include <chrono>
#include <cstdio>

#include "harness.h"
#include "platform/core/main_loop.h"
#include "platform/printdialog/workflow_items.h"
#include "platform/ui/stepper.h"
#include "platform/ui/testing.h"

namespace pdehost {

namespace {

using platform::Status;

// The view with the identifier in the shown panel, else in the generic pane.
platform::ui::View* findControl(platform::PrintDialog& dialog, const std::string& id) {
  // The shown panel comes first, so an identifier used in both places means the panel's control.
  // With no panel shown, only the generic pane is searched.
  if (platform::ui::View* view = dialog.currentPanelView())
    if (platform::ui::View* found = view->viewWithIdentifier(id)) return found;
  return dialog.genericPane().viewWithIdentifier(id);
}

// A value as the panels' items carry it: a whole number when the text is
// one, else the text.
platform::Value itemValue(const std::string& text) {
  // The whole text must be consumed: "12" becomes the number 12, while "12a" and "1.5" stop early
  // and stay text. A number too large for long long reports an error and stays text too.
  long long number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error == std::errc() && end == text.data() + text.size() && !text.empty())
    return platform::Value(number);
  return platform::Value(text);
}

// Splits "verb rest" at the first space.
std::pair<std::string, std::string> split(const std::string& text) {
  // Only the first space divides, so the rest keeps its own: "type name two words" gives "type"
  // and "name two words". Without a space the rest is empty.
  const auto space = text.find(' ');
  if (space == std::string::npos) return {text, ""};
  return {text.substr(0, space), text.substr(space + 1)};
}

}  // namespace

// Two kinds of trouble are kept apart: a returned failure means the step itself was wrong, while a
// change the dialog declines is printed, sets refused and still returns success. refused is never
// cleared here, so one flag passed through several steps remembers an earlier refusal; the caller
// must start it at false.
Status runStep(platform::PrintDialog& dialog, const Step& step, bool& refused) {
  switch (step.kind) {
    case Step::Kind::Workflow:
      // A name no item has is a usage error: the installed ones are named.
      return platform::chooseWorkflowItem(dialog, step.text);
    case Step::Kind::Set: {
      // The first equals sign divides, so "A=b=c" sets A to "b=c". An empty key is malformed, but
      // "A=" passes on an empty choice.
      const auto equals = step.text.find('=');
      if (equals == std::string::npos || equals == 0)
        return Status::failure("malformed option \"" + step.text + "\" (KEY=CHOICE)");
      const Status set =
          dialog.setOption(step.text.substr(0, equals), step.text.substr(equals + 1));
      if (!set) {
        std::fprintf(stderr, "pde-host: refused: %s\n", set.message().c_str());
        refused = true;
      }
      return {};
    }
    case Step::Kind::Paper:
    case Step::Kind::DestinationPaper: {
      // Both kinds hand over the name unchecked; the dialog decides whether it knows the paper.
      const Status set = step.kind == Step::Kind::Paper ? dialog.setPaper(step.text)
                                                        : dialog.setDestinationPaper(step.text);
      if (!set) {
        std::fprintf(stderr, "pde-host: refused: %s\n", set.message().c_str());
        refused = true;
      }
      return {};
    }
    case Step::Kind::CustomPaper:
    case Step::Kind::Pages: {
      Status set;
      if (step.kind == Step::Kind::Pages) {
        set = dialog.setPageRanges(step.text);
      } else {
        double width = 0, height = 0;
        char after = 0;
        // The trailing %c catches leftovers: "200x300" converts two fields and passes, "200x300pt"
        // converts three and "200" only one, so both are malformed. Whether the size is acceptable
        // is left to the dialog.
        if (std::sscanf(step.text.c_str(), "%lfx%lf%c", &width, &height, &after) != 2)
          return Status::failure("malformed custom paper \"" + step.text + "\" (WxH in points)");
        set = dialog.setCustomPaper(width, height);
      }
      if (!set) {
        std::fprintf(stderr, "pde-host: refused: %s\n", set.message().c_str());
        refused = true;
      }
      return {};
    }
    case Step::Kind::Duplex: {
      // Only these one-character texts get through, so the subtraction of '0' below gives exactly
      // 1, 2 or 3.
      if (step.text != "1" && step.text != "2" && step.text != "3")
        return Status::failure("malformed duplex mode \"" + step.text + "\" (1, 2 or 3)");
      // Unlike the paper steps, a failure from the dialog is returned as the step's failure and
      // does not set refused.
      return dialog.setDuplex(static_cast<std::uint32_t>(step.text[0] - '0'));
    }
    case Step::Kind::Preset: {
      // A print setting loaded as a saved preset is: saved, loaded, restored.
      const auto equals = step.text.find('=');
      if (equals == std::string::npos || equals == 0)
        return Status::failure("--preset needs KEY=VALUE, not \"" + step.text + "\"");
      platform::Dictionary preset;
      // The value stays text even when it is all digits; itemValue is not used here.
      preset.set(step.text.substr(0, equals), platform::Value(step.text.substr(equals + 1)));
      dialog.applyPreset(preset);
      return {};
    }
    case Step::Kind::Do:
      return runAct(dialog, step.text);
  }
  return {};
}

Status runAct(platform::PrintDialog& dialog, const std::string& act) {
  using namespace platform::ui;
  // The verb is cut off first and rest is split again further down only for acts on a control,
  // because "show" and "notify" take all of rest as one name.
  const auto [verb, rest] = split(act);
  if (verb == "run") {
    // Lets the panels' timers (status polling) fire until none is left.
    auto& loop = platform::MainLoop::main();
    // The time limit ends the wait when a timer keeps repeating and the count never reaches zero.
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
    // A panel that exists but cannot be shown gets its own message, apart from the unknown name
    // above.
    if (!dialog.showPanel(*found))
      return Status::failure("the panel \"" + rest + "\" could not be brought to the front");
    return {};
  }
  if (verb == "notify") {
    using N = platform::PrintDialog::Notification;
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
  // The verb is checked before the control is looked up, so a mistyped verb is reported as such
  // and not as a missing control. Past this point verb is one of these four.
  if (verb != "click" && verb != "select" && verb != "type" && verb != "replace")
    return Status::failure("unknown act \"" + act + "\"");
  // "select paper A4 Small" arrives here as "paper A4 Small" and gives the identifier "paper" and
  // the argument "A4 Small". An identifier therefore cannot contain a space, but an argument can.
  const auto [id, argument] = split(rest);
  // An empty identifier is never looked up, so a bare "click" fails with the message below.
  View* view = id.empty() ? nullptr : findControl(dialog, id);
  if (view == nullptr) return Status::failure("no control \"" + id + "\" in \"" + act + "\"");
  if (verb == "click") {
    auto* control = dynamic_cast<Control*>(view);
    if (control == nullptr || !click(*control))
      return Status::failure("\"" + id +
                             "\" cannot be clicked (not a control, disabled or hidden)");
    return {};
  }
  // The kind of view decides what the argument means: the value an item or cell carries, a row
  // number, or a slider position.
  if (verb == "select") {
    if (auto* popup = dynamic_cast<PopUpButton*>(view)) {
      if (!select(*popup, itemValue(argument)))
        return Status::failure("no enabled item of \"" + id + "\" carries \"" + argument + "\"");
      return {};
    }
    if (auto* matrix = dynamic_cast<Matrix*>(view)) {
      // Cells are searched row by row and the first one carrying the value decides: if it is
      // disabled the act fails, without looking for a later match.
      for (int row = 0; row < matrix->numberOfRows(); ++row)
        for (int column = 0; column < matrix->numberOfColumns(); ++column)
          if (matrix->cellAtRow(row, column)->representedObject() == itemValue(argument))
            return click(*matrix, row, column)
                       ? Status{}
                       : Status::failure("the cell of \"" + id + "\" carrying \"" + argument +
                                         "\" is disabled");
      return Status::failure("no cell of \"" + id + "\" carries \"" + argument + "\"");
    }
    if (auto* table = dynamic_cast<TableView*>(view)) {
      // The user clicks the row with that number (0 the first).
      const platform::Value row = itemValue(argument);
      // Text that is not a whole number stays text in itemValue, so "two" or "1.5" fails here
      // before any row is clicked.
      if (!row.isNumber() || !clickRow(*table, static_cast<long>(row.intValue())))
        return Status::failure("\"" + id + "\" has no row \"" + argument + "\" to click");
      return {};
    }
    if (auto* slider = dynamic_cast<Slider*>(view)) {
      if (!drag(*slider, itemValue(argument).doubleValue()))
        return Status::failure("\"" + id + "\" cannot be moved");
      return {};
    }
    return Status::failure("\"" + id + "\" has no items to select");
  }
  // Only "type" and "replace" get this far.
  auto* field = dynamic_cast<TextField*>(view);
  if (field == nullptr) return Status::failure("\"" + id + "\" is no text field");
  bool typed = false;
  if (verb == "replace") {
    // The user selects the field's text and types over it.
    auto* edited = dynamic_cast<EditedTextField*>(field);
    // Typing over needs the narrower field type; "type" accepts any text field.
    if (edited == nullptr)
      return Status::failure("\"" + id + "\" is no field whose text can be typed over");
    typed = typeOver(*edited, argument);
  } else {
    typed = type(*field, argument);
  }
  // Text refused by the field, wholly or in part, is reported but does not fail the act, so later
  // steps still run.
  if (!typed) std::fprintf(stderr, "pde-host: \"%s\" refused some of the text\n", id.c_str());
  return {};
}

}  // namespace pdehost
