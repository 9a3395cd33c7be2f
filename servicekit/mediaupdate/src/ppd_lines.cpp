// The line model and the searches every PPD edit is built on.
//
// A line that starts at a position S ends just before the next "*" of the
// range searched (the next keyword line, so a line includes its line end and
// any blank lines after it); without a further "*" it ends after the next LF,
// else CR, else NUL. Searches are literal byte comparisons; the last
// occurrence of a key is found from the end of the text.
#include <cstdlib>
#include <cstring>

#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"
#include "text_search.h"

namespace servicekit {

namespace {

// The key block's rule: a block that ends with two or more CR or LF
// characters keeps only the first of them.
std::size_t withOneLineEnd(std::string_view block) {
  const std::size_t ends = text::trailingLineEnds(block);
  return ends >= 2 ? block.size() - (ends - 1) : block.size();
}

// The first LF, else CR, else NUL at or after from: the position just after
// it, or npos.
std::size_t afterLineEnd(std::string_view text, std::size_t from) {
  for (const char* end : {"\n", "\r"}) {
    const std::size_t at = text::find(text, end, from);
    if (at != text::npos) return at + 1;
  }
  if (from < text.size()) {
    const std::size_t at = text.find('\0', from);
    if (at != text::npos) return at + 1;
  }
  return text::npos;
}

}  // namespace

PPDRange ZEPMediaUpdateManager::zepFindLineRangeWithString(const std::string* text,
                                                           std::size_t startIndex,
                                                           PPDRange searchRange) const {
  if (text == nullptr || !searchRange.found() || searchRange.location >= text->size())
    return PPDRange::notFound();
  const std::string_view all(*text);
  const std::size_t from = searchRange.location;
  const std::size_t to = std::min(searchRange.end(), all.size());
  if (const std::size_t star = text::find(all, "*", from, to); star != text::npos)
    return star >= startIndex ? PPDRange{startIndex, star - startIndex} : PPDRange::notFound();
  const std::string_view range = all.substr(0, to);
  const std::size_t end = afterLineEnd(range, from);
  if (end == text::npos || end < startIndex) return PPDRange::notFound();
  return {startIndex, end - startIndex};
}

std::optional<std::vector<std::string>> ZEPMediaUpdateManager::zepFindLineArrayWithPPDString(
    const std::string* text, Key key) const {
  if (text == nullptr || text->empty() || !key || key->empty()) return std::nullopt;
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text::find(*text, *key, from);
    if (at == text::npos) break;
    const std::size_t keyEnd = at + key->size();
    const PPDRange line =
        zepFindLineRangeWithString(text, at, {keyEnd, text->size() - keyEnd});
    if (!line.found()) break;
    lines.emplace_back(*text, line.location, line.length);
    from = line.end();
  }
  if (lines.empty()) return std::nullopt;
  return lines;
}

PPDRange ZEPMediaUpdateManager::zepFindRangeWithKeyWords(Key key, const std::string* text) const {
  if (!key || key->empty() || text == nullptr) return PPDRange::notFound();
  const std::size_t first = text::find(*text, *key);
  if (first == text::npos) return PPDRange::notFound();
  const std::size_t last = text::findLast(*text, *key);
  const std::size_t lastEnd = last + key->size();
  const PPDRange line = zepFindLineRangeWithString(text, last, {lastEnd, text->size() - lastEnd});
  if (!line.found()) return {first, 0};
  const std::string_view block(text->data() + first, line.end() - first);
  return {first, withOneLineEnd(block)};
}

PPDRange ZEPMediaUpdateManager::zepFindRangeWithString(const std::string* text, Key searchWord,
                                                       PPDRange startRange,
                                                       PPDRange endRange) const {
  if (text == nullptr || !searchWord || !startRange.found() || !endRange.found())
    return PPDRange::notFound();
  const std::size_t at =
      text::find(*text, *searchWord, startRange.end(), endRange.location);
  if (at == text::npos) return PPDRange::notFound();
  return {at, searchWord->size()};
}

std::optional<std::string> ZEPMediaUpdateManager::zepStringValueWithPPDString(
    const std::string* text, Key key) const {
  if (text == nullptr || !key) return std::nullopt;
  const std::string withColon = std::string(*key) + ": ";
  const std::size_t at = text::find(*text, withColon);
  if (at == text::npos) return std::nullopt;
  const std::size_t start = at + withColon.size();
  std::size_t end = text->find('*', start);
  if (end == std::string::npos) end = text->size();
  return text->substr(start, end - start);
}

bool ZEPMediaUpdateManager::zepGetIntegerValueWithPPDString(const std::string* text, Key key,
                                                            long* value) const {
  if (value == nullptr) return false;
  const auto found = zepStringValueWithPPDString(text, key);
  if (!found) return false;
  *value = text::leadingInteger(*found);
  return true;
}

std::int16_t ZEPMediaUpdateManager::zepDefaultValueWithPPDKey(Key key,
                                                              const std::string* text) const {
  const auto lines = zepFindLineArrayWithPPDString(text, key);
  if (!lines) return 0;
  const std::string& line = lines->front();
  const std::string withColon = std::string(*key) + ": ";
  const std::size_t at = line.find(withColon);
  if (at == std::string::npos) return 0;
  const long value = text::leadingInteger(std::string_view(line).substr(at + withColon.size()));
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

unsigned long ZEPMediaUpdateManager::unsignedLongValueWithString(Key string) {
  return string ? text::leadingUnsigned(*string) : 0;
}

char* ZEPMediaUpdateManager::zepCreateStringForPPDWithCString(const char* string,
                                                              std::size_t* length) {
  if (string == nullptr || string[0] == '\0') return nullptr;
  const std::size_t size = std::strlen(string) + 1;
  char* copy = static_cast<char*>(std::malloc(size));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, string, size);
  if (length != nullptr) *length = size;
  return copy;
}

}  // namespace servicekit
