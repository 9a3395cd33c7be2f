#include "plugin_status_reasons.h"

#include <algorithm>

namespace devicelink {

void PluginStatusReasons::applyLine(std::string_view line) {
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
    if (reason.empty()) continue;
    const auto at = std::find(reasons_.begin(), reasons_.end(), reason);
    if (add && at == reasons_.end()) reasons_.push_back(reason);
    if (!add && at != reasons_.end()) reasons_.erase(at);
  }
}

std::vector<std::string> PluginStatusReasons::reasons() const {
  std::lock_guard lock(lock_);
  return reasons_;
}

}  // namespace devicelink
