/*
 * Turns status lines into two lists kept under one mutex: applyLine picks the list by the line's
 * prefix, edits the reasons in place or replaces the marker names whole. The readers return copies
 * made under the same lock, so a caller sees a line's changes applied in full or not at all.
 */
#include "plugin_status_reasons.h"

#include <cups/cups.h>

#include <algorithm>

namespace devicelink {
namespace {

// A list attribute's value as the scheduler splits it: at commas outside
// quotes, each value without the quotes around it.
std::vector<std::string> listValues(std::string_view text) {
  // Starts with one empty value, so empty text gives one empty string, and "a,,b" gives three
  // values.
  std::vector<std::string> values(1);
  char quote = 0;
  for (const char c : text) {
    if (quote != 0) {
      if (c == quote)
        quote = 0;
      else
        values.back() += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ',') {
      values.emplace_back();
    } else {
      values.back() += c;
    }
  }
  return values;
}

}  // namespace

void PluginStatusReasons::applyAttributes(std::string_view text) {
  // The scheduler reads the line's attributes as options.
  cups_option_t* options = nullptr;
  const int count = cupsParseOptions(std::string(text).c_str(), 0, &options);
  if (const char* names = cupsGetOption("marker-names", count, options)) {
    std::lock_guard lock(lock_);
    markerNames_ = listValues(names);
  }
  // The option text belongs to this array; listValues has copied it by now.
  cupsFreeOptions(count, options);
}

std::vector<std::string> PluginStatusReasons::markerNames() const {
  std::lock_guard lock(lock_);
  return markerNames_;
}

void PluginStatusReasons::applyLine(std::string_view line) {
  constexpr std::string_view kAttributes = "ATTR: ";
  if (line.starts_with(kAttributes)) {
    // Called before the lock below is taken: applyAttributes locks the same mutex, which is not
    // recursive.
    applyAttributes(line.substr(kAttributes.size()));
    return;
  }
  constexpr std::string_view kState = "STATE: ";
  if (!line.starts_with(kState)) return;
  std::string_view change = line.substr(kState.size());
  std::lock_guard lock(lock_);
  if (change == "none") {
    reasons_.clear();
    return;
  }
  if (change.empty() || (change.front() != '+' && change.front() != '-')) return;
  const bool add = change.front() == '+';
  change.remove_prefix(1);
  while (!change.empty()) {
    const std::size_t comma = change.find(',');
    const std::string reason(change.substr(0, comma));
    change = comma == std::string_view::npos ? std::string_view() : change.substr(comma + 1);
    // Skips the gaps of a list such as "+a,,b".
    if (reason.empty()) continue;
    const auto at = std::find(reasons_.begin(), reasons_.end(), reason);
    // A reason already present keeps its place, so the list holds no duplicates and one removal is
    // enough.
    if (add && at == reasons_.end()) reasons_.push_back(reason);
    if (!add && at != reasons_.end()) reasons_.erase(at);
  }
}

std::vector<std::string> PluginStatusReasons::reasons() const {
  std::lock_guard lock(lock_);
  return reasons_;
}

}  // namespace devicelink
