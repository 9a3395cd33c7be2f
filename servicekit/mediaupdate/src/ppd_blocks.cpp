// Editing the PPD text by key: replacing the block of a key's lines, adding
// lines next to an anchor key, inserting text, integer lines, and the runs of
// encoded data lines.
//
// A key's block runs from its first occurrence to the end of the line of its
// last occurrence, so whatever stands between the two belongs to it.
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"
#include "text_search.h"

namespace servicekit {

namespace {

// Gives the end of a block with just the first of its trailing line ends. For "*K: 1\n\n\n" there
// are three, so the end moves back by two, and the other two stay in the text as the blank lines
// before the next keyword.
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

}  // namespace

// Replaces the whole block of the key and leaves the text untouched whenever it returns false. The
// end of the block is the next "*" after the last occurrence, else the caller's end string, else
// the first line end character found.
bool ZEPMediaUpdateManager::zepReplaceLinesWithkeyWords(Key key, Key lineEndString,
                                                        Key replaceString,
                                                        std::string* text) const {
  if (!key || key->empty() || !replaceString || text == nullptr) return false;
  const std::size_t first = text::find(*text, *key);
  if (first == text::npos) return false;
  // No test for npos is needed, because the key was found just above. The search for the end
  // starts behind the key, so the key's own "*" is not taken for the next keyword.
  const std::size_t lastEnd = text::findLast(*text, *key) + key->size();
  std::size_t end;
  if (const std::size_t star = text->find('*', lastEnd); star != std::string::npos) {
    end = withOneLineEnd(*text, first, star);
  } else if (const std::size_t mark = lineEndString && !lineEndString->empty()
                                          ? text::find(*text, *lineEndString, lastEnd)
                                          : text::npos;
             mark != text::npos) {
    // The end string itself belongs to the block and is replaced with it.
    end = mark + lineEndString->size();
  } else {
    end = text::npos;
    // The order is one of preference, not of position: a CR that comes earlier is used only when
    // no LF follows at all.
    for (const char c : {'\n', '\r', '\0'}) {
      if (const std::size_t at = text->find(c, lastEnd); at != std::string::npos) {
        end = at + 1;
        break;
      }
    }
    if (end == text::npos) return false;
  }
  if (end <= first) return false;
  text->replace(first, end - first, *replaceString);
  return true;
}

// When the key is already there its block is replaced and the next key is not looked at. Otherwise
// the lines go in front of the last occurrence of the next key. A missing anchor is a failure
// here, while the variant with a previous key appends.
bool ZEPMediaUpdateManager::zepAddLinesWithKeyWords(Key key, NextKey nextKey, Key addString,
                                                    std::string* text) const {
  if (!key || !addString || text == nullptr) return false;
  if (text::find(*text, *key) != text::npos)
    return zepReplaceLinesWithkeyWords(key, std::nullopt, addString, text);
  if (!nextKey.key) return false;
  const std::size_t at = text::findLast(*text, *nextKey.key);
  if (at == text::npos) return false;
  // The added LF keeps the anchor key at the start of its own line when the lines come without a
  // line end.
  text->insert(at, withLineEnd(*addString));
  return true;
}

// Takes over an existing block, else adds the lines behind the line of the last previous key, else
// at the end of the text. Once the arguments are accepted, the lines are written one way or
// another and the result is true.
bool ZEPMediaUpdateManager::zepAddLinesWithKeyWords(Key key, PrevKey prevKey, Key addString,
                                                    std::string* text) const {
  if (!key || !addString || addString->empty() || text == nullptr) return false;
  if (text::find(*text, *key) != text::npos) {
    // The replacement can fail when nothing after the last key ends its line. The lines are then
    // appended and the old key remains.
    if (!zepReplaceLinesWithkeyWords(key, std::nullopt, addString, text)) text->append(*addString);
    return true;
  }
  const std::size_t at = prevKey.key ? text::findLast(*text, *prevKey.key) : text::npos;
  if (at != text::npos) {
    const std::size_t keyEnd = at + prevKey.key->size();
    // The range starts after the key, because its own "*" would otherwise end the line at once.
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

// Differs from zepAddLinesWithKeyWords in two ways: it anchors at the first occurrence of the next
// key, and it inserts the string as given, without looking for an earlier block or adding a line
// end. Without the anchor the string is appended, which also counts as success.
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

// Inserts behind the line of the last previous key. That line reaches to the next "*", so blank
// lines after the anchor come before the inserted string.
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
  if (text == nullptr || !key) return false;
  // The precision carries the key's length, so the key needs no closing NUL. Key "*K" with value 7
  // gives "*K: 7" and a LF.
  const std::string line = text::format("%.*s: %ld\n", static_cast<int>(key->size()),
                                        key->data(), value);
  return zepAddLinesWithKeyWords(key, prevKey, line, text);
}

// Unlike the variant with a previous key, this one writes nothing and returns false when neither
// the key nor the next key is in the text.
bool ZEPMediaUpdateManager::storeIntegerValueWithPPDString(std::string* text, Key key,
                                                           NextKey nextKey, long value) const {
  if (text == nullptr || !key) return false;
  const std::string line = text::format("%.*s: %ld\n", static_cast<int>(key->size()),
                                        key->data(), value);
  return zepAddLinesWithKeyWords(key, nextKey, line, text);
}

// Replaces a run of lines of one key that ends with an empty quoted value, such as *K: "abc"
// followed by *K: "". All checks come before the one replacement, so a refused run leaves the text
// as it was.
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
  // The closing pair of quotes has to come before any other keyword. Otherwise it would belong to
  // a different key, and the replacement would take that key's line as well.
  const std::size_t empty = text::find(*text, "\"\"", lastEnd);
  if (empty == text::npos || text::find(*text, "*", lastEnd, empty) != text::npos) return false;
  // Steps over the two quotes, and then over a single line end character if one follows.
  std::size_t end = empty + 2;
  if (end < text->size() && ((*text)[end] == '\n' || (*text)[end] == '\r' || (*text)[end] == '\0'))
    ++end;
  text->replace(first, end - first, *blockText);
  return true;
}

}  // namespace servicekit
