// Where the developer aids of the printer library live: the "MagicWords"
// folder of the printer cache, which the suite keeps in its persistent state.
#pragma once

#include <filesystem>

namespace printerio {

std::filesystem::path serviceFolder();

}  // namespace printerio
