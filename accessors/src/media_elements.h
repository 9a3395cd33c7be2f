// Media elements (GetMediaElement) that are single flags of a media: in the
// media database each is one bit of the media information word. The command
// tables know none of them.
#pragma once

#include <cstdint>
#include <optional>

namespace accessors {

struct FlagElement {
  std::int16_t element;
  int bit;  // of the media information word
};
inline constexpr FlagElement kFlagElements[] = {
    {1003, 2}, {1004, 3}, {1006, 5}, {1007, 6}, {1010, 0}};

// The bit of a flag element; none for every other element.
inline std::optional<int> flagElementBit(std::int16_t element) {
  for (const FlagElement& row : kFlagElements) {
    if (row.element == element) return row.bit;
  }
  return std::nullopt;
}

}  // namespace accessors
