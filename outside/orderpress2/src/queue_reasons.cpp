/*
 * Keeps a list of keywords in step with status lines. apply() checks the label, lets the first
 * character after it choose between adding, removing and replacing, and leaves the list as it was
 * for a line without the label.
 */
#include "queue_reasons.h"

#include <algorithm>

namespace orderpress2 {
namespace {

// Trims blanks and drops empty pieces: "a, ,b" gives a and b.
std::vector<std::string> splitKeywords(std::string_view text) {
  std::vector<std::string> keywords;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view keyword = text.substr(start, end - start);
    while (!keyword.empty() && keyword.front() == ' ') keyword.remove_prefix(1);
    while (!keyword.empty() && keyword.back() == ' ') keyword.remove_suffix(1);
    if (!keyword.empty()) keywords.emplace_back(keyword);
    // The last piece has its end at text.size(), so start moves past it and the loop stops.
    start = end + 1;
  }
  return keywords;
}

}  // namespace

bool QueueReasons::apply(std::string_view line) {
  constexpr std::string_view kLabel = "STATE:";
  if (!line.starts_with(kLabel)) return false;
  std::string_view text = line.substr(kLabel.size());
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  const std::vector<std::string> before = reasons_;
  if (text.starts_with('+')) {
    for (std::string& keyword : splitKeywords(text.substr(1)))
      if (std::find(reasons_.begin(), reasons_.end(), keyword) == reasons_.end())
        reasons_.push_back(std::move(keyword));
  } else if (text.starts_with('-')) {
    for (const std::string& keyword : splitKeywords(text.substr(1))) std::erase(reasons_, keyword);
  } else if (text == "none") {
    reasons_.clear();
  } else {
    reasons_ = splitKeywords(text);
  }
  // Order counts: replacing a,b with b,a is reported as a change.
  return reasons_ != before;
}

}  // namespace orderpress2
