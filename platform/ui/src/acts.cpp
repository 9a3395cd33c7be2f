// Acts on a window named by text.
#include "platform/ui/acts.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/main_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/context_menu.h"
#include "platform/ui/event.h"
#include "platform/ui/menu.h"
#include "platform/ui/testing.h"
#include "platform/ui/toolbar.h"

namespace platform::ui {

namespace {

// Checks the ancestors too: a control inside a hidden view refuses even if it is not hidden
// itself.
bool acceptsUserActs(const Control& control) {
  return control.isEnabled() && !control.isHiddenOrHasHiddenAncestor();
}

// Only the first space splits, so the rest keeps its own spaces. performAct applies it twice:
// "enter name John Smith" gives "enter" and "name John Smith", then "name" and "John Smith".
// Without a space the second half is empty.
std::pair<std::string, std::string> splitAtSpace(std::string_view text) {
  const auto space = text.find(' ');
  if (space == std::string_view::npos) return {std::string(text), ""};
  return {std::string(text.substr(0, space)), std::string(text.substr(space + 1))};
}

// Any run of white space separates words, unlike splitAtSpace, so doubled spaces between arguments
// make no empty word.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// The attached sheet is searched first, so an identifier present in both names the sheet's view.
// Null when neither has it.
View* findInWindow(Window& window, const std::string& id) {
  if (Window* sheet = window.attachedSheet())
    if (View* found = sheet->contentView()->viewWithIdentifier(id)) return found;
  return window.contentView()->viewWithIdentifier(id);
}

// The whole text must be the number: "12" and "-3" pass, while "12a", " 12", "+12", an empty text
// and a number too large for long give nullopt.
std::optional<long> wholeNumber(std::string_view text) {
  long number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// The same rule for reals. from_chars ignores the locale, so the decimal mark is a point
// everywhere; it also reads "inf" and "nan", which callers have to reckon with.
std::optional<double> realNumber(std::string_view text) {
  double number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// A value as items carry it: a whole number when the text is one, else the
// text.
Value itemValue(const std::string& text) {
  // The spelling is lost when the text is a number: "007" becomes the number 7.
  if (auto number = wholeNumber(text)) return Value(static_cast<long long>(*number));
  return Value(text);
}

// Modifier keys written "shift+command" (shift, control, option, command);
// nullopt for a word that is not such a list.
std::optional<std::uint32_t> modifierKeys(const std::string& text) {
  std::uint32_t flags = 0;
  std::size_t start = 0;
  // The bound includes text.size(), so an empty name is examined too and refused: "" and "shift+"
  // both give nullopt. For "shift+command" the first turn reads "shift" and moves start to 6, the
  // second reads "command", finds no plus and stops.
  while (start <= text.size()) {
    const auto plus = text.find('+', start);
    const std::string name =
        text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (name == "shift") flags |= ModifierFlag::Shift;
    else if (name == "control") flags |= ModifierFlag::Control;
    else if (name == "option") flags |= ModifierFlag::Option;
    else if (name == "command") flags |= ModifierFlag::Command;
    else return std::nullopt;
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  return flags;
}

// "X,Y" in a view's own coordinates.
std::optional<Point> pointAt(const std::string& text) {
  // Splits at the first comma, and each half must be a complete number: "10,20.5" gives the point
  // 10, 20.5, while "1,2,3" fails because "2,3" is not one number. This lets callers tell a point
  // from a list of modifiers.
  const auto comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  auto x = realNumber(std::string_view(text).substr(0, comma));
  auto y = realNumber(std::string_view(text).substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return Point{*x, *y};
}

// For a key given as a typed character, keyNamed leaves the name empty and the key code 0.
struct KeyName {
  const char* name;
  char32_t character;
  unsigned short keyCode;
};

// Names are matched with their exact case. "return" is not in the table and, being longer than one
// character, is refused by keyNamed.
constexpr KeyName kKeyNames[] = {
    {"Return", FunctionKey::Return, KeyCode::Return},
    {"Enter", FunctionKey::Enter, KeyCode::Enter},
    {"Tab", FunctionKey::Tab, KeyCode::Tab},
    {"Escape", FunctionKey::Escape, KeyCode::Escape},
    {"Backspace", FunctionKey::Backspace, KeyCode::Backspace},
    {"Delete", FunctionKey::ForwardDelete, KeyCode::ForwardDelete},
    {"Up", FunctionKey::UpArrow, KeyCode::UpArrow},
    {"Down", FunctionKey::DownArrow, KeyCode::DownArrow},
    {"Left", FunctionKey::LeftArrow, KeyCode::LeftArrow},
    {"Right", FunctionKey::RightArrow, KeyCode::RightArrow},
};

// The key a name stands for: one of the table's, or one character typed;
// false for a name that is neither.
bool keyNamed(const std::string& name, KeyName& key) {
  for (const KeyName& named : kKeyNames)
    if (name == named.name) {
      key = named;
      return true;
    }
  // Encoding the first character again and comparing it with the whole name proves that the name
  // holds just one: "a" passes, "ab" gives back "a" and fails. key is overwritten even then, so it
  // may be used only after a true result.
  const char32_t character = firstCharacter(name);
  key = KeyName{"", character, 0};
  return character != 0 && utf8Character(character) == name;
}

// The centre of a view in its own coordinates.
Point centreOf(const View& view) {
  // Bounds need not start at zero: with minX 10 and width 40 the centre lies at x 30.
  const Rect b = view.bounds();
  return Point{b.minX() + b.width() / 2, b.minY() + b.height() / 2};
}

// --- the verbs that find a view -------------------------------------------------

Status refused(const std::string& id, std::string_view act, const char* why) {
  return Status::failure("\"" + id + "\" refused \"" + std::string(act) + "\" (" + why + ")");
}

Status clickView(View& view, const std::string& id, std::string_view act, std::uint32_t mods) {
  if (auto* control = dynamic_cast<Control*>(&view)) {
    // A control acts on its click as the renderer hands it over.
    bool done = false;
    // The result of the click comes out through done, captured by reference.
    withModifiers(mods, [&] { done = click(*control); });
    return done ? Status::success() : refused(id, act, "disabled or hidden");
  }
  // Any other view takes the press and release through its window.
  if (view.isHiddenOrHasHiddenAncestor()) return refused(id, act, "hidden");
  // Press and release go to the same point, so no drag lies between them. Success here says only
  // that the events were sent, not that the view acted on them.
  sendMouse(view, EventType::LeftMouseDown, centreOf(view), mods);
  sendMouse(view, EventType::LeftMouseUp, centreOf(view), mods);
  return Status::success();
}

Status chooseItem(View& view, const std::string& id, std::string_view act,
                  const std::string& item) {
  if (auto* combo = dynamic_cast<ComboBox*>(&view)) {
    long index = -1;
    // A whole number is taken as an index before any text is compared, so an item whose text is
    // "3" is not found by that text; "3" means the item at index 3.
    if (auto number = wholeNumber(item)) {
      index = *number;
    } else {
      // The loop does not stop at a match, so among items with equal text the last one is chosen.
      // Without a match the index stays -1.
      for (long i = 0; i < combo->numberOfItems(); ++i)
        if (combo->itemAtIndex(i) == item) index = i;
    }
    if (!acceptsUserActs(*combo) || !combo->chooseItem(index))
      return refused(id, act, "no such item, disabled or hidden");
    return Status::success();
  }
  if (auto* popup = dynamic_cast<PopUpButton*>(&view)) {
    // A pop-up button is chosen from by title alone; a number is not read as an index here, as it
    // is for a combo box.
    const long index = popup->menu()->indexOfItemWithTitle(item);
    MenuItem* chosen = popup->menu()->itemAtIndex(index);
    if (chosen == nullptr || !choose(*popup, *chosen))
      return refused(id, act, "no such item, disabled or hidden");
    return Status::success();
  }
  return refused(id, act, "no combo box or pop-up button");
}

Status selectValue(View& view, const std::string& id, std::string_view act,
                   const std::string& argument) {
  const Value value = itemValue(argument);
  if (auto* popup = dynamic_cast<PopUpButton*>(&view))
    return select(*popup, value) ? Status::success()
                                 : refused(id, act, "no enabled item carries the value");
  if (auto* matrix = dynamic_cast<Matrix*>(&view)) {
    // The cell carrying the value, else (cells that carry records a person
    // cannot name) the cell titled so.
    for (const bool byTitle : {false, true})
      for (int row = 0; row < matrix->numberOfRows(); ++row)
        for (int column = 0; column < matrix->numberOfColumns(); ++column) {
          // All cells are compared by value before any is compared by title, so a value match in a
          // late cell wins over a title match in an early one. The first match decides: if its
          // click fails, the act is refused and no further cell is tried.
          const Cell& cell = *matrix->cellAtRow(row, column);
          if (byTitle ? cell.title() == argument : cell.representedObject() == value)
            return click(*matrix, row, column) ? Status::success()
                                               : refused(id, act, "the cell is disabled");
        }
    return refused(id, act, "no cell carries the value or has it as its title");
  }
  return refused(id, act, "no pop-up button or matrix");
}

Status clickTableRow(View& view, const std::string& id, std::string_view act,
                     const std::vector<std::string>& args, bool twice) {
  auto* table = dynamic_cast<TableView*>(&view);
  if (table == nullptr) return refused(id, act, "no table");
  // The arguments are ROW [MODS]. A missing row is malformed, missing modifiers mean none held,
  // and a word that is no modifier list makes the act malformed.
  const auto row = args.empty() ? std::nullopt : wholeNumber(args[0]);
  const auto mods = args.size() > 1 ? modifierKeys(args[1]) : std::optional<std::uint32_t>(0);
  if (!row || !mods || args.size() > 2) return Status::failure("malformed act \"" + std::string(act) + "\"");
  bool done = false;
  withModifiers(*mods, [&] {
    if (twice) {
      // doubleClickRow is called directly, so the event it runs under is made here. It must stay
      // alive through that call, hence the named variable.
      ScopedCurrentEvent event(mouseEvent(EventType::LeftMouseUp, Point{}, *mods, 2));
      done = table->doubleClickRow(*row);
    } else {
      done = clickRow(*table, *row);
    }
  });
  return done ? Status::success() : refused(id, act, "no such row, disabled or hidden");
}

Status dragThrough(View& view, const std::string& id, std::string_view act,
                   std::vector<std::string> args) {
  std::uint32_t mods = 0;
  // The last word is tried as modifiers first. In "5,5 20,5 shift" it is taken off and two points
  // remain; in "5,5 20,5" the last word is no modifier list and stays a point. args is a copy, so
  // the caller's words are untouched.
  if (!args.empty())
    if (auto held = modifierKeys(args.back())) {
      mods = *held;
      args.pop_back();
    }
  std::vector<Point> points;
  for (const auto& word : args) {
    auto point = pointAt(word);
    if (!point) return Status::failure("malformed point \"" + word + "\" in \"" + std::string(act) + "\"");
    points.push_back(*point);
  }
  // Counted before repeated points are dropped, so "5,5 5,5" is accepted and becomes a press and
  // release without moves.
  if (points.size() < 2) return Status::failure("\"" + std::string(act) + "\" needs two points");
  if (view.isHiddenOrHasHiddenAncestor()) return refused(id, act, "hidden");
  // A mouse that does not move sends no drag event: a point repeating the
  // one before is no drag, and a drag to where it was pressed is a click.
  std::vector<Point> moves;
  // Each point is compared with the one just before it, not with all earlier ones: 5,5 then 20,5
  // then 5,5 gives two moves, so a drag may return to its start.
  for (std::size_t i = 1; i < points.size(); ++i)
    if (points[i] != points[i - 1]) moves.push_back(points[i]);
  mouseDrag(view, points.front(), moves, mods);
  return Status::success();
}

// rightclick ID [X,Y] [MODS]: at the point (the view's coordinates), or
// with none where the view is.
Status rightClickView(View& view, const std::string& id, std::string_view act,
                      std::vector<std::string> args) {
  std::optional<Point> at;
  // The assignment inside the condition leaves at empty when the first word is no point. That word
  // then stays in args and is read as modifiers, so "rightclick list shift" works without a point.
  if (!args.empty() && (at = pointAt(args.front()))) args.erase(args.begin());
  const auto mods = args.empty() ? std::optional<std::uint32_t>(0) : modifierKeys(args[0]);
  if (!mods || args.size() > 1) return Status::failure("malformed act \"" + std::string(act) + "\"");
  const bool chosen = at ? rightClick(view, *at, *mods) : rightClick(view, *mods);
  return chosen ? Status::success() : refused(id, act, "no menu, or nothing chosen");
}

Status pressKey(Window& window, View& view, const std::string& id, std::string_view act,
                const std::vector<std::string>& args) {
  KeyName key{"", 0, 0};
  const bool named = !args.empty() && keyNamed(args[0], key);
  const auto mods = args.size() > 1 ? modifierKeys(args[1]) : std::optional<std::uint32_t>(0);
  if (!named || !mods || args.size() > 2) return Status::failure("malformed act \"" + std::string(act) + "\"");
  // The key goes where the focus is: the view takes it first (as a click
  // would give it), then the window hands the key on.
  Window* owner = view.window() != nullptr ? view.window() : &window;
  // owner is the view's own window, which can differ from the one passed in when the view was
  // found in a sheet. A view that already has the focus skips these tests. makeFirstResponder
  // changes the focus and so comes last, after the tests that only ask.
  if (owner->firstResponder() != &view &&
      (!view.acceptsFirstResponder() || view.isHiddenOrHasHiddenAncestor() ||
       !owner->makeFirstResponder(&view)))
    return refused(id, act, "it does not take the focus");
  // The events are sent to the window, not to the view, so they take the window's usual path for
  // keys. What the key did is not reported: success means both events were sent.
  owner->sendEvent(keyEvent(EventType::KeyDown, key.character, key.keyCode, *mods));
  owner->sendEvent(keyEvent(EventType::KeyUp, key.character, key.keyCode, *mods));
  return Status::success();
}

// --- the verbs that name no view --------------------------------------------------

Status chooseMenuItem(std::string_view act, const std::string& tagText) {
  const auto tag = wholeNumber(tagText);
  if (!tag) return Status::failure("malformed act \"" + std::string(act) + "\" (menu TAG)");
  const auto& menu = Application::shared().mainMenu();
  // A null main menu and an unknown tag both end as a null item, and so give the same message.
  MenuItem* item = menu != nullptr ? menu->itemWithTagInTree(*tag) : nullptr;
  if (item == nullptr) return Status::failure("no menu item tagged " + tagText + " in the main menu");
  if (!item->performAction())
    return Status::failure("the menu item tagged " + tagText + " refused \"" + std::string(act) + "\"");
  return Status::success();
}

Status clickToolbarItem(Window& window, std::string_view act, const std::string& identifier) {
  if (window.toolbar() == nullptr) return Status::failure("the window has no toolbar");
  // The first item with the identifier decides. An invisible toolbar refuses before the item's
  // action is tried, since a person could not click it.
  for (const auto& item : window.toolbar()->items())
    if (item->itemIdentifier() == identifier) {
      if (!window.toolbar()->isVisible() || !item->performAction())
        return Status::failure("the toolbar item \"" + identifier + "\" refused \"" +
                               std::string(act) + "\"");
      return Status::success();
    }
  return Status::failure("no toolbar item \"" + identifier + "\"");
}

// The text a view shows a person: a button's title, another control's value.
std::optional<std::string> shownText(View& view) {
  // Button has to be tested before Control, or a button would be compared by its value instead of
  // its title.
  if (auto* button = dynamic_cast<Button*>(&view)) return button->title();
  if (auto* control = dynamic_cast<Control*>(&view)) return control->stringValue();
  return std::nullopt;
}

Status waitForView(Window& window, std::string_view act, const std::string& id,
                   const std::string& argument, const std::vector<std::string>& args) {
  // Without arguments the wait lasts at most ten seconds.
  const auto seconds = args.empty() ? std::optional<double>(10) : realNumber(args[0]);
  // Written as a negated comparison so that "nan", which realNumber accepts, is refused along with
  // negative numbers.
  if (!seconds || !(*seconds >= 0))
    return Status::failure("malformed act \"" + std::string(act) +
                           "\" (wait ID [SECONDS [TEXT]])");
  // A text after the seconds: the view must show it too (the same view
  // often shows one text after another, as a sheet's message does).
  const std::optional<std::string> text =
      args.size() > 1 ? std::optional(splitAtSpace(argument).second) : std::nullopt;
  // The view is looked up anew on each check, because it may not exist yet or may come with a
  // sheet attached during the wait. The text is cut from argument, not joined from args, so its
  // spaces survive: "5 Saved  file" waits for "Saved  file".
  auto shown = [&] {
    View* view = findInWindow(window, id);
    if (view == nullptr || view->isHiddenOrHasHiddenAncestor()) return false;
    // A view that is no control has no shown text, and so never satisfies a wait that names one.
    return !text || shownText(*view) == text;
  };
  const auto bound = std::chrono::duration_cast<Clock::Duration>(
      std::chrono::duration<double>(*seconds));
  // Checked once before the loop runs, so a view already showing succeeds at once, even with zero
  // seconds. Otherwise the main loop must run during the wait, so that the work that brings the
  // view up can happen.
  if (!shown() && MainLoop::main().runUntil(shown, bound) != MainLoop::RunResult::ConditionMet)
    return Status::failure("\"" + id + "\" did not show in \"" + std::string(act) + "\"");
  return Status::success();
}

}  // namespace

// Editing ends before the action is sent; if the field refuses to end it, no action goes out and
// the result is false. The Return key event stays current through both steps.
bool pressReturn(TextField& field) {
  if (!acceptsUserActs(field) || !field.isEditable()) return false;
  ScopedCurrentEvent event(keyEvent(EventType::KeyDown, FunctionKey::Return, KeyCode::Return));
  if (field.isBeingEdited() && !field.endEditingWithMovement(TextMovement::Return)) return false;
  field.sendAction();
  return true;
}

// A field that is not being edited counts as left already; false means only that the field refused
// to end its editing.
bool leaveField(TextField& field) { return !field.isBeingEdited() || field.endEditing(); }

// The old text is cleared first, so the typed text replaces it instead of adding to it.
bool enter(TextField& field, std::string_view text) {
  if (!acceptsUserActs(field) || !field.isEditable()) return false;
  field.setStringValue("");
  const bool typed = type(field, text);
  // pressReturn stands first in the condition so that Return is pressed even when typing failed;
  // the result is still false in that case.
  return pressReturn(field) && typed;
}

bool clickArrow(Stepper& stepper, bool up) {
  ScopedCurrentEvent event(Event{EventType::LeftMouseUp, 0});
  return up ? stepper.clickUp() : stepper.clickDown();
}

// Reads "VERB ID ARGUMENT" and hands the parts to the function for that verb. Failures come back
// as a Status whose text is meant to be read. argument keeps the text as written, for verbs whose
// argument may hold spaces, while args has it cut into words.
Status performAct(Window& window, std::string_view act) {
  const auto [verb, rest] = splitAtSpace(act);
  if (verb == "menu") return chooseMenuItem(act, rest);
  if (verb == "toolbar") return clickToolbarItem(window, act, rest);
  const auto [id, argument] = splitAtSpace(rest);
  const std::vector<std::string> args = words(argument);
  // Must come before the view is looked up: the view waited for may not exist yet, which would
  // otherwise fail as "no control".
  if (verb == "wait") return waitForView(window, act, id, argument, args);

  // Checked before the lookup, so a misspelt verb is reported as unknown and not as a missing
  // control. A new verb on a view needs an entry here as well as a branch below.
  static const char* const kViewVerbs[] = {
      "click", "type", "enter", "return", "up", "down", "choose", "select",
      "row", "doubleclick", "rightclick", "drag", "key"};
  if (std::find(std::begin(kViewVerbs), std::end(kViewVerbs), verb) == std::end(kViewVerbs))
    return Status::failure("unknown act \"" + std::string(act) + "\"");
  View* view = id.empty() ? nullptr : findInWindow(window, id);
  if (view == nullptr)
    return Status::failure("no control \"" + id + "\" in \"" + std::string(act) + "\"");

  if (verb == "click") {
    const auto mods = args.empty() ? std::optional<std::uint32_t>(0) : modifierKeys(args[0]);
    if (!mods || args.size() > 1) return Status::failure("malformed act \"" + std::string(act) + "\"");
    return clickView(*view, id, act, *mods);
  }
  if (verb == "choose") return chooseItem(*view, id, act, argument);
  if (verb == "select") return selectValue(*view, id, act, argument);
  if (verb == "row" || verb == "doubleclick")
    return clickTableRow(*view, id, act, args, verb == "doubleclick");
  if (verb == "drag") return dragThrough(*view, id, act, args);
  if (verb == "key") return pressKey(window, *view, id, act, args);
  if (verb == "rightclick") return rightClickView(*view, id, act, args);

  // Stays false when the view is not of the kind the verb needs, so that case shares one refusal
  // with a disabled or hidden control.
  bool done = false;
  if (verb == "up" || verb == "down") {
    auto* stepper = dynamic_cast<Stepper*>(view);
    done = stepper != nullptr && clickArrow(*stepper, verb == "up");
  } else if (auto* field = dynamic_cast<TextField*>(view)) {
    // Only "type", "enter" and "return" are left here, and the last is not tested by name. A verb
    // listed above without its own branch would therefore press Return in a text field.
    if (verb == "type")
      done = type(*field, argument);
    else if (verb == "enter")
      done = enter(*field, argument);
    else
      done = pressReturn(*field);
  }
  if (!done) return refused(id, act, "wrong kind of control, disabled or hidden");
  return Status::success();
}

}  // namespace platform::ui
