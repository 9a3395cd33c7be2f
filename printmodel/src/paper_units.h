// Paper numbers and units that the capabilities, the CUPS ticket and the
// borderless scaling share. Internal to Printmodel.
#pragma once

#include <cstdint>

#include "platform/core/paper_units.h"

namespace printmodel::paper_units {

// The paper ID of a custom (user-defined or oversize) paper size.
inline constexpr std::int16_t kCustomPaperSizeID = 256;
// The margin type of borderless printing.
inline constexpr std::int16_t kBorderless = 1;

inline double toHundredthsOfMillimetre(double points) {
  return platform::units::hundredthsFromPoints(points);
}
inline double toPoints(double hundredthsOfMillimetre) {
  return platform::units::pointsFromHundredths(hundredthsOfMillimetre);
}

}  // namespace printmodel::paper_units
