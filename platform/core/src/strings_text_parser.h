// The parser of the text form of strings files. Internal to platform_core.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace platform::strings {

// A key or text the parser read: a piece of the source text, or, for a
// string with escapes, a piece of ParsedText::unescaped.
struct ParsedString {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  bool unescaped = false;
};

struct ParsedText {
  // In file order, duplicates included.
  std::vector<std::pair<ParsedString, ParsedString>> entries;
  std::string unescaped;
};

// Parses UTF-8 text of "key" = "value"; entries (text below 4 GiB). The
// failure message gives the line of the fault.
Result<ParsedText> parseText(std::string_view text);

}  // namespace platform::strings
