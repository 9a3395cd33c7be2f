/*
 * Flattens a nested dictionary of command texts into one list of entries and looks lines up in
 * that list. fromValue decides once, for each text, whether a value may follow it, and find relies
 * on that flag to choose between comparing whole lines and comparing beginnings. A table is built
 * complete or not at all: one value that is no text fails the whole load.
 */
#include "framed_commands.h"

namespace printersim {
using platform::Result;
using platform::Value;

Result<FramedCommandTable> FramedCommandTable::fromValue(const Value& table) {
  const platform::Dictionary* requests = table.asDictionary();
  if (!requests) return Result<FramedCommandTable>::failure("a command table is a dictionary");
  FramedCommandTable made;
  auto add = [&](const Value& text, FramedCommand command, bool nested) {
    const std::string* line = text.asString();
    if (!line) return false;
    // An empty text (a table's "nothing for this option") matches no line.
    if (line->empty()) return true;
    // Has to be worked out before the next line moves command away.
    const bool takesArgument = command.selector.empty() || nested || line->ends_with('=');
    made.entries_.push_back({*line, std::move(command), takesArgument});
    return true;
  };
  for (const auto& [request, entry] : *requests) {
    bool ok = true;
    if (const platform::Dictionary* options = entry.asDictionary()) {
      for (const auto& [selector, option] : *options) {
        if (const platform::Dictionary* byFeeder = option.asDictionary()) {
          for (const auto& feeder : *byFeeder)
            ok = ok && add(feeder.value, {request, selector, {}}, true);
        } else {
          ok = ok && add(option, {request, selector, {}}, false);
        }
      }
    } else {
      ok = add(entry, {request, {}, {}}, false);
    }
    if (!ok)
      return Result<FramedCommandTable>::failure("the command table's " + request +
                                                 " holds something other than texts");
  }
  return made;
}

std::optional<FramedCommand> FramedCommandTable::find(std::string_view line) const {
  for (const Entry& entry : entries_)
    if (!entry.takesArgument && line == entry.text) return entry.command;
  // Of the texts a value follows, the longest that starts the line.
  const Entry* best = nullptr;
  // With the texts "A=" and "A=B=", the line "A=B=7" takes the second and leaves the argument "7".
  // Of two equal texts the earlier entry stays, as only a longer one replaces it.
  for (const Entry& entry : entries_) {
    if (entry.takesArgument && line.starts_with(entry.text) &&
        (!best || entry.text.size() > best->text.size()))
      best = &entry;
  }
  if (!best) return std::nullopt;
  FramedCommand command = best->command;
  command.argument = line.substr(best->text.size());
  return command;
}

}  // namespace printersim
