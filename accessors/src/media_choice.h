// The media named by a choice of a PPD's media-type option. Its keyword is
// the media's ID in decimal; a keyword that is anything else names no media.
// Read leniently (strtoul) "Glossy" and "abc" would be plain paper (0) and
// "4294967296" would wrap to it, so a PPD with such choices would offer
// plain paper once per choice.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace accessors {

// The keyword's value when it is all decimal digits (at least one) and at
// most `highest`; none otherwise.
inline std::optional<std::uint32_t> mediaIDOfChoice(std::string_view keyword,
                                                    std::uint32_t highest) {
  if (keyword.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : keyword) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > highest) return std::nullopt;  // also keeps the sum from overflowing
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace accessors
