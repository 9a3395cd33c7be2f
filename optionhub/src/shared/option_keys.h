// Print-option keys whose values the device-mode libraries read and write
// in a way of their own.
#pragma once

#include <array>
#include <string_view>

namespace optionhub {

// The eleven fluorescent spot-colour keys: Boolean options whose text is
// "True" or "False".
inline constexpr std::array<std::string_view, 11> kSpotColourKeys = {
    "KLVQFluorescentSpotColorFF00FF", "KLVQFluorescentSpotColorFF55FF",
    "KLVQFluorescentSpotColorFFAAFF", "KLVQFluorescentSpotColorFF00AA",
    "KLVQFluorescentSpotColorFF55AA", "KLVQFluorescentSpotColorFFAAAA",
    "KLVQFluorescentSpotColorFF0055", "KLVQFluorescentSpotColorFF5555",
    "KLVQFluorescentSpotColorFFAA55", "KLVQFluorescentSpotColorFF5500",
    "KLVQFluorescentSpotColorFFAA00"};

inline bool isSpotColourKey(std::string_view key) {
  for (std::string_view spot : kSpotColourKeys) {
    if (key == spot) return true;
  }
  return false;
}

// The fluorescent spot-colour switch: a Boolean option of the PPD ("True",
// "False") whose choices the items compare as 2 (on) and 1 (off).
inline constexpr std::string_view kSpotColourSwitchKey = "KLVQFluorescenceSpotColor";

}  // namespace optionhub
