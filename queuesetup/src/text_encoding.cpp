#include "queuesetup/text_encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/printing/cups_ppd.h"
#include "queuesetup/translations.h"

namespace queuesetup {

namespace {

constexpr char kMissingCharacter = '?';

// The code point of the UTF-8 sequence at text[*at] (advancing *at past
// it), or -1 for a byte that starts no whole sequence (advancing one byte).
long nextCodePoint(std::string_view text, std::size_t* at) {
  const auto lead = static_cast<unsigned char>(text[*at]);
  std::size_t length = lead < 0x80             ? 1
                       : (lead & 0xE0) == 0xC0 ? 2
                       : (lead & 0xF0) == 0xE0 ? 3
                       : (lead & 0xF8) == 0xF0 ? 4
                                               : 0;
  if (length == 0 || *at + length > text.size()) {
    ++*at;
    return -1;
  }
  long code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[*at + i]);
    if ((next & 0xC0) != 0x80) {
      ++*at;
      return -1;
    }
    code = (code << 6) | (next & 0x3F);
  }
  // An over-long form (a quotation mark written in two bytes, say) is no
  // character: it must not turn into one here.
  constexpr long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length]) {
    ++*at;
    return -1;
  }
  *at += length;
  return code;
}

bool declaresLatin1(ppd_file_t* ppd) {
  // libcups keeps the declared encoding only as an attribute (the file's
  // lang_encoding always says UTF-8, what it turns texts into).
  ppd_attr_t* encoding =
      ppd != nullptr ? platform::ppd::findAttr(ppd, "LanguageEncoding", nullptr) : nullptr;
  return encoding == nullptr || encoding->value == nullptr ||
         std::strcmp(encoding->value, "ISOLatin1") == 0;
}

// Where the text of a main line is: "*OpenGroup: name/text" to the line's
// end, "*Keyword option/text: value" between the slash and the colon; none
// for a translation line or a line without text.
std::optional<std::pair<std::size_t, std::size_t>> mainTextOf(std::string_view line,
                                                              std::size_t colon) {
  const std::size_t keywordEnd = line.find_first_of(" :");
  const std::string_view keyword = line.substr(1, keywordEnd - 1);
  if (keyword == "OpenGroup" || keyword == "OpenSubGroup") {
    const std::size_t slash = line.find('/', colon);
    if (slash == std::string_view::npos) return std::nullopt;
    return std::pair{slash + 1, line.find_last_not_of("\r\n") + 1};
  }
  if (line[keywordEnd] != ' ' || AutoSetupIsTranslationKeyword(keyword)) return std::nullopt;
  const std::size_t slash = line.substr(0, colon).find('/', keywordEnd);
  if (slash == std::string_view::npos) return std::nullopt;
  return std::pair{slash + 1, colon};
}

// How often c occurs in text; memchr skips the bytes between at once (a
// whole PPD is scanned in every run, and quotation marks are few).
std::size_t countOf(char c, std::string_view text) {
  std::size_t count = 0;
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  while ((at = static_cast<const char*>(std::memchr(at, c, static_cast<std::size_t>(end - at))))) {
    ++count;
    ++at;
  }
  return count;
}

// Whether text has a byte above ASCII, looked for eight bytes at a time.
bool hasEightBitByte(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  std::size_t at = 0;
  for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
    std::uint64_t block;
    std::memcpy(&block, text.data() + at, sizeof block);
    if ((block & kHighBits) != 0) return true;
  }
  for (; at < text.size(); ++at)
    if (static_cast<unsigned char>(text[at]) >= 0x80) return true;
  return false;
}

// Calls convert on the text of every main line of a PPD (or of some of its
// lines) and returns the lines with the converted texts. Lines are found as
// libcups finds them: a line end inside a quoted value continues the value,
// and those continued lines are value, not text. Only lines with a byte
// above ASCII can change; the text is copied from the first one on.
template <typename Convert>
std::optional<std::string> convertMainTexts(std::string_view ppd, Convert convert) {
  std::string out;
  out.reserve(ppd.size() + ppd.size() / 8);
  std::size_t copiedUpTo = 0;  // ppd[0, copiedUpTo) is in out
  bool inValue = false;
  std::size_t start = 0;
  while (start < ppd.size()) {
    std::size_t end = ppd.find('\n', start);
    end = end == std::string_view::npos ? ppd.size() : end + 1;
    const std::string_view line = ppd.substr(start, end - start);
    const std::size_t lineStart = start;
    start = end;
    const bool statement = !inValue && line.starts_with('*') && !line.starts_with("*%");
    // An odd number of quotation marks (after the first colon of a
    // statement) opens or closes a value.
    const std::size_t colon = statement ? line.find(':') : std::string_view::npos;
    const std::size_t counted =
        inValue ? 0 : (colon == std::string_view::npos ? line.size() : colon);
    const bool wasInValue = inValue;
    if (countOf('"', line.substr(std::min(counted, line.size()))) % 2 == 1) inValue = !inValue;
    if (!statement || wasInValue || colon == std::string_view::npos || !hasEightBitByte(line))
      continue;
    const auto text = mainTextOf(line, colon);
    if (!text || text->second < text->first) continue;
    out.append(ppd.substr(copiedUpTo, lineStart + text->first - copiedUpTo));
    out.append(convert(line.substr(text->first, text->second - text->first)));
    copiedUpTo = lineStart + text->second;
  }
  if (copiedUpTo == 0) return std::nullopt;  // nothing to convert
  out.append(ppd.substr(copiedUpTo));
  return out;
}

}  // namespace

std::string AutoSetupLatin1FromUTF8(std::string_view utf8) {
  std::string latin1;
  latin1.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size()) {
    const long code = nextCodePoint(utf8, &at);
    latin1.push_back(code >= 0 && code <= 0xFF ? static_cast<char>(code) : kMissingCharacter);
  }
  return latin1;
}

std::string AutoSetupUTF8FromLatin1(std::string_view latin1) {
  std::string utf8;
  utf8.reserve(latin1.size());
  for (char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8.push_back(c);
    } else {
      utf8.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return utf8;
}

bool AutoSetupIsTranslationKeyword(std::string_view keyword) {
  const std::size_t dot = keyword.find('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view code = keyword.substr(0, dot);
  if (code == "en") return true;
  for (const AutoSetupLanguage& language : kAutoSetupLanguages)
    if (code == language.code) return true;
  return false;
}

std::string AutoSetupEncodeMainTexts(std::string ppd) {
  auto converted = convertMainTexts(ppd, AutoSetupLatin1FromUTF8);
  return converted ? std::move(*converted) : std::move(ppd);
}

std::string AutoSetupDecodeMainTexts(ppd_file_t* ppd, std::string_view lines) {
  if (!declaresLatin1(ppd)) return std::string(lines);
  auto converted = convertMainTexts(lines, AutoSetupUTF8FromLatin1);
  return converted ? std::move(*converted) : std::string(lines);
}

std::string AutoSetupAttributeText(ppd_file_t* ppd, const char* text) {
  if (text == nullptr) return {};
  return declaresLatin1(ppd) ? AutoSetupUTF8FromLatin1(text) : std::string(text);
}

}  // namespace queuesetup
