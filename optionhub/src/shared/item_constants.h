// Item identifiers and setting values the device-mode code names itself.
#pragma once

#include <cstdint>

namespace optionhub {

// Items whose values are delivered or taken in their own way.
inline constexpr std::int64_t kItemMediaType = 4;
inline constexpr std::int64_t kItemICCProfileName = 45;
inline constexpr std::int64_t kItemICCProfilePath = 84;
inline constexpr std::int64_t kItemMagnifyingPower = 105;
inline constexpr std::int64_t kItemMediaMarginType = 118;
inline constexpr std::int64_t kItemCustomPaperSize = 119;
inline constexpr std::int64_t kItemPaperSourceType = 136;

// The settings' margin type of borderless printing.
inline constexpr std::int64_t kMarginTypeBorderless = 1;
// Paper-size IDs of a custom paper and of a custom roll paper.
inline constexpr std::int64_t kCustomPaperSizeID = 256;
inline constexpr std::int64_t kRollCustomPaperSizeID = 260;

}  // namespace optionhub
