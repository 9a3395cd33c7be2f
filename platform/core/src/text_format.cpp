// The filler of texts used as formats.
#include "platform/core/text_format.h"

#include <cctype>

namespace platform {

// Expands a format in one pass from left to right: "%@" takes the next value in turn, "%n$@" the
// nth counted from 1, and "%%" gives one percent sign. Numbered placeholders do not advance the
// running index, and an index past the end gives empty text. Inserted values are not scanned
// again.
std::string fillTextFormat(std::string_view format, const std::vector<std::string>& values) {
  std::string out;
  std::size_t next = 0;  // the value "%@" takes next
  auto value = [&values](std::size_t index) -> std::string_view {
    return index < values.size() ? std::string_view(values[index]) : std::string_view();
  };
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 >= format.size()) {
      out.push_back(format[i]);
      continue;
    }
    const char after = format[i + 1];
    if (after == '%') {
      out.push_back('%');
      ++i;
    } else if (after == '@') {
      out.append(value(next++));
      ++i;
    } else if (std::isdigit(static_cast<unsigned char>(after))) {
      // "%n$@": digits, "$", "@"; anything else is left as text.
      std::size_t j = i + 1;
      std::size_t number = 0;
      // The bound keeps number from overflowing: "%12345$@" stops at 1234, finds "5" instead of
      // "$", and stays text.
      while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) &&
             number < 1000) {
        number = number * 10 + static_cast<std::size_t>(format[j] - '0');
        ++j;
      }
      if (j + 1 < format.size() && format[j] == '$' && format[j + 1] == '@' && number >= 1) {
        out.append(value(number - 1));
        i = j + 1;
      } else {
        // Only the percent sign is written; i stays put, so the digits follow as ordinary
        // characters.
        out.push_back('%');
      }
    } else {
      out.push_back('%');
    }
  }
  return out;
}

std::string capitalized(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

}  // namespace platform
