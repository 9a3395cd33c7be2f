// The parser of the text form of strings files. Internal to platform_core.
#pragma once

#include <string_view>

#include "platform/core/result.h"
#include "platform/core/value.h"

namespace platform::strings {

// Parses UTF-8 text of "key" = "value"; entries into a dictionary of strings
// in file order. The failure message gives the line of the fault.
Result<Dictionary> parseText(std::string_view text);

}  // namespace platform::strings
