// The checks and the writer every status line goes through.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace printerio::status {

// The scheduler keeps at most 254 bytes of a reason keyword.
inline constexpr std::size_t kMaxReasonKeyword = 254;
// Lines the library builds itself: 1,023 bytes with the line feed.
inline constexpr std::size_t kMaxOwnLine = 1023;
// Event lines: label and text in 1,021 bytes.
inline constexpr std::size_t kMaxEventLabelAndText = 1021;

// "org.kelvo.vqprinter." + category.
std::string ReasonBase(std::string_view category);

// A reason keyword's field value: only [A-Za-z0-9_-].
bool IsReasonFieldValue(std::string_view value);
// Well-formed UTF-8 without control characters (C0, DEL).
bool IsPrintableUTF8(std::string_view text);
// A whole reason keyword: fields joined by dots, at most 254 bytes.
bool IsReasonKeyword(std::string_view keyword);
// Appends "." + name + value when value may stand in a keyword.
void AppendReasonField(std::string& keyword, std::string_view name, std::string_view value);

// A marker name as it stands in an ATTR: line, quoted for both unquoting
// steps of the scheduler (option parsing, then the attribute's values);
// empty for a name that holds both quotation marks, a control character or
// broken UTF-8.
std::string QuotedMarkerName(std::string_view name);

// Writes label + text + line feed to standard error in one write, unless the
// text holds a control character or invalid UTF-8, or label and text are
// longer than maxLabelAndText. True when written.
bool WriteStatusLine(std::string_view label, std::string_view text, std::size_t maxLabelAndText);

}  // namespace printerio::status
