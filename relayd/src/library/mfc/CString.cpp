/*
 * Keeps a text in two forms that must agree: UTF-8 and its 8-bit copy. Constructors, assignments
 * and Format all end in SetUtf8, which sets both together; 8-bit input is first decoded to UTF-8
 * by decodeLatin1. Conversion failures surface as STException.
 */
#include "mfc/CString.h"

#include <cstdarg>
#include <cstdio>
#include <span>
#include <vector>

#include "platform/core/text_encoding.h"
#include "st/Exception.h"

namespace relayd {
namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string decodeLatin1(std::string_view latin1) {
  auto decoded = platform::decodeText(bytesOf(latin1), platform::TextEncoding::Windows1252);
  if (!decoded) throw STException("Text cannot be read as Windows Latin-1: " + decoded.message());
  return std::move(decoded).value();
}

}  // namespace

CString::CString(std::string_view latin1) { SetUtf8(decodeLatin1(latin1)); }

CString CString::FromUtf8(std::string_view utf8) {
  CString s;
  s.SetUtf8(std::string(utf8));
  return s;
}

CString& CString::operator=(std::string_view latin1) {
  SetUtf8(decodeLatin1(latin1));
  return *this;
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // The first pass only measures, and uses up its own copy of the arguments; the second pass needs
  // the original list. A negative length, meaning a formatting error, yields an empty text.
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::vector<char> buffer(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, '\0');
  if (length > 0) std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  *this = std::string_view(buffer.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::size_t CString::GetLength() const {
  std::size_t units = 0;
  for (unsigned char c : utf8_) {
    // The euro sign, E2 82 AC, counts 1: the two continuation bytes match 10xxxxxx and are
    // skipped.
    if ((c & 0xC0) != 0x80) units += 1;  // one per code point start
    if ((c & 0xF8) == 0xF0) units += 1;  // four-byte sequences need a surrogate pair
  }
  return units;
}

void CString::SetUtf8(std::string utf8) {
  // Encoding comes before either member is touched, so a text that cannot be encoded leaves the
  // old value in place.
  auto latin1 = platform::encodeText(utf8, platform::TextEncoding::Windows1252);
  if (!latin1) throw STException("Text has no Windows Latin-1 form: " + latin1.message());
  latin1_.assign(latin1->begin(), latin1->end());
  utf8_ = std::move(utf8);
}

}  // namespace relayd
