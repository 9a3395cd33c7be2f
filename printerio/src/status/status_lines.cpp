#include "status/status_lines.h"

#include <suite/vendor.h>
#include <unistd.h>

#include <cerrno>

namespace printerio::status {
namespace {

bool IsFieldCharacter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

}  // namespace

bool IsPrintableUTF8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return false;
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t minimum = 0;
    char32_t code = 0;
    if ((c & 0xe0) == 0xc0) {
      length = 2, minimum = 0x80, code = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      length = 3, minimum = 0x800, code = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      length = 4, minimum = 0x10000, code = c & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      code = (code << 6) | (next & 0x3f);
    }
    if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    i += length;
  }
  return true;
}

std::string ReasonBase(std::string_view category) {
  return std::string(SUITE_VENDOR_PREFIX) + ".vqprinter." + std::string(category);
}

bool IsReasonFieldValue(std::string_view value) {
  for (const char c : value)
    if (!IsFieldCharacter(static_cast<unsigned char>(c))) return false;
  return true;
}

bool IsReasonKeyword(std::string_view keyword) {
  if (keyword.empty() || keyword.size() > kMaxReasonKeyword) return false;
  for (const char c : keyword)
    if (c != '.' && !IsFieldCharacter(static_cast<unsigned char>(c))) return false;
  return true;
}

void AppendReasonField(std::string& keyword, std::string_view name, std::string_view value) {
  if (!IsReasonFieldValue(value)) return;
  keyword += '.';
  keyword += name;
  keyword += value;
}

std::string QuotedMarkerName(std::string_view name) {
  // A control character or broken UTF-8 would make the whole line
  // unwritable (WriteStatusLine refuses it): only this name is left out.
  if (!IsPrintableUTF8(name)) return {};
  // The scheduler splits the value at commas outside quotes and keeps what
  // stands inside a value's quotes as it is (a backslash there escapes
  // nothing), so the name is quoted with the quotation mark it does not hold.
  // A name holding both cannot be kept whole and is left out.
  const bool hasDouble = name.find('"') != std::string_view::npos;
  const bool hasSingle = name.find('\'') != std::string_view::npos;
  if (hasDouble && hasSingle) return {};
  const char quote = hasDouble ? '\'' : '"';
  const std::string inner = quote + std::string(name) + quote;
  // The option step reads a single-quoted value in which a backslash escapes
  // the next character: \ and ' are escaped for it.
  std::string outer = "'";
  for (const char c : inner) {
    if (c == '\\' || c == '\'') outer += '\\';
    outer += c;
  }
  outer += '\'';
  return outer;
}

bool WriteStatusLine(std::string_view label, std::string_view text, std::size_t maxLabelAndText) {
  if (label.size() + text.size() > maxLabelAndText || !IsPrintableUTF8(text)) return false;
  std::string line;
  line.reserve(label.size() + text.size() + 1);
  line.append(label).append(text).push_back('\n');
  // Lines are far below PIPE_BUF, so one write is never interleaved with
  // another thread's line.
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace printerio::status
