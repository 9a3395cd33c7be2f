// The PPD text the media update manager edits, and ranges in it.
//
// A queue's PPD is held as its bytes in a std::string that was checked to be
// UTF-8 when it was read. Positions and ranges are byte offsets. Every key
// the manager searches for is ASCII and every text it inserts is whole
// UTF-8, so an edit never splits a character.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace servicekit {

// A range of the PPD text; location kNotFound marks a range that was not
// found (its length is then 0).
struct PPDRange {
  static constexpr std::size_t kNotFound = std::string::npos;
  std::size_t location = kNotFound;
  std::size_t length = 0;

  bool found() const { return location != kNotFound; }
  std::size_t end() const { return location + length; }
  static PPDRange notFound() { return {}; }
  bool operator==(const PPDRange&) const = default;
};

// The anchors of the add and insert operations: the key whose last
// occurrence the new lines follow, or whose occurrence they precede.
// A missing key ({}) is the platform's nil: see each operation.
struct PrevKey {
  std::optional<std::string_view> key;
};
struct NextKey {
  std::optional<std::string_view> key;
};

}  // namespace servicekit
