#include "text_search.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace servicekit::text {

std::size_t find(std::string_view text, std::string_view needle, std::size_t from,
                 std::size_t to) {
  if (to > text.size()) to = text.size();
  if (needle.empty() || from >= to || to - from < needle.size()) return npos;
  // Nearly every key begins with "*", which starts every line of a PPD: a
  // search for the first byte followed by a comparison (the library's)
  // would compare on each line. glibc's memmem skips ahead instead.
  const void* found = ::memmem(text.data() + from, to - from, needle.data(), needle.size());
  return found == nullptr ? npos
                          : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

std::size_t findLast(std::string_view text, std::string_view needle) {
  return findFirstAndLast(text, needle).last;
}

Occurrences findFirstAndLast(std::string_view text, std::string_view needle) {
  // Forward from each occurrence to the next: the library's backward search
  // compares at every position of the text.
  Occurrences found;
  found.first = found.last = find(text, needle);
  if (found.first == npos) return found;
  for (std::size_t next; (next = find(text, needle, found.last + 1)) != npos;) found.last = next;
  return found;
}

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

bool endsWithLineEnd(std::string_view text) { return !text.empty() && isLineEnd(text.back()); }

std::size_t trailingLineEnds(std::string_view text) {
  std::size_t count = 0;
  while (count < text.size() && isLineEnd(text[text.size() - 1 - count])) ++count;
  return count;
}

long leadingInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    if (!negative && value > (LONG_MAX - digit) / 10) return LONG_MAX;
    if (negative && value < (LONG_MIN + digit) / 10) return LONG_MIN;
    value = negative ? value * 10 - digit : value * 10 + digit;
  }
  return value;
}

unsigned long leadingUnsigned(std::string_view text) {
  // strtoul needs a terminated text; a number never needs more than a few
  // dozen bytes, and white space before it is skipped here.
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  const std::string number(text.substr(i, 64));
  return std::strtoul(number.c_str(), nullptr, 10);
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool isUTF8(std::string_view bytes) {
  // A PPD is ASCII nearly throughout: runs of ASCII are passed eight bytes at
  // a time, and only the other sequences decoded (no overlong form, no
  // surrogate, nothing above U+10FFFF).
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      if ((word & 0x8080808080808080ull) != 0) break;
      p += 8;
    }
    if (p == end) break;
    const unsigned char lead = *p;
    if (lead < 0x80) {
      ++p;
      continue;
    }
    std::size_t length;
    char32_t cp, minimum;
    if ((lead & 0xE0) == 0xC0) {
      length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
      return false;
    }
    if (static_cast<std::size_t>(end - p) < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((p[k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[k] & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += length;
  }
  return true;
}

std::string format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (length > 0) {
    out.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<std::size_t>(length));
  }
  va_end(args);
  return out;
}

}  // namespace servicekit::text
