#include "localized_keys.h"

#include "ppd_block_edit.h"
#include "text_search.h"

namespace servicekit {

namespace {

// The longest language code of the language table ("zh_CN").
constexpr std::size_t kMaxCodeLength = 8;

}  // namespace

LocalizedKeyIndex::LocalizedKeyIndex(const std::string& text, std::string_view base)
    : base_(base) {
  for (std::size_t at = text::find(text, base); at != text::npos;
       at = text::find(text, base, at + 1)) {
    // The key's "*" is the nearest one before the base (a code holds none).
    const std::size_t from = at > kMaxCodeLength + 1 ? at - kMaxCodeLength - 1 : 0;
    const std::size_t star = std::string_view(text).substr(from, at - from).rfind('*');
    if (star == std::string_view::npos) continue;
    const std::size_t start = from + star;
    const std::string code = text.substr(start + 1, at - start - 1);
    const auto [span, added] = spans_.try_emplace(code, Span{start, start});
    if (!added) span->second.last = start;
  }
}

std::string LocalizedKeyIndex::key(std::string_view code) const {
  return "*" + std::string(code) + base_;
}

std::optional<std::size_t> LocalizedKeyIndex::first(const std::string& text,
                                                    std::string_view code) {
  if (!answers_) {
    const std::size_t at = text::find(text, key(code));
    return at == text::npos ? std::nullopt : std::optional<std::size_t>(at);
  }
  const auto span = spans_.find(code);
  if (span == spans_.end()) return std::nullopt;
  return span->second.first;
}

bool LocalizedKeyIndex::replace(std::string* text, std::string_view code,
                                std::optional<std::string_view> lineEndString,
                                std::string_view lines) {
  const std::string wanted = key(code);
  if (!answers_) {
    const std::size_t first = text::find(*text, wanted);
    return first != text::npos &&
           replaceKeyBlock(wanted, lineEndString, lines, text, first, std::nullopt);
  }
  const auto span = spans_.find(code);
  if (span == spans_.end()) return false;
  const std::size_t first = span->second.first;
  const std::size_t sizeBefore = text->size();
  if (!replaceKeyBlock(wanted, lineEndString, lines, text, first, span->second.last)) return false;
  // What follows the block moved. The new lines are this language's: the
  // index goes on answering when each begins with its key and holds no
  // other "*" (a name could hold another language's key).
  const std::ptrdiff_t moved =
      static_cast<std::ptrdiff_t>(text->size()) - static_cast<std::ptrdiff_t>(sizeBefore);
  const std::size_t oldEnd =
      static_cast<std::size_t>(static_cast<std::ptrdiff_t>(first + lines.size()) - moved);
  std::size_t lastOwn = first;
  for (std::size_t at = 0; at < lines.size();) {
    std::size_t lineEnd = lines.find('\n', at);
    if (lineEnd == std::string_view::npos) lineEnd = lines.size();
    const std::string_view line = lines.substr(at, lineEnd - at);
    if (!line.starts_with(wanted) || line.find('*', 1) != std::string_view::npos) {
      answers_ = false;
      return true;
    }
    lastOwn = first + at;
    at = lineEnd + 1;
  }
  if (lines.empty())
    spans_.erase(span);
  else
    span->second.last = lastOwn;
  for (auto& [other, place] : spans_) {
    if (other == code) continue;
    if (place.first >= oldEnd) {
      place.first += static_cast<std::size_t>(moved);
      place.last += static_cast<std::size_t>(moved);
    } else if (place.last >= first) {
      answers_ = false;  // the replaced block held another language's lines
      return true;
    }
  }
  return true;
}

}  // namespace servicekit
