// A small parser for the text form of strings files: a sequence of
//     key = value;   or   key;
// where key and value are quoted strings ("..." or '...') or unquoted words,
// separated by white space and // or /* */ comments.
#include "strings_text_parser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "utf8.h"

namespace platform::strings {
namespace {

bool isWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$' || c == ':' || c == '.' || c == '/' || c == '-';
}

// Space as the text form knows it: ' ', \t, \r, \n, \f and \v, told by one
// bit test (a strings table is skipped over between every key and value).
bool isTextFormSpace(char c) {
  constexpr std::uint64_t kSpaces =
      1ull << ' ' | 1ull << '\t' | 1ull << '\r' | 1ull << '\n' | 1ull << '\f' | 1ull << '\v';
  const auto byte = static_cast<unsigned char>(c);
  return byte <= ' ' && (kSpaces >> byte & 1) != 0;
}

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned hexValue(char c) {
  if (c <= '9') return static_cast<unsigned>(c - '0');
  return static_cast<unsigned>((c | 0x20) - 'a' + 10);
}

bool isHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

constexpr char32_t kReplacementCharacter = 0xFFFD;

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  Result<ParsedText> parse() {
    for (;;) {
      if (!skipSpaceAndComments()) return failure("unterminated comment");
      if (atEnd()) return std::move(parsed_);

      std::optional<ParsedString> key = readString();
      if (!key) return failure(error_.empty() ? "expected a key" : error_);
      if (!skipSpaceAndComments()) return failure("unterminated comment");

      ParsedString value;
      if (peek() == ';') {
        value = *key;  // "key"; maps the key to itself
      } else if (peek() == '=') {
        ++pos_;
        if (!skipSpaceAndComments()) return failure("unterminated comment");
        std::optional<ParsedString> v = readString();
        if (!v) return failure(error_.empty() ? "expected a value after \"=\"" : error_);
        value = *v;
        if (!skipSpaceAndComments()) return failure("unterminated comment");
      } else {
        return failure("expected \"=\" or \";\" after a key");
      }
      if (peek() != ';') return failure("expected \";\" after a value");
      ++pos_;
      parsed_.entries.emplace_back(*key, value);
    }
  }

 private:
  bool atEnd() const { return pos_ >= text_.size(); }
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }

  Result<ParsedText> failure(const std::string& what) const {
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(
                text_.begin(),
                text_.begin() + static_cast<std::ptrdiff_t>(std::min(pos_, text_.size())), '\n'));
    return Result<ParsedText>::failure("line " + std::to_string(line) + ": " + what);
  }

  // False when a /* comment has no end. Most gaps between a key, its "="
  // and its value are one space or none: the usual case stays inline.
  bool skipSpaceAndComments() {
    if (!atEnd() && text_[pos_] != '/') {
      if (!isTextFormSpace(text_[pos_])) return true;
      ++pos_;
      if (!atEnd() && text_[pos_] != '/' && !isTextFormSpace(text_[pos_])) return true;
    }
    return skipMoreSpaceAndComments();
  }

  [[gnu::noinline]] bool skipMoreSpaceAndComments() {
    while (!atEnd()) {
      const char c = text_[pos_];
      if (isTextFormSpace(c)) {
        ++pos_;
      } else if (c != '/' || pos_ + 1 == text_.size()) {
        break;
      } else if (text_[pos_ + 1] == '/') {
        const std::size_t eol = text_.find('\n', pos_);
        pos_ = eol == std::string_view::npos ? text_.size() : eol + 1;
      } else if (text_[pos_ + 1] == '*') {
        const std::size_t end = text_.find("*/", pos_ + 2);
        if (end == std::string_view::npos) return false;
        pos_ = end + 2;
      } else {
        break;
      }
    }
    return true;
  }

  // A quoted string or an unquoted word; nullopt (with error_ set when
  // there is something specific to say) when neither is here.
  std::optional<ParsedString> readString() {
    const char c = peek();
    if (c == '"' || c == '\'') return readQuoted(c);
    const std::size_t start = pos_;
    while (!atEnd() && isWordCharacter(text_[pos_])) ++pos_;
    if (pos_ == start) return std::nullopt;
    return sourcePiece(start, pos_ - start);
  }

  ParsedString sourcePiece(std::size_t offset, std::size_t length) const {
    return {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length), false};
  }

  std::optional<ParsedString> readQuoted(char quote) {
    ++pos_;
    // Most strings hold no escape: they stay where they are in the text.
    const std::size_t end = findQuoteOrBackslash(pos_, quote);
    if (end < text_.size() && text_[end] == quote) {
      const ParsedString plain = sourcePiece(pos_, end - pos_);
      pos_ = end + 1;
      return plain;
    }
    std::string& out = parsed_.unescaped;
    const std::size_t start = out.size();
    for (;;) {
      // A run of plain characters is copied at once.
      const std::size_t runEnd = findQuoteOrBackslash(pos_, quote);
      if (runEnd > pos_) {
        flushPendingSurrogate(out);
        out.append(text_.substr(pos_, runEnd - pos_));
        pos_ = runEnd;
      }
      if (atEnd()) {
        error_ = "unterminated string";
        return std::nullopt;
      }
      if (text_[pos_++] == quote) {
        flushPendingSurrogate(out);
        // The unescaped strings together are never longer than the text.
        return ParsedString{static_cast<std::uint32_t>(start),
                            static_cast<std::uint32_t>(out.size() - start), true};
      }
      if (atEnd()) {
        error_ = "unterminated string";
        return std::nullopt;
      }
      readEscape(out);
    }
  }

  // Where the next quote or backslash from `from` is (the text's end when
  // there is none): memchr scans many bytes at a time.
  std::size_t findQuoteOrBackslash(std::size_t from, char quote) const {
    const char* start = text_.data() + from;
    const std::size_t rest = text_.size() - from;
    const auto* q = static_cast<const char*>(std::memchr(start, quote, rest));
    const std::size_t limit = q != nullptr ? static_cast<std::size_t>(q - start) : rest;
    const auto* b = static_cast<const char*>(std::memchr(start, '\\', limit));
    return from + (b != nullptr ? static_cast<std::size_t>(b - start) : limit);
  }

  // The character after a backslash (pos_ points at it).
  void readEscape(std::string& out) {
    const char e = text_[pos_++];
    if (e == 'U' || e == 'u') {
      // Up to four hex digits name a UTF-16 unit; a high and a low
      // surrogate in two escapes make one character.
      unsigned unit = 0;
      std::size_t digits = 0;
      while (digits < 4 && !atEnd() && isHexDigit(text_[pos_])) {
        unit = unit * 16 + hexValue(text_[pos_++]);
        ++digits;
      }
      if (digits == 0) {  // "\U" without digits stands for "U"
        flushPendingSurrogate(out);
        out += e;
        return;
      }
      appendUnit(out, unit);
      return;
    }
    flushPendingSurrogate(out);
    if (e >= '0' && e <= '7') {
      // Up to three octal digits: a character code below 256.
      unsigned code = static_cast<unsigned>(e - '0');
      for (int i = 0; i < 2 && !atEnd() && text_[pos_] >= '0' && text_[pos_] <= '7'; ++i) {
        code = code * 8 + static_cast<unsigned>(text_[pos_++] - '0');
      }
      utf8::append(out, static_cast<char32_t>(code & 0xFF));
      return;
    }
    switch (e) {
      case 'a':
        out += '\a';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'v':
        out += '\v';
        break;
      default:
        out += e;
        break;  // \" \' \\ and any other character stand for themselves
    }
  }

  void appendUnit(std::string& out, char32_t unit) {
    if (pendingHigh_ && isLowSurrogate(unit)) {
      utf8::append(out, 0x10000 + ((*pendingHigh_ - 0xD800) << 10) + (unit - 0xDC00));
      pendingHigh_.reset();
      return;
    }
    flushPendingSurrogate(out);
    if (isHighSurrogate(unit)) {
      pendingHigh_ = unit;
    } else if (isLowSurrogate(unit)) {
      utf8::append(out, kReplacementCharacter);  // a lone half of a pair
    } else {
      utf8::append(out, unit);
    }
  }

  // A high surrogate not followed by its low half becomes U+FFFD.
  void flushPendingSurrogate(std::string& out) {
    if (pendingHigh_) utf8::append(out, kReplacementCharacter);
    pendingHigh_.reset();
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string error_;
  std::optional<char32_t> pendingHigh_;
  ParsedText parsed_;
};

}  // namespace

Result<ParsedText> parseText(std::string_view text) {
  if (text.size() > UINT32_MAX) return Result<ParsedText>::failure("the text is too large");
  return Parser(text).parse();
}

}  // namespace platform::strings
