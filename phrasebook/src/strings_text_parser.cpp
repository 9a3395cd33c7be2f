// The small strings-file reader of systems before 10.5, which scans the text
// for one key rather than reading the whole table:
//   "//" skips to after the next newline, "/*" to after the next "*/";
//   a quotation mark starts an entry that runs to the next ";": its first
//   quoted string is the key; when that is the wanted key, the value is the
//   text from the next quotation mark after the key to the last quotation
//   mark before the ";";
//   anything else is skipped.
// A missing ";" or closing mark ends the scan without a value.
#include "phrasebook_internal.h"

namespace phrasebook {

std::optional<std::string> parseStringsText(std::string_view text, std::string_view key) {
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 2, "//") == 0) {
      const size_t newline = text.find('\n', i + 2);
      if (newline == std::string_view::npos) return std::nullopt;
      i = newline + 1;
    } else if (text.compare(i, 2, "/*") == 0) {
      const size_t close = text.find("*/", i + 2);
      if (close == std::string_view::npos) return std::nullopt;
      i = close + 2;
    } else if (text[i] == '"') {
      const size_t semicolon = text.find(';', i + 1);
      if (semicolon == std::string_view::npos) return std::nullopt;
      const std::string_view entry = text.substr(i, semicolon - i);
      const size_t keyEnd = entry.find('"', 1);
      if (keyEnd == std::string_view::npos) return std::nullopt;
      if (entry.substr(1, keyEnd - 1) == key) {
        const size_t valueStart = entry.find('"', keyEnd + 1);
        const size_t valueEnd = entry.rfind('"');
        if (valueStart == std::string_view::npos || valueEnd <= valueStart) return std::nullopt;
        return std::string(entry.substr(valueStart + 1, valueEnd - valueStart - 1));
      }
      i = semicolon + 1;
    } else {
      ++i;
    }
  }
  return std::nullopt;
}

}  // namespace phrasebook
