// Small text helpers shared by the sources of Printercore.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace printercore {

inline char asciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text with its ASCII capitals made small (a key ignoring case).
inline std::string asciiLowerCopy(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = asciiLower(c);
  return lowered;
}

// Compares ignoring ASCII case (names and keywords are ASCII).
inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

// The C library's atoi without its undefined behaviour: optional white
// space, an optional sign, then decimal digits; saturates at the limits of
// long; 0 when there are no digits.
long parseLeadingLong(std::string_view text);
// The leading number of text (as parseLeadingLong reads it) when it lies
// within [lowest, highest]; none when it does not, so that a value too large
// for its field is refused rather than wrapped into another number.
std::optional<long> parseLeadingLongWithin(std::string_view text, long lowest, long highest);
template <class Integer>
std::optional<Integer> parseLeadingNumberOf(std::string_view text) {
  const auto value = parseLeadingLongWithin(text, std::numeric_limits<Integer>::min(),
                                            std::numeric_limits<Integer>::max());
  if (!value) return std::nullopt;
  return static_cast<Integer>(*value);
}
// An unsigned decimal (strtoul semantics, cut to 32 bits as the callers keep
// 32-bit IDs); 0 when there are no digits.
std::uint32_t parseLeadingUnsigned32(std::string_view text);

// Writes all of text to standard error, where the scheduler reads a filter's
// "PPD:" update lines; false when the write fails.
bool writeToStandardError(std::string_view text);

// Copies text into a fixed buffer of size bytes, cut to fit, always
// zero-terminated (for size > 0).
inline void copyTruncated(char* buffer, std::size_t size, std::string_view text) {
  if (buffer == nullptr || size == 0) return;
  const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

// Whether bytes are well-formed UTF-8 (no overlong forms or surrogates).
bool isUTF8(std::string_view bytes);

// A malloc'ed copy that C callers free; null when memory runs out.
char* mallocCopy(std::string_view text);

}  // namespace printercore
