// The print mode (1 to 3) of the three-position quality control for a print
// quality, from the three qualities the positions stand for (30 where a
// position has no print mode); 0 for none.
#pragma once

#include <array>
#include <cstdint>

namespace optionhub2 {

inline constexpr std::int64_t kNoPrintMode = 30;

std::int32_t printModeForQuality(const std::array<std::int64_t, 3>& positions,
                                 std::int64_t quality);

}  // namespace optionhub2
