/*
 * Stateless helpers over byte views: bounded searches, line-end checks, number parsing,
 * comparison, UTF-8 validation and printf-style formatting. The views are only read and nothing is
 * kept between calls, so no order of calls matters. A failed search answers npos, but the number
 * readers answer 0 without digits, which a caller cannot tell from a written 0.
 */
#include "text_search.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace servicekit::text {

std::size_t find(std::string_view text, std::string_view needle, std::size_t from,
                 std::size_t to) {
  if (to > text.size()) to = text.size();
  // from >= to is tested before the subtraction, which would wrap around on unsigned values.
  if (needle.empty() || from >= to || to - from < needle.size()) return npos;
  // Only the end is cut off, so the result stays an offset into the whole text: "abc" in "abcabc"
  // from 1 gives 3.
  const std::size_t at = text.substr(0, to).find(needle, from);
  return at;
}

std::size_t findLast(std::string_view text, std::string_view needle) {
  // rfind would answer text.size() for an empty needle.
  if (needle.empty()) return npos;
  return text.rfind(needle);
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
    // Tested before multiplying, as signed overflow is undefined. Negative numbers are built
    // downwards, so LONG_MIN itself can be read.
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
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length;
    char32_t cp, minimum;
    // minimum is the smallest code point that needs this length: C0 AF decodes to 0x2F, below
    // 0x80, and is refused as overlong.
    if ((lead & 0xE0) == 0xC0) {
      length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
      return false;
    }
    // A sequence cut off by the end is refused before its missing bytes are read.
    if (bytes.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::string format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
  // writing pass.
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (length > 0) {
    // One byte more for the terminating NUL, cut off again afterwards.
    out.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<std::size_t>(length));
  }
  va_end(args);
  return out;
}

}  // namespace servicekit::text
