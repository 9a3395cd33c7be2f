// The program's acts on its layout document and the layout dump
// (layout_acts.h).
#include "pagearranger/app/layout_acts.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "pagearranger/app/preference_acts.h"
#include "platform/ui/user_act.h"

namespace pagearranger {

namespace {

// A document command with the menu item's validation: an act whose item
// would be disabled does nothing, as the disabled item sends nothing.
struct Command {
  // run and item have to name the same command, since the item's validation decides whether run is
  // called.
  void (ZEPFLLayoutDocument::*run)();
  LayoutCommand item;
};

// The acts of one word that are a document command.
const std::map<std::string, Command, std::less<>>& plainCommands() {
  static const std::map<std::string, Command, std::less<>> commands = {
      {"autolayout", {&ZEPFLLayoutDocument::executeAutoLayout, LayoutCommand::AutoLayout}},
      {"undo", {&ZEPFLLayoutDocument::undoObject, LayoutCommand::Undo}},
      {"redo", {&ZEPFLLayoutDocument::redoObject, LayoutCommand::Redo}},
      {"cut", {&ZEPFLLayoutDocument::cut, LayoutCommand::Cut}},
      {"copy", {&ZEPFLLayoutDocument::copy, LayoutCommand::Copy}},
      {"paste", {&ZEPFLLayoutDocument::paste, LayoutCommand::Paste}},
      {"delete", {&ZEPFLLayoutDocument::deleteSelection, LayoutCommand::Delete}},
  };
  return commands;
}

// Kept apart from the rotate table because "left" and "right" are words in both.
const std::map<std::string, Command, std::less<>>& alignCommands() {
  static const std::map<std::string, Command, std::less<>> commands = {
      {"top", {&ZEPFLLayoutDocument::alignObjectToTop, LayoutCommand::AlignTop}},
      {"middle", {&ZEPFLLayoutDocument::alignObjectToMiddle, LayoutCommand::AlignMiddle}},
      {"bottom", {&ZEPFLLayoutDocument::alignObjectToBottom, LayoutCommand::AlignBottom}},
      {"left", {&ZEPFLLayoutDocument::alignObjectToLeft, LayoutCommand::AlignLeft}},
      {"center", {&ZEPFLLayoutDocument::alignObjectToCenter, LayoutCommand::AlignCenter}},
      {"right", {&ZEPFLLayoutDocument::alignObjectToRight, LayoutCommand::AlignRight}},
  };
  return commands;
}

const std::map<std::string, Command, std::less<>>& rotateCommands() {
  static const std::map<std::string, Command, std::less<>> commands = {
      {"left", {&ZEPFLLayoutDocument::rotateLeft, LayoutCommand::RotateLeft}},
      {"right", {&ZEPFLLayoutDocument::rotateRight, LayoutCommand::RotateRight}},
  };
  return commands;
}

// Takes the word only if from_chars uses it up: "12" gives 12, while "12x", "+3", an empty word or
// a number too big for long give nothing. Negative numbers pass, so callers check the range.
std::optional<long> wholeNumber(const std::string& word) {
  long value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// Follows the whole-word rule of wholeNumber. from_chars also reads "inf" and "nan", hence the
// isfinite test.
std::optional<double> finiteNumber(const std::string& word) {
  double value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// Picks the placed pages of these numbers, replacing the selection.
void pick(ZEPFLLayoutDocument& document, const std::vector<long>& numbers) {
  ZEPFLHandleManager& handles = document.handleManager();
  // Cleared before the numbers are looked at, so a pick without numbers, or with none that exists,
  // leaves nothing selected.
  handles.releaseAllObjects();
  const std::vector<PlacedPage> placed = placedPagesInLayoutOrder(document.pageData());
  for (const long number : numbers) {
    // Numbers count from 1 and the list from 0. With 3 placed pages, 3 picks placed[2], while 0
    // and 4 are passed over without stopping the rest.
    if (number < 1 || static_cast<std::size_t>(number) > placed.size()) continue;
    const PlacedPage& chosen = placed[static_cast<std::size_t>(number) - 1];
    // A number given twice selects its page once.
    if (handles.isSelectedObject(chosen.page.get())) continue;
    // The handle manager is given layout pages counted from 1, whereas PlacedPage counts them from
    // 0.
    handles.selectObject(chosen.page, static_cast<std::int64_t>(chosen.layoutPage) + 1);
  }
  document.updateView();
}

// Moves the selected pages as the layout view's drag or arrow keys do: the
// tentative rectangles first, then committed (with the selection's undo).
void move(ZEPFLLayoutDocument& document, float dx, float dy) {
  ZEPFLHandleManager& handles = document.handleManager();
  // A set, because several selected pages may share a layout page: with selections on layout pages
  // 1, 1 and 2, the loop below calls moveHandle twice, not three times.
  std::set<std::int64_t> pageNumbers;
  for (const auto& handle : handles.selectHandleArray()) pageNumbers.insert(handle->currentPageNo());
  for (const std::int64_t pageNo : pageNumbers) {
    handles.setActiveHandlesAtPage(pageNo);
    handles.moveHandle(pageNo, dx, dy);
  }
  // Runs once, after the loop, so the moves on several layout pages are committed together, before
  // the active handles are released.
  handles.updateAllObjects();
  handles.releaseActiveHandles();
  document.updateView();
}

// Halves round away from zero: 10.125 becomes 10.13.
double hundredths(double value) { return std::round(value * 100) / 100; }

std::string twoDecimals(double value) {
  char text[64];
  // Adding 0.0 turns a negative zero into plain zero: -0.001 rounds to -0.0, which would print as
  // "-0.00", and with the addition prints as "0.00".
  std::snprintf(text, sizeof text, "%.2f", hundredths(value) + 0.0);
  return text;
}

}  // namespace

// Checks the form of an act without touching a document and hands back its words as they were
// typed; runLayoutAct converts the numbers again. error may be null when the caller doesn't want
// the reason.
std::optional<LayoutAct> parseLayoutAct(const std::string& text, std::string* error) {
  LayoutAct words;
  std::istringstream stream(text);
  // Splits at runs of whitespace, so a text of blanks alone gives no words and is refused below.
  for (std::string word; stream >> word;) words.push_back(word);
  const auto fail = [&](const std::string& why) -> std::optional<LayoutAct> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  if (words.empty()) return fail("an empty act");
  const std::string& verb = words.front();
  if (plainCommands().contains(verb)) {
    if (words.size() != 1) return fail("\"" + verb + "\" takes nothing more");
    return words;
  }
  if (verb == "pick") {
    // Starts at 1 to skip the verb. "pick" alone passes and serves to clear the selection. The
    // upper limit depends on the document, so it is tested when the act runs.
    for (std::size_t i = 1; i < words.size(); ++i)
      if (!wholeNumber(words[i]) || *wholeNumber(words[i]) < 1)
        return fail("\"pick\" takes placed page numbers from 1");
    return words;
  }
  if (verb == "align") {
    // The size is tested first, so words[1] is read only when it exists.
    if (words.size() != 2 || !alignCommands().contains(words[1]))
      return fail("\"align\" takes top, middle, bottom, left, center or right");
    return words;
  }
  if (verb == "rotate") {
    if (words.size() != 2 || !rotateCommands().contains(words[1]))
      return fail("\"rotate\" takes left or right");
    return words;
  }
  if (verb == "move") {
    if (words.size() != 3 || !finiteNumber(words[1]) || !finiteNumber(words[2]))
      return fail("\"move\" takes two distances in points");
    return words;
  }
  // The checker is handed error itself. When it refuses, control reaches the plain return below,
  // so the "unknown act" text doesn't replace what the checker wrote.
  if (verb == "format" && checkFormatAct(words, error)) return words;
  if (verb == "preferences" && checkPreferencesAct(words, error)) return words;
  if (verb == "format" || verb == "preferences") return std::nullopt;
  return fail("unknown act \"" + verb + "\"");
}

// Runs an act in the form parseLayoutAct lets through. An unknown verb, or an align, rotate or
// move with the wrong number of words, matches no branch and changes nothing.
void runLayoutAct(ZEPFLLayoutDocument& document, const LayoutAct& act) {
  if (act.empty()) return;
  // Lives until this function returns, so it spans the whole act, whichever branch runs.
  platform::ui::UserAct userAct;
  const auto send = [&document](const Command& command) {
    // Asked just before the call, since parsing knows nothing of the document's state.
    if (document.validateMenuItem(command.item)) (document.*command.run)();
  };
  const std::string& verb = act.front();
  if (const auto command = plainCommands().find(verb); command != plainCommands().end()) {
    send(command->second);
  } else if (verb == "pick") {
    std::vector<long> numbers;
    // A word that isn't a number becomes 0, which pick passes over because its numbers start at 1.
    for (std::size_t i = 1; i < act.size(); ++i) numbers.push_back(wholeNumber(act[i]).value_or(0));
    pick(document, numbers);
  } else if (verb == "align" && act.size() == 2) {
    if (const auto command = alignCommands().find(act[1]); command != alignCommands().end())
      send(command->second);
  } else if (verb == "rotate" && act.size() == 2) {
    if (const auto command = rotateCommands().find(act[1]); command != rotateCommands().end())
      send(command->second);
  } else if (verb == "format") {
    runFormatAct(document, act);
  } else if (verb == "preferences") {
    runPreferencesAct(document, act);
  } else if (verb == "move" && act.size() == 3) {
    move(document, static_cast<float>(finiteNumber(act[1]).value_or(0)),
         static_cast<float>(finiteNumber(act[2]).value_or(0)));
  }
}

// Fixes the numbering shared by pick and both dumps: layout pages in order, and within each the
// order of its page array. With two pages on the first layout page and one on the second, the list
// holds layoutPage 0, 0 and 1, numbered 1 to 3. It is a snapshot, so a number may mean another
// page once pages are added, deleted or reordered.
std::vector<PlacedPage> placedPagesInLayoutOrder(ZEPFLLayoutData& layout) {
  std::vector<PlacedPage> placed;
  for (std::size_t index = 0; index < layout.layoutPagesCount(); ++index)
    for (const PageRef& page : *layout.getPageArrayAtIndex(index)) placed.push_back({page, index});
  return placed;
}

// Lengths go through hundredths, so tiny float remainders don't show up as differences between
// dumps. Page numbers count from 1, so a number read here can be given to "pick" while the layout
// stays as it is.
platform::Value layoutDumpValue(ZEPFLLayoutDocument& document) {
  ZEPFLLayoutData& layout = document.pageData();
  platform::PrintInfo& info = document.printInfo();
  const Size paper = info.paperSize();
  platform::Dictionary sheet{
      {"paper", platform::Value(info.paperName())},
      {"width", platform::Value(hundredths(paper.width))},
      {"height", platform::Value(hundredths(paper.height))},
      {"orientation", platform::Value(static_cast<long>(layout.layoutOrientation()))},
      {"margins", platform::Value(platform::Dictionary{
                      {"left", platform::Value(hundredths(layout.marginLeft()))},
                      {"top", platform::Value(hundredths(layout.marginTop()))},
                      {"right", platform::Value(hundredths(layout.marginRight()))},
                      {"bottom", platform::Value(hundredths(layout.marginBottom()))}})},
  };
  const std::vector<PlacedPage> placed = placedPagesInLayoutOrder(layout);
  platform::Array pages;
  platform::Array selection;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Rect& rect = placed[i].page->drawRect();
    pages.push_back(platform::Value(platform::Dictionary{
        {"number", platform::Value(static_cast<long>(i + 1))},
        {"layoutPage", platform::Value(static_cast<long>(placed[i].layoutPage + 1))},
        {"x", platform::Value(hundredths(rect.origin.x))},
        {"y", platform::Value(hundredths(rect.origin.y))},
        {"width", platform::Value(hundredths(rect.size.width))},
        {"height", platform::Value(hundredths(rect.size.height))},
        {"rotation", platform::Value(static_cast<long>(placed[i].page->angle()))}}));
    // Walking the placed pages rather than the selection gives ascending numbers, whatever order
    // they were picked in: "pick 3 1" is dumped as 1, 3.
    if (document.handleManager().isSelectedObject(placed[i].page.get()))
      selection.emplace_back(static_cast<long>(i + 1));
  }
  const ZEPFLGridManager& grid = document.gridManager();
  return platform::Value(platform::Dictionary{
      {"sheet", platform::Value(std::move(sheet))},
      {"layoutPages", platform::Value(static_cast<long>(layout.layoutPagesCount()))},
      {"placedPages", platform::Value(std::move(pages))},
      {"selection", platform::Value(std::move(selection))},
      {"grid", platform::Value(platform::Dictionary{
                   {"visible", platform::Value(grid.visible())},
                   {"interval", platform::Value(hundredths(grid.gridInterval()))},
                   {"count", platform::Value(static_cast<long>(grid.gridCount()))}})},
  });
}

// Gives the facts of layoutDumpValue as lines of text. The two are built separately, so a field
// added to one has to be added to the other to keep them alike.
std::string layoutDumpText(ZEPFLLayoutDocument& document) {
  ZEPFLLayoutData& layout = document.pageData();
  platform::PrintInfo& info = document.printInfo();
  std::string text = "sheet " + info.paperName() + " " + twoDecimals(info.paperSize().width) +
                     " x " + twoDecimals(info.paperSize().height) + ", orientation " +
                     std::to_string(layout.layoutOrientation()) + ", margins left " +
                     twoDecimals(layout.marginLeft()) + " top " + twoDecimals(layout.marginTop()) +
                     " right " + twoDecimals(layout.marginRight()) + " bottom " +
                     twoDecimals(layout.marginBottom()) + "\n";
  text += "layout pages " + std::to_string(layout.layoutPagesCount()) + "\n";
  const std::vector<PlacedPage> placed = placedPagesInLayoutOrder(layout);
  std::string selection;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Rect& rect = placed[i].page->drawRect();
    // A page might read "placed 1: layout page 1, 10.00 20.50 200.00 x 100.00, rotation 0":
    // position first, then size.
    text += "placed " + std::to_string(i + 1) + ": layout page " +
            std::to_string(placed[i].layoutPage + 1) + ", " + twoDecimals(rect.origin.x) + " " +
            twoDecimals(rect.origin.y) + " " + twoDecimals(rect.size.width) + " x " +
            twoDecimals(rect.size.height) + ", rotation " + std::to_string(placed[i].page->angle()) +
            "\n";
    if (document.handleManager().isSelectedObject(placed[i].page.get()))
      selection += " " + std::to_string(i + 1);
  }
  // Each number was added with a space in front, so pages 1 and 3 give "selection 1 3"; an empty
  // text gives "selection none".
  text += "selection" + (selection.empty() ? std::string(" none") : selection) + "\n";
  const ZEPFLGridManager& grid = document.gridManager();
  text += "grid " + std::string(grid.visible() ? "shown" : "hidden") + ", interval " +
          twoDecimals(grid.gridInterval()) + ", count " + std::to_string(grid.gridCount()) + "\n";
  return text;
}

}  // namespace pagearranger
