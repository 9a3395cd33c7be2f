// Numbers the page processing panel's files share: the custom paper and
// roll ID, and the titles of the "KLVQPDETitle" table it shows.
#pragma once

#include <cstdint>

#include "platform/core/value.h"

namespace page_processing {

inline constexpr std::int64_t kCustomID = 256;
inline constexpr std::int16_t kExtensionMinTitle = 54;
inline constexpr std::int16_t kExtensionMaxTitle = 55;
inline constexpr std::int16_t kMillimetreUnit = 81;
inline constexpr std::int16_t kMetricUnitFormat = 404;
inline constexpr std::int16_t kInchUnitFormat = 405;
inline constexpr std::int16_t kCustomWidthTitle = 407;
inline constexpr std::int16_t kInchUnit = 408;
// Of the "KLVQPDEMessage" table: the extension slider's tool tip.
inline constexpr std::int16_t kExtensionTip = 408;

// A setting's number as the panels store it (signed 16-bit).
inline platform::Value storedNumber(std::int64_t value) {
  return platform::Value(static_cast<std::int16_t>(value));
}

}  // namespace page_processing
