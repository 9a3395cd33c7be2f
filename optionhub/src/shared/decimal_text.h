// Numbers as the device-mode libraries keep them in text: whole decimal
// integers of a given width.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace optionhub {

// The text as a whole decimal integer of the type (an optional "-"); none
// for anything else, including a value out of the type's range.
template <class Integer>
std::optional<Integer> parseWhole(std::string_view text) {
  Integer value{};
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace optionhub
