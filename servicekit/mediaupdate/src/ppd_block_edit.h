// Replacing a key's block when its occurrences are known already: the
// editors that rewrite one block per language find them all in one pass
// (localized_keys.h) instead of searching the PPD from its start for each.
// Internal to the media update manager.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace servicekit {

// The key block rule of zepReplaceLinesWithkeyWords for the key whose first
// occurrence is at first and last at knownLast (searched for when not
// given).
bool replaceKeyBlock(std::string_view key, std::optional<std::string_view> lineEndString,
                     std::string_view replacement, std::string* text, std::size_t first,
                     std::optional<std::size_t> knownLast);

}  // namespace servicekit
