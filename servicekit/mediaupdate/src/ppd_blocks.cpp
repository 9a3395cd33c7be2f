// Editing the PPD text by key: replacing the block of a key's lines, adding
// lines next to an anchor key, inserting text, integer lines, and the runs of
// encoded data lines.
//
// A key's block runs from its first occurrence to the end of the line of its
// last occurrence, so whatever stands between the two belongs to it.
#include "ppd_block_edit.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"
#include "text_search.h"

namespace servicekit {

namespace {

std::size_t withOneLineEnd(std::string_view text, std::size_t from, std::size_t end) {
  const std::size_t ends = text::trailingLineEnds(text.substr(from, end - from));
  return ends >= 2 ? end - (ends - 1) : end;
}

// The lines with a LF appended when they do not end with CR or LF.
std::string withLineEnd(std::string_view lines) {
  std::string out(lines);
  if (!text::endsWithLineEnd(out)) out += '\n';
  return out;
}

// "<key>: <value>" and a LF.
std::string integerLine(std::string_view key, long value) {
  return text::format("%.*s: %ld\n", static_cast<int>(key.size()), key.data(), value);
}

}  // namespace

bool replaceKeyBlock(std::string_view key, std::optional<std::string_view> lineEndString,
                     std::string_view replacement, std::string* text, std::size_t first,
                     std::optional<std::size_t> knownLast) {
  std::size_t last = first;
  if (knownLast) {
    last = *knownLast;
  } else {
    for (std::size_t next; (next = text::find(*text, key, last + 1)) != text::npos;) last = next;
  }
  const std::size_t lastEnd = last + key.size();
  std::size_t end;
  if (const std::size_t star = text->find('*', lastEnd); star != std::string::npos) {
    end = withOneLineEnd(*text, first, star);
  } else if (const std::size_t mark = lineEndString && !lineEndString->empty()
                                          ? text::find(*text, *lineEndString, lastEnd)
                                          : text::npos;
             mark != text::npos) {
    end = mark + lineEndString->size();
  } else {
    end = text::npos;
    for (const char c : {'\n', '\r', '\0'}) {
      if (const std::size_t at = text->find(c, lastEnd); at != std::string::npos) {
        end = at + 1;
        break;
      }
    }
    if (end == text::npos) return false;
  }
  if (end <= first) return false;
  text->replace(first, end - first, replacement);
  return true;
}

bool ZEPMediaUpdateManager::zepReplaceLinesWithkeyWords(Key key, Key lineEndString,
                                                        Key replaceString,
                                                        std::string* text) const {
  if (!key || key->empty() || !replaceString || text == nullptr) return false;
  const std::size_t first = text::find(*text, *key);
  if (first == text::npos) return false;
  return replaceKeyBlock(*key, lineEndString, *replaceString, text, first, std::nullopt);
}

bool ZEPMediaUpdateManager::zepAddLinesWithKeyWords(Key key, NextKey nextKey, Key addString,
                                                    std::string* text) const {
  if (!key || key->empty() || !addString || text == nullptr) return false;
  if (const std::size_t first = text::find(*text, *key); first != text::npos)
    return replaceKeyBlock(*key, std::nullopt, *addString, text, first, std::nullopt);
  if (!nextKey.key) return false;
  const std::size_t at = text::findLast(*text, *nextKey.key);
  if (at == text::npos) return false;
  text->insert(at, withLineEnd(*addString));
  return true;
}

bool ZEPMediaUpdateManager::zepAddLinesWithKeyWords(Key key, PrevKey prevKey, Key addString,
                                                    std::string* text) const {
  if (!key || key->empty() || !addString || addString->empty() || text == nullptr) return false;
  if (const std::size_t first = text::find(*text, *key); first != text::npos) {
    if (!replaceKeyBlock(*key, std::nullopt, *addString, text, first, std::nullopt))
      text->append(*addString);
    return true;
  }
  const std::size_t at = prevKey.key ? text::findLast(*text, *prevKey.key) : text::npos;
  if (at != text::npos) {
    const std::size_t keyEnd = at + prevKey.key->size();
    const PPDRange line = zepFindLineRangeWithString(text, at, {keyEnd, text->size() - keyEnd});
    if (line.found()) {
      if (line.end() >= text->size())
        text->append(*addString);
      else
        text->insert(line.end(), withLineEnd(*addString));
      return true;
    }
  }
  text->append(*addString);
  return true;
}

bool ZEPMediaUpdateManager::zepInsertStringWithString(Key string, NextKey nextKey,
                                                      std::string* text) const {
  if (!string || text == nullptr) return false;
  const std::size_t at = nextKey.key ? text::find(*text, *nextKey.key) : text::npos;
  if (at == text::npos)
    text->append(*string);
  else
    text->insert(at, *string);
  return true;
}

bool ZEPMediaUpdateManager::zepInsertStringWithString(Key string, PrevKey prevKey,
                                                      std::string* text) const {
  if (!string || text == nullptr) return false;
  const std::size_t at = prevKey.key ? text::findLast(*text, *prevKey.key) : text::npos;
  if (at != text::npos) {
    const std::size_t keyEnd = at + prevKey.key->size();
    const PPDRange line = zepFindLineRangeWithString(text, at, {keyEnd, text->size() - keyEnd});
    if (line.found()) {
      text->insert(line.end(), *string);
      return true;
    }
  }
  text->append(*string);
  return true;
}

bool ZEPMediaUpdateManager::storeIntegerValueWithPPDString(std::string* text, Key key,
                                                           PrevKey prevKey, long value) const {
  return text != nullptr && key && zepAddLinesWithKeyWords(key, prevKey, integerLine(*key, value), text);
}

bool ZEPMediaUpdateManager::storeIntegerValueWithPPDString(std::string* text, Key key,
                                                           NextKey nextKey, long value) const {
  return text != nullptr && key && zepAddLinesWithKeyWords(key, nextKey, integerLine(*key, value), text);
}

bool ZEPMediaUpdateManager::zepWriteBase64String(Key blockText, std::string* text,
                                                 Key key) const {
  if (!blockText || text == nullptr || !key || key->empty()) return false;
  const std::size_t first = text::find(*text, *key);
  if (first == text::npos) return false;
  // Every occurrence must follow the one before without another keyword
  // line between them.
  std::size_t lastEnd = first + key->size();
  for (std::size_t next = text::find(*text, *key, lastEnd); next != text::npos;
       next = text::find(*text, *key, lastEnd)) {
    if (text::find(*text, "*", lastEnd, next) != text::npos) return false;
    lastEnd = next + key->size();
  }
  const std::size_t empty = text::find(*text, "\"\"", lastEnd);
  if (empty == text::npos || text::find(*text, "*", lastEnd, empty) != text::npos) return false;
  std::size_t end = empty + 2;
  if (end < text->size() && ((*text)[end] == '\n' || (*text)[end] == '\r' || (*text)[end] == '\0'))
    ++end;
  text->replace(first, end - first, *blockText);
  return true;
}

}  // namespace servicekit
