/*
 * Collects PPD text in memory through printf-style formatting, and measures or shortens text
 * without splitting UTF-8 characters. print() and formatText() share one formatter, which appends
 * to the string it is given. Line length is checked in bytes, while firstCharacters() and
 * characterCount() work in characters.
 */
#include "queuesetup/ppd_output.h"

#include <cstdarg>
#include <cstdio>

namespace queuesetup {

namespace {

void appendFormatted(std::string& out, const char* format, va_list args) {
  va_list copy;
  // The first vsnprintf uses up its argument list, so it gets a copy and args stays usable for a
  // second pass.
  va_copy(copy, args);
  char small[512];
  const int length = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (length < 0) return;
  if (static_cast<std::size_t>(length) < sizeof small) {
    out.append(small, static_cast<std::size_t>(length));
    return;
  }
  const std::size_t start = out.size();
  // Makes room for the terminator that vsnprintf writes; the last resize removes it again.
  out.resize(start + static_cast<std::size_t>(length) + 1);
  std::vsnprintf(out.data() + start, static_cast<std::size_t>(length) + 1, format, args);
  out.resize(start + static_cast<std::size_t>(length));
}

bool isContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

void PPDOutput::print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  appendFormatted(text_, format, args);
  va_end(args);
}

std::string formatText(const char* format, ...) {
  std::string out;
  va_list args;
  va_start(args, format);
  appendFormatted(out, format, args);
  va_end(args);
  return out;
}

std::size_t PPDOutput::firstOverlongLine(std::string_view text, std::size_t* lineNumber) {
  std::size_t start = 0;
  std::size_t line = 1;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::size_t length = end - start;
    // A carriage return before the newline does not count towards the length.
    if (length > 0 && text[start + length - 1] == '\r') --length;
    if (length > kMaxPPDLineBytes) {
      if (lineNumber != nullptr) *lineNumber = line;
      return start;
    }
    start = end + 1;
    ++line;
  }
  return std::string_view::npos;
}

std::string_view cutAtCharacter(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = maxBytes;
  // Step back over continuation bytes to the start of the cut character.
  std::size_t back = 0;
  // Three steps suffice, because a UTF-8 character has at most three continuation bytes.
  while (end > 0 && back < 3 && isContinuationByte(static_cast<unsigned char>(text[end]))) {
    --end;
    ++back;
  }
  return text.substr(0, end);
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text)
    if (!isContinuationByte(static_cast<unsigned char>(c))) ++count;
  return count;
}

std::string_view firstCharacters(std::string_view text, std::size_t maxCharacters) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isContinuationByte(static_cast<unsigned char>(text[i]))) continue;
    // Stops at the first byte of the next character, so the last one kept is complete.
    if (count == maxCharacters) return text.substr(0, i);
    ++count;
  }
  return text;
}

}  // namespace queuesetup
