// Searching and reading the PPD text: literal byte searches within a range,
// the leading numbers that the PPD's values start with, and line ends.
// Internal to the media update manager.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace servicekit::text {

inline constexpr std::size_t npos = std::string_view::npos;

// The first occurrence of needle that lies wholly inside [from, to) of text;
// npos when there is none, the range is empty or the needle is empty.
std::size_t find(std::string_view text, std::string_view needle, std::size_t from = 0,
                 std::size_t to = npos);
// The start of the last occurrence of needle in text; npos when absent.
std::size_t findLast(std::string_view text, std::string_view needle);

bool isLineEnd(char c);
bool endsWithLineEnd(std::string_view text);
// How many CR or LF characters the text ends with.
std::size_t trailingLineEnds(std::string_view text);

// The integer at the start of text as the platform's text objects read it:
// white space skipped, an optional sign, the digits; 0 when there are none;
// saturated at the limits of long.
long leadingInteger(std::string_view text);
// The C library's unsigned conversion in base 10 (strtoul) of text.
unsigned long leadingUnsigned(std::string_view text);

// Whether two texts are equal ignoring the case of ASCII letters.
bool equalIgnoringCase(std::string_view a, std::string_view b);

// Whether the bytes are UTF-8 (no overlong form, surrogate or value above
// U+10FFFF).
bool isUTF8(std::string_view bytes);

// printf-style formatting into a string.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace servicekit::text
