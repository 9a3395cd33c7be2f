// Print-option keys and values that several item files of this library
// name.
#pragma once

#include <cstdint>

namespace optionhub2 {

inline constexpr const char* kMediaTypeKey = "KLVQMediaType";
inline constexpr const char* kIntentKey = "KLVQIntent2";
inline constexpr const char* kColorAdjustModeKey = "KLVQColorAdjustMode";
// The print mode of the custom print mode.
inline constexpr std::int64_t kCustomPrintMode = 5;

}  // namespace optionhub2
