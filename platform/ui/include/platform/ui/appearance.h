// The application's appearance: its name ("NSAppearanceNameAqua" or
// "NSAppearanceNameDarkAqua"), which views consult to pick picture variants.
// Headless it is the light one unless set; the Qt renderer sets it once at
// start from its palette.
#pragma once

#include <string>

namespace platform::ui {

inline constexpr const char* kAppearanceNameAqua = "NSAppearanceNameAqua";
inline constexpr const char* kAppearanceNameDarkAqua = "NSAppearanceNameDarkAqua";

// The current drawing appearance's name; empty when there is none.
std::string currentAppearanceName();
void setCurrentAppearanceName(std::string name);

}  // namespace platform::ui
