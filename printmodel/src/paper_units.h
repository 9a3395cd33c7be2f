// Paper numbers and units that the capabilities, the CUPS ticket and the
// borderless scaling share. Internal to Printmodel.
#pragma once

#include <cstdint>

namespace printmodel::paper_units {

// The paper ID of a custom (user-defined or oversize) paper size.
inline constexpr std::int16_t kCustomPaperSizeID = 256;
// The margin type of borderless printing.
inline constexpr std::int16_t kBorderless = 1;

inline double toHundredthsOfMillimetre(double points) { return points * 2540.0 / 72.0; }
inline double toPoints(double hundredthsOfMillimetre) {
  return hundredthsOfMillimetre / 2540.0 * 72.0;
}

}  // namespace printmodel::paper_units
